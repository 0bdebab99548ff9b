// The kept-aspect rectangle and the display modes offered.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/display.h"
#include "state/runtime_state.h"
#include "support/scoped_settings.h"

namespace {
// Compares the four edges, so whole rectangles can be checked with EXPECT_TRUE.
bool operator==(const ScreenGeometry& a, const ScreenGeometry& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST(Display, KeptAspectRectangles) {
  struct Case {
    int width, height;
    bool keep;
    ScreenGeometry expected;
  };
  // Kept aspect is 4:3 and centred. 1920x1080 gives a width of 1440 and a left edge of
  // (1920-1440)/2 = 240. 1280x1024 gives a height of 960 and a top of 32. The far edge is the
  // screen size minus the near edge, so a width of 2147483647 gives left 1073741503 and right
  // 1073742144, a picture 641 wide.
  const Case cases[] = {
      {640, 480, true, {0, 0, 640, 480}},
      {1920, 1080, true, {240, 0, 1680, 1080}},
      {1280, 1024, true, {0, 32, 1280, 992}},
      {1366, 768, true, {171, 0, 1195, 768}},
      {800, 1280, true, {0, 340, 800, 940}},
      {1920, 1080, false, {0, 0, 1920, 1080}},
      {1280, 1024, false, {0, 0, 1280, 1024}},
      // Sizes no screen has, as a settings file may name them: no overflow.
      {640, 1000000000, true, {0, 499999760, 640, 500000240}},
      {2147483647, 480, true, {1073741503, 0, 1073742144, 480}},
  };
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  for (const Case& c : cases) {
    record.KeepAspect = c.keep ? 1 : 0;
    // A last argument of true computes the rectangle without changing the mode.
    set_screen_mode(32, c.width, c.height, 60, true);
    EXPECT_TRUE(screen_geometry == c.expected) << c.width << "x" << c.height << " keep " << c.keep;
  }
  // KeepAspect counts only above 0.
  record.KeepAspect = -1;
  set_screen_mode(32, 1920, 1080, 60, true);
  EXPECT_TRUE(screen_geometry == (ScreenGeometry{0, 0, 1920, 1080}));
}

TEST(Display, ARefusedModeKeepsThePreviousRectangle) {
  support::ScopedSettings scoped;
  scoped.record().KeepAspect = 1;
  // The rectangle stays all zero until a mode is set.
  EXPECT_TRUE(screen_geometry == (ScreenGeometry{0, 0, 0, 0}));  // nothing applied yet
  set_screen_mode(32, 1920, 1080, 60, false);
  const ScreenGeometry applied{240, 0, 1680, 1080};
  ASSERT_TRUE(screen_geometry == applied);
  struct Case {
    int bits, width, height;
  };
  // Depth 8, width 20000, width 0 and a negative height are each refused, and the rectangle
  // applied above must stay as it was.
  const Case refused[] = {{8, 800, 600}, {32, 20000, 600}, {32, 0, 480}, {32, 640, -480}};
  for (const Case& c : refused) {
    set_screen_mode(c.bits, c.width, c.height, 60, false);
    EXPECT_TRUE(screen_geometry == applied) << c.bits << " " << c.width << "x" << c.height;
  }
  // Skipping the mode change only computes the rectangle.
  set_screen_mode(8, 800, 600, 60, true);
  // 800x600 is already 4:3, so the rectangle is the whole screen. The 8-bit depth that was refused
  // above makes no difference when only the rectangle is computed.
  EXPECT_TRUE(screen_geometry == (ScreenGeometry{0, 0, 800, 600}));
}
