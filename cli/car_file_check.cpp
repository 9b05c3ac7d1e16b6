// SPDX-License-Identifier: MIT
#include "cli/car_file_check.h"

#include "variants/car_row.h"

namespace pvq::cli {

namespace {

// Every row of a car file holds twelve cells. Rows are counted by dealing all of the file's cells
// out twelve at a time, not line by line.
constexpr std::size_t kCellsPerRow = 12;

// Keeps only the first row shorter than twelve cells and the first row longer than twelve. Later
// odd rows leave the findings as they are, because the first one already moves every cell after
// it.
void noteRow(CarFileFindings& findings, std::size_t row, std::size_t cells, bool lineEndMissing) {
  if (cells < kCellsPerRow && !findings.firstShortRow)
    findings.firstShortRow = OddRow{row, cells, lineEndMissing};
  if (cells > kCellsPerRow && !findings.firstLongRow)
    findings.firstLongRow = OddRow{row, cells, lineEndMissing};
}

// Joins a count to the right word, so counted(1, "byte", "bytes") gives "1 byte" and counted(3,
// ...) gives "3 bytes".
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
  // Engaging carRows at zero, rather than leaving it empty, lets problems() tell a car with no
  // matching row from a check where no car name was given.
  if (carName) findings.carRows = 0;

  std::size_t cells = 0;  // cells dealt so far, over all rows
  // Both start at 1 because byte 0 is the leading character. cellStart marks where the cell now
  // being read began, and lineStart marks where the current line began.
  std::size_t cellStart = 1;
  std::size_t lineStart = 1;
  std::size_t row = 1;
  // Counts the commas on the current line only. A line ended by LF has one cell more than its
  // commas.
  std::size_t lineCommas = 0;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // A CR never ends a cell. It stays part of the cell it sits in, and it is stray unless an LF
    // follows at once.
    if (c == '\r') {
      // strayCrs is post-incremented, so the test sees zero only for the first stray CR, and only
      // that CR sets firstStrayCrRow.
      if ((i + 1 == bytes.size() || bytes[i + 1] != '\n') && findings.strayCrs++ == 0)
        findings.firstStrayCrRow = row;
      continue;
    }
    if (c != ',' && c != '\n') continue;
    // Cell 0 of a row is every twelfth cell over the whole file. After a short or long row, the
    // car-name test therefore looks at whichever cell the shift has put there.
    if (carName && cells % kCellsPerRow == 0 &&
        beginsWithCarName(bytes.substr(cellStart, i - cellStart), *carName)) {
      ++*findings.carRows;
    }
    ++cells;
    cellStart = i + 1;
    // A comma ends a cell but not the line, so the row bookkeeping below is skipped.
    if (c == ',') {
      ++lineCommas;
      continue;
    }
    // The i >= 2 bound keeps byte 0, the leading character, from counting as the CR of a CR LF,
    // even when it is a CR.
    if (i >= 2 && bytes[i - 1] == '\r')
      ++findings.crLfLineEnds;
    else
      ++findings.lfLineEnds;
    // The LF ends the line's last cell, hence one cell more than the commas: 11 commas and an LF
    // make 12 cells.
    noteRow(findings, row, lineCommas + 1, false);
    ++row;
    lineCommas = 0;
    lineStart = i + 1;
  }
  // A last line without its LF gives the window only the cells its commas
  // end.
  if (lineStart < bytes.size())
    noteRow(findings, row, lineCommas, true);
  else
    --row;
  findings.lines = row;
  // Bytes after the last comma or LF end no cell and are not counted. For a file whose final
  // "...,10,11" lost its LF, these are the 2 bytes of "11".
  if (cellStart < bytes.size()) findings.droppedBytes = bytes.size() - cellStart;
  // Rounds up, so a partial row still counts: 47 cells make 4 rows, 48 make 4, and 49 make 5.
  findings.rows = (cells + kCellsPerRow - 1) / kCellsPerRow;
  return findings;
}

// LF and CR LF counts decide the name. "CR" is returned only when stray CRs are the only line
// breaks, and "none" when the file has no line break at all.
std::string lineEndStyle(const CarFileFindings& findings) {
  if (findings.lfLineEnds > 0 && findings.crLfLineEnds > 0) return "mixed";
  if (findings.lfLineEnds > 0) return "LF";
  if (findings.crLfLineEnds > 0) return "CR LF";
  if (findings.strayCrs > 0) return "CR";
  return "none";
}

// True when the only row-length fault is a missing final LF. The first short row is the
// unterminated last line with 11 cells, and there is no long row, so every earlier row had exactly
// twelve.
bool onlyFinalLineEndMissing(const CarFileFindings& findings) {
  const auto& shortRow = findings.firstShortRow;
  return shortRow && shortRow->lineEndMissing && shortRow->cells == kCellsPerRow - 1 &&
         !findings.firstLongRow;
}

std::vector<std::string> problems(const CarFileFindings& findings) {
  std::vector<std::string> found;
  // An unreadable file gets only this message, since inspectCarFile stopped before counting
  // anything. An empty result means the file is sound.
  if (!findings.readable) {
    found.push_back(
        "it begins with a separator (\",\" or LF) where the leading character belongs, "
        "so it cannot be read");
    return found;
  }
  if (findings.rows == 0) found.push_back("it holds no row");
  if (findings.rows > kRowLimit) {
    found.push_back("it holds " + std::to_string(findings.rows) + " rows, more than the " +
                    std::to_string(kRowLimit) + " a car file can hold");
  }

  // A row of the wrong length moves every cell after it to another column.
  const auto shifting = [&](const OddRow& odd) {
    // A wrong row that is the last line shifts nothing after it, so the note is left off. odd.row
    // < lines holds for every earlier line.
    return odd.row < findings.lines ? std::string("; every later row is read shifted")
                                    : std::string();
  };
  // Set when the short row's missing line end already accounts for the bytes after the last
  // separator, so the dropped-bytes message is not given twice.
  bool droppedExplained = false;
  if (const auto& shortRow = findings.firstShortRow) {
    const std::string row = "row " + std::to_string(shortRow->row);
    if (onlyFinalLineEndMissing(findings)) {
      found.push_back("only the final line end is missing: without it " + row +
                      " has 11 of its 12 cells");
      droppedExplained = true;
    } else if (shortRow->cells == 0) {
      found.push_back(row + " has no cell: no separator follows its text");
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
  // Reached when the unterminated last line is not the first short row. One case is a last line
  // with twelve commas and text after them, which counts as twelve cells and leaves that text
  // over.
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
  // Compares the optional with zero. This is true only when a car name was given and no cell 0
  // matched; with no car name carRows is empty and nothing is said.
  if (findings.carRows == std::size_t{0}) {
    found.push_back("no row's cell 0 begins with the car name");
  }
  return found;
}

}  // namespace pvq::cli
