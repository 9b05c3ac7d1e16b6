// SPDX-License-Identifier: MIT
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
  auto* windowLayout = new pvq::WindowLayout(this);
  windowLayout->add(Frame3, Rule::kGrow);
  windowLayout->add(txtPVQ, Rule::kGrow);
  // The car bar spans the table text's frame. Only on a screen too small
  // for the window does the car name's box give up width.
  windowLayout->add(Frame4, Rule::kGrowWidth);
  windowLayout->add(txtCar, Rule::kShrinkWidth);
  windowLayout->add(cmdLoad, Rule::kMoveLeftWhenNarrow);
  windowLayout->add(cmdSave, Rule::kMoveLeftWhenNarrow);
  for (QWidget* beside : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame1),
                          static_cast<QWidget*>(cmdWrite), static_cast<QWidget*>(Text3)})
    windowLayout->add(beside, Rule::kMoveRight);
  windowLayout->fitToScreen();
}
