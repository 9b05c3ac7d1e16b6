// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PVQ_SCAN_SSE2 1
#endif

namespace pvq {

// The scan the parser cuts cells with, and the file check finds rows with:
// in a header, so that the caller's `found` is inlined into it.
//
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
      if (!found(i + static_cast<std::size_t>(std::countr_zero(mask)))) return false;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < to; ++i)
    if ((text[i] == a || text[i] == b) && !found(i)) return false;
  return true;
}

}  // namespace pvq
