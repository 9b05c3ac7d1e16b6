// SPDX-License-Identifier: MIT
#include "table/car_file_check.h"

#include <algorithm>

#include "codepage/upper_case.h"
#include "table/car_file_format.h"
#include "table/cell_scan.h"

namespace pvq {

namespace {

// Converted once to std::size_t so that cell counts compare and divide without mixing signedness.
// The sentences in problems spell this count as 12.
constexpr auto kCells = static_cast<std::size_t>(kCellsPerRow);

// Only the first short row and the first long row are kept, because an optional that is already
// set is left alone. Each finding therefore names the earliest line that shifts the table. A line
// of exactly kCells cells sets neither.
void noteRow(CarFileFindings& findings, std::size_t row, std::size_t cells, bool lineEndMissing) {
  if (cells < kCells && !findings.firstShortRow)
    findings.firstShortRow = OddRow{row, cells, lineEndMissing};
  if (cells > kCells && !findings.firstLongRow)
    findings.firstLongRow = OddRow{row, cells, lineEndMissing};
}

// For example, counted(1, "byte", "bytes") gives "1 byte" and counted(2, "byte", "bytes") gives "2
// bytes".
std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

CarFileFindings inspectCarFile(std::string_view bytes, std::optional<std::string_view> carName) {
  CarFileFindings findings;
  // The first byte is the leading character, never part of a cell; a
  // separator there is where the window's reading fails.
  if (!bytes.empty() && (bytes[0] == ',' || bytes[0] == '\n')) {
    findings.readable = false;
    return findings;
  }
  // Without a name, carRows stays empty, and problems then reports nothing about the car. With a
  // name it starts at 0, so a file with no matching row is still reported.
  if (carName) findings.carRows = 0;

  std::size_t cells = 0;  // cells dealt so far, over all rows
  // Both starts are 1 because byte 0 is the leading character; each moves past the separator that
  // ends a cell or a line.
  std::size_t cellStart = 1;
  std::size_t lineStart = 1;
  std::size_t row = 1;
  // Only commas of the current line are counted. A line ended by LF holds lineCommas + 1 cells; a
  // last line without LF holds only lineCommas.
  std::size_t lineCommas = 0;
  std::vector<std::string_view> names;
  // The window's own scan: "," and LF end cells.
  forEachSeparator(bytes.data(), 1, bytes.size(), ',', '\n', [&](std::size_t i) {
    // Cells are counted over the whole file, so cell 0 of a window row is every twelfth cell, on
    // whatever line it falls. After a first line of 13 cells, the second window row begins at that
    // line's thirteenth cell.
    if (cells % kCells == 0) {
      const std::string_view name = bytes.substr(cellStart, i - cellStart);
      // After a row of the wrong length, cell 0 of a row is some other cell
      // of a line, and equal cells there are no clash of names.
      if (!findings.firstShortRow && !findings.firstLongRow) names.push_back(name);
      // This counts window rows, not lines, and it keeps counting after a shift.
      if (carName && startsWithIgnoringCase(name, *carName)) ++*findings.carRows;
    }
    ++cells;
    cellStart = i + 1;
    // A comma ends a cell but not the line, so the line bookkeeping below is skipped.
    if (bytes[i] == ',') {
      ++lineCommas;
      return true;
    }
    // The i >= 2 test keeps byte 0 out. At i == 1 the byte before is the leading character, so a
    // CR there never makes a CR LF.
    if (i >= 2 && bytes[i - 1] == '\r')
      ++findings.crLfLineEnds;
    else
      ++findings.lfLineEnds;
    noteRow(findings, row, lineCommas + 1, false);
    ++row;
    lineCommas = 0;
    lineStart = i + 1;
    return true;
  });
  // A CR is cell content to the window; one not right before an LF ends no
  // line either, and is easily mistaken for a line end.
  for (std::size_t i = bytes.find('\r', 1); i != std::string_view::npos;
       i = bytes.find('\r', i + 1)) {
    // A CR followed by LF was already counted as a CR LF line end.
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    // The post-increment means only the first stray CR computes its row: 1 plus the LFs between
    // byte 1 and the CR. A CR inside a first-line cell has no LF before it and gives row 1.
    if (findings.strayCrs++ == 0)
      findings.firstStrayCrRow =
          1 + static_cast<std::size_t>(std::count(
                  bytes.begin() + 1, bytes.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
  }
  // A last line without its LF gives the window only the cells its commas
  // end.
  if (lineStart < bytes.size())
    noteRow(findings, row, lineCommas, true);
  else
    --row;
  // Row was stepped past every LF. When the text ends right after an LF, or holds only the leading
  // character, the decrement above undoes the step into a line that does not exist.
  findings.lines = row;
  // For empty text, cellStart (1) exceeds the size (0), so nothing counts as dropped. The text
  // "abc" after the last LF gives 3.
  if (cellStart < bytes.size()) findings.droppedBytes = bytes.size() - cellStart;
  // Rounds up, because a partial row still takes a row: 13 cells give 2 rows, and 23 give 2.
  findings.rows = (cells + kCells - 1) / kCells;
  findings.duplicates = duplicateRowNames(names);
  return findings;
}

std::string lineEndStyle(const CarFileFindings& findings) {
  // Checked first, since a file with both kinds would otherwise be reported as "LF".
  if (findings.lfLineEnds > 0 && findings.crLfLineEnds > 0) return "mixed";
  if (findings.lfLineEnds > 0) return "LF";
  if (findings.crLfLineEnds > 0) return "CR LF";
  // Reached only when no LF ends any line.
  if (findings.strayCrs > 0) return "CR";
  return "none";
}

bool onlyFinalLineEndMissing(const CarFileFindings& findings) {
  const auto& shortRow = findings.firstShortRow;
  // Eleven cells and no line end means the twelfth cell's text sits after the last comma and is
  // dropped. A long row anywhere is a further fault, so it rules this case out.
  return shortRow && shortRow->lineEndMissing && shortRow->cells == kCells - 1 &&
         !findings.firstLongRow;
}

std::vector<std::string> problems(const CarFileFindings& findings) {
  std::vector<std::string> found;
  // Unreadable findings hold nothing else, so this sentence is returned alone.
  if (!findings.readable) {
    found.push_back(
        "it begins with a separator (\",\" or LF) where the leading character belongs, "
        "so it cannot be read");
    return found;
  }
  if (findings.rows == 0) found.push_back("it holds no row");
  if (findings.rows > kMostRows) {
    found.push_back("it holds " + std::to_string(findings.rows) + " rows, more than the " +
                    std::to_string(kMostRows) + " a car file can hold");
  }

  // A row of the wrong length moves every cell after it to another column.
  const auto shifting = [&](const OddRow& odd) {
    // A fault on the last line shifts nothing, since no line follows it. Here lines includes a
    // final line without LF.
    return odd.row < findings.lines ? std::string("; every later row is read shifted")
                                    : std::string();
  };
  // This is set when the short-row sentence already accounts for the dropped bytes: they are the
  // tail of that final line without LF, so a separate sentence would repeat it.
  bool droppedExplained = false;
  if (const auto& shortRow = findings.firstShortRow) {
    const std::string row = "row " + std::to_string(shortRow->row);
    if (onlyFinalLineEndMissing(findings)) {
      found.push_back("only the final line end is missing: without it " + row +
                      " has 11 of its 12 cells");
      droppedExplained = true;
    } else if (shortRow->cells == 0) {
      found.push_back(row + " has no cell: no separator follows its text");
      // For example, "abc" after the last LF gives 0 cells with no line end, and its 3 bytes are
      // the dropped ones.
      droppedExplained = shortRow->lineEndMissing;
    } else {
      found.push_back(row + " has " + std::to_string(shortRow->cells) + " of its 12 cells" +
                      (shortRow->lineEndMissing ? ", and no line end" : "") + shifting(*shortRow));
      droppedExplained = shortRow->lineEndMissing;
    }
  }
  if (const auto& longRow = findings.firstLongRow) {
    found.push_back("row " + std::to_string(longRow->row) + " has " +
                    std::to_string(longRow->cells) + " cells, more than 12" + shifting(*longRow));
  }
  // With CR alone as line ends there is no short row. A trailing "l\r" is therefore reported here
  // as 2 dropped bytes.
  if (findings.droppedBytes > 0 && !droppedExplained) {
    found.push_back("the last " + counted(findings.droppedBytes, "byte", "bytes") +
                    " follow the last separator, so no cell takes them");
  }

  const std::string style = lineEndStyle(findings);
  if (style == "mixed") {
    found.push_back("its line ends are mixed: " + counted(findings.lfLineEnds, "LF", "LF") +
                    " and " + counted(findings.crLfLineEnds, "CR LF", "CR LF"));
  } else if (style == "CR") {
    found.push_back("its lines end in CR alone, which ends no row");
  }
  if (findings.strayCrs > 0) {
    found.push_back(counted(findings.strayCrs, "stray CR", "stray CRs") + ", the first in row " +
                    std::to_string(findings.firstStrayCrRow) +
                    ": a CR not right before an LF is part of a cell");
  }
  if (const DuplicateRowNames& d = findings.duplicates; d.names > 0) {
    std::string rows;
    // Row indices are counted from 0 and joined with commas, with "and" before the last: 0, 2 and
    // 4 become "1, 3 and 5".
    for (std::size_t i = 0; i < d.firstRows.size(); ++i) {
      if (i > 0) rows += i + 1 == d.firstRows.size() ? " and " : ", ";
      rows += std::to_string(d.firstRows[i] + 1);
    }
    found.push_back(counted(d.names, "row name is", "row names are") +
                    " shared by several rows, ignoring case; the game finds a row by its name. " +
                    "The first: \"" + d.first + "\", in rows " + rows);
  }
  // This compares an optional with a value, so nullopt (no name given) is unequal to 0. Only a
  // given name with no matching row is reported.
  if (findings.carRows == std::size_t{0}) {
    found.push_back("no row's cell 0 begins with the car name");
  }
  return found;
}

}  // namespace pvq
