// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/row_names.h"

namespace pvq {

// A row (a line of the text, counted from 1) whose cell count is not 12.
struct OddRow {
  std::size_t row = 0;
  std::size_t cells = 0;        // cells the window would take from it
  bool lineEndMissing = false;  // the last line, with nothing after it
};

// What a look at a car file's bytes finds, read as the window reads them
// with LF as the row separator: a leading character, then cells ended by
// "," or LF, twelve to a row. Lines are where a person sees rows; the
// window counts cells, so one short line shifts every later row.
struct CarFileFindings {
  // False when the first byte is a separator: the window cannot read the
  // text at all, and nothing below is filled in.
  bool readable = true;
  std::size_t rows = 0;   // rows the window's table would hold
  std::size_t lines = 0;  // lines of the text, a last one without LF included
  std::size_t lfLineEnds = 0;
  std::size_t crLfLineEnds = 0;
  std::size_t strayCrs = 0;  // CRs not right before an LF
  std::size_t firstStrayCrRow = 0;
  std::optional<OddRow> firstShortRow;
  std::optional<OddRow> firstLongRow;
  // Bytes after the last separator: no cell takes them.
  std::size_t droppedBytes = 0;
  // Rows whose cell 0 begins with the car name, ignoring case; only when
  // a name was given.
  std::optional<std::size_t> carRows;
  // Row names (cell 0) that several rows share, ignoring case; rows are
  // counted as `rows` counts them.
  DuplicateRowNames duplicates;
};

CarFileFindings inspectCarFile(std::string_view bytes,
                               std::optional<std::string_view> carName = std::nullopt);

// "LF", "CR LF", "CR" (CRs but no LF), "mixed" or "none".
std::string lineEndStyle(const CarFileFindings& findings);

// True when the only fault is the last row's missing line end.
bool onlyFinalLineEndMissing(const CarFileFindings& findings);

// Each problem in a sentence; none for a sound file.
std::vector<std::string> problems(const CarFileFindings& findings);

}  // namespace pvq
