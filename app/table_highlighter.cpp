#include "app/table_highlighter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QTextBlock>
#include <algorithm>
#include <string>

#include "app/code_page.h"
#include "app/readable_colours.h"
#include "app/table_text_edit.h"
#include "variants/car_row.h"

namespace pvq {

namespace {

// Lines coloured beyond each edge of the view, so that scrolling a page or
// two finds them ready.
constexpr int kLinesAroundView = 150;

struct ColouredIn : QTextBlockUserData {
  explicit ColouredIn(quint64 g) : generation(g) {}
  quint64 generation;
};

bool isInvisible(char16_t c) {
  // Controls (C0, DEL, C1) and the no-break space.
  if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) return true;
  if (c < 0xA1) return false;
  if (c == kCarriageReturnSymbol || c == kLineFeedSymbol) return true;
  switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
      return true;
    default:
      return false;
  }
}

// Soft hyphen, zero-width space and the like are drawn with no width, so a
// background of their own would never show.
bool takesNoWidth(char16_t c) { return c >= 0xA0 && QChar::category(c) == QChar::Other_Format; }

}  // namespace

TableHighlighter::TableHighlighter(TableTextEdit* edit)
    : QSyntaxHighlighter(static_cast<QObject*>(edit)), edit_(edit) {
  setDocument(edit->document());
  // Sent for every scroll, the caret's own included (which moves the scroll
  // bar without its signal), and for every change of what the box shows.
  connect(edit, &QPlainTextEdit::updateRequest, this, &TableHighlighter::requestColouring);
  edit->installEventFilter(this);
  makeFormats();
}

void TableHighlighter::setCarName(const QString& carName) {
  std::string bytes;
  const bool matches =
      encodeCodePage(carName, &bytes) && bytes.find_first_of(",\n") == std::string::npos;
  if (!matches) bytes.clear();
  if (matches == carNameMatches_ && bytes == carNameBytes_) return;
  carNameMatches_ = matches;
  carNameBytes_ = std::move(bytes);
  recolour();
}

void TableHighlighter::setRowSeparator(const QString& separator) {
  const bool lines = separator == QLatin1String("\n");
  if (lines == rowsAreLines_) return;
  rowsAreLines_ = lines;
  recolour();
}

void TableHighlighter::markAppendedRows(int position) {
  if (position == appendedFrom_) return;
  appendedFrom_ = position;
  recolour();
}

void TableHighlighter::clearAppendedRows() { markAppendedRows(-1); }

bool TableHighlighter::isCarRow(QStringView line) const {
  const auto length = static_cast<qsizetype>(carNameBytes_.size());
  if (!carNameMatches_ || line.size() < length) return false;
  // The line's first characters as the bytes the generator compares; the
  // box shows CR as a symbol, read back here. A comma among them ends the
  // cell before the name does, and the name holds none, so it never matches.
  std::string cell;
  return encodeCodePage(readLineEnds(line.left(length).toString()), &cell) &&
         beginsWithCarName(cell, carNameBytes_);
}

void TableHighlighter::highlightBlock(const QString& text) {
  auto* coloured = static_cast<ColouredIn*>(currentBlockUserData());
  if (colouring_) {
    colourLine(text);
    if (coloured)
      coloured->generation = generation_;
    else
      setCurrentBlockUserData(new ColouredIn(generation_));
    return;
  }
  // The base class asks for the lines whose text changed, every line when
  // the text is replaced: each is left plain for now, and coloured with
  // the others near the view before the box is painted.
  if (coloured) coloured->generation = 0;
  requestColouring();
}

