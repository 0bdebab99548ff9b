// Sprite drawing and bitmap text, as a frame of the game uses them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/sprites.h"
#include "support/sprite_picture.h"

namespace {

// The new 640x480 picture is left selected as the draw target, and each caller frees it when done.
GraphHandle picture_target() {
  support::enlarge_sprite_tables();
  const GraphHandle target = CreateDrawableGraph(640, 480, 1);
  SelectDrawTarget(target);
  return target;
}

}  // namespace

static void BM_SpritesDraw(benchmark::State& state) {
  const GraphHandle target = picture_target();
  support::coded_image_in_slot(10, 0xFF800000u, 256, 256);
  support::coded_image_in_slot(11, 0xFF400000u, 64, 64);
  pen_x = 0;
  pen_y = 0;
  // Frames 10 and 12 cut 64x64 and 32x48 from image 10, and frame 11 uses image 11.
  frame_define(10, 10, 64, 64);
  frame_define(11, 11, -1, -1);
  frame_define(12, 10, 32, 48);
  std::uint32_t seed = 12345;
  // A linear congruential step from a fixed seed, so all 600 sprites get the same values every
  // run; the result lies in 0 to range minus 1, for example 0 to 639 for next(640).
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
  };
  for (int n = 1; n <= 600; ++n) {
    // Sprites take frames 10, 11 and 12 in turn: sprite 1 gets 11, sprite 2 gets 12 and sprite 3
    // gets 10.
    sprite_create(n, 10 + n % 3);
    Sprite& s = *sprites[n];
    s.x = next(640);
    s.y = next(480);
    // Odd-numbered sprites are centred, every fifth is mirrored, and every seventh is upside down.
    s.flags = (n % 2 ? kSpriteCentred : 0) | (n % 5 == 0 ? kSpriteMirror : 0) |
              (n % 7 == 0 ? kSpriteUpsideDown : 0);
    s.angle = n % 4 == 0 ? next(sprite_full_turn) : 0;
    // Scales run from 128 to 511, and every third sprite keeps both axes equal.
    s.scale_x = 128 + next(384);
    s.scale_y = n % 3 == 0 ? s.scale_x : 128 + next(384);
    // The multiple-of-6 test comes first, so sprite 66 adds rather than subtracts.
    s.blend = n % 6 == 0 ? kSpriteBlendAdd : (n % 11 == 0 ? kSpriteBlendSub : kSpriteBlendAlpha);
    s.alpha = 96 + next(160);
  }
  for (auto _ : state) {
    sprites_draw(1, 600, kDrawOnly);
    benchmark::ClobberMemory();
  }
  FreeGraph(target);
}
BENCHMARK(BM_SpritesDraw)->Unit(benchmark::kMicrosecond);

static void BM_TextDraw(benchmark::State& state) {
  const GraphHandle target = picture_target();
  support::coded_image_in_slot(kFontSheetSlot, 0xFF800000u, 512, 560);
  support::coded_image_in_slot(kKanjiSheetSlot, 0xFF400000u, 1008, 1008);
  // Glyph indices wrap around at 2304.
  for (int i = 0; i < kKanjiGlyphCount; ++i) kanji_glyphs[i] = i % 2304;
  // Forty glyphs each: kana, kanji, Latin letters and punctuation mixed.
  const std::vector<std::wstring> lines = {
      L"あいうえおカキクケコ漢字表示Text 1234、。ABCDEFGHサシスセソ山川",
      L"夜の館でmothを見た。かすかな灯りがゆれてNightmothアイウエオ漢字です",
      L"「ここは何処？」she said 今日も雨ですね。ぱぴぷぺぽ1234567890!",
  };
  for (auto _ : state) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      text_set(lines[i]);
      pen_x = 40;
      // The three lines start at x 40 and at y 380, 408 and 436.
      pen_y = 380 + static_cast<int>(i) * 28;
      text_draw(0);
    }
    benchmark::ClobberMemory();
  }
  FreeGraph(target);
}
BENCHMARK(BM_TextDraw)->Unit(benchmark::kMicrosecond);
