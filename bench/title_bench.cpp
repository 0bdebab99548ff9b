// The title screen, headless, over a data folder the size of the sample data set:
// from the program's start to the first frame the title presents (its first black
// frame; the black pause that follows is not counted), and a frame of its main
// menu.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "screens/screens.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/sample_data.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"
#include "support/test_state.h"
#include "support/title_driver.h"

namespace {

void BM_StartToTitle(benchmark::State& state) {
  support::TempDir dir;
  support::write_sample_data(dir);
  for (auto _ : state) {
    state.PauseTiming();
    support::reset_test_state();
    auto reached = std::make_shared<bool>(false);
    // The close box ends the program at the close check that follows the title's
    // first picture (the first frame of the main loop presents the field first).
    support::each_present([reached] {
      if (title_presents == 0) return true;
      *reached = title_presents == 1 && title_run.state == kTitleBlackPause;
      headless::CloseRequestAt(headless::Now());
      return false;
    });
    state.ResumeTiming();
    try {
      WinMain();
    } catch (const ProcessExit&) {
    }
    if (!*reached) {
      state.SkipWithError("the title's first frame was not reached");
      break;
    }
  }
  support::reset_test_state();
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

namespace {

// One frame of the main menu over the waving title (the heaviest frame of the
// title screen: 480 picture rows, a tint, the selector and the markers), drawn
// and presented headless; the time of 120 frames in a row, per frame.
void BM_TitleMenuFrame(benchmark::State& state) {
  constexpr int kFrames = 120;
  support::TempDir dir;
  support::write_sample_data(dir);
  for (auto _ : state) {
    support::reset_test_state();
    InitLibrary();
    SetRunWhileInactive(1);
    set_screen_mode(32, 640, 480, 60, false);
    support::enlarge_sprite_tables();
    headless::KeyAt(0, 28, true);  // accept held through the intro
    struct Timing {
      int frames = 0;
      std::chrono::steady_clock::time_point start;
      double seconds = 0;
    };
    auto timing = std::make_shared<Timing>();
    support::each_present([timing] {
      if (title_run.state != kTitleMainMenu) return true;
      if (timing->frames == 0) timing->start = std::chrono::steady_clock::now();
      if (++timing->frames <= kFrames) return true;
      timing->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - timing->start).count();
      headless::CloseRequestAt(headless::Now());
      return false;
    });
    try {
      title_screen();
    } catch (const ProcessExit&) {
    }
    state.SetIterationTime(timing->seconds / kFrames);
  }
  support::reset_test_state();
}
BENCHMARK(BM_TitleMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
