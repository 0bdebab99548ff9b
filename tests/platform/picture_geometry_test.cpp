// Where pixels land: scale, mirror, turns, pivots, sub-images, rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/image_files.h"

namespace {

// Opaque clear colour of fresh_target: SetClearColor(0x0A, 0x0B, 0x0C) with full alpha.
constexpr std::uint32_t kBackground = 0xFF0A0B0Cu;

// A target of w x h filled with kBackground, selected, blending reset.
GraphHandle fresh_target(int w, int h) {
  // The target is left selected, with full-strength alpha blending and nearest sampling, so every
  // draw starts from the same state whatever earlier tests set.
  const GraphHandle t = CreateDrawableGraph(w, h, 0);
  EXPECT_GT(t, 0);
  EXPECT_EQ(SelectDrawTarget(t), 0);
  SetClearColor(0x0A, 0x0B, 0x0C);
  ClearDrawTarget();
  SetBlending(kBlendAlpha, 255);
  SetSamplingFilter(kFilterNearest);
  return t;
}

// Both size outputs are optional. The pixels come in rows, w per row.
std::vector<std::uint32_t> pixels_of(GraphHandle g, int* w = nullptr, int* h = nullptr) {
  int ww, hh;
  auto px = headless::ReadGraphPixels(g, &ww, &hh);
  if (w) *w = ww;
  if (h) *h = hh;
  return px;
}

// Expected target: background except where `src_at(x, y)` gives a source pixel.
template <class F>
void expect_picture(GraphHandle target, const std::vector<std::uint32_t>& src, int sw, F src_at) {
  // src_at maps a target pixel to a source pixel through sx and sy, or returns false where only
  // background should show. The first mismatch stops the check and reports its position.
  int w, h;
  const auto px = pixels_of(target, &w, &h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = -1, sy = -1;
      const std::uint32_t want = src_at(x, y, &sx, &sy) ? src[static_cast<std::size_t>(sy) * sw + sx]
                                                        : kBackground;
      ASSERT_EQ(px[static_cast<std::size_t>(y) * w + x], want) << "at " << x << "," << y;
    }
}

}  // namespace

// At scale 1 and whole-pixel positions, the filtering modes have to give exactly the nearest
// result, with no blur.
TEST(PictureGeometry, ScaleOneReproducesTheSourceUnderEveryFilter) {
  const auto src = support::unique_pixels(5, 3);
  for (int filter : {kFilterNearest, kFilterBilinear, kFilterAnisotropic}) {
    const GraphHandle image = headless::MakeGraph(5, 3, src);
    const GraphHandle target = fresh_target(9, 6);
    SetSamplingFilter(filter);
    // Pivot (0, 0) placed at (2, 1): source pixel (sx, sy) lands on (sx + 2, sy + 1).
    DrawGraphRotatedScaled(2, 1, 0, 0, 1.0, 1.0, 0.0, image, 1, 0);
    expect_picture(target, src, 5, [](int x, int y, int* sx, int* sy) {
      *sx = x - 2;
      *sy = y - 1;
      return *sx >= 0 && *sx < 5 && *sy >= 0 && *sy < 3;
    });
    // The same through the stretched draw onto a same-size rectangle.
    fresh_target(9, 6);
    const GraphHandle t2 = fresh_target(9, 6);
    // Ends are exclusive, so (2, 1)-(7, 4) is 5x3, the source's own size.
    DrawGraphStretched(2, 1, 7, 4, image, 1);
    expect_picture(t2, src, 5, [](int x, int y, int* sx, int* sy) {
      *sx = x - 2;
      *sy = y - 1;
      return *sx >= 0 && *sx < 5 && *sy >= 0 && *sy < 3;
    });
  }
}

TEST(PictureGeometry, NearestIsTheDefaultFilter) {
  EXPECT_EQ(GetSamplingFilter(), kFilterNearest);
}

TEST(PictureGeometry, ScaleTwoGivesExactBlocks) {
  const auto src = support::unique_pixels(4, 3);
  const GraphHandle image = headless::MakeGraph(4, 3, src);
  const GraphHandle target = fresh_target(12, 9);
  // From (1, 2) at scale 2 the image covers x 1..8 and y 2..7. For example, target (4, 5) shows
  // source ((4 - 1) / 2, (5 - 2) / 2) = (1, 1).
  DrawGraphRotatedScaled(1, 2, 0, 0, 2.0, 2.0, 0.0, image, 1, 0);
  expect_picture(target, src, 4, [](int x, int y, int* sx, int* sy) {
    if (x < 1 || y < 2 || x >= 9 || y >= 8) return false;
    *sx = (x - 1) / 2;
    *sy = (y - 2) / 2;
    return true;
  });
}