void TableHighlighter::colourLine(const QString& text) {
  const QChar* chars = text.constData();
  const int length = static_cast<int>(text.size());
  int kind = kPlainRow;
  if (rowsAreLines_) {
    const int position = currentBlock().position();
    // The text's first character stands before row 0's first cell.
    const int cellStart = position == 0 && length > 0 ? 1 : 0;
    if (isCarRow(QStringView(text).mid(cellStart))) kind |= kCarRow;
    if (appendedFrom_ >= 0 && position >= appendedFrom_) kind |= kAppendedRow;
    if (kind != kPlainRow) setFormat(cellStart, length - cellStart, formats_[kind].cells);
  }
  const RowFormats& formats = formats_[kind];
  for (int i = 0; i < length; ++i) {
    const char16_t c = chars[i].unicode();
    if (c >= 0x20 && c < 0x7F) {
      if (c == u',' && rowsAreLines_) setFormat(i, 1, formats.comma);
      continue;
    }
    if (!isInvisible(c)) continue;
    setFormat(i, 1, formats.invisible);
    if (!takesNoWidth(c)) continue;
    if (i + 1 < length) {
      if (!isInvisible(chars[i + 1].unicode())) setFormat(++i, 1, formats.invisible);
    } else if (i > 0) {
      setFormat(i - 1, 1, formats.invisible);
    }
  }
}

void TableHighlighter::makeFormats() {
  const QPalette palette = edit_->palette();
  const QColor base = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::Text);
  const QColor highlight = palette.color(QPalette::Highlight);

  const QColor carText = withContrast(mix(highlight, text, 0.35), base, text, 4.5);
  const QColor comma = withContrast(mix(text, base, 0.55), base, text, 2.5);
  // Green for what was added, warm for what should not be there; both pale
  // enough on the base that the text on them keeps its contrast.
  const QColor appended = readableBackground(mix(base, hueLike(highlight, 120.0 / 360), 0.22), base,
                                             {text, carText}, 4.5);
  // Marked characters are written in the plain text colour, so that the
  // mark can be strong without losing the car rows' colour on it.
  const QColor invisible =
      readableBackground(mix(base, hueLike(highlight, 20.0 / 360), 0.65), base, {text}, 4.5);

  for (int kind = 0; kind < kRowKinds; ++kind) {
    QTextCharFormat cells;
    if (kind & kCarRow) {
      cells.setFontWeight(QFont::Bold);
      cells.setForeground(carText);
    }
    if (kind & kAppendedRow) cells.setBackground(appended);
    RowFormats& formats = formats_[kind];
    formats.cells = cells;
    formats.comma = cells;
    formats.comma.setForeground(comma);
    formats.invisible = cells;
    formats.invisible.setForeground(text);
    formats.invisible.setBackground(invisible);
  }
}

void TableHighlighter::recolour() {
  ++generation_;
  requestColouring();
}

void TableHighlighter::requestColouring() {
  if (colouringRequested_) return;
  colouringRequested_ = true;
  // Queued at normal priority, it runs before the box's own repaint.
  QMetaObject::invokeMethod(this, &TableHighlighter::colourAroundView, Qt::QueuedConnection);
}

void TableHighlighter::colourAroundView() {
  colouringRequested_ = false;
  QTextBlock block = edit_->firstVisibleBlock();
  if (!block.isValid()) return;
  for (int i = 0; i < kLinesAroundView && block.previous().isValid(); ++i) block = block.previous();
  // A line is at least one line of the font high.
  const int shown = edit_->viewport()->height() / QFontMetrics(edit_->font()).lineSpacing() + 1;
  colouring_ = true;
  for (int i = 0; i < 2 * kLinesAroundView + shown && block.isValid(); ++i) {
    const auto* coloured = static_cast<const ColouredIn*>(block.userData());
    if (!coloured || coloured->generation != generation_) rehighlightBlock(block);
    block = block.next();
  }
  colouring_ = false;
}

bool TableHighlighter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::PaletteChange) {
    makeFormats();
    recolour();
  } else if (watched == edit_ && event->type() == QEvent::Resize) {
    requestColouring();  // more lines may show, or lines wrap anew
  }
  return QSyntaxHighlighter::eventFilter(watched, event);
}

}  // namespace pvq
