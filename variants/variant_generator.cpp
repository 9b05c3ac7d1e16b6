// SPDX-License-Identifier: MIT
#include "variants/variant_generator.h"

#include <algorithm>

#include "variants/car_row.h"

namespace pvq {

namespace {

constexpr int kLinkColumn = 7;

bool refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Colour entry 0 is never used: it stands for the car's own colour.
std::size_t colourRuns(const std::vector<std::string>& colours) {
  return colours.size() > 1 ? colours.size() - 1 : 0;
}

// New cells go after each column's last entry, so the longest column is
// the one that would overflow first.
std::size_t longestColumn(const ColumnTable& table) {
  std::size_t longest = 0;
  for (int c = 0; c < ColumnTable::kColumns; ++c) longest = std::max(longest, table.count(c));
  return longest;
}

std::string counted(std::size_t n, std::string_view noun) {
  std::string text = std::to_string(n) + " " + std::string(noun);
  if (n != 1) text += 's';
  return text;
}

}  // namespace

bool canGenerateVariants(const ColumnTable& table, std::string_view carName,
                         const std::vector<std::string>& colours,
                         const std::vector<std::string>& neighbourhoods, std::string* error) {
  // Every pass below reads up to column 0's count, so a short column would
  // be read past its end; such a table almost always comes from a file
  // with one stray cell after its last full row.
  if (const auto missing = table.firstMissingCell()) {
    // Only cell 11 missing: the text's last characters were not ended by a
    // separator, which is what a file saved without its final line end
    // looks like. Removing the row would throw a good row away.
    if (missing->column == ColumnTable::kColumns - 1) {
      return refuse(error, describeMissingCell(*missing) +
                               ". The last row has no line end after its last cell, so that "
                               "cell was not read. Add a line end (the row separator) at the end "
                               "of the car file and load the file again.");
    }
    return refuse(error, describeMissingCell(*missing) +
                             ". Remove that row from the car file and load the file "
                             "again. The usual cause is a stray cell after the last "
                             "full row, such as a CR LF at the end of a file an older "
                             "tool saved.");
  }
  if (neighbourhoods.size() < colours.size()) {
    return refuse(error, "there " + std::string(colours.size() == 1 ? "is " : "are ") +
                             counted(colours.size(), "colour code") + " but only " +
                             counted(neighbourhoods.size(), "neighbourhood code") +
                             "; each colour code needs its own.");
  }
  std::size_t carRows = 0;
  for (std::size_t r = 0; r < table.rowCount(); ++r)
    if (beginsWithCarName(table.cell(r, 0), carName)) ++carRows;
  const std::size_t appended = carRows * colourRuns(colours);
  const std::size_t longest = longestColumn(table);
  if (appended > ColumnTable::kMaxEntries - longest) {
    return refuse(error, "this run would make the table " + std::to_string(longest + appended) +
                             " rows long (" + std::to_string(longest) + " now and " +
                             std::to_string(appended) + " new), more than the " +
                             std::to_string(ColumnTable::kMaxEntries) +
                             " rows a car file can hold. Use fewer colour "
                             "codes.");
  }
  return true;
}

bool generateVariants(ColumnTable& table, std::string_view carName, std::string_view prefix,
                      const std::vector<std::string>& colours,
                      const std::vector<std::string>& neighbourhoods, GenerateReport* report,
                      std::string* error) {
  if (!canGenerateVariants(table, carName, colours, neighbourhoods, error)) return false;

  // Cell 0 of the rows present now never changes during the run, so the
  // car rows are the same for the prefix pass and for every colour.
  const std::size_t rows = table.rowCount();
  std::vector<char> isCarRow(rows);
  std::vector<std::size_t> carRows;
  for (std::size_t r = 0; r < rows; ++r) {
    if (beginsWithCarName(table.cell(r, 0), carName)) {
      isCarRow[r] = 1;
      carRows.push_back(r);
    }
  }

  const std::size_t runs = colourRuns(colours);
  const std::size_t appended = carRows.size() * runs;
  const std::size_t longest = longestColumn(table);

  if (appended > 0) table.reserve(longest + appended);

  std::size_t prefixed = 0;
  for (std::size_t r = 1; r < rows; ++r) {
    if (isCarRow[r]) continue;
    table.setCell(r, 1, prefix);
    ++prefixed;
  }

  // links[i] follows cell 7 of car row carRows[i] as each colour rewrites
  // it: each new row takes the value before its colour's rewrite, which is
  // what chains a variant to the previous colour's one. The car row itself
  // is written once at the end, since only its last value survives.
  std::vector<std::string> links;
  if (appended > 0) {
    links.reserve(carRows.size());
    for (const std::size_t r : carRows) links.emplace_back(table.cell(r, kLinkColumn));
  }
  std::string name;
  for (std::size_t k = 1; k <= runs; ++k) {
    for (std::size_t i = 0; i < carRows.size(); ++i) {
      const std::size_t r = carRows[i];
      for (int c = 2; c < ColumnTable::kColumns; ++c)
        table.append(c, c == kLinkColumn ? std::string_view(links[i]) : table.cell(r, c));
      const std::string_view nameTail = table.cell(r, 0).substr(carName.size());
      name.assign(carName);
      name += colours[k];
      name += nameTail;
      table.append(0, name);
      table.append(1, neighbourhoods[k]);
      links[i] = name;
    }
  }
  for (std::size_t i = 0; i < links.size(); ++i) table.setCell(carRows[i], kLinkColumn, links[i]);

  if (report) *report = GenerateReport{prefixed, appended, links.size()};
  return true;
}

}  // namespace pvq
