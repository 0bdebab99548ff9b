// Characters of the field pass: the draw list and its order, walk cycles,
// character sheets of both kinds, the redraw above the upper layer and the
// followers' trail.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/render/field_pass_fixture.h"
#include "field/render/field_render.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/field_picture.h"

namespace {

using support::chara_colour;

constexpr int kFacingUp = 0, kFacingRight = 1, kFacingDown = 2;

class Characters : public FieldPassTest {
 protected:
  void SetUp() override {
    FieldPassTest::SetUp();
    support::load_chara_sheet(dir, 1, false);
    support::load_chara_sheet(dir, 2, true);
  }
  // Event k enabled with a graphic, standing at a map position.
  static void place_event(int k, int graphic, int x, int y, int priority = 0) {
    event_enabled[k] = 1;
    event_states[k].graphic = graphic;
    event_states[k].facing = kFacingDown;
    event_states[k].priority = priority;
    event_pos[k] = {x, y};
    event_alpha[k] = 255000;
  }
  // Where the entry of a list position ended up after sorting.
  static int sorted(int position) {
    for (int i = 0; i < kDrawListSize; ++i)
      if (draw_list[i].index == position) return i;
    return -1;
  }
  // The frame (0-2) an entry shows.
  static int shown_frame(int position, int graphic, int facing) {
    return draw_list[sorted(position)].cell - (448 + 12 * graphic + 3 * facing);
  }
};

}  // namespace

TEST_F(Characters, SortPutsPriorityOneBelowAndPriorityTwoAboveWhateverTheirDepth) {
  player_y = 100;
  place_event(3, 1, 0, 300, 1);   // below the player, though lower on the screen
  place_event(4, 1, 0, 50, 2);    // above the player, though higher on the screen
  place_event(5, 1, 0, 150, 0);
  place_event(6, 1, 0, 50, 0);
  frames();
  EXPECT_LT(sorted(4), sorted(5));  // event 3 is entry 4
  EXPECT_LT(sorted(7), sorted(0));  // event 6, level, higher
  EXPECT_LT(sorted(0), sorted(6));  // event 5, level, lower
  EXPECT_EQ(sorted(5), kDrawListSize - 1);
  EXPECT_EQ(draw_list[sorted(4)].priority, 1);
  EXPECT_EQ(draw_list[sorted(5)].priority, 3);
  EXPECT_EQ(draw_list[sorted(0)].priority, 2);
  EXPECT_EQ(draw_list[sorted(79)].priority, 2);  // empty entries stand level
}

TEST_F(Characters, TheCharacterDrawnLastShowsWhereTwoOverlap) {
  player_graphic = 1;
  player_facing = kFacingDown;
  player_x = 200;
  player_y = 200;
  struct Case {
    int priority;
    std::uint32_t colour;
  };
  // Standing facing down: frame 1 of facing 2, cell (1, 1) of the sheet.
  for (const Case& c : {Case{1, chara_colour(1, 1, 1)}, Case{2, chara_colour(2, 1, 1)}}) {
    place_event(2, 2, 200, 200, c.priority);
    frames();
    EXPECT_EQ(at(205, 180), c.colour) << "priority " << c.priority;
  }
}

