// The rasteriser against the slow reference on random images and draws.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/core/raster.h"
#include "platform/core/raster_rules.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/reference_raster.h"

namespace {

// A quarter of the pixels get alpha 0 with colour bits left set, a quarter are opaque, and half
// get a random alpha, which may itself be 0 or 255.
std::uint32_t random_pixel(std::mt19937& rng) {
  const std::uint32_t rgb = rng() & 0x00FFFFFFu;
  switch (rng() % 4) {
    case 0: return rgb;                         // fully transparent
    case 1: return 0xFF000000u | rgb;           // opaque
    default: return ((rng() % 256) << 24) | rgb;
  }
}

std::vector<std::uint32_t> random_pixels(std::mt19937& rng, int n) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(n));
  for (auto& p : px) p = random_pixel(rng);
  return px;
}

// The reference works on premultiplied pixels, so straight pixels are converted one by one before
// they are handed to ref_draw.
support::RefImage premultiplied(int w, int h, const std::vector<std::uint32_t>& straight) {
  support::RefImage r{w, h, {}};
  for (std::uint32_t p : straight) r.px.push_back(raster::premultiply(p));
  return r;
}

enum class Draws { Rotated, Stretched, Doubled };

// Doubled: unturned, unmirrored draws at twice the width of sources wide enough
// for whole groups of vector lanes, the way map chips are drawn.
void run_random_draws(std::uint32_t seed, int count, Draws kind) {
  // Doubled draws go through the rotated path with the scale, angle and mirror forced further
  // down.
  const bool stretched = kind == Draws::Stretched, doubled = kind == Draws::Doubled;
  std::mt19937 rng(seed);
  const double quarter = std::numbers::pi / 2;
  for (int n = 0; n < count; ++n) {
    // Source: a random sub-image of a random parent, so that sampling must stay
    // inside the cut.
    const int side = doubled ? 40 : 12;
    // The parent is up to 12 pixels wide, or 40 for doubled draws, and up to 12 tall.
    const int pw = 1 + static_cast<int>(rng() % side), ph = 1 + static_cast<int>(rng() % 12);
    const auto parent_px = random_pixels(rng, pw * ph);
    const int sx = static_cast<int>(rng() % pw), sy = static_cast<int>(rng() % ph);
    // The crop always lies inside the parent: with pw = 5 and sx = 3, sw is 1 + (rng() % 2), so 1
    // or 2.
    const int sw = 1 + static_cast<int>(rng() % (pw - sx)), sh = 1 + static_cast<int>(rng() % (ph - sy));
    std::vector<std::uint32_t> crop;
    for (int y = sy; y < sy + sh; ++y)
      for (int x = sx; x < sx + sw; ++x) crop.push_back(parent_px[static_cast<std::size_t>(y) * pw + x]);
    // Target: random pixels, opaque or not.
    const int tw = doubled ? 72 : 24, th = 20;
    const auto target_px = random_pixels(rng, tw * th);

    // Each draw picks one of 3 filters and 4 blend modes, and a parameter from -30 to 289, so
    // values below 0 and above 255 are both tried.
    const int filter = static_cast<int>(rng() % 3);
    const int mode = static_cast<int>(rng() % 4);
    const int param = static_cast<int>(rng() % 320) - 30;
    const bool transparent = rng() % 2 == 0;

    raster::DrawGeometry g{};
    int args[6];
    double scale_x = 1, scale_y = 1, angle = 0;
    int mirror = 0;
    bool drawn;
    if (stretched) {
      args[0] = static_cast<int>(rng() % 30) - 6;
      args[1] = static_cast<int>(rng() % 26) - 6;
      // The far corner can land up to 3 pixels before the near one, so stretched rectangles may be
      // empty, inverted or partly off the target.
      args[2] = args[0] + static_cast<int>(rng() % 30) - 3;
      args[3] = args[1] + static_cast<int>(rng() % 26) - 3;
      drawn = raster::stretched_geometry(args[0], args[1], args[2], args[3], sw, sh, &g);
    } else {
      args[0] = static_cast<int>(rng() % (tw + 6)) - (doubled ? 20 : 3);
      args[1] = static_cast<int>(rng() % 26) - 3;
      args[2] = static_cast<int>(rng() % (sw + 1));
      args[3] = static_cast<int>(rng() % (sh + 1));
      static const double kScales[] = {1.0, 2.0, 0.5, 307.0 / 256, 720.0 / 256, 3.0};
      // A third of the time scale_x is any value from 0.25 to about 4.25 in steps of 0.004;
      // otherwise it comes from the table. Half the time scale_y equals it.
      scale_x = rng() % 3 == 0 ? 0.25 + (rng() % 1000) / 250.0 : kScales[rng() % 6];
      scale_y = rng() % 2 == 0 ? scale_x : kScales[rng() % 6];
      switch (rng() % 4) {
        case 0: angle = 0; break;
        // Whole quarter turns from 0 up to a full turn.
        case 1: angle = quarter * static_cast<int>(rng() % 5); break;
        // Pi rounded through float lands slightly off pi, so an angle that is not quite a half
        // turn is tried.
        case 2: angle = static_cast<double>(static_cast<float>(std::numbers::pi)); break;
        // Any angle from about -6.67 to 6.66 radians.
        default: angle = (static_cast<int>(rng() % 2000) - 1000) / 150.0; break;
      }
      mirror = static_cast<int>(rng() % 2);
      // The row scale is forced to 2 with no turn and no mirror, but scale_y stays random.
      if (doubled) {
        scale_x = 2.0;
        angle = 0;
        mirror = 0;
      }
      // The geometry is computed from the same inputs the real draw gets, so the reference draws
      // exactly what the rasteriser was asked to draw.
      drawn = raster::rotated_geometry(args[0], args[1], args[2], args[3], scale_x, scale_y, angle,
                                       mirror != 0, sw, sh, &g);
    }

    // The real draw.
    const GraphHandle parent = headless::MakeGraph(pw, ph, parent_px);
    // The draw reads through a sub-image, so sampling that strays outside the crop would pick up
    // parent pixels and fail the comparison.
    const GraphHandle sub = CreateSubGraph(sx, sy, sw, sh, parent);
    const GraphHandle target = CreateDrawableGraph(tw, th, 1);
    const GraphHandle fill = headless::MakeGraph(tw, th, target_px);
    // Copying the random pixels into the drawable target at 255 gives the draw a random starting
    // image to blend onto.
    ASSERT_EQ(BlendGraphRect(target, 0, 0, fill, 0, 0, tw, th, 255, 0), 0);
    SelectDrawTarget(target);
    SetSamplingFilter(filter);
    SetBlending(mode, param);
    if (stretched)
      DrawGraphStretched(args[0], args[1], args[2], args[3], sub, transparent);
    else
      DrawGraphRotatedScaled(args[0], args[1], args[2], args[3], scale_x, scale_y, angle, sub,
                             transparent, mirror);
    // The reference, on premultiplied pixels read back raw.
    support::RefImage want = premultiplied(tw, th, target_px);
    // When the geometry draws nothing the expected image stays the untouched target, so the real
    // draw must change no pixel.
    if (drawn)
      support::ref_draw(&want, premultiplied(sw, sh, crop), g, filter, mode, param, transparent);
    int w, h;
    const auto got = headless::ReadGraphPixels(target, &w, &h);
    for (int i = 0; i < tw * th; ++i) {
      // Every target pixel is compared exactly, those outside the draw included.
      ASSERT_EQ(got[static_cast<std::size_t>(i)], raster::unpremultiply(want.px[static_cast<std::size_t>(i)]))
          << "draw " << n << " pixel " << i % tw << "," << i / tw << " filter " << filter
          << " mode " << mode << " param " << param << " transparent " << transparent
          << " src " << sw << "x" << sh << " args " << args[0] << "," << args[1] << ","
          << args[2] << "," << args[3] << " scale " << scale_x << "," << scale_y << " angle "
          << angle << " mirror " << mirror;
    }
    FreeGraph(fill);
    FreeGraph(target);
    FreeGraph(sub);
    FreeGraph(parent);
  }
}

}  // namespace

