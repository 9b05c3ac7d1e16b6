// SPDX-License-Identifier: MIT
// What each control does, said by its tooltip.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/frm_pvq.h"
#include "app/row_separator_name.h"
#include "app/shown_line_ends.h"
#include "codepage/code_page.h"

// Every tooltip is set once here. Only Text3's tooltip is rebuilt later, through the connection at
// the end.
void frmPVQ::buildTips() {
  txtCar->setToolTip(QStringLiteral(
      "Car name: the car file <car name>.pvq in the car folder. Names of the folder's car "
      "files are offered as you type; Enter loads."));
  cmdLoad->setToolTip(QStringLiteral(
      "Load the car file into the text box, keep a backup of it (<car name>.BAK) and ask for "
      "your prefix (Enter in the car name box)"));
  cmdSave->setToolTip(
      QStringLiteral("Save the text box over the car file named in the car name box (Ctrl+S)"));
  Frame3->setToolTip(QStringLiteral(
      "The car file's text. Hover over it to see the row and cell; Ctrl+F finds, Ctrl+G goes "
      "to a row"));
  txtColor->setToolTip(QStringLiteral("Colour code to add (Enter adds it)"));
  cmdColor->setToolTip(QStringLiteral(
      "Add the colour code to the colours, and its neighbourhood code (the prefix and the "
      "colour code's first character) to the neighbourhood codes"));
  lstCOlors->setToolTip(QStringLiteral(
      "The colours, in the order added; the first is the car's own. Delete removes the "
      "selected colour with its neighbourhood code"));
  // The prefix box and its label share one text, so hovering over either of them says the same
  // thing.
  const QString prefixTip = QStringLiteral(
      "Your prefix: neighbourhood codes begin with it, and Generate File puts it in cell 1 "
      "of the rows that are not the car's");
  txtPrefix->setToolTip(prefixTip);
  Label1->setToolTip(prefixTip);
  txtNeighbor->setToolTip(QStringLiteral(
      "The selected neighbourhood code, to correct; Enter puts it in place (as Change)"));
  cmdAdd->setToolTip(
      QStringLiteral("Put the corrected code in place of the selected neighbourhood code"));
  lstNeighbors->setToolTip(QStringLiteral(
      "The neighbourhood code of each colour. Select one to correct it; Delete removes it "
      "with its colour"));
  cmdWrite->setToolTip(QStringLiteral(
      "Add a copy of the car's rows for each colour from the second on, give the other rows "
      "your prefix and link the car's rows to their newest copies"));

  // The tooltip names whatever readLineEnds makes of the separator box's current text. Capturing
  // this is fine because the connection below uses this as its context, so it ends when the window
  // does.
  const auto nameSeparator = [this] {
    Text3->setToolTip(QStringLiteral("Row separator: ") +
                      pvq::rowSeparatorName(pvq::readLineEnds(Text3->text())));
  };
  // This first call gives the tooltip a name before any change to the text, because the signal
  // only fires on later changes.
  nameSeparator();
  // textChanged, unlike textEdited, also fires when code sets the text, so the name follows
  // separators set by the window itself, not only typed ones.
  connect(Text3, &QLineEdit::textChanged, this, nameSeparator);
}
