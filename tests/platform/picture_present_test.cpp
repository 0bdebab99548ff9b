// Presenting: the 640x480 picture stretched into the kept-aspect rectangle of
// the back buffer, bars of the clear colour, and the captured frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/raster.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "support/image_files.h"
#include "support/reference_raster.h"

namespace {

using Rect = ScreenGeometry;

// For a kept aspect this is the largest centred 4:3 rectangle, as the cases below expect: at
// 1366x768 the height stays 768, the width becomes 1024 and the left edge is (1366 - 1024) / 2 =
// 171. At 1280x1024 the width stays and the height becomes 960 with top 32. Without it the
// rectangle is the whole buffer.
Rect picture_rect(int width, int height, bool keep_aspect) {
  return compute_screen_geometry(width, height, keep_aspect);
}

// The game's present: clear with the bar colour, stretch the picture, present.
void present_picture(GraphHandle picture, Rect r, int filter) {
  // The back buffer is selected again because solid_picture leaves its new picture selected as the
  // draw target.
  SelectDrawTarget(kBackBuffer);
  SetClearColor(16, 16, 16);
  ClearDrawTarget();
  // With no blending the stretched picture replaces the cleared pixels outright, so inside the
  // rectangle only the picture's colour can appear.
  SetBlending(kBlendNone, 255);
  // The caller's filter is saved and restored so that one present does not change the filter for
  // later draws.
  const int previous = GetSamplingFilter();
  SetSamplingFilter(filter);
  DrawGraphStretched(r.left, r.top, r.right, r.bottom, picture, 0);
  SetSamplingFilter(previous);
  PresentBackBuffer();
}

// Only the colour's red, green and blue bytes reach SetClearColor; the alpha byte is ignored. The
// new picture is left selected as the draw target.
GraphHandle solid_picture(std::uint32_t colour) {
  const GraphHandle p = CreateDrawableGraph(640, 480, 1);
  SelectDrawTarget(p);
  SetClearColor((colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
  ClearDrawTarget();
  return p;
}

}  // namespace

// A solid picture makes any filter give the same colour inside, so a wrong pixel can only mean the
// picture bled into a bar or a bar into the picture.
TEST(PicturePresent, PictureFillsTheKeptAspectRectangleWithExactBars) {
  struct Case { int width, height; bool keep; Rect want; };
  const Case cases[] = {
      {640, 480, true, {0, 0, 640, 480}},
      {1920, 1080, true, {240, 0, 1680, 1080}},
      {1280, 1024, true, {0, 32, 1280, 992}},
      {1366, 768, true, {171, 0, 1195, 768}},
      {1366, 768, false, {0, 0, 1366, 768}},
      {800, 600, false, {0, 0, 800, 600}},
  };
  // Without this the captured frames keep no pixels, as the frame-counting test below shows.
  headless::KeepFramePixels(true);
  for (const Case& c : cases) {
    // Setting the resolution here resizes the back buffer, which is possible only before
    // graphics_init, as tested further down.
    ASSERT_EQ(SetScreenResolution(c.width, c.height, 32, 60), 0);
    const Rect r = picture_rect(c.width, c.height, c.keep);
    ASSERT_EQ(r.left, c.want.left);
    ASSERT_EQ(r.top, c.want.top);
    ASSERT_EQ(r.right, c.want.right);
    ASSERT_EQ(r.bottom, c.want.bottom);
    const GraphHandle picture = solid_picture(0xFFC08040u);
    for (int filter : {kFilterNearest, kFilterAnisotropic}) {
      present_picture(picture, r, filter);
      const headless::Frame& f = headless::LastFrame();
      ASSERT_EQ(f.width, c.width);
      ASSERT_EQ(f.height, c.height);
      for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
          // The rectangle's right and bottom edges are exclusive.
          const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          ASSERT_EQ(f.pixels[static_cast<std::size_t>(y) * f.width + x],
                    inside ? 0xFFC08040u : 0xFF101010u)
              << c.width << "x" << c.height << " filter " << filter << " at " << x << "," << y;
        }
    }
    // Each resolution makes its own picture, so each one is freed before the next.
    FreeGraph(picture);
  }
}

// 1280x960 is exactly 4:3, so the kept-aspect rectangle is the whole buffer and output pixel (x,
// y) must be source pixel (x / 2, y / 2).
TEST(PicturePresent, DoubleSizeNearestPresentDuplicatesEachPixel) {
  ASSERT_EQ(SetScreenResolution(1280, 960, 32, 60), 0);
  const auto src = support::unique_pixels(640, 480);
  const GraphHandle picture = headless::MakeGraph(640, 480, src);
  headless::KeepFramePixels(true);
  present_picture(picture, picture_rect(1280, 960, true), kFilterNearest);
  const headless::Frame& f = headless::LastFrame();
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x)
      ASSERT_EQ(f.pixels[static_cast<std::size_t>(y) * 1280 + x],
                src[static_cast<std::size_t>(y / 2) * 640 + x / 2]);
}

