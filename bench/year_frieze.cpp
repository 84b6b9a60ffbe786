// The year frieze's rows over the listing benchmark's 10,000 things (each with its
// cycle, as the listing holds it), in French with the shipped string tables: building
// the rows (due text, next line, late flag and windows of each), and a change of the
// card's width (every row's bars and marker placed again on the new axis). Beside them,
// as the reference of the same run, Engine::yearWindows of the same 10,000 inputs alone.
// A rebuild finds the texts of the build before (the frieze keeps them); the first
// build, which makes every text, is measured beside it.
// Goals: a row build at most 1.3 times the reference; a width change under 4 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/year/YearFriezeModel.h"
#include "Sorrelby/year/YearRows.h"
#include "bench/LayoutFixture.h"

namespace sorrelby {
namespace {

constexpr std::size_t thingCount = 10'000;
const CalendarDate start = CalendarDate::fromYearMonthDay(2025, 6, 1);
const CalendarDate end = start.addingMonths(12);

struct Fixture {
  std::vector<EngineInput> inputs;
  std::vector<AppModelTypes::Entry> entries;
  CategoryStyles styles{std::vector<OriginalCategory>{{"health", "paletteRose"}, {"other", "paletteSlate"}}};

  Fixture() {
    setenv("TZ", "Europe/Paris", 1);
    ResourceBundle::setMain(std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources"),
                            "fr");
    inputs = benchfixture::listing(thingCount).inputs;
    for (const EngineInput& input : inputs) {
      try {
        entries.push_back({input.tracker, Engine::computeCycle(input)});
      } catch (const std::exception&) {
        entries.push_back({input.tracker, Cycle(input.tracker.id, Status::needsInput)});
      }
    }
  }

  // The frieze keeps its texts from one build to the next; a first build has none.
  std::vector<YearRow> rows(YearTextCache& texts) const {
    YearRowBuilder builder(start, end, styles, texts);
    std::vector<YearRow> built;
    built.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) built.push_back(builder.row(entries[i], inputs[i]));
    return built;
  }
};

Fixture& fixture() {
  static auto* value = new Fixture();  // kept to the end of the run
  return *value;
}

void BM_YearWindowsReference(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    for (const EngineInput& input : f.inputs) {
      try {
        benchmark::DoNotOptimize(Engine::yearWindows(input, start, end));
      } catch (const std::exception&) {
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.inputs.size()));
}
BENCHMARK(BM_YearWindowsReference)->Unit(benchmark::kMillisecond);

// A rebuild, as after a change of the state: the texts of the build before are there.
void BM_RowBuild(benchmark::State& state) {
  const Fixture& f = fixture();
  YearTextCache texts;
  benchmark::DoNotOptimize(f.rows(texts));
  for (auto _ : state) benchmark::DoNotOptimize(f.rows(texts));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.inputs.size()));
}
BENCHMARK(BM_RowBuild)->Unit(benchmark::kMillisecond);

// The first build, every text made anew.
void BM_RowBuildFirst(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    YearTextCache texts;
    benchmark::DoNotOptimize(f.rows(texts));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.inputs.size()));
}
BENCHMARK(BM_RowBuildFirst)->Unit(benchmark::kMillisecond);

// The rows model as the frieze holds it: each iteration is one new card width.
void BM_WidthChange(benchmark::State& state) {
  const Fixture& f = fixture();
  YearFriezeRows rows;
  YearTextCache texts;
  rows.reset(f.rows(texts), YearAxis(start, 1180));
  double width = 900;
  for (auto _ : state) {
    width = width == 900 ? 1400 : 900;
    rows.place(YearAxis(start, width));
    benchmark::DoNotOptimize(rows.geometry().data());
  }
}
BENCHMARK(BM_WidthChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorrelby

BENCHMARK_MAIN();
