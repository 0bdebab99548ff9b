// The game-over screen run frame by frame on the headless back end.
#include "screens/game_over_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/row_wave.h"
#include "screens/screens.h"
#include "screens/screen_fixture.h"

namespace {

class GameOverScreen : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    music_max_volume = 200000;
  }
  // The screen's sprites as they stand at the end of a frame.
  struct Hand {
    bool shown;
    int flags, x, y, scale, blend;
  };
  static Hand hand() {
    const Sprite* s = sprite(250);
    if (s == nullptr) return {false, 0, 0, 0, 0, 0};
    return {true, s->flags, s->x, s->y, s->scale_x, s->blend};
  }
  static int prints() {
    int n = 0;
    for (int i = 251; i < 300; ++i) n += sprite(i) != nullptr ? 1 : 0;
    return n;
  }
};

// Frames of the timeline at 60 frames a second: the fade-in ends in frame 128
// with the plate, which trembles in frames 129-192, the hand comes in frame 391 and the red
// cover is full in frame 820, the last one shown.
constexpr int kPlateFrame = 128;
constexpr int kHandFrame = 391;
constexpr int kRedFrame = 567;
constexpr int kLastFrame = 820;

TEST_F(GameOverScreen, HandImageOfEachEnding) {
  struct Case {
    int ending, hand;
  };
  const Case cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 4}, {6, 3}, {9, 0}, {10, -1}, {12, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(game_over_hand_number(c.ending), c.hand) << c.ending;
}

TEST_F(GameOverScreen, WaveRowsShiftAlongASineOf256Rows) {
  struct Case {
    int wave, row, offset;
  };
  // 20 x sin() toward zero, 20 held to 19.
  const Case cases[] = {{1, 1, 0},       {1, 64, 19}, {1, 192, -19}, {1, 32, 14},
                        {2, 63, 19},     {65, 128, -19}, {1, 129, 0}, {1, 135, -3}};
  for (const Case& c : cases) EXPECT_EQ(wave_offset(c.wave, c.row), c.offset) << c.wave << "," << c.row;
}

TEST_F(GameOverScreen, PlaysItsWholeTimelineThenAsksForTheTitle) {
  write_image("system_graphic/badend.png", 512, 128);
  write_image("system_graphic/hand3.png", 256, 256);
  write_image("system_graphic/save_blood2.png", 32, 32);
  write_tone("BGM/MOTH-PC-GAMEOVER.ogg", 44100);
  ending_number = 6;    // hand 3, mirrored
  crt_srand(7);
  mark_start();

  std::vector<int> hand_scales;
  for (int f = kHandFrame; f < kHandFrame + 6; ++f) at_frame(f, [&] { hand_scales.push_back(hand().scale); });
  bool plate_before = true, plate_at = false, sound_before_hand = true;
  int song = 0;
  at_frame(kPlateFrame - 1, [&] {
    plate_before = sprite(300) != nullptr;
    song = sound_slots[kSoundMusic].handle;
  });
  at_frame(kPlateFrame, [&] { plate_at = sprite(300) != nullptr; });
  at_frame(kHandFrame - 1, [&] { sound_before_hand = hand().shown || prints() > 0; });
  Hand first_hand{};
  at_frame(kHandFrame, [&] { first_hand = hand(); });
  int prints_at_end = 0;
  at_frame(kRedFrame - 1, [&] { prints_at_end = prints(); });
  std::uint32_t last_pixel = 0;
  at_frame(kLastFrame, [&] {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> px = headless::ReadGraphPixels(offscreen_handle, &w, &h);
    last_pixel = px[static_cast<std::size_t>(h / 2) * w + w / 2];
  });
  // Keys change nothing.
  press_in_frame(10, kKeyEscape);
  press_in_frame(300, kKeyEnter);

  EXPECT_EQ(run(game_over_screen), -1);
  EXPECT_EQ(frames_shown(), static_cast<std::size_t>(kLastFrame));
  EXPECT_FALSE(plate_before);
  EXPECT_TRUE(plate_at);
  EXPECT_FALSE(sound_before_hand);
  EXPECT_TRUE(first_hand.shown);
  EXPECT_EQ(first_hand.flags, kSpriteCentred | kSpriteMirror);
  EXPECT_EQ(first_hand.x, 480);
  EXPECT_EQ(first_hand.y, 240);
  EXPECT_EQ(first_hand.blend, kSpriteBlendAdd);
  EXPECT_EQ(hand_scales, (std::vector<int>{80, 160, 240, 320, 400, 400}));
  EXPECT_EQ(prints_at_end, 5);
  // The red cover ends opaque.
  EXPECT_EQ(last_pixel, 0xFFFF0000u);
  EXPECT_EQ(title_request, 1);
  for (int n = 1; n < kSpriteCount; ++n) ASSERT_EQ(sprite(n), nullptr) << n;
  // The song was played once from its start at the music volume, and the game-over
  // sound would have come with the hand (slot 11 holds none here).
  ASSERT_GT(song, 0);
  EXPECT_EQ(sound_starts(song), 1);
  EXPECT_EQ(headless::Now(), kLastFrame * 16);
}