TEST_F(Characters, WalkCyclesShowFrames1212And0AtTheirSpeed) {
  place_event(2, 1, 0, 0);
  event_states[2].walking = 1;
  event_states[2].anim_speed = 3;
  std::vector<int> shown;
  for (int call = 0; call < 9; ++call) {
    frames();
    shown.push_back(shown_frame(3, 1, kFacingDown));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 1, 1, 0, 0}));

  // While the menu is open the counter stands (a speed of 0 counts as 9).
  event_states[2].anim_speed = 0;
  event_walk_counter[2] = 0;
  game_menu_open = 1;
  frames(20);
  EXPECT_EQ(event_walk_counter[2], 0);
  game_menu_open = 0;
  frames(8);
  EXPECT_EQ(shown_frame(3, 1, kFacingDown), 1);

  // Standing events show their pose.
  event_states[2].walking = 0;
  for (auto [pose, frame] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{5, 0}}) {
    event_states[2].pose = pose;
    frames();
    EXPECT_EQ(shown_frame(3, 1, kFacingDown), frame) << "pose " << pose;
  }

  // The player's speed 0 becomes 9 for good.
  player_graphic = 1;
  player_moving = 1;
  frames();
  EXPECT_EQ(player_anim_speed, 9);
  player_walk_step = player_walk_frame = 0;
  player_anim_timer = 0;
  frames(7);
  EXPECT_EQ(shown_frame(0, 1, 0), 0);
  frames();
  EXPECT_EQ(shown_frame(0, 1, 0), 1);
  // Standing still the player shows frame 1, or its pose while an event runs.
  player_moving = 0;
  player_pose = 2;
  frames();
  EXPECT_EQ(shown_frame(0, 1, 0), 1);
  event_running = 1;
  frames();
  EXPECT_EQ(shown_frame(0, 1, 0), 2);
}

TEST_F(Characters, SheetHeightChoosesTheFrameKind) {
  support::load_cell_sheet(dir, "chara/odd.png", 67, 6, 2, 16, 50,
                           [](int c, int r) { return chara_colour(3, c, r); });
  place_event(2, 1, 100, 100);  // 64 high
  event_states[2].facing = kFacingRight;
  place_event(3, 2, 200, 100);  // 128 high
  event_states[3].facing = kFacingRight;
  place_event(4, 3, 300, 100);  // neither
  camera_x = 10;
  camera_y = 20;
  frames();
  // Facing right, frame 1: cell 4 of the first row.
  const SpriteFrame& small = ::frames[kFirstCharacterSprite + sorted(3)];
  EXPECT_EQ((std::vector<int>{small.graph_slot, small.src_x, small.src_y, small.width, small.height}),
            (std::vector<int>{65, 64, 0, 16, 32}));
  const Sprite* s = sprites[kFirstCharacterSprite + sorted(3)].get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ((std::vector<int>{s->x, s->y, s->scale_x, s->scale_y, s->alpha}),
            (std::vector<int>{90, 48, 512, 512, 255}));
  // Large frames start one pixel left of their column.
  const SpriteFrame& large = ::frames[kFirstCharacterSprite + sorted(4)];
  EXPECT_EQ((std::vector<int>{large.graph_slot, large.src_x, large.src_y, large.width, large.height}),
            (std::vector<int>{66, 95, 0, 24, 48}));
  ASSERT_NE(sprites[kFirstCharacterSprite + sorted(4)], nullptr);
  EXPECT_EQ(sprites[kFirstCharacterSprite + sorted(4)]->scale_x, 307);
  EXPECT_EQ(character_frame_width[sorted(4)], 24);
  EXPECT_EQ(sprites[kFirstCharacterSprite + sorted(5)], nullptr);

  // On the picture: the first column comes from the column to the left; for
  // the first frame of the sheet that is the sheet's last column.
  EXPECT_EQ(at(190, 48), chara_colour(2, 3, 0));
  EXPECT_EQ(at(191, 48), chara_colour(2, 4, 0));
  EXPECT_EQ(at(210, 100), chara_colour(2, 4, 0));
  event_states[3].facing = kFacingUp;
  event_states[3].pose = 5;  // frame 0: the sheet's first cell
  frames();
  EXPECT_EQ(at(190, 48), chara_colour(2, 5, 0));
  EXPECT_EQ(at(191, 48), chara_colour(2, 0, 0));
}

TEST_F(Characters, CellsWhoseSheetSlotLiesOutsideTheGraphTableDrawNothing) {
  place_event(2, 1, 100, 100);
  place_event(3, 1, 100, 100);
  for (int graphic : {191, 192, 0x7FFFFFF, -100}) {
    event_states[3].graphic = graphic;
    frames();
    EXPECT_EQ(sprites[kFirstCharacterSprite + sorted(4)], nullptr) << graphic;
    EXPECT_NE(sprites[kFirstCharacterSprite + sorted(3)], nullptr) << graphic;
  }
}

