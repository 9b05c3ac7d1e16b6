// SPDX-License-Identifier: MIT
// The table text parser and writer on any bytes.
//
// Input: one byte whose value modulo 4 is the length of the row separator,
// that many bytes of separator, then the table text. A seed written by
// hand thus starts "1\n" for the usual LF separator ('1' is 0x31).
//
// Promises checked:
//  - the parse never crashes, and deals exactly the cells that a scan of
//    the text one position at a time finds (the text format's own
//    definition, kept here deliberately literal and slow);
//  - when it succeeds and the columns are of equal length, the writer
//    accepts them and writes "n" then each row's cells joined by "," and
//    ended by the separator; with a one-byte separator other than "n",
//    parsing that text again gives the same columns;
//  - a rectangular table made from the same bytes, whose cells hold
//    neither "," nor the one-byte separator, is written and parsed back
//    equal.
//
// Why only those separators round-trip: an empty separator or one of two
// or three bytes never matches a single character, so the row ends the
// writer puts in are not row ends to the parser; and "n" as the separator
// makes the writer's own leading "n" a separator at position 0, which the
// parser refuses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "table/column_table.h"
#include "table/table_parser.h"
#include "table/table_writer.h"

namespace {

using pvq::ColumnTable;
constexpr int kColumns = ColumnTable::kColumns;

struct Scan {
  bool ok = true;
  std::vector<std::string_view> cells;
};

// The format's definition step by step: at each position 0 to L the
// one-character selection (empty at L) is a separator when it equals
// the row separator or ","; a separator ends the cell from the previous
// one, and a cell of length -1 (a separator at position 0) fails.
Scan scanCells(std::string_view text, std::string_view separator) {
  Scan scan;
  std::size_t last = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const std::string_view at = text.substr(i, 1);
    if (at != separator && at != ",") continue;
    if (i == 0) {
      scan.ok = false;
      return scan;
    }
    scan.cells.push_back(text.substr(last + 1, i - last - 1));
    last = i;
  }
  return scan;
}

void expectColumnsHold(const ColumnTable& table, const std::vector<std::string_view>& cells) {
  for (int c = 0; c < kColumns; ++c) {
    const std::size_t expected = cells.size() > std::size_t(c)
                                     ? (cells.size() - std::size_t(c) + kColumns - 1) / kColumns
                                     : 0;
    PVQ_FUZZ_EXPECT_EQ(expected, table.count(c));
  }
  for (std::size_t k = 0; k < cells.size(); ++k)
    PVQ_FUZZ_EXPECT_EQ(cells[k], table.cell(k / kColumns, int(k % kColumns)));
}

void expectSameColumns(const ColumnTable& expected, const ColumnTable& actual) {
  for (int c = 0; c < kColumns; ++c) {
    PVQ_FUZZ_EXPECT_EQ(expected.count(c), actual.count(c));
    for (std::size_t r = 0; r < expected.count(c); ++r)
      PVQ_FUZZ_EXPECT_EQ(expected.cell(r, c), actual.cell(r, c));
  }
}

// The writer's text, and where each row of it begins (the row count's
// entry is the text's length).
std::string expectedText(const ColumnTable& table, std::string_view separator,
                         std::vector<std::size_t>* rowOffsets) {
  std::string text = "n";
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    rowOffsets->push_back(text.size());
    for (int c = 0; c < kColumns; ++c) {
      text += table.cell(r, c);
      text += c < kColumns - 1 ? std::string_view(",") : separator;
    }
  }
  rowOffsets->push_back(text.size());
  return text;
}

bool roundTrips(std::string_view separator) { return separator.size() == 1 && separator != "n"; }

