// Display modes offered by the headless back end, and the present.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "runtime/display.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/scoped_settings.h"

namespace {
// Compares all four fields, so a configured mode matches only when width, height, depth and
// refresh all agree. This lets EXPECT_TRUE check whole modes.
bool operator==(const DisplayMode& a, const DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.color_bits == b.color_bits &&
         a.refresh_hz == b.refresh_hz;
}
}  // namespace

TEST(DisplayModes, OnlyTheChosenDepthIsOffered) {
  // Two of the five modes are 16-bit. Because a 32-bit mode exists, only the three 32-bit ones are
  // offered, in the order given: 0 is 640x480, 1 is 1024x768 at 75 Hz and 2 is 1024x768 at 60 Hz.
  headless::SetDisplayModes({{640, 480, 16, 60},
                             {640, 480, 32, 60},
                             {800, 600, 16, 60},
                             {1024, 768, 32, 75},
                             {1024, 768, 32, 60}});
  EXPECT_TRUE(has_32bit_display_mode());
  EXPECT_EQ(count_display_modes(), 3);
  EXPECT_EQ(find_display_mode_index(1024, 768, 60), 2);
  // 800x600 exists only at 16 bits, so it is not among the offered modes.
  EXPECT_EQ(find_display_mode_index(800, 600, 60), kNoDisplayMode);
  display_mode_index = 1;
  EXPECT_TRUE(get_configured_display_mode() == (DisplayMode{1024, 768, 32, 75}));
  // Index 3 is one past the last offered mode, and the expected result is the first offered mode.
  display_mode_index = 3;
  EXPECT_TRUE(get_configured_display_mode() == (DisplayMode{640, 480, 32, 60}));
}

TEST(DisplayModes, SixteenBitOnlyAndNone) {
  // With no 32-bit mode the 16-bit modes are offered; the 8-bit mode is not counted.
  headless::SetDisplayModes({{640, 480, 16, 60}, {800, 600, 16, 60}, {800, 600, 8, 60}});
  EXPECT_FALSE(has_32bit_display_mode());
  EXPECT_EQ(count_display_modes(), 2);
  EXPECT_EQ(find_display_mode_index(800, 600, 60), 1);
  display_mode_index = 1;
  EXPECT_TRUE(get_configured_display_mode() == (DisplayMode{800, 600, 16, 60}));

  // With no modes at all, every index, whether negative, zero or past the end, gives 640x480 at 16
  // bits and 60 Hz. That mode still cannot be found, because the list is empty.
  headless::SetDisplayModes({});
  EXPECT_EQ(count_display_modes(), 0);
  for (int index : {-1, 0, 5}) {
    display_mode_index = index;
    EXPECT_TRUE(get_configured_display_mode() == (DisplayMode{640, 480, 16, 60}));
  }
  EXPECT_EQ(find_display_mode_index(640, 480, 60), kNoDisplayMode);
}

TEST(Present, StretchesThePictureIntoTheRectangle) {
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  record.KeepAspect = 1;
  record.ResizeFilter = 0;
  set_screen_mode(32, 1280, 480, 60, false);  // recorded, applied by InitLibrary
  ASSERT_EQ(InitLibrary(), 0);
  offscreen_handle = CreateDrawableGraph(640, 480, 0);
  SelectDrawTarget(offscreen_handle);
  SetClearColor(255, 0, 0);
  ClearDrawTarget();
  // The clear colour is changed after the picture is cleared red, so the bars beside the picture
  // come out blue at present time.
  SetClearColor(0, 0, 255);
  headless::KeepFramePixels(true);
  SetSamplingFilter(kFilterBilinear);
  const std::size_t before = headless::PresentCount();
  present_frame();
  EXPECT_EQ(headless::PresentCount(), before + 1);
  // The filter chosen before present_frame must still be in force afterwards.
  EXPECT_EQ(GetSamplingFilter(), kFilterBilinear);
  const headless::Frame& frame = headless::LastFrame();
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 480);
  // Rows are 1280 pixels wide, and the mask keeps only the low 24 colour bits.
  auto at = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y) * 1280 + x] & 0xFFFFFFu; };
  // A 640x480 picture kept at its aspect in 1280x480 is 640 wide and centred, with 320 pixels of
  // bar on each side. So x 320 to 959 is picture.
  EXPECT_EQ(at(100, 240), 0x0000FFu);   // bar in the clear colour
  EXPECT_EQ(at(320, 10), 0xFF0000u);    // picture
  EXPECT_EQ(at(959, 470), 0xFF0000u);
  EXPECT_EQ(at(960, 240), 0x0000FFu);
}
