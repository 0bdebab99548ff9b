// The field pass's frame gating: which calls redraw the picture, and that the
// animation advances on every call.
#include <gtest/gtest.h>

#include <vector>

#include "field/render/field_pass_fixture.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

TEST_F(FieldPassTest, FpsModeRedrawsEverySecondCallWhileTheAnimationRunsOnEveryCall) {
  support::load_chip_sheets(dir, 1);
  struct Case {
    int fps_mode;
    std::vector<int> drawn;
  };
  for (const Case& c : {Case{0, {1, 1, 1, 1}}, Case{1, {0, 1, 0, 1}}}) {
    fps_mode = c.fps_mode;
    frame_parity = 0;
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
      draw_field();
      drawn.push_back(frame_drawn);
    }
    EXPECT_EQ(drawn, c.drawn) << "fpsmode " << c.fps_mode;
  }
  // With fpsmode on, 14 calls advance the chip animation by 2 phases and a
  // shade step 14 times; a call that is not drawn leaves the picture alone.
  chip_anim_counter = chip_anim_phase = 0;
  map_shade = map_shade_target = 1400;
  map_shade = 0;
  map_shade_step = 100;
  for (auto& row : ground_layer.value)
    for (auto& cell : row) cell = 1;
  for (int i = 0; i < 14; ++i) draw_field();
  EXPECT_EQ(chip_anim_phase, 2);
  EXPECT_EQ(map_shade, 1400);
  frames(0);
  const std::vector<std::uint32_t> last_drawn = picture;
  for (auto& row : ground_layer.value)
    for (auto& cell : row) cell = 2;
  map_shade_step = 0;
  map_shade_target = 0;
  frames();
  EXPECT_EQ(frame_drawn, 0);
  EXPECT_EQ(at(5, 5), last_drawn[5 * 640 + 5]);
  frames();
  EXPECT_EQ(frame_drawn, 1);
  EXPECT_EQ(at(5, 5), support::chip_colour(0, 2));
  fps_mode = 0;
}

TEST_F(FieldPassTest, TheOffScreenPictureIsMadeOnceAndClearedToBlack) {
  EXPECT_EQ(offscreen_handle, 0);
  frames();
  const GraphHandle made = offscreen_handle;
  EXPECT_GT(made, 0);
  // Whatever the picture held before the next pass is gone after it.
  SelectDrawTarget(made);
  SetBlending(kBlendNone, 255);
  DrawRectangle(0, 0, 640, 480, PackColor(255, 255, 255), 1);
  ASSERT_EQ(support::field_pixel(320, 240), 0xFFFFFFFFu);
  frames();
  EXPECT_EQ(offscreen_handle, made);
  for (std::uint32_t px : picture) ASSERT_EQ(px, kBlack);
}