TEST_F(GameOverScreen, ALaterGameOverShowsTheHandAtFullSizeAtOnce) {
  write_image("system_graphic/hand3.png", 256, 256);
  ending_number = 3;
  game_over_hand_scale = 400;   // left by an earlier game over of this run
  mark_start();
  Hand h{};
  at_frame(kHandFrame, [&] { h = hand(); });
  close_at_frame(kHandFrame);
  EXPECT_EQ(run(game_over_screen), 0);
  EXPECT_TRUE(h.shown);
  EXPECT_EQ(h.scale, 400);
  EXPECT_EQ(h.flags, kSpriteCentred);
}

TEST_F(GameOverScreen, AnEndingWithoutAHandImageDrawsNoHand) {
  write_image("system_graphic/hand3.png", 256, 256);
  write_image("system_graphic/save_blood2.png", 32, 32);
  ending_number = 12;
  mark_start();
  Hand h{};
  int print_count = 0;
  at_frame(kHandFrame + 4, [&] {
    h = hand();
    print_count = prints();
  });
  close_at_frame(kHandFrame + 4);
  EXPECT_EQ(run(game_over_screen), 0);
  EXPECT_FALSE(h.shown);
  EXPECT_EQ(print_count, 5);
  EXPECT_EQ(graph_slots[3].handle, 0);
}

TEST_F(GameOverScreen, ClosingTheWindowEndsTheProgramAtOnce) {
  mark_start();
  close_at_frame(50);
  EXPECT_EQ(run(game_over_screen), 0);
  EXPECT_EQ(frames_shown(), 50u);
  EXPECT_EQ(title_request, 0);
}

TEST_F(GameOverScreen, RowsRippleAtTwiceTheirSize) {
  write_image("system_graphic/end_back.png", 512, 3);
  mark_start();
  const std::vector<int> rows = {1, 10, 62, 100, 130, 220, 240};
  std::vector<std::pair<int, int>> row_places, row_scales;
  at_frame(3, [&] {
    for (int row : rows) {
      row_places.emplace_back(sprite(row)->x, sprite(row)->y);
      row_scales.emplace_back(sprite(row)->scale_x, sprite(row)->scale_y);
    }
  });
  close_at_frame(3);
  EXPECT_EQ(run(game_over_screen), 0);
  // Frame 3: wave 3, so row i takes 20 sin(2 pi (2 + i) / 256), cut toward zero:
  // 20 sin at 3, 12, 64, 102, 132, 222, 244 is 1.47, 5.81, 20 (held at 19),
  // 11.91, -1.96, -14.82, -6.74; each row stands 50 left of that, 2 (i - 1) down.
  const std::vector<std::pair<int, int>> expected = {{1 - 50, 0},    {5 - 50, 18},    {19 - 50, 122},
                                                     {11 - 50, 198}, {-1 - 50, 258},  {-14 - 50, 438},
                                                     {-6 - 50, 478}};
  EXPECT_EQ(row_places, expected);
  // Twice as wide and twice as high: each one-pixel row covers its two lines.
  EXPECT_EQ(row_scales, (std::vector<std::pair<int, int>>(rows.size(), {512, 512})));
  // The rows of a three-row picture repeat down the screen.
  for (int row = 1; row <= kWaveRows; ++row) ASSERT_EQ(frames[row].src_y, (row - 1) % 3) << row;
}

}  // namespace