TEST(PicturePresent, SmoothPresentIsTheReferenceStretchWithExactBars) {
  // The game's default present: the smooth filter, a 640x480 picture of unique
  // pixels into the 1366x768 kept-aspect rectangle, with bars on both sides.
  const int width = 1366, height = 768;
  ASSERT_EQ(SetScreenResolution(width, height, 32, 60), 0);
  const auto src = support::unique_pixels(640, 480);
  const GraphHandle picture = headless::MakeGraph(640, 480, src);
  const Rect r = picture_rect(width, height, true);
  headless::KeepFramePixels(true);
  present_picture(picture, r, kFilterAnisotropic);
  // The expected frame starts as all bar colour, and the reference draws over it, so the bars and
  // the stretched picture are checked in one pass.
  support::RefImage want{width, height,
                         std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFF101010u)};
  raster::DrawGeometry g{};
  // A false result would mean the geometry draws nothing, and the comparison would then be
  // meaningless.
  ASSERT_TRUE(raster::stretched_geometry(r.left, r.top, r.right, r.bottom, 640, 480, &g));
  // The final false matches the 0 passed as the transparency flag to DrawGraphStretched in
  // present_picture.
  support::ref_draw(&want, support::RefImage{640, 480, src}, g, kFilterAnisotropic, kBlendNone, 255,
                    false);
  const headless::Frame& f = headless::LastFrame();
  ASSERT_EQ(f.pixels.size(), want.px.size());
  for (std::size_t i = 0; i < want.px.size(); ++i)
    ASSERT_EQ(f.pixels[i], want.px[i]) << "at " << i % width << "," << i / width;
}

