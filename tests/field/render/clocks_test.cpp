// The time-limit clock and the name-tag notice of the field pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/render/field_pass_fixture.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/sprite_picture.h"

namespace {


class Clocks : public FieldPassTest {
 protected:
  void SetUp() override {
    FieldPassTest::SetUp();
    support::coded_image_in_slot(53, kFontTag, 512, 560);
  }
  void run(int calls) {
    for (int i = 0; i < calls; ++i) draw_field();
    frames(0);
  }
};

}  // namespace

TEST_F(Clocks, ClockFadesInAboveThePlayerFliesToTheCornerAndCountsDown) {
  player_x = 300;
  player_y = 300;
  camera_x = 100;
  time_limit_on = 1;
  time_limit_seconds = 2;
  time_limit_visible = 1;
  run(1);
  EXPECT_EQ(time_display_pos.x, 160);
  EXPECT_EQ(time_display_pos.y, 236);
  EXPECT_EQ(time_display_alpha, 245);
  run(24);
  EXPECT_EQ(time_display_alpha, 5);
  run(1);
  EXPECT_EQ(time_display_alpha, 0);   // opaque after 26 calls
  run(5);
  EXPECT_EQ(time_display_pos.x, 160);  // still where it appeared after 31 calls
  run(1);
  EXPECT_EQ(time_display_pos.x, 160 - 1 - 139 / 5);
  EXPECT_EQ(time_limit_seconds, 2);
  run(2);
  EXPECT_EQ(time_limit_seconds, 1);    // the count starts on the 34th call
  run(60);
  EXPECT_EQ(time_limit_seconds, 0);
  EXPECT_EQ(time_display_pos.x, 20);
  EXPECT_EQ(time_display_pos.y, 20);
  run(6);                              // 100 calls: 6 frames into the last second
  EXPECT_EQ((std::vector<int>(time_display_text, time_display_text + 3)), (std::vector<int>{0, 0, 88}));
  // "00:00:88" at (20, 20)
  EXPECT_EQ(at(20, 20), glyph_colour('0'));
  EXPECT_EQ(at(40, 20), glyph_colour(':'));
  EXPECT_EQ(at(70, 20), glyph_colour(':'));
  EXPECT_EQ(at(80, 20), glyph_colour('8'));
  EXPECT_EQ(at(90, 20), glyph_colour('8'));
  EXPECT_EQ(flags[kTimeUpFlag], 0);
  run(52);
  EXPECT_EQ(flags[kTimeUpFlag], 0);
  EXPECT_EQ(event_running, 0);
  run(1);                              // the 153rd call: time is up
  EXPECT_EQ(flags[kTimeUpFlag], 1);
  EXPECT_EQ(floor_trigger_latch, 1);
  EXPECT_EQ(event_running, 1);
  // And again on every call while the clock stands at 0.
  flags[kTimeUpFlag] = 0;
  run(1);
  EXPECT_EQ(flags[kTimeUpFlag], 1);
  EXPECT_EQ(time_display_frames, -60);

  // The script ends the limit: the clock fades out where it stands.
  time_limit_on = 0;
  run(1);
  EXPECT_EQ(time_display_alpha, 10);
  EXPECT_EQ(at(20, 20), glyph_colour('0'));
  run(25);
  EXPECT_EQ(time_display_started, 0);
  EXPECT_EQ(time_display_alpha, 255);
  run(1);
  EXPECT_EQ(at(20, 20), kBlack);
}

TEST_F(Clocks, TimeUpRaisesNoFlagOnMap41OfTheFifthChapter) {
  struct Case {
    const wchar_t* chapter;
    int map, flag;
  };
  for (const Case& c : {Case{L"chap5", 41, 0}, Case{L"chap5", 40, 1}, Case{L"chap4", 41, 1}}) {
    flags[kTimeUpFlag] = event_running = floor_trigger_latch = time_display_started = 0;
    chapter_name = c.chapter;
    current_map = c.map;
    time_limit_on = 1;
    time_limit_seconds = 0;
    run(1);
    EXPECT_EQ(flags[kTimeUpFlag], c.flag) << c.map;
    EXPECT_EQ(event_running, c.flag) << c.map;
    EXPECT_EQ(time_limit_seconds, 0);
  }
}

TEST_F(Clocks, HiddenClockCountsWithoutDrawing) {
  time_limit_on = 1;
  time_limit_seconds = 5;
  time_limit_visible = 0;
  run(40);
  EXPECT_EQ(time_display_alpha, 255);
  EXPECT_EQ(time_limit_seconds, 4);
  for (std::uint32_t px : picture) ASSERT_EQ(px, kBlack);
}

TEST_F(Clocks, NameTagNoticesShowOneAfterAnotherFromTheVictimsList) {
  victim_field1 = {L"Aoi", L"Bea"};
  victim_field2 = {L"Ito", L"Kan"};
  victim_field3 = {L"First detail", L"Detail two"};
  nametag_notice_queue = {2, 0, 3, -1, 1};
  run(1);
  EXPECT_EQ(nametag_notice_active, 1);
  EXPECT_EQ(nametag_notice_first, L"Bea");
  EXPECT_EQ(nametag_notice_second, L"Kan");
  EXPECT_EQ(nametag_notice_detail, L"Detail two");
  // Fading in: transparency 255 - 8 t.
  EXPECT_TRUE(near_colour(at(440, 12), scaled_colour(glyph_colour('['), 8), 1));
  run(31);
  // Opaque, each line ending at x 630.
  EXPECT_EQ(at(440, 12), glyph_colour('['));   // "[Name Tag Acquired]": 19 characters
  EXPECT_EQ(at(560, 34), glyph_colour('B'));   // "Bea Kan"
  EXPECT_EQ(at(530, 56), glyph_colour('D'));   // "Detail two"
  run(160);
  EXPECT_EQ(nametag_notice_timer, 192);
  EXPECT_EQ(at(440, 12), kBlack);             // invisible at 192
  run(1);
  EXPECT_EQ(nametag_notice_active, 0);
  EXPECT_EQ(nametag_notice_queue.size(), 4u);
  // Numbers the list has no line for show nothing and are dropped one a call.
  run(3);
  EXPECT_EQ(nametag_notice_active, 0);
  EXPECT_EQ(nametag_notice_queue.size(), 1u);
  run(1);
  EXPECT_EQ(nametag_notice_active, 1);
  EXPECT_EQ(nametag_notice_first, L"Aoi");
  EXPECT_TRUE(nametag_notice_queue.empty());
}
