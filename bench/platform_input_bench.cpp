// One frame's worth of the layer's input and window calls, headless: every key the
// game reads, both pads, the focus query and a pump with scripted events pending.
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {

constexpr int kGameKeys[] = {203, 30, 75, 200, 17, 72, 205, 32, 77, 208, 31,
                             80,  28, 44, 57, 156, 16, 1,  45, 14, 83, 18};

void BM_FrameInputReads(benchmark::State& state) {
  headless::Reset();
  InitLibrary();
  // A long script ahead keeps the pending list busy.
  for (int i = 0; i < 1000; ++i) headless::KeyAt(1000000 + i, 28, (i & 1) == 0);
  XPadState xpad{};
  DirectPadState dpad{};
  headless::XPadAt(0, 1, xpad);
  headless::DirectPadAt(0, 1, dpad);
  for (auto _ : state) {
    int held = 0;
    for (int key : kGameKeys) held += IsKeyDown(key);
    held += ReadPadXInput(1, &xpad) + ReadPadDirectInput(1, &dpad) + IsWindowActive();
    held += PumpWindowMessages();
    benchmark::DoNotOptimize(held);
  }
}
BENCHMARK(BM_FrameInputReads);

}  // namespace
