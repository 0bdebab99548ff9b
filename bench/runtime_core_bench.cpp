// Text helpers, reading a map's script file, the present and one main-loop frame.
#include <benchmark/benchmark.h>

#include <string>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/text.h"
#include "state/runtime_state.h"
#include "support/temp_dir.h"

namespace {

// A script file of n command lines in code page 932.
std::string script_bytes(int lines) {
  // Lines differ only in their trailing index, and each ends with CRLF; 2,000 of them make the
  // file that BM_ReadScriptFile reads.
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "showtext,\x82\xA0\x82\xA2\x82\xA4,\x8A\xBF\x8E\x9A\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 line " +
            std::to_string(i) + "\r\n";
  return text;
}

}  // namespace

static void BM_TextWidth(benchmark::State& state) {
  const std::wstring text = L"\u3042\u3044\u3046\u3048\u304A Nightmoth \u6F22\u5B57\u306E\u30C6\u30AD\u30B9\u30C8";
  for (auto _ : state) benchmark::DoNotOptimize(text_width(text));
}
BENCHMARK(BM_TextWidth);

static void BM_ReadScriptFile(benchmark::State& state) {
  support::TempDir dir;
  dir.write("chap1/SCRIPT_MAP0.dat", script_bytes(static_cast<int>(state.range(0))));
  // One list is reused across iterations, so each read refills it.
  LineList lines;
  for (auto _ : state) benchmark::DoNotOptimize(read_text_lines(L"chap1/SCRIPT_MAP0.dat", lines));
  // Counted in lines, so the reported rate is lines per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadScriptFile)->Arg(2000);

static void BM_PresentFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  headless::Reset();
  set_screen_mode(32, width, height, 60, false);
  InitLibrary();
  // The picture keeps its fixed kScreenWidth by kScreenHeight size whatever the Args are, so only
  // the screen mode changes between 640x480 and 1920x1080.
  offscreen_handle = CreateDrawableGraph(kScreenWidth, kScreenHeight, 0);
  for (auto _ : state) present_frame();
}
BENCHMARK(BM_PresentFrame)->Args({640, 480})->Args({1920, 1080});

static void BM_MainLoopFrame(benchmark::State& state) {
  support::TempDir dir;
  headless::Reset();
  InitLibrary();
  // As in BM_MapEnter, each main-loop step runs with map_init_state set to 2.
  map_init_state = 2;
  for (auto _ : state) main_loop_step(false);
}
BENCHMARK(BM_MainLoopFrame);
