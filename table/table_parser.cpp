// SPDX-License-Identifier: MIT
#include "table/table_parser.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PVQ_SCAN_SSE2 1
#endif

namespace pvq {

namespace {

bool fail(std::string* error, std::string why, TextSpan* stop, TextSpan at) {
  if (error) *error = std::move(why);
  if (stop) *stop = at;
  return false;
}

// Calls `found(i)` for every position i in [from, to) that holds `a` or
// `b`, in ascending order, until it returns false; returns false then.
// Sixteen bytes are compared at a time where the processor can: a car
// file's cells are a few bytes long, so a call per cell to a library
// search would cost more than the search.
template <typename Found>
bool forEachSeparator(const char* text, std::size_t from, std::size_t to, char a, char b,
                      Found&& found) {
  std::size_t i = from;
#ifdef PVQ_SCAN_SSE2
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  for (; i + 16 <= to; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    auto mask = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb))));
    while (mask != 0) {
      if (!found(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return false;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < to; ++i)
    if ((text[i] == a || text[i] == b) && !found(i)) return false;
  return true;
}

}  // namespace

bool parseTableText(std::string_view text, std::string_view rowSeparator, ColumnTable& table,
                    TextSpan* stop, std::string* error) {
  table.clearAll();

  const std::size_t length = text.size();
  // A separator of two or more characters can never equal a single
  // character, so only a one-character separator takes part in the scan.
  const bool singleCharSeparator = rowSeparator.size() == 1;
  const char separatorChar = singleCharSeparator ? rowSeparator[0] : ',';
  // The empty separator equals the empty end of the text.
  const bool separatorAtEnd = rowSeparator.empty();

  const bool separatorAtStart =
      length == 0 ? separatorAtEnd : text[0] == ',' || text[0] == separatorChar;
  if (separatorAtStart) {
    // The cell before it would start at 1 and have length -1.
    return fail(error,
                length == 0 ? "the text is empty"
                            : "the text begins with a separator; its first character must be "
                              "the leading \"n\"",
                stop, {std::min<std::size_t>(1, length), 0});
  }

  table.takeText(text);
  // A column holds at most kMaxEntries cells, and a cell takes at least its
  // separator's byte.
  table.reserve(std::min(ColumnTable::kMaxEntries, length / ColumnTable::kColumns + 1));

  // Cells go to the columns in turn, so the first cell with no room is
  // the one after twelve full columns, and it would go to column 0.
  constexpr std::size_t kMostCells = ColumnTable::kColumns * ColumnTable::kMaxEntries;
  std::size_t cells = 0;
  std::size_t last = 0;
  int column = 0;
  // Runs once a cell: kept small, so that it is inlined into the scan.
  auto dealCell = [&](std::size_t end) {
    if (cells == kMostCells) return false;
    table.appendFromText(column, last + 1, end - last - 1);
    ++cells;
    last = end;
    column = column == ColumnTable::kColumns - 1 ? 0 : column + 1;
    return true;
  };

  const bool dealt = forEachSeparator(text.data(), 1, length, ',', separatorChar, dealCell) &&
                     (!separatorAtEnd || length == 0 || dealCell(length));
  if (!dealt) {
    // The scan stops at the cell after the last one that fits.
    std::size_t end = last + 1;
    while (end < length && text[end] != ',' && text[end] != separatorChar) ++end;
    const std::size_t start = last + 1;
    return fail(error,
                "the text holds more than " + std::to_string(ColumnTable::kMaxEntries) +
                    " rows; the cell at position " + std::to_string(start) + " would be row " +
                    std::to_string(ColumnTable::kMaxEntries + 1) + " of column " +
                    std::to_string(column),
                stop, {start, end - start});
  }
  if (stop) *stop = {length, 0};
  return true;
}

std::optional<std::size_t> countTableRows(std::string_view text, std::string_view rowSeparator) {
  // The same separators as the parse above.
  const std::size_t length = text.size();
  const char separatorChar = rowSeparator.size() == 1 ? rowSeparator[0] : ',';
  const bool separatorAtEnd = rowSeparator.empty();
  if (length == 0 ? separatorAtEnd : text[0] == ',' || text[0] == separatorChar)
    return std::nullopt;

  std::size_t cells = 0;
  forEachSeparator(text.data(), 1, length, ',', separatorChar, [&cells](std::size_t) {
    ++cells;
    return true;
  });
  if (separatorAtEnd && length > 0) ++cells;
  // Column 0 takes every twelfth cell, from the first on, and is the first
  // to pass its capacity.
  const std::size_t rows = (cells + ColumnTable::kColumns - 1) / ColumnTable::kColumns;
  if (rows > ColumnTable::kMaxEntries) return std::nullopt;
  return rows;
}

}  // namespace pvq
