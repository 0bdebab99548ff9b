// The chaser: its steps toward the player, the catch, and following the player
// from map to map.
#include <gtest/gtest.h>

#include "field/movement/movement.h"
#include "field/movement/movement_fixture.h"

namespace {

using Chaser = support::MovementWorld;

void frames(int n) {
  for (int i = 0; i < n; ++i) update_chaser();
}

// A chase on the shown map (map 0), the chaser present at (x, y).
void chase_at(int x, int y) {
  chaser.enabled = 1;
  chaser.present = 1;
  chaser.map = 0;
  chaser.x = x;
  chaser.y = y;
  chaser.enter_delay = -1;
  chaser.catch_cooldown = 50;  // no catch while the steps are checked
  chaser_placed = 1;
}

TEST_F(Chaser, StepsTowardThePlayerOnTheLongerAxis) {
  player_x = 320;
  player_y = 256;
  chase_at(320 + 64, 256 + 32);
  frames(1);
  EXPECT_EQ(chaser.step_dir, 8);  // left
  EXPECT_EQ(chaser.facing, kFacingLeft);
  frames(16);
  EXPECT_EQ(chaser.x, 352);
  EXPECT_EQ(chaser.y, 288);

  reset_all();
  player_x = 320;
  player_y = 256;
  chase_at(320 + 64, 256 + 64);  // equal distances: vertical
  frames(1);
  EXPECT_EQ(chaser.step_dir, 1);
}

TEST_F(Chaser, AWallOnTheSameRowMakesItPauseFor16Frames) {
  player_x = 320;
  player_y = 256;
  chase_at(384, 256);
  cell(11, 8, kChipWall);
  frames(1);
  EXPECT_EQ(chaser.step_dir, 0);
  EXPECT_EQ(chaser.step_left, 32);
  frames(15);
  EXPECT_EQ(chaser.step_left, 2);
  EXPECT_EQ(chaser.x, 384);
  frames(1);
  EXPECT_EQ(chaser.step_left, 32);  // a new choice after the 32-pixel pause
}

TEST_F(Chaser, CatchRaisesFlag250OnceAndCoolsDown) {
  player_x = 320;
  player_y = 256;
  chase_at(320 + 15, 256 - 15);
  chaser.catch_cooldown = -1;
  chaser.step_left = 32;
  chaser.step_dir = 0;
  frames(1);
  EXPECT_EQ(flags[250], 1);
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(chaser.catch_cooldown, 100);
  // While the script runs nothing counts down and nothing moves.
  frames(30);
  EXPECT_EQ(chaser.catch_cooldown, 100);
  event_running = 0;
  frames(1);
  EXPECT_EQ(flags[250], 0);  // reads 0 in every frame it moves without catching
  EXPECT_EQ(event_running, 0);
}

TEST_F(Chaser, CatchNeedsStrictlyLessThan16Pixels) {
  player_x = 320;
  player_y = 256;
  chase_at(320 + 16, 256);
  chaser.catch_cooldown = -1;
  chaser.step_left = 32;
  chaser.step_dir = 0;
  frames(1);
  EXPECT_EQ(flags[250], 0);
}

TEST_F(Chaser, MenuOpenStandsStillButTheCooldownRuns) {
  player_x = 320;
  player_y = 256;
  chase_at(640, 256);
  frames(1);
  const int x = chaser.x;
  game_menu_open = 1;
  const int cooldown = chaser.catch_cooldown;
  frames(10);
  EXPECT_EQ(chaser.x, x);
  EXPECT_EQ(chaser.catch_cooldown, cooldown - 10);
}

TEST_F(Chaser, FollowsToTheNextMapAfter200FramesAtTheEntryPoint) {
  player_x = 320;
  player_y = 256;
  chase_at(640, 256);
  frames(1);
  // The player changes maps and arrives at (96, 128).
  shown_map = 1;
  player_x = 96;
  player_y = 128;
  frames(1);
  EXPECT_EQ(chaser.present, 0);
  EXPECT_EQ(chaser_entry_map, 1);
  EXPECT_EQ(chaser.entry_x, 96);
  EXPECT_EQ(chaser.entry_y, 128);
  player_x = 320;  // walks away
  frames(199);
  EXPECT_EQ(chaser.present, 0);
  frames(1);
  EXPECT_EQ(chaser.present, 1);
  EXPECT_EQ(chaser.map, 1);
  EXPECT_EQ(chaser.x, 96);
  EXPECT_EQ(chaser.y, 128);
}

TEST_F(Chaser, NeverEntersABarringMap) {
  chase_at(640, 256);
  frames(1);
  shown_map = 2;
  chaser_barred_here = 1;
  frames(400);
  EXPECT_EQ(chaser.present, 0);
  EXPECT_EQ(chaser.enter_delay, 200);
}

TEST_F(Chaser, EndchaseClearsEverythingButThePosition) {
  chase_at(640, 256);
  chaser.graphic = 3;
  frames(1);
  chaser.enabled = 0;
  frames(1);
  EXPECT_EQ(chaser.present, 0);
  EXPECT_EQ(chaser.graphic, 0);
  EXPECT_EQ(chaser_placed, 0);
  EXPECT_EQ(chaser.x, 640);
}

TEST_F(Chaser, ALoadMakesItReenterAtTheSavedEntryAfter200Frames) {
  chase_at(640, 256);
  chaser.entry_x = 64;
  chaser.entry_y = 96;
  chaser_reposition = 1;
  chaser_hold_after_load = 1;
  frames(1);
  EXPECT_EQ(chaser.present, 0);
  EXPECT_EQ(chaser.x, 64);
  EXPECT_EQ(chaser.enter_delay, 200);
  frames(199);
  EXPECT_EQ(chaser.present, 0);
  frames(1);
  EXPECT_EQ(chaser.present, 1);
  EXPECT_EQ(chaser.x, 64);
  EXPECT_EQ(chaser.y, 96);
}

}  // namespace
