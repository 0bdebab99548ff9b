// The real program (the `nightmoth` executable of this build: measure a Release
// build) on a virtual X server started once, run after run in a fresh sample
// folder with the present probe preloaded:
//   - the time from spawning it to its first present (the title's first frame):
//     the benchmark's time, and first_present_ms;
//   - its peak resident memory (VmHWM) once it shows the first map, played there
//     with keys sent through X as a player would: peak_rss_MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "e2e/real_program.h"
#include "e2e/sample_game.h"
#include "support/temp_dir.h"
#include "support/test_state.h"
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;

void BM_RealProgramStartAndFirstMap(benchmark::State& state) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!support::on_path(tool)) {
      state.SkipWithError((std::string(tool) + " is not installed").c_str());
      return;
    }
  // The pictures to recognise, from the same opening played headless here.
  e2e::OpeningPictures pictures;
  support::reset_test_state();
  bool played = false;
  {
    e2e::SampleFolder headless;
    played = e2e::play_opening(&pictures);
  }
  support::reset_test_state();
  if (!played) {
    state.SkipWithError("the opening did not play headless");
    return;
  }

  support::TempDir server_dir;
  std::unique_ptr<support::ChildProcess> server;
  const std::string display = support::start_virtual_display(&server, 1024, 768, server_dir.path() + "/xvfb.log");
  if (display.empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }

  double first_present_ms = 0, peak_mb = 0, worst_first_ms = 0, worst_peak_mb = 0;
  for (auto _ : state) {
    support::TempDir scratch;
    e2e::SampleFolder folder;
    e2e::RealGame game(display, scratch.path(), /*probe=*/true);
    // The first present, as the probe logs it.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::vector<std::int64_t> presents;
    while ((presents = game.presents()).empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    if (presents.empty()) {
      state.SkipWithError(("no present logged: " + game.output()).c_str());
      break;
    }
    const double first_s = double(presents.front() - game.spawned_ns()) / 1e9;
    state.SetIterationTime(first_s);

    std::string failure;
    if (!e2e::drive_to_first_map(game, pictures, kPatience, &failure)) {
      state.SkipWithError(failure.c_str());
      break;
    }
    const double mb = double(game.peak_resident_kb()) / 1024.0;
    int status = -1;
    game.close(10s, &status);

    first_present_ms += first_s * 1000;
    peak_mb += mb;
    worst_first_ms = std::max(worst_first_ms, first_s * 1000);
    worst_peak_mb = std::max(worst_peak_mb, mb);
  }
  const double runs = double(state.iterations());
  if (runs > 0) {
    state.counters["first_present_ms"] = first_present_ms / runs;
    state.counters["first_present_max_ms"] = worst_first_ms;
    state.counters["peak_rss_MB"] = peak_mb / runs;
    state.counters["peak_rss_max_MB"] = worst_peak_mb;
  }
}
BENCHMARK(BM_RealProgramStartAndFirstMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
