// SPDX-License-Identifier: MIT
#include "app/table_highlighter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QTextBlock>
#include <algorithm>
#include <string>

#include "app/readable_colours.h"
#include "app/shown_line_ends.h"
#include "app/table_text_edit.h"
#include "codepage/code_page.h"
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

QTextBlock lineStartOf(QTextBlock block) {
  while (TableTextEdit::continuesLine(block)) block = block.previous();
  return block;
}

}  // namespace

TableHighlighter::TableHighlighter(TableTextEdit* edit) : QObject(edit), edit_(edit) {
  connect(edit->document(), &QTextDocument::contentsChange, this, &TableHighlighter::textChanged);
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

void TableHighlighter::textChanged(int from, int charsRemoved, int charsAdded) {
  Q_UNUSED(charsRemoved);
  // The blocks inside the change are new and carry no colour yet; only the
  // first and last were there before, with formats that no longer fit.
  const QTextDocument* document = edit_->document();
  const QTextBlock first = document->findBlock(from);
  QTextBlock last = document->findBlock(from + charsAdded);
  if (first.isValid()) colourBlock(first, lineStartOf(first));
  if (last.isValid() && last != first) colourBlock(last, lineStartOf(last));
  // The rest of a long line takes its row's kind from the line's start.
  if (!last.isValid()) last = first;
  for (QTextBlock next = last.next(); next.isValid() && TableTextEdit::continuesLine(next);
       next = next.next()) {
    if (auto* coloured = static_cast<ColouredIn*>(next.userData())) coloured->generation = 0;
  }
  requestColouring();
}

QList<QTextLayout::FormatRange> TableHighlighter::formatsOf(const QTextBlock& block,
                                                            const QTextBlock& line) const {
  const QString text = block.text();
  const QChar* chars = text.constData();
  const int length = static_cast<int>(text.size());
  int kind = kPlainRow;
  int cellStart = 0;
  if (rowsAreLines_) {
    const int position = line.position();
    const QString lineText = line == block ? text : line.text();
    // The text's first character stands before row 0's first cell.
    const int lineCellStart = position == 0 && !lineText.isEmpty() ? 1 : 0;
    if (line == block) cellStart = lineCellStart;
    if (isCarRow(QStringView(lineText).mid(lineCellStart))) kind |= kCarRow;
    if (appendedFrom_ >= 0 && position >= appendedFrom_) kind |= kAppendedRow;
  }
  const RowFormats& formats = formats_[kind];

  // One range for each run of characters that share a format.
  QList<QTextLayout::FormatRange> ranges;
  const QTextCharFormat* runFormat = nullptr;
  int runStart = 0;
  auto endRun = [&](int end) {
    if (runFormat && end > runStart) ranges.append({runStart, end - runStart, *runFormat});
  };
  // A character with no width passes its mark to the next one, or to the
  // one before when it is the last.
  bool markNext = false;
  const bool markBeforeLast = length > 1 && takesNoWidth(chars[length - 1].unicode());
  for (int i = 0; i < length; ++i) {
    const char16_t c = chars[i].unicode();
    const QTextCharFormat* format = nullptr;
    const bool invisible = isInvisible(c);
    if (invisible || markNext || (markBeforeLast && i == length - 2)) {
      format = &formats.invisible;
    } else if (c == u',' && rowsAreLines_) {
      format = &formats.comma;
    } else if (kind != kPlainRow && i >= cellStart) {
      format = &formats.cells;
    }
    markNext = invisible && takesNoWidth(c);
    if (format != runFormat) {
      endRun(i);
      runFormat = format;
      runStart = i;
    }
  }
  endRun(length);
  return ranges;
}

void TableHighlighter::colourBlock(const QTextBlock& block, const QTextBlock& line) {
  const QList<QTextLayout::FormatRange> ranges = formatsOf(block, line);
  QTextLayout* layout = block.layout();
  if (layout && layout->formats() != ranges) {
    layout->setFormats(ranges);
    // Lays the line out again with its new formats; no content changes,
    // so neither the undo history nor the box's change signals hear of it.
    edit_->document()->markContentsDirty(block.position(), block.length());
  }
  if (auto* coloured = static_cast<ColouredIn*>(block.userData()))
    coloured->generation = generation_;
  else
    QTextBlock(block).setUserData(new ColouredIn(generation_));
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
  QTextBlock line = lineStartOf(block);
  for (int i = 0; i < 2 * kLinesAroundView + shown && block.isValid(); ++i) {
    if (!TableTextEdit::continuesLine(block)) line = block;
    const auto* coloured = static_cast<const ColouredIn*>(block.userData());
    if (!coloured || coloured->generation != generation_) colourBlock(block, line);
    block = block.next();
  }
}

bool TableHighlighter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::PaletteChange) {
    makeFormats();
    recolour();
  } else if (watched == edit_ && event->type() == QEvent::Resize) {
    requestColouring();  // more lines may show, or lines wrap anew
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pvq
