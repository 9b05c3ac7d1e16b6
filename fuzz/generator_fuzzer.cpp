// SPDX-License-Identifier: MIT
// The colour variant generator on any table, car name, prefix and colours.
//
// Input, fields ended by LF:
//   car name LF prefix LF colour codes LF neighbourhood codes LF table text
// The two lists separate their codes with "|"; an empty line is an empty
// list. The table text is parsed as a car file is, with LF between rows,
// so a ragged text gives the short last row a real file can have. Sizes
// are bounded (rows, codes) to keep each run fast.
//
// Promises checked:
//  - a refusal happens exactly when a column is shorter than column 0 or
//    there are fewer neighbourhood codes than colour codes, says so, and
//    changes nothing;
//  - otherwise the table is what the rules make of it, worked out here
//    row by row as the rules are written: every row before the run keeps
//    its cells but cell 1 of non-car rows (the prefix, from row 1 on) and
//    cell 7 of car rows; one new row per car row for each colour from the
//    second one on; the report counts what changed;
//  - the new rows whose names the duplicate check foresaw are exactly
//    those whose name, ignoring case, an earlier row of the result has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "codepage/upper_case.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "table/column_table.h"
#include "table/table_parser.h"
#include "variants/duplicate_names.h"
#include "variants/variant_generator.h"

namespace {

using pvq::ColumnTable;
constexpr int kColumns = ColumnTable::kColumns;
constexpr std::size_t kMaxRows = 64;
constexpr std::size_t kMaxCodes = 8;

using Columns = std::vector<std::vector<std::string>>;

std::vector<std::string> codes(std::string_view line) {
  std::vector<std::string> list;
  if (line.empty()) return list;
  pvq::fuzz::FuzzInput input(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  while (list.size() < kMaxCodes) {
    list.emplace_back(input.until('|'));
    if (input.empty()) break;
  }
  return list;
}

Columns columnsOf(const ColumnTable& table) {
  Columns columns(kColumns);
  for (int c = 0; c < kColumns; ++c)
    for (std::size_t r = 0; r < table.count(c); ++r) columns[c].emplace_back(table.cell(r, c));
  return columns;
}

bool isCarRow(const std::string& name, std::string_view carName) {
  return name.size() >= carName.size() && pvq::upperCase(std::string_view(name).substr(
                                              0, carName.size())) == pvq::upperCase(carName);
}

// The generator's steps as they are written, on plain lists.
Columns expectedColumns(Columns t, std::string_view carName, std::string_view prefix,
                        const std::vector<std::string>& colours,
                        const std::vector<std::string>& neighbourhoods,
                        pvq::GenerateReport* report) {
  const std::size_t rowsBefore = t[0].size();
  for (std::size_t i = 1; i < rowsBefore; ++i) {
    if (!isCarRow(t[0][i], carName)) {
      t[1][i] = prefix;
      ++report->prefixedRows;
    }
  }
  for (std::size_t k = 1; k < colours.size(); ++k) {
    for (std::size_t j = 0; j < rowsBefore; ++j) {
      if (!isCarRow(t[0][j], carName)) continue;
      for (int c = 2; c < kColumns; ++c) t[c].push_back(t[c][j]);
      std::string name = std::string(carName) + colours[k] + t[0][j].substr(carName.size());
      t[0].push_back(name);
      t[1].push_back(neighbourhoods[k]);
      t[7][j] = name;
      ++report->appendedRows;
    }
  }
  if (colours.size() > 1)
    for (std::size_t j = 0; j < rowsBefore; ++j) report->linkedRows += isCarRow(t[0][j], carName);
  return t;
}

// The new rows (from `rowsBefore` on) whose name an earlier row has.
pvq::DuplicatedVariantNames clashingNewRows(const ColumnTable& table, std::size_t rowsBefore) {
  pvq::DuplicatedVariantNames found;
  std::unordered_set<std::string> seen;
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    const bool isNew = seen.insert(pvq::upperCase(table.cell(r, 0))).second;
    if (r < rowsBefore || isNew) continue;
    if (found.count++ == 0) found.first = std::string(table.cell(r, 0));
  }
  return found;
}

void expectColumns(const Columns& expected, const ColumnTable& table) {
  for (int c = 0; c < kColumns; ++c) {
    PVQ_FUZZ_EXPECT_EQ(expected[c].size(), table.count(c));
    for (std::size_t r = 0; r < expected[c].size(); ++r)
      PVQ_FUZZ_EXPECT_EQ(expected[c][r], table.cell(r, c));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pvq::fuzz::FuzzInput input(data, size);
  const std::string_view carName = input.until('\n');
  const std::string_view prefix = input.until('\n');
  const std::vector<std::string> colours = codes(input.until('\n'));
  const std::vector<std::string> neighbourhoods = codes(input.until('\n'));
  // The leading character of a car file's text is no cell's; "n" stands in.
  const std::string text = "n" + std::string(input.rest());

  ColumnTable table;
  if (!pvq::parseTableText(text, "\n", table, nullptr, nullptr) || table.rowCount() > kMaxRows)
    return 0;
  const Columns before = columnsOf(table);

  const pvq::DuplicatedVariantNames foreseen = pvq::duplicatedVariantNames(table, carName, colours);
  const std::size_t rowsBefore = table.rowCount();
  pvq::GenerateReport report{101, 102, 103};
  std::string error;
  const bool generated =
      pvq::generateVariants(table, carName, prefix, colours, neighbourhoods, &report, &error);

  const bool ragged = table.firstMissingCell().has_value();
  const bool codesMissing = neighbourhoods.size() < colours.size();
  if (ragged || codesMissing) {
    PVQ_FUZZ_EXPECT(!generated);
    PVQ_FUZZ_EXPECT(!error.empty());
    PVQ_FUZZ_EXPECT_EQ(std::size_t(101), report.prefixedRows);
    PVQ_FUZZ_EXPECT_EQ(std::size_t(102), report.appendedRows);
    PVQ_FUZZ_EXPECT_EQ(std::size_t(103), report.linkedRows);
    expectColumns(before, table);
    return 0;
  }
  PVQ_FUZZ_EXPECT(generated);
  PVQ_FUZZ_EXPECT(error.empty());
  pvq::GenerateReport expectedReport;
  expectColumns(expectedColumns(before, carName, prefix, colours, neighbourhoods, &expectedReport),
                table);
  PVQ_FUZZ_EXPECT_EQ(expectedReport.prefixedRows, report.prefixedRows);
  PVQ_FUZZ_EXPECT_EQ(expectedReport.appendedRows, report.appendedRows);
  PVQ_FUZZ_EXPECT_EQ(expectedReport.linkedRows, report.linkedRows);
  const pvq::DuplicatedVariantNames clashing = clashingNewRows(table, rowsBefore);
  PVQ_FUZZ_EXPECT_EQ(clashing.count, foreseen.count);
  PVQ_FUZZ_EXPECT_EQ(clashing.first, foreseen.first);
  return 0;
}