TEST(PicturePresent, FramesAreCountedHashedAndKeptOnRequest) {
  // A fresh count of zero is expected at the start of this test.
  EXPECT_EQ(headless::PresentCount(), 0u);
  const GraphHandle a = solid_picture(0xFF102030u);
  const GraphHandle b = solid_picture(0xFF102031u);
  const Rect r = picture_rect(640, 480, true);
  present_picture(a, r, kFilterNearest);
  const std::uint64_t first = headless::LastFrame().hash;
  // A hash is still computed when pixels are not kept.
  EXPECT_TRUE(headless::LastFrame().pixels.empty());
  EXPECT_EQ(headless::LastFrame().index, 0u);
  // Waiting moves the clock, so the next frame's time_ms can be checked against
  // ReadMillisecondClock.
  WaitMilliseconds(16);
  present_picture(a, r, kFilterNearest);
  // The same picture presented again gives the same hash.
  EXPECT_EQ(headless::LastFrame().hash, first);
  EXPECT_EQ(headless::LastFrame().time_ms, ReadMillisecondClock());
  present_picture(b, r, kFilterNearest);
  // b differs from a only in one unit of blue, and the hash still changes.
  EXPECT_NE(headless::LastFrame().hash, first);
  EXPECT_EQ(headless::PresentCount(), 3u);
  // Frame indices start at zero, so the third present has index 2.
  EXPECT_EQ(headless::LastFrame().index, 2u);
  // The back buffer read back directly shows the same picture.
  int w, h;
  // The back buffer still holds the last present, picture b at the default 640x480.
  const auto px = headless::ReadGraphPixels(kBackBuffer, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(px[0], 0xFF102031u);
}

TEST(PicturePresent, ScreenResolutionIsRecordedBeforeStart) {
  EXPECT_EQ(plat_internal::screen_width(), 640);
  EXPECT_EQ(plat_internal::screen_height(), 480);
  EXPECT_EQ(SetScreenResolution(1366, 768, 32, 60), 0);
  EXPECT_EQ(plat_internal::screen_width(), 1366);
  EXPECT_EQ(plat_internal::screen_color_bits(), 32);
  int w, h;
  EXPECT_EQ(QueryGraphSize(kBackBuffer, &w, &h), 0);
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  // A zero width and an 8-bit depth are both refused, and the width recorded earlier stays.
  EXPECT_EQ(SetScreenResolution(0, 768, 32, 60), -1);
  EXPECT_EQ(SetScreenResolution(1366, 768, 8, 60), -1);
  EXPECT_EQ(plat_internal::screen_width(), 1366);
  // Once the screen exists the mode stays.
  EXPECT_EQ(plat_internal::graphics_init(), 0);
  // After graphics_init a different mode is refused, but asking for the current mode again still
  // succeeds.
  EXPECT_EQ(SetScreenResolution(800, 600, 32, 60), -1);
  EXPECT_EQ(SetScreenResolution(1366, 768, 32, 60), 0);
}

TEST(PicturePresent, DisplayModesComeFromTheConfiguredList) {
  const int n = GetDisplayModeCount();
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) EXPECT_GT(GetDisplayModeEntry(i).width, 0);
  const std::vector<DisplayMode> modes = {{800, 600, 16, 60}, {1024, 768, 16, 75}};
  headless::SetDisplayModes(modes);
  ASSERT_EQ(GetDisplayModeCount(), 2);
  const DisplayMode m = GetDisplayModeEntry(1);
  EXPECT_EQ(m.width, 1024);
  EXPECT_EQ(m.height, 768);
  EXPECT_EQ(m.color_bits, 16);
  EXPECT_EQ(m.refresh_hz, 75);
  // Indices past the end or below zero give an entry with zero width, not an error.
  EXPECT_EQ(GetDisplayModeEntry(2).width, 0);
  EXPECT_EQ(GetDisplayModeEntry(-1).width, 0);
  headless::SetDisplayModes({});
  EXPECT_EQ(GetDisplayModeCount(), 0);
}

TEST(PicturePresent, ResetForgetsImagesAndState) {
  const GraphHandle g = CreateDrawableGraph(4, 4, 1);
  SetScreenResolution(800, 600, 32, 60);
  SetSamplingFilter(kFilterBilinear);
  PresentBackBuffer();
  headless::Reset();
  int w, h;
  // After the reset the old handle is no longer known, so the size query fails.
  EXPECT_EQ(QueryGraphSize(g, &w, &h), -1);
  EXPECT_EQ(GetSamplingFilter(), kFilterNearest);
  EXPECT_EQ(headless::PresentCount(), 0u);
  EXPECT_EQ(QueryGraphSize(kBackBuffer, &w, &h), 0);
  EXPECT_EQ(w, 640);
}

TEST(PicturePresent, PresentIsAnEventPumpPoint) {
  // The close request is due at 10 ms but takes effect only when events are pumped.
  headless::CloseRequestAt(10);
  headless::Advance(20);                 // due, but nothing pumped yet
  EXPECT_EQ(WasCloseRequested(0), 0);
  PresentBackBuffer();
  EXPECT_EQ(WasCloseRequested(0), 1);
  EXPECT_EQ(headless::PresentCount(), 1u);
  // The frame is stamped with the clock at the present, which is 20 ms after the Advance.
  EXPECT_EQ(headless::LastFrame().time_ms, 20);
}
