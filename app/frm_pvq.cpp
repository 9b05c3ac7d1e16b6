// SPDX-License-Identifier: MIT
// The window's controls: captions, geometry, focus order and wiring.
#include "app/frm_pvq.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <limits>
#include <utility>

#include "app/shown_line_ends.h"
#include "app/table_highlighter.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"

namespace {

// The layout is kept in twips, the unit the tool's screens were drawn in;
// 15 twips are one pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

template <typename Widget>
Widget* place(Widget* widget, int left, int top, int width, int height) {
  widget->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                      height / kTwipsPerPixel);
  return widget;
}

QPushButton* button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // No button answers Return on the window's behalf.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// The controls keep the sizes the tool's users know, drawn for a smaller
// default font than most desktops have. A caption that would be clipped
// gets the same family at the largest size that fits, down to a floor
// below which it would no longer be legible anyway.
void fitCaption(QWidget* control, const QString& caption, int margin) {
  constexpr qreal kSmallestPointSize = 6.0;
  QFont font = control->font();
  if (font.pointSizeF() <= 0) return;  // sized in pixels: leave it be
  auto fits = [&](const QFont& f) {
    const QFontMetrics metrics(f);
    return metrics.horizontalAdvance(caption) <= control->width() - margin &&
           metrics.height() <= control->height();
  };
  while (!fits(font) && font.pointSizeF() - 0.5 >= kSmallestPointSize)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  if (font != control->font()) control->setFont(font);
}

QLineEdit* lineEdit(const QString& accessibleName, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setAccessibleName(accessibleName);
  // No limit of the box's own; Qt's default would cut text at 32767.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QListWidget* listBox(const QString& accessibleName, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setAccessibleName(accessibleName);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSortingEnabled(false);
  return list;
}

}  // namespace

