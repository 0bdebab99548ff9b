// The sample chapter played headless from the program's start through every scene
// to the end of the staff roll, with no frame pacing (the virtual clock never
// sleeps): how many frames a second the whole game runs on one core, and the
// process's peak resident memory afterwards (run it alone for that figure:
// --benchmark_filter=BM_SampleWalkthrough).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "e2e/sample_game.h"
#include "platform/headless.h"
#include "support/test_state.h"

namespace {

void BM_SampleWalkthrough(benchmark::State& state) {
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    support::reset_test_state();
    auto folder = std::make_unique<e2e::SampleFolder>(state.range(0) == 1);
    e2e::Walkthrough walk;
    e2e::whole_chapter(walk);
    state.ResumeTiming();
    const bool played = walk.play();
    frames += double(headless::PresentCount());
    state.PauseTiming();
    if (!played) {
      state.SkipWithError(walk.failure().c_str());
      break;
    }
    folder.reset();
    support::reset_test_state();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
// 0: the data folder; 1: the same packed into archives.
BENCHMARK(BM_SampleWalkthrough)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
