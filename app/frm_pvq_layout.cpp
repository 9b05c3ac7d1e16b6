// The window as it grows: the table text's frame takes every pixel the
// window gains, and the controls beside it keep their place at its top
// right corner.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/frm_pvq.h"
#include "app/table_text_edit.h"
#include "app/window_layout.h"

void frmPVQ::buildLayout() {
  using Rule = pvq::WindowLayout::Rule;
  layout_ = new pvq::WindowLayout(this);
  layout_->add(Frame3, Rule::kGrow);
  layout_->add(txtPVQ, Rule::kGrow);
  // The car bar spans the table text's frame. Only on a screen too small
  // for the window does the car name's box give up width.
  layout_->add(Frame4, Rule::kGrowWidth);
  layout_->add(txtCar, Rule::kShrinkWidth);
  layout_->add(cmdLoad, Rule::kMoveLeftWhenNarrow);
  layout_->add(cmdSave, Rule::kMoveLeftWhenNarrow);
  for (QWidget* beside : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame1),
                          static_cast<QWidget*>(cmdWrite), static_cast<QWidget*>(Text3)})
    layout_->add(beside, Rule::kMoveRight);
  layout_->fitToScreen();
}