TEST(PictureGeometry, MirrorTurnAndPivotCases) {
  const int w = 5, h = 3;
  const auto src = support::unique_pixels(w, h);
  // Half a turn, given as pi after a trip through float, so its sine is a small nonzero value; the
  // half-turn cases still expect an exact flip.
  const double half_turn = static_cast<double>(static_cast<float>(std::numbers::pi));
  struct Case {
    const char* name;
    int pivot_x, pivot_y;
    double angle;
    int mirror;
    int x0, y0;                 // top-left of the covered rectangle
    bool flip_x, flip_y;        // how source pixels run inside it
  };
  const Case cases[] = {
      {"plain", 0, 0, 0.0, 0, 4, 3, false, false},
      {"mirror", 0, 0, 0.0, 1, 4, 3, true, false},
      // upside down: half a turn, mirror, pivot at the far corner
      {"upside down", w, h, half_turn, 1, 4, 3, false, true},
      {"half turn", w, h, half_turn, 0, 4, 3, true, true},
      // pivot at the centre (w * 0.5 and h * 0.5 truncated) lands on (4, 3)
      {"centre pivot", 2, 1, 0.0, 0, 2, 2, false, false},
      {"centre pivot mirrored", 2, 1, 0.0, 1, 2, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GraphHandle image = headless::MakeGraph(w, h, src);
    const GraphHandle target = fresh_target(12, 9);
    // The source point (pivot_x, pivot_y) is placed at (4, 3). With the far-corner pivot (5, 3)
    // and a half turn, source (u, v) goes to (9 - u, 6 - v), covering the same x 4..8, y 3..5 as
    // the plain draw.
    DrawGraphRotatedScaled(4, 3, c.pivot_x, c.pivot_y, 1.0, 1.0, c.angle, image, 1, c.mirror);
    expect_picture(target, src, w, [&](int x, int y, int* sx, int* sy) {
      const int i = x - c.x0, j = y - c.y0;
      if (i < 0 || j < 0 || i >= w || j >= h) return false;
      *sx = c.flip_x ? w - 1 - i : i;
      *sy = c.flip_y ? h - 1 - j : j;
      return true;
    });
  }
}

TEST(PictureGeometry, PositiveAngleTurnsClockwise) {
  const int w = 3, h = 2;
  const auto src = support::unique_pixels(w, h);
  const GraphHandle image = headless::MakeGraph(w, h, src);
  const GraphHandle target = fresh_target(10, 10);
  // A quarter turn about the top-left corner put on (5, 2): the source's x axis
  // now runs down the screen, its y axis to the left.
  DrawGraphRotatedScaled(5, 2, 0, 0, 1.0, 1.0, std::numbers::pi / 2, image, 1, 0);
  expect_picture(target, src, w, [&](int x, int y, int* sx, int* sy) {
    *sx = y - 2;
    *sy = 5 - 1 - x;
    return *sx >= 0 && *sx < w && *sy >= 0 && *sy < h;
  });
  // The top-right pixel of the source ends at the bottom-right of the picture.
  const auto px = pixels_of(target);
  // Index (2 + w - 1) * 10 + 4 is row 4, column 4, where source index w - 1, the top-right pixel,
  // lands.
  EXPECT_EQ(px[static_cast<std::size_t>(2 + w - 1) * 10 + 4], src[w - 1]);
}

TEST(PictureGeometry, SeparateScalesAndZeroScale) {
  const auto src = support::unique_pixels(2, 2);
  const GraphHandle image = headless::MakeGraph(2, 2, src);
  const GraphHandle target = fresh_target(8, 8);
  // Scales 3 by 1 from the origin: each source column spans three target columns, covering x 0..5
  // and y 0..1.
  DrawGraphRotatedScaled(0, 0, 0, 0, 3.0, 1.0, 0.0, image, 1, 0);
  expect_picture(target, src, 2, [](int x, int y, int* sx, int* sy) {
    *sx = x / 3;
    *sy = y;
    return x < 6 && y < 2;
  });
  const auto before = pixels_of(target);
  // A zero scale on either axis draws nothing.
  DrawGraphRotatedScaled(0, 0, 0, 0, 0.0, 1.0, 0.0, image, 1, 0);
  DrawGraphRotatedScaled(0, 0, 0, 0, 2.0, 0.0, 0.0, image, 1, 0);
  EXPECT_EQ(pixels_of(target), before);
}

TEST(PictureGeometry, SubImagesNeverShowTheirNeighbours) {
  // A 4x4 image: bright red border around a 2x2 block without red.
  std::vector<std::uint32_t> px(16, 0xFFFF0000u);
  px[5] = 0xFF0010F0u;
  px[6] = 0xFF00F010u;
  px[9] = 0xFF0080FFu;
  px[10] = 0xFF00FF80u;
  const GraphHandle parent = headless::MakeGraph(4, 4, px);
  // Cuts out the 2x2 block at (1, 1), whose size then reads back as 2x2.
  const GraphHandle sub = CreateSubGraph(1, 1, 2, 2, parent);
  ASSERT_GT(sub, 0);
  int w = 0, h = 0;
  EXPECT_EQ(QueryGraphSize(sub, &w, &h), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  struct Case { int filter; double scale, angle; };
  // Large scales, non-axis angles and each filter are tried. Sampling near the edge of the cut
  // must not pull in the red border, so no red may appear anywhere.
  const Case cases[] = {{kFilterNearest, 5.0, 0.0},  {kFilterBilinear, 5.0, 0.0},
                        {kFilterAnisotropic, 7.6, 0.0}, {kFilterBilinear, 4.0, 0.7},
                        {kFilterNearest, 3.0, 2.0},  {kFilterBilinear, 1.0, 0.0}};
  for (const Case& c : cases) {
    const GraphHandle target = CreateDrawableGraph(40, 40, 0);
    SelectDrawTarget(target);
    SetClearColor(0, 0, 0);
    ClearDrawTarget();
    SetSamplingFilter(c.filter);
    SetBlending(kBlendAlpha, 255);
    // Pivot (1, 1) is the centre of the 2x2 sub-image, in its own coordinates, so it is centred on
    // (20, 20).
    DrawGraphRotatedScaled(20, 20, 1, 1, c.scale, c.scale, c.angle, sub, 1, 0);
    for (std::uint32_t p : pixels_of(target))
      ASSERT_EQ(p & 0x00FF0000u, 0u) << "filter " << c.filter << " scale " << c.scale;
    FreeGraph(target);
  }
  // Cutting outside the parent is refused.
  EXPECT_EQ(CreateSubGraph(3, 0, 2, 2, parent), -1);
  EXPECT_EQ(CreateSubGraph(-1, 0, 2, 2, parent), -1);
  EXPECT_EQ(CreateSubGraph(0, 0, 0, 2, parent), -1);
  EXPECT_EQ(CreateSubGraph(1, 1, 1, 3, sub), -1);
  // A sub-image of a sub-image still shows the right pixel.
  const GraphHandle inner = CreateSubGraph(1, 1, 1, 1, sub);
  ASSERT_GT(inner, 0);
  EXPECT_EQ(pixels_of(inner), std::vector<std::uint32_t>{0xFF00FF80u});
}

TEST(PictureGeometry, SubImageSharesItsParentsPixels) {
  // A drawable made with 1 starts transparent. sub covers its bottom-right 2x2 quarter.
  const GraphHandle parent = CreateDrawableGraph(4, 4, 1);
  const GraphHandle sub = CreateSubGraph(2, 2, 2, 2, parent);
  SelectDrawTarget(parent);
  SetBlending(kBlendNone, 255);
  // (3, 3)-(4, 4) is the parent's last pixel and sub's index 3, so the write shows through the
  // sub-image.
  DrawRectangle(3, 3, 4, 4, PackColor(1, 2, 3), 1);
  EXPECT_EQ(pixels_of(sub), (std::vector<std::uint32_t>{0, 0, 0, 0xFF010203u}));
  // Freeing the parent leaves the sub-image usable.
  EXPECT_EQ(FreeGraph(parent), 0);
  EXPECT_EQ(pixels_of(sub)[3], 0xFF010203u);
}

TEST(PictureGeometry, RectangleEndsAreExclusive) {
  struct Case { int x1, y1, x2, y2, filled; std::vector<int> drawn; };   // drawn: indices in 4x3
  // A filled (1, 0)-(3, 2) covers x 1..2 and y 0..1, which is indices 1, 2, 5 and 6. An outline
  // over the whole target skips only 5 and 6. Int-limit bounds have to clip without overflow, and
  // an outline whose edges are all off the target draws nothing.
  const Case cases[] = {
      {1, 0, 3, 2, 1, {1, 2, 5, 6}},
      {0, 0, 4, 3, 0, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}},       // outline
      {3, 2, 1, 0, 1, {}},                                       // inverted: nothing
      {2, 1, 2, 3, 1, {}},                                       // empty
      {-5, -5, 1, 1, 1, {0}},                                    // clipped
      {3, 2, 99, 99, 1, {11}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, {}},                 // outline far outside
      {INT_MIN, 1, 2, 2, 0, {4, 5}},                                // one row tall: all border
  };
  for (const Case& c : cases) {
    const GraphHandle target = fresh_target(4, 3);
    // DrawRectangle returns 0 even when nothing lands on the target.
    EXPECT_EQ(DrawRectangle(c.x1, c.y1, c.x2, c.y2, PackColor(255, 255, 255), c.filled), 0);
    std::vector<std::uint32_t> want(12, kBackground);
    for (int i : c.drawn) want[static_cast<std::size_t>(i)] = 0xFFFFFFFFu;
    EXPECT_EQ(pixels_of(target), want) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(PictureGeometry, BlendGraphRectCopiesStoredPixelsWithAlpha) {
  // The sources include alpha 0, alpha 1 and half alpha. For the partly transparent ones only the
  // alpha byte is checked, because the stored colour can differ from the one given.
  const std::vector<std::uint32_t> src = {0x00000000u, 0x01FFFFFFu, 0xFF123456u,
                                          0x80FF0000u, 0xFF000000u, 0x00FFFFFFu};
  const GraphHandle image = headless::MakeGraph(3, 2, src);
  const GraphHandle tiled = CreateDrawableGraph(5, 2, 1);
  EXPECT_EQ(BlendGraphRect(tiled, 0, 0, image, 0, 0, 3, 2, 255, 0), 0);
  // The second copy takes only the first two columns, placing them at columns 3 and 4 of the
  // 5-wide target.
  EXPECT_EQ(BlendGraphRect(tiled, 3, 0, image, 0, 0, 2, 2, 255, 0), 0);
  const auto px = pixels_of(tiled);
  // Row 0: the three source pixels, then the first two again.
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[1] >> 24, 1u);
  EXPECT_EQ(px[2], 0xFF123456u);
  EXPECT_EQ(px[3], 0u);
  EXPECT_EQ(px[4] >> 24, 1u);
  EXPECT_EQ(px[5] >> 24, 0x80u);
  EXPECT_EQ(px[6], 0xFF000000u);
  // Clipped on both sides, whatever the numbers.
  const GraphHandle small = CreateDrawableGraph(2, 2, 1);
  // small starts transparent, so target pixels with no source stay 0.
  EXPECT_EQ(BlendGraphRect(small, -1, -1, image, 0, 0, 3, 2, 255, 0), 0);
  // Source (1, 1) lands on (0, 0) and (2, 1) on (1, 0); the second row has no source.
  EXPECT_EQ(pixels_of(small), (std::vector<std::uint32_t>{0xFF000000u, 0u, 0u, 0u}));
  // Source rectangles and positions at the int limits have to clip without overflowing and still
  // return 0.
  EXPECT_EQ(BlendGraphRect(small, 0, 0, image, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 255, 0), 0);
  EXPECT_EQ(BlendGraphRect(small, INT_MAX, INT_MIN, image, 0, 0, 3, 2, 255, 0), 0);
  // Only the raw copy is offered.
  EXPECT_EQ(BlendGraphRect(tiled, 0, 0, image, 0, 0, 3, 2, 128, 0), -1);
  // An alpha other than 255, or a nonzero last argument, returns -1.
  EXPECT_EQ(BlendGraphRect(tiled, 0, 0, image, 0, 0, 3, 2, 255, 1), -1);
}

TEST(PictureGeometry, HandlesAndTargets) {
  // Handles 0 and -1 free as a no-op that returns 0.
  EXPECT_EQ(FreeGraph(0), 0);
  EXPECT_EQ(FreeGraph(-1), 0);
  const GraphHandle a = CreateDrawableGraph(3, 2, 1);
  // A blank image starts opaque black and can't be selected as a draw target.
  const GraphHandle blank = CreateBlankGraph(1, 1, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(blank, 0);
  EXPECT_NE(a, blank);
  EXPECT_EQ(pixels_of(a), std::vector<std::uint32_t>(6, 0u));          // transparent
  EXPECT_EQ(pixels_of(blank), std::vector<std::uint32_t>{0xFF000000u});  // opaque black
  EXPECT_EQ(SelectDrawTarget(blank), -1);   // not a drawable
  EXPECT_EQ(SelectDrawTarget(a), 0);
  EXPECT_EQ(FreeGraph(a), 0);
  int w = 7, h = 7;
  // A freed handle is refused everywhere: the size query returns -1 and zeroes w, and a second
  // free and a draw both return -1.
  EXPECT_EQ(QueryGraphSize(a, &w, &h), -1);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(FreeGraph(a), -1);
  EXPECT_EQ(DrawGraphRotatedScaled(0, 0, 0, 0, 1, 1, 0, a, 1, 0), -1);
  // A new image does not answer to the freed handle.
  const GraphHandle b = CreateDrawableGraph(3, 2, 1);
  EXPECT_NE(b, a);
  // Zero or negative sizes, filter value 3 and blend mode 4 are all refused with -1.
  EXPECT_EQ(CreateDrawableGraph(0, 5, 1), -1);
  EXPECT_EQ(CreateBlankGraph(5, -1, 0), -1);
  EXPECT_EQ(SetSamplingFilter(3), -1);
  EXPECT_EQ(SetBlending(4, 0), -1);
  // Each channel is clamped to 0..255 and packed as 0xRRGGBB: 300 becomes 0xFF, -2 becomes 0 and
  // 16 becomes 0x10.
  EXPECT_EQ(PackColor(300, -2, 16), 0xFF0010u);
}

TEST(PictureGeometry, ExtremeArgumentsDrawSafely) {
  const auto src = support::unique_pixels(3, 3);
  const GraphHandle image = headless::MakeGraph(3, 3, src);
  const GraphHandle target = fresh_target(8, 8);
  // Int-limit positions and pivots, together with huge, tiny, negative and NaN scales and angles,
  // go through both filters; every draw has to return 0.
  const double huge = 1e12, nan = std::nan("");
  const struct { int x, y, cx, cy; double sx, sy, angle; } rotated[] = {
      {INT_MAX, INT_MAX, 0, 0, 1, 1, 0},     {INT_MIN, INT_MIN, 0, 0, 1, 1, 0},
      {0, 0, INT_MAX, INT_MIN, 1, 1, 0},     {4, 4, 1, 1, huge, huge, 0.3},
      {4, 4, 1, 1, 1e-9, 1e-9, 0},           {4, 4, 1, 1, -2, 2, 0},
      {4, 4, 1, 1, nan, 1, 0},               {4, 4, 1, 1, 1, 1, nan},
      {4, 4, 1, 1, 1, 1, huge},              {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 3, 3, 1},
  };
  for (int filter : {kFilterNearest, kFilterBilinear}) {
    SetSamplingFilter(filter);
    for (const auto& r : rotated)
      EXPECT_EQ(DrawGraphRotatedScaled(r.x, r.y, r.cx, r.cy, r.sx, r.sy, r.angle, image, 1, 1), 0);
    const int stretched[][4] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 0, INT_MIN, 8},
                                {-5, -5, -1, -1},                     {0, 0, 1, INT_MAX}};
    for (const auto& s : stretched)
      EXPECT_EQ(DrawGraphStretched(s[0], s[1], s[2], s[3], image, 1), 0);
  }
  // Nothing overflowed (the sanitizers watch this test) and the target is whole.
  int w, h;
  const auto after = pixels_of(target, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  // The target keeps its size and every pixel stays fully opaque.
  for (std::uint32_t p : after) EXPECT_EQ(p >> 24, 0xFFu);
}
