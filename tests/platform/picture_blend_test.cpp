// Blend arithmetic through real draws: a 1x1 source over a 1x1 target.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {

struct BlendCase {
  int mode, param;
  std::uint32_t src;    // straight 0xAARRGGBB
  std::uint32_t dst;    // opaque
  int transparent;
  std::uint32_t want;
};

std::uint32_t draw_one(const BlendCase& c) {
  const GraphHandle target = CreateDrawableGraph(1, 1, 0);
  const GraphHandle fill = headless::MakeGraph(1, 1, {c.dst});
  const GraphHandle src = headless::MakeGraph(1, 1, {c.src});
  EXPECT_EQ(SelectDrawTarget(target), 0);
  SetBlending(kBlendNone, 255);
  DrawGraphRotatedScaled(0, 0, 0, 0, 1.0, 1.0, 0.0, fill, 0, 0);
  SetBlending(c.mode, c.param);
  DrawGraphRotatedScaled(0, 0, 0, 0, 1.0, 1.0, 0.0, src, c.transparent, 0);
  int w, h;
  return headless::ReadGraphPixels(target, &w, &h).at(0);
}

}  // namespace

TEST(PictureBlend, ModesAndRoundingFollowTheRules) {
  // Expected values worked out by hand from the rules:
  //   s' = round(s * a / 255) (premultiplied), then round(s' * p / 255);
  //   alpha: s' + round(d * (255 - a') / 255); additive: min(255, d + s');
  //   subtractive: max(0, d - s').
  const BlendCase cases[] = {
      // mode 0 ignores the parameter; without transparency it copies the stored
      // (premultiplied) colour at full opacity
      {kBlendNone, 0, 0x80FF8040u, 0xFF102030u, 0, 0xFF804020u},
      {kBlendNone, 0, 0xFFFF8040u, 0xFF102030u, 0, 0xFFFF8040u},
      // mode 0 with transparency: the image's own alpha, 128 of 255
      {kBlendNone, 7, 0x80FF8040u, 0xFF102030u, 1, 0xFF885038u},
      // alpha 128 over: 255*128/255 = 128 plus 16*127/255 = 7.97 -> 8: 136 ...
      {kBlendAlpha, 128, 0xFFFF8040u, 0xFF102030u, 1, 0xFF885038u},
      // alpha parameter 0: nothing changes
      {kBlendAlpha, 0, 0xFFFFFFFFu, 0xFF102030u, 1, 0xFF102030u},
      // parameter above 255 clamps to 255, below 0 to 0
      {kBlendAlpha, 300, 0xFF0A0B0Cu, 0xFF102030u, 1, 0xFF0A0B0Cu},
      {kBlendAdd, -5, 0xFFFFFFFFu, 0xFF102030u, 1, 0xFF102030u},
      // additive saturates
      {kBlendAdd, 255, 0xFFF0F0F0u, 0xFF102030u, 1, 0xFFFFFFFFu},
      // additive at 128: 64*128/255 = 32.1 -> 32
      {kBlendAdd, 128, 0xFF404040u, 0xFF102030u, 1, 0xFF304050u},
      // additive of a half-transparent pixel: 200*128/255=100.4->100
      {kBlendAdd, 255, 0x80C8C8C8u, 0xFF000000u, 1, 0xFF646464u},
      // without transparency the pixel's alpha counts as 255 (its stored colour)
      {kBlendAdd, 255, 0x80C8C8C8u, 0xFF000000u, 0, 0xFF646464u},
      // subtractive stops at 0 and keeps the alpha
      {kBlendSub, 255, 0xFF204060u, 0xFF102030u, 1, 0xFF000000u},
      {kBlendSub, 255, 0xFF010203u, 0xFF102030u, 1, 0xFF0F1E2Du},
      // subtractive at 127: 0x80*127/255 = 63.75 -> 64
      {kBlendSub, 127, 0xFF808080u, 0xFF808080u, 1, 0xFF404040u},
      // a transparent pixel adds and subtracts nothing
      {kBlendSub, 255, 0x00FFFFFFu, 0xFF102030u, 1, 0xFF102030u},
      {kBlendAdd, 255, 0x00FFFFFFu, 0xFF102030u, 1, 0xFF102030u},
  };
  for (const BlendCase& c : cases) {
    EXPECT_EQ(draw_one(c), c.want) << std::hex << "mode " << c.mode << " param " << std::dec
                                   << c.param << " src " << std::hex << c.src;
  }
}

TEST(PictureBlend, RectangleUsesTheBlendWithOpaqueColour) {
  const GraphHandle target = CreateDrawableGraph(4, 1, 0);
  SelectDrawTarget(target);
  SetClearColor(100, 100, 100);
  ClearDrawTarget();
  SetBlending(kBlendAlpha, 128);
  // (64, 72, 64) at alpha 128 over 100: 32 + 50 = 82, 36 + 50 = 86, 82
  EXPECT_EQ(DrawRectangle(1, 0, 3, 1, PackColor(64, 72, 64), 1), 0);
  int w, h;
  const auto px = headless::ReadGraphPixels(target, &w, &h);
  EXPECT_EQ(px, (std::vector<std::uint32_t>{0xFF646464u, 0xFF525652u, 0xFF525652u, 0xFF646464u}));
}