// Fixed seeds make every run draw the same sequence.
TEST(PictureReference, RotatedScaledDrawsMatchTheReference) { run_random_draws(1234, 600, Draws::Rotated); }

TEST(PictureReference, StretchedDrawsMatchTheReference) { run_random_draws(98765, 400, Draws::Stretched); }

TEST(PictureReference, DoubledDrawsMatchTheReference) { run_random_draws(1357, 600, Draws::Doubled); }

TEST(PictureReference, NarrowVectorFormsMatchTheReferenceToo) {
  // The narrow vector forms are forced for the three runs and then allowed again, so later tests
  // use the wide forms wherever they are available.
  raster::allow_wide_vectors(false);
  EXPECT_FALSE(raster::wide_vectors());
  run_random_draws(4321, 500, Draws::Rotated);
  run_random_draws(8765, 300, Draws::Stretched);
  run_random_draws(2468, 300, Draws::Doubled);
  raster::allow_wide_vectors(true);
}

// The rectangles cover the same size, a larger rectangle hanging off the edges, a shrink inside,
// and half the height.
TEST(PictureReference, AnImageDrawnIntoItselfSamplesItsPixelsAsTheyWere) {
  // Opaque stretches, smooth and nearest, scaling up and down, onto the image
  // they read from: every sample sees the pixels from before the draw.
  std::mt19937 rng(77);
  const int w = 16, h = 12;
  const int rects[][4] = {{0, 0, 16, 12}, {-3, 2, 29, 23}, {4, 1, 12, 9}, {0, 0, 16, 6}};
  for (int filter : {kFilterNearest, kFilterBilinear}) {
    for (const auto& r : rects) {
      const auto straight = random_pixels(rng, w * h);
      const GraphHandle image = CreateDrawableGraph(w, h, 1);
      const GraphHandle fill = headless::MakeGraph(w, h, straight);
      ASSERT_EQ(BlendGraphRect(image, 0, 0, fill, 0, 0, w, h, 255, 0), 0);
      support::RefImage want = premultiplied(w, h, straight);
      raster::DrawGeometry g{};
      ASSERT_TRUE(raster::stretched_geometry(r[0], r[1], r[2], r[3], w, h, &g));
      // The reference reads from a separate premultiplied copy of the pixels, which is what the
      // draw into itself must reproduce.
      support::ref_draw(&want, premultiplied(w, h, straight), g, filter, kBlendNone, 255, false);
      SelectDrawTarget(image);
      SetSamplingFilter(filter);
      SetBlending(kBlendNone, 255);
      // The image is both the source and the target of this draw.
      DrawGraphStretched(r[0], r[1], r[2], r[3], image, 0);
      int gw, gh;
      const auto got = headless::ReadGraphPixels(image, &gw, &gh);
      for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(got[static_cast<std::size_t>(i)], raster::unpremultiply(want.px[static_cast<std::size_t>(i)]))
            << "filter " << filter << " rect " << r[0] << "," << r[1] << "-" << r[2] << "," << r[3]
            << " pixel " << i % w << "," << i / w;
      FreeGraph(fill);
      FreeGraph(image);
    }
  }
}
