// A heavy field frame drawn into the 640x480 picture the way the game draws it:
// every sprite through a sub-image made and freed around one rotated/scaled draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/image_files.h"

namespace {

using Alpha = support::NoiseAlpha;

struct Scene {
  GraphHandle picture, ground, chips, characters, overlay, photo, font;
};

Scene make_scene() {
  Scene s;
  s.picture = CreateDrawableGraph(640, 480, 1);
  s.ground = headless::MakeGraph(256, 256, support::noise_pixels(256, 256, 6, Alpha::Opaque));
  s.chips = headless::MakeGraph(256, 256, support::noise_pixels(256, 256, 1, Alpha::Keyed));
  s.characters = headless::MakeGraph(384, 256, support::noise_pixels(384, 256, 2, Alpha::Soft));
  s.overlay = headless::MakeGraph(640, 480, support::noise_pixels(640, 480, 3, Alpha::Soft));
  s.photo = headless::MakeGraph(640, 480, support::noise_pixels(640, 480, 4, Alpha::Opaque));
  s.font = headless::MakeGraph(320, 480, support::noise_pixels(320, 480, 5, Alpha::Keyed));
  return s;
}

void draw_sprite(GraphHandle sheet, int sx, int sy, int w, int h, int x, int y, double scale) {
  const GraphHandle sub = CreateSubGraph(sx, sy, w, h, sheet);
  DrawGraphRotatedScaled(x, y, 0, 0, scale, scale, 0.0, sub, 1, 0);
  FreeGraph(sub);
}

void draw_heavy_frame(const Scene& s) {
  SelectDrawTarget(s.picture);
  SetClearColor(0, 0, 0);
  ClearDrawTarget();
  // Three layers of 16-pixel chips at twice their size on the 32-pixel grid: the
  // ground opaque, the two upper layers colour-keyed.
  for (int layer = 0; layer < 3; ++layer) {
    SetBlending(kBlendAlpha, 255);
    const GraphHandle sheet = layer == 0 ? s.ground : s.chips;
    for (int ty = 0; ty < 15; ++ty)
      for (int tx = 0; tx < 20; ++tx) {
        const int chip = (tx * 7 + ty * 13 + layer * 5) % 256;
        draw_sprite(sheet, (chip % 16) * 16, (chip / 16) * 16, 16, 16, tx * 32, ty * 32, 2.0);
      }
  }
  // 64 characters of 32x48 with alpha.
  SetBlending(kBlendAlpha, 255);
  for (int i = 0; i < 64; ++i)
    draw_sprite(s.characters, (i % 12) * 32, (i / 12 % 5) * 48, 32, 48, (i * 97) % 600,
                (i * 61) % 430, 1.0);
  // Full-screen overlays: alpha, additive, subtractive.
  const int modes[3] = {kBlendAlpha, kBlendAdd, kBlendSub};
  for (int mode : modes) {
    SetBlending(mode, 96);
    DrawGraphRotatedScaled(0, 0, 0, 0, 1.0, 1.0, 0.0, s.overlay, 1, 0);
  }
  // A turned and scaled picture.
  SetBlending(kBlendAlpha, 200);
  DrawGraphRotatedScaled(320, 240, 320, 240, 1.3, 1.3, 0.35, s.photo, 1, 0);
  // Three lines of 40 glyphs from 20x20 cells of the font sheet.
  SetBlending(kBlendAlpha, 255);
  for (int line = 0; line < 3; ++line)
    for (int i = 0; i < 40; ++i) {
      const int cell = (line * 40 + i) % 256;
      draw_sprite(s.font, (cell % 16) * 20, (cell / 16) * 24, 20, 20, 10 + i * 15,
                  380 + line * 24, 1.0);
    }
}

void BM_HeavyFieldFrame(benchmark::State& state) {
  const Scene s = make_scene();
  for (auto _ : state) draw_heavy_frame(s);
  state.SetItemsProcessed(state.iterations());
}
// On a shared machine the other processes only ever add time: with
// --benchmark_repetitions the "min" row is the figure to read.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_HeavyFieldFrame)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The headless present of the picture into a full-HD back buffer (tests only; the
// SDL back end hands this stretch to the GPU), with the nearest filter and with
// the smooth one the game uses by default.
void BM_HeadlessPresentFullHd(benchmark::State& state) {
  SetScreenResolution(1920, 1080, 32, 60);
  const Scene s = make_scene();
  SetSamplingFilter(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SelectDrawTarget(kBackBuffer);
    ClearDrawTarget();
    SetBlending(kBlendNone, 255);
    DrawGraphStretched(240, 0, 1680, 1080, s.photo, 0);
    PresentBackBuffer();
  }
}
BENCHMARK(BM_HeadlessPresentFullHd)
    ->Arg(kFilterNearest)
    ->Arg(kFilterAnisotropic)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One 16-pixel chip of a colour-keyed sheet drawn at twice its size through a
// sub-image, as every map tile is drawn: mostly the fixed cost of a small draw.
void BM_ChipDraw(benchmark::State& state) {
  const GraphHandle picture = CreateDrawableGraph(640, 480, 1);
  const GraphHandle chips =
      headless::MakeGraph(256, 256, support::noise_pixels(256, 256, 1, Alpha::Keyed));
  SelectDrawTarget(picture);
  SetBlending(kBlendAlpha, static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    const int chip = (i * 7) % 256;
    draw_sprite(chips, (chip % 16) * 16, (chip / 16) * 16, 16, 16, (i % 20) * 32, (i / 20 % 15) * 32, 2.0);
    ++i;
  }
  SelectDrawTarget(kBackBuffer);
  FreeGraph(chips);
  FreeGraph(picture);
}
BENCHMARK(BM_ChipDraw)->Arg(255)->Arg(175);

}  // namespace
