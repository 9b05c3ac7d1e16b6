// SPDX-License-Identifier: MIT
// Parse and write a full-capacity car table, against a baseline that does
// the least any parser must: find every separator and copy the text once.
#include <benchmark/benchmark.h>

#include <string>

#include "table/table_parser.h"
#include "table/table_writer.h"

namespace {

// 32767 rows of twelve cells, about 70 characters a row, shaped like a car
// file: a name, a neighbourhood code, numbers and a link in cell 7.
const std::string& fullTableText() {
  static const std::string text = [] {
    std::string t = "n";
    for (std::size_t r = 0; r < pvq::ColumnTable::kMaxEntries; ++r) {
      const std::string id = std::to_string(r);
      t += "zkroadster012part" + id + ",XY0,12.5,0.75,3,1,100,zkroadster012link" + id + ",0,1,2,\n";
    }
    return t;
  }();
  return text;
}

void BM_Baseline(benchmark::State& state) {
  const std::string& text = fullTableText();
  for (auto _ : state) {
    std::size_t separators = 0;
    for (const char c : text) separators += (c == ',') | (c == '\n');
    std::string copy(text);
    benchmark::DoNotOptimize(separators);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
  const std::string& text = fullTableText();
  pvq::ColumnTable table;
  for (auto _ : state) {
    std::string error;
    if (!pvq::parseTableText(text, "\n", table, nullptr, &error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
  const std::string& text = fullTableText();
  pvq::ColumnTable table;
  pvq::parseTableText(text, "\n", table, nullptr, nullptr);
  std::string out, error;
  for (auto _ : state) {
    if (!pvq::writeTableText(table, "\n", &out, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

}  // namespace