TEST_F(Characters, HokanCheckDrawsNoCharacter) {
  player_graphic = 1;
  player_facing = kFacingDown;
  player_x = player_y = 100;
  place_event(2, 2, 200, 100);
  hokan_check = 1;
  frames();
  for (int i = 0; i < kDrawListSize; ++i) EXPECT_EQ(sprites[kFirstCharacterSprite + i], nullptr) << i;
  EXPECT_EQ(at(105, 80), kBlack);
  hokan_check = 0;
  frames();
  EXPECT_EQ(at(105, 80), chara_colour(1, 1, 1));
}

TEST_F(Characters, LayerOverrideLiftsPlayerFollowersAndChaserAboveTheUpperLayer) {
  support::load_chip_sheets(dir, 1);
  for (auto& row : upper_layer.value)
    for (auto& cell : row) cell = 9;
  const std::uint32_t upper = support::chip_colour(0, 9);
  player_graphic = 1;
  player_x = player_y = 100;
  party[0] = 1;                   // the follower stands on the player after a map change
  shown_map = 3;
  // A chaser standing on the shown map (it keeps still while a script runs).
  chaser.enabled = chaser.present = 1;
  chaser.map = chaser_last_map = 3;
  chaser.graphic = 2;
  chaser.x = 300;
  chaser.y = 100;
  event_running = 1;
  zap_target_map = 3;
  zap_stored_graphic = 1;
  zap_stored_pos[0] = 400;
  zap_stored_pos[1] = 100;
  place_event(2, 1, 500, 100);
  layer_override[2] = 1;
  frames();
  EXPECT_EQ(at(105, 80), upper);
  EXPECT_EQ(at(305, 80), upper);
  EXPECT_EQ(at(505, 80), chara_colour(1, 1, 1));   // the event's own override
  layer_override[0] = 1;
  frames();
  EXPECT_EQ(at(105, 80), chara_colour(1, 1, 0));   // player (and the follower on it), facing up
  EXPECT_EQ(draw_list[sorted(kDrawFirstFollower)].over_player, 1);
  EXPECT_NE(at(305, 80), upper);                    // chaser
  EXPECT_EQ(at(405, 80), upper);                    // the partner stays below
}

TEST_F(Characters, FollowersJumpToThePlayerOnTheFirstMapAndAMapChangeAndWalkItsTrail) {
  player_x = 500;
  player_y = 300;
  frames();  // map 0 is the first map shown: the trail is laid at the player
  EXPECT_EQ(follower_trail_map, 0);
  EXPECT_EQ(follower_pos[0].x, 500);
  EXPECT_EQ(follower_pos[2].y, 300);
  EXPECT_EQ(follower_trail[39].x, 500);

  shown_map = 4;
  player_x = 100;
  player_y = 64;
  frames();
  EXPECT_EQ(follower_trail_map, 4);
  for (int j = 0; j < kFollowerCount; ++j) EXPECT_EQ(follower_pos[j].x, 100) << j;
  EXPECT_EQ(follower_trail[39].y, 64);

  // The player steps right 2 pixels a call for 30 calls, then stands.
  player_facing = kFacingRight;
  player_step_dir = 4;
  for (int m = 1; m <= 30; ++m) {
    player_x = 100 + 2 * m;
    frames();
  }
  player_step_dir = 0;
  frames(30);
  // Followers stand on trail points 10, 20 and 30: 9, 19 and 29 moves back.
  EXPECT_EQ(follower_pos[0].x, 142);
  EXPECT_EQ(follower_pos[1].x, 122);
  EXPECT_EQ(follower_pos[2].x, 102);
  EXPECT_EQ(follower_pos[0].y, 64);
  EXPECT_EQ(follower_facing[0], kFacingRight);
  // No party: the entries draw nothing (their cell lies below 460).
  EXPECT_LT(draw_list[sorted(kDrawFirstFollower)].cell, kFirstCharacterCell);
}