void checkParse(std::string_view text, std::string_view separator) {
  ColumnTable table;
  table.append(3, "left over from an earlier parse");
  pvq::TextSpan stop{999, 999};
  std::string error;
  const bool parsed = pvq::parseTableText(text, separator, table, &stop, &error);

  Scan scan = scanCells(text, separator);
  const std::size_t capacity = ColumnTable::kMaxEntries * kColumns;
  if (scan.ok && scan.cells.size() > capacity) {
    // Deals the cells that fit and then refuses the first one that does not.
    PVQ_FUZZ_EXPECT(!parsed);
    PVQ_FUZZ_EXPECT(!error.empty());
    scan.cells.resize(capacity);
    expectColumnsHold(table, scan.cells);
    return;
  }
  PVQ_FUZZ_EXPECT_EQ(scan.ok, parsed);
  if (!parsed) {
    PVQ_FUZZ_EXPECT(!error.empty());
    PVQ_FUZZ_EXPECT_EQ(std::size_t(text.empty() ? 0 : 1), stop.offset);
    PVQ_FUZZ_EXPECT_EQ(std::size_t(0), stop.length);
    for (int c = 0; c < kColumns; ++c) PVQ_FUZZ_EXPECT_EQ(std::size_t(0), table.count(c));
    return;
  }
  PVQ_FUZZ_EXPECT(error.empty());
  PVQ_FUZZ_EXPECT_EQ(text.size(), stop.offset);
  PVQ_FUZZ_EXPECT_EQ(std::size_t(0), stop.length);
  expectColumnsHold(table, scan.cells);

  std::string written = "untouched";
  const bool wrote = pvq::writeTableText(table, separator, &written, &error);
  if (scan.cells.size() % kColumns != 0) {
    PVQ_FUZZ_EXPECT(!wrote);
    PVQ_FUZZ_EXPECT_EQ(std::string_view("untouched"), written);
    PVQ_FUZZ_EXPECT(!error.empty());
    return;
  }
  PVQ_FUZZ_EXPECT(wrote);
  std::vector<std::size_t> rowOffsets;
  PVQ_FUZZ_EXPECT_EQ(expectedText(table, separator, &rowOffsets), written);
  // Each offset costs a pass over the rows before it, so a few rows stand
  // for all: the first, one in the middle, the last and the end.
  const std::size_t rows = table.rowCount();
  for (const std::size_t r : {std::size_t(0), rows / 2, rows > 0 ? rows - 1 : 0, rows})
    PVQ_FUZZ_EXPECT_EQ(rowOffsets[r], pvq::rowTextOffset(table, r, separator));
  if (!roundTrips(separator)) return;

  ColumnTable reread;
  PVQ_FUZZ_EXPECT(pvq::parseTableText(written, separator, reread, nullptr, &error));
  expectSameColumns(table, reread);
}

// Cells of up to 15 bytes, each length taken from the input, with every
// "," and separator byte left out; only whole rows are kept.
void checkRectangularTable(std::string_view bytes, char separator) {
  pvq::fuzz::FuzzInput input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::vector<std::string> cells;
  while (!input.empty()) {
    std::string cell(input.bytes(input.byte() % 16));
    std::erase_if(cell, [&](char ch) { return ch == ',' || ch == separator; });
    cells.push_back(std::move(cell));
  }
  cells.resize(cells.size() - cells.size() % kColumns);
  ColumnTable table;
  for (std::size_t k = 0; k < cells.size(); ++k) table.append(int(k % kColumns), cells[k]);

  const std::string_view separatorText(&separator, 1);
  std::string written, error;
  PVQ_FUZZ_EXPECT(pvq::writeTableText(table, separatorText, &written, &error));
  ColumnTable reread;
  PVQ_FUZZ_EXPECT(pvq::parseTableText(written, separatorText, reread, nullptr, &error));
  expectSameColumns(table, reread);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pvq::fuzz::FuzzInput input(data, size);
  const std::string_view separator = input.bytes(input.byte() % 4);
  const std::string_view text = input.rest();
  checkParse(text, separator);

  char oneByte = separator.empty() ? '\n' : separator.front();
  if (oneByte == 'n') oneByte = '\n';
  checkRectangularTable(text, oneByte);
  return 0;
}