frmPVQ::frmPVQ(pvq::CarStore store, std::unique_ptr<pvq::Dialogs> dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      store_(std::move(store)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<pvq::QtDialogs>(this)) {
  setObjectName(QStringLiteral("frmPVQ"));
  setWindowTitle(QStringLiteral("Multi-Color PVQ Rorir"));
  // The size the controls are placed for; the layout grows them from there.
  resize(10200 / kTwipsPerPixel, 5895 / kTwipsPerPixel);
  buildControls();
  buildKeys();
  buildTips();
  buildNavigation();
  buildLayout();
  buildCarNames();
}

frmPVQ::~frmPVQ() = default;

void frmPVQ::buildControls() {
  Frame4 = place(new QGroupBox(QStringLiteral("Car:"), this), 0, 0, 6015, 615);
  txtCar = place(lineEdit(QStringLiteral("Car name"), Frame4), 120, 240, 3135, 285);
  txtCar->setText(QStringLiteral("zkroadster012"));
  cmdLoad = place(button(QStringLiteral("Load"), Frame4), 3480, 240, 1215, 255);
  cmdSave = place(button(QStringLiteral("Save"), Frame4), 4800, 240, 1095, 255);

  Frame3 = place(new QGroupBox(QStringLiteral("No Car Loaded"), this), 0, 720, 6015, 5055);
  txtPVQ = place(new pvq::TableTextEdit(Frame3), 120, 240, 5775, 4695);
  txtPVQ->setAccessibleName(QStringLiteral("Table text"));
  highlighter_ = new pvq::TableHighlighter(txtPVQ);

  Frame2 = place(new QGroupBox(QStringLiteral("Colors"), this), 6120, 0, 1935, 2895);
  txtColor = place(lineEdit(QStringLiteral("Colour code"), Frame2), 120, 360, 1095, 285);
  cmdColor = place(button(QStringLiteral("Add"), Frame2), 1320, 360, 495, 255);
  lstCOlors = place(listBox(QStringLiteral("Colours"), Frame2), 120, 720, 1695, 2010);

  Frame1 = place(new QGroupBox(QStringLiteral("Neighborhood"), this), 8160, 0, 1935, 2895);
  Label1 = place(new QLabel(QStringLiteral("Prefix (2 chars)"), Frame1), 120, 240, 1095, 255);
  txtPrefix = place(lineEdit(QStringLiteral("Prefix"), Frame1), 1320, 240, 495, 285);
  Label1->setBuddy(txtPrefix);
  txtNeighbor = place(lineEdit(QStringLiteral("Neighbourhood code"), Frame1), 120, 600, 855, 285);
  txtNeighbor->setEnabled(false);
  cmdAdd = place(button(QStringLiteral("Change"), Frame1), 1080, 600, 735, 255);
  cmdAdd->setEnabled(false);
  lstNeighbors =
      place(listBox(QStringLiteral("Neighbourhood codes"), Frame1), 120, 960, 1695, 1815);
  lstNeighbors->setEnabled(false);

  cmdWrite = place(button(QStringLiteral("Generate File"), this), 6120, 3000, 3975, 495);
  Text3 = place(lineEdit(QStringLiteral("Row separator"), this), 6120, 3600, 855, 375);
  Text3->setText(
      pvq::showLineEnds(QStringLiteral("\n"), pvq::ShownLineEnds::CarriageReturnAndLineFeed));

  // Each control carries its name, for accessibility tools and tests alike.
  const std::pair<QWidget*, const char*> named[] = {
      {Frame4, "Frame4"},       {txtCar, "txtCar"},
      {cmdLoad, "cmdLoad"},     {cmdSave, "cmdSave"},
      {Frame3, "Frame3"},       {txtPVQ, "txtPVQ"},
      {Frame2, "Frame2"},       {txtColor, "txtColor"},
      {cmdColor, "cmdColor"},   {lstCOlors, "lstCOlors"},
      {Frame1, "Frame1"},       {Label1, "Label1"},
      {txtPrefix, "txtPrefix"}, {txtNeighbor, "txtNeighbor"},
      {cmdAdd, "cmdAdd"},       {lstNeighbors, "lstNeighbors"},
      {cmdWrite, "cmdWrite"},   {Text3, "Text3"}};
  for (const auto& [control, name] : named) control->setObjectName(QLatin1String(name));

  for (QPushButton* b : {cmdLoad, cmdSave, cmdColor, cmdAdd, cmdWrite}) fitCaption(b, b->text(), 8);
  fitCaption(Label1, Label1->text(), 0);

  const QList<QWidget*> focusOrder = {lstNeighbors, txtNeighbor, cmdAdd,  cmdColor, txtColor,
                                      lstCOlors,    txtPVQ,      txtCar,  cmdLoad,  cmdSave,
                                      txtPrefix,    Text3,       cmdWrite};
  for (qsizetype i = 1; i < focusOrder.size(); ++i) setTabOrder(focusOrder[i - 1], focusOrder[i]);
  cmdColor->setFocus();

  connect(cmdLoad, &QPushButton::clicked, this, &frmPVQ::cmdLoad_Click);
  connect(cmdSave, &QPushButton::clicked, this, &frmPVQ::cmdSave_Click);
  connect(cmdColor, &QPushButton::clicked, this, &frmPVQ::cmdColor_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmPVQ::cmdAdd_Click);
  // The selected entry, not Qt's current item: tabbing into the list makes
  // an entry current without selecting it, and must not touch txtNeighbor.
  connect(lstNeighbors, &QListWidget::itemSelectionChanged, this, &frmPVQ::lstNeighbors_Click);
  connect(cmdWrite, &QPushButton::clicked, this, &frmPVQ::cmdWrite_Click);
  // Only the user's edits count as a change of the car name.
  connect(txtCar, &QLineEdit::textEdited, this, &frmPVQ::txtCar_Change);
  // The box's own menu, with the car's earlier versions added.
  txtPVQ->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(txtPVQ, &QWidget::customContextMenuRequested, this, &frmPVQ::txtPVQ_ContextMenu);
  // Typing cannot enter LF or CR here, but pasting can: show them visibly
  // so the separator in the box is the separator in use.
  connect(Text3, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString shown = pvq::showLineEnds(text, pvq::ShownLineEnds::CarriageReturnAndLineFeed);
    if (shown == text) return;
    const int caret = Text3->cursorPosition();
    Text3->setText(shown);
    Text3->setCursorPosition(caret);
  });

  // The colouring follows the car name and the row separator as they are
  // typed, as Generate File would read them now.
  highlighter_->setCarName(txtCar->text());
  highlighter_->setRowSeparator(pvq::readLineEnds(Text3->text()));
  connect(txtCar, &QLineEdit::textChanged, highlighter_, &pvq::TableHighlighter::setCarName);
  connect(Text3, &QLineEdit::textChanged, highlighter_,
          [this](const QString& text) { highlighter_->setRowSeparator(pvq::readLineEnds(text)); });
  // Once the user edits the text, the rows Generate File appended may have
  // moved or changed; their marking goes rather than mislead. Undo and Redo
  // of a Generate File itself show its rows as they were.
  connect(txtPVQ, &pvq::TableTextEdit::tableTextEdited, this, [this] {
    const qsizetype from = appendedRowsOfStep_.value_or(-1);
    appendedRowsOfStep_.reset();
    highlighter_->markAppendedRows(from < 0 ? -1 : txtPVQ->documentPosition(from));
  });
}
