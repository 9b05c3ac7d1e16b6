// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "table/column_table.h"
#include "table/table_writer.h"
#include "variants/neighbourhood_code.h"
#include "variants/variant_generator.h"

namespace {

constexpr std::size_t kRows = 3000;
constexpr std::size_t kColours = 30;
constexpr char kCarName[] = "ab12";
constexpr char kPrefix[] = "PF";

// A car file of kRows rows in which every third row belongs to the car,
// with cells shaped like a real file's names and numbers.
pvq::ColumnTable makeCarTable() {
  pvq::ColumnTable table;
  table.reserve(kRows);
  char buffer[32];
  for (std::size_t r = 0; r < kRows; ++r) {
    std::snprintf(buffer, sizeof buffer, "%s_part_%04zu", r % 3 == 1 ? "AB12" : "zx98", r);
    const std::string name = buffer;
    for (int c = 0; c < pvq::ColumnTable::kColumns; ++c) {
      if (c == 0 || c == 7) {
        table.append(c, name);
      } else {
        std::snprintf(buffer, sizeof buffer, "%zu.%03d", r % 97, c * 125);
        table.append(c, buffer);
      }
    }
  }
  return table;
}

struct Input {
  pvq::ColumnTable table = makeCarTable();
  std::vector<std::string> colours;
  std::vector<std::string> neighbourhoods;

  Input() {
    for (std::size_t k = 0; k < kColours; ++k) {
      colours.push_back("c" + std::to_string(k / 10) + std::to_string(k % 10));
      neighbourhoods.push_back(pvq::neighbourhoodCode(kPrefix, colours.back()));
    }
  }
};

const Input& input() {
  static const Input in;
  return in;
}

bool generate(pvq::ColumnTable& table, benchmark::State& state) {
  pvq::GenerateReport report;
  std::string error;
  if (!pvq::generateVariants(table, kCarName, kPrefix, input().colours, input().neighbourhoods,
                             &report, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  state.counters["appended_rows"] = static_cast<double>(report.appendedRows);
  return true;
}

bool write(const pvq::ColumnTable& table, std::string& text, benchmark::State& state) {
  std::string error;
  if (!pvq::writeTableText(table, "\n", &text, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
  return true;
}

// Generate File as the user sees it: generation, then the text rebuilt from
// the whole 32,000-row result. Each run starts from a fresh copy of the
// 3000-row table; making that copy and freeing the previous run's table and
// text happen while the clock is stopped.
void BM_GenerateAndWrite(benchmark::State& state) {
  std::optional<pvq::ColumnTable> table;
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    table.reset();
    text = std::string();
    table.emplace(input().table);
    state.ResumeTiming();

    if (!generate(*table, state) || !write(*table, text, state)) break;
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_GenerateAndWrite)->Unit(benchmark::kMillisecond);

// Generation alone, set up the same way.
void BM_Generate(benchmark::State& state) {
  std::optional<pvq::ColumnTable> table;
  for (auto _ : state) {
    state.PauseTiming();
    table.reset();
    table.emplace(input().table);
    state.ResumeTiming();

    if (!generate(*table, state)) break;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

// The writer alone on a table already generated once outside the loop.
void BM_WriteGenerated(benchmark::State& state) {
  pvq::ColumnTable table = input().table;
  if (!generate(table, state)) return;
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    text = std::string();
    state.ResumeTiming();

    if (!write(table, text, state)) break;
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_WriteGenerated)->Unit(benchmark::kMillisecond);

}  // namespace
