// The player's walk: steps, diagonals, walls, solid events, stairs, floor
// triggers and the trigger scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/movement/movement.h"
#include "field/movement/movement_fixture.h"
#include "runtime/input.h"

namespace {

using support::MovementWorld;
using PlayerWalk = MovementWorld;

// Sets the direction bits before every frame, so the keys count as held throughout.
void hold(int bits, int frames) {
  for (int i = 0; i < frames; ++i) {
    input_state.direction_bits = bits;
    update_player_movement();
  }
}

// Frame 1 only starts the step (x stays 320), frames 2 to 10 add 3 each up to 347, and frame 11
// lands on the tile at 352 and clears player_step_dir.
TEST_F(PlayerWalk, AStepTakesElevenFramesThreePixelsEach) {
  player_x = 320;
  player_y = 256;
  std::vector<int> xs;
  for (int i = 0; i < 11; ++i) {
    hold(kDirRight, 1);
    xs.push_back(player_x);
  }
  EXPECT_EQ(xs, (std::vector<int>{320, 323, 326, 329, 332, 335, 338, 341, 344, 347, 352}));
  EXPECT_EQ(player_step_dir, 0);
  EXPECT_EQ(player_facing, kFacingRight);
  EXPECT_EQ(player_y, 256);
}

TEST_F(PlayerWalk, MovementTable) {
  struct Case {
    const char* name;
    int bits;
    std::function<void()> setup;
    // Expected position and facing after 11 frames from (320, 256), which is tile (10, 8).
    int x, y, facing;  // after 11 frames from (320, 256), tile (10, 8)
  };
  const std::vector<Case> cases = {
      {"up", kDirUp, [] {}, 320, 224, kFacingUp},
      {"down", kDirDown, [] {}, 320, 288, kFacingDown},
      {"left", kDirLeft, [] {}, 288, 256, kFacingLeft},
      {"right", kDirRight, [] {}, 352, 256, kFacingRight},
      {"wall 1 refuses, facing still turns", kDirUp, [] { MovementWorld::cell(10, 7, kChipWall); }, 320, 256, kFacingUp},
      {"wall 9 refuses", kDirLeft, [] { MovementWorld::cell(9, 8, kChipAnimatedWall); }, 320, 256, kFacingLeft},
      {"attribute 4 passes", kDirLeft, [] { MovementWorld::cell(9, 8, kChipTrigger4); }, 288, 256, kFacingLeft},
      {"solid event refuses", kDirRight, [] { MovementWorld::place_event(5, 11, 8, kTriggerAction, 1); }, 320, 256, kFacingRight},
      {"passable event passes", kDirRight, [] { MovementWorld::place_event(5, 11, 8, kTriggerAction, 0); }, 352, 256, kFacingRight},
      {"left and right together: nothing", kDirLeft | kDirRight, [] {}, 320, 256, kFacingUp},
      {"three keys: nothing", kDirLeft | kDirUp | kDirRight, [] {}, 320, 256, kFacingUp},
      {"stairs 2 under: right rises", kDirRight, [] { MovementWorld::cell(10, 8, kChipStairsRight); }, 352, 224, kFacingRight},
      {"stairs 2 under: left descends", kDirLeft, [] { MovementWorld::cell(10, 8, kChipStairsRight); }, 288, 288, kFacingLeft},
      {"stairs 3 under: left rises", kDirLeft, [] { MovementWorld::cell(10, 8, kChipStairsLeft); }, 288, 224, kFacingLeft},
      {"stairs 3 under: right descends", kDirRight, [] { MovementWorld::cell(10, 8, kChipStairsLeft); }, 352, 288, kFacingRight},
      {"stairs 2 down-left beside a wall", kDirLeft,
       [] {
         // The wall at (9, 8) does not stop the descent onto the stairs at (9, 9): a left step
         // from kChipStairsRight lands at (288, 288).
         MovementWorld::cell(9, 8, kChipWall);
         MovementWorld::cell(9, 9, kChipStairsRight);
       },
       288, 288, kFacingLeft},
      {"stairs 3 up-right cannot be taken: descends only on 3", kDirRight,
       [] { MovementWorld::cell(11, 9, kChipStairsLeft); }, 352, 288, kFacingRight},
      // Stairs 2 under the player meet stairs 3 up-left: the descent of the first
      // target gives way to the rise the later look-up finds.
      {"stairs 2 under, stairs 3 up-left: the later rise wins", kDirLeft,
       [] {
         // The player stands on kChipStairsRight, whose left step descends, but kChipStairsLeft
         // up-left at (9, 7) makes it rise to (288, 224).
         MovementWorld::cell(10, 8, kChipStairsRight);
         MovementWorld::cell(9, 7, kChipStairsLeft);
       },
       288, 224, kFacingLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    player_x = 320;
    player_y = 256;
    c.setup();
    hold(c.bits, 11);
    EXPECT_EQ(player_x, c.x);
    EXPECT_EQ(player_y, c.y);
    EXPECT_EQ(player_facing, c.facing);
  }
}

TEST_F(PlayerWalk, TheMapEdgeIsAWall) {
  struct Case {
    int x, y, bits;
  } cases[] = {{0, 0, kDirUp}, {0, 0, kDirLeft}, {127 * 32, 127 * 32, kDirRight}, {127 * 32, 127 * 32, kDirDown}};
  for (const Case& c : cases) {
    reset_all();
    player_x = c.x;
    player_y = c.y;
    hold(c.bits, 11);
    EXPECT_EQ(player_x, c.x);
    EXPECT_EQ(player_y, c.y);
  }
}

TEST_F(PlayerWalk, TheKeyAddedLastWinsADiagonal) {
  player_x = 320;
  player_y = 256;
  // This frame starts the step up and the next ten finish it at (320, 224).
  hold(kDirUp, 1);                // up first: a step up begins
  hold(kDirUp, 10);
  hold(kDirUp | kDirRight, 11);   // then right as well: turns right
  EXPECT_EQ(player_facing, kFacingRight);
  EXPECT_EQ(player_x, 352);
  EXPECT_EQ(player_y, 224);
  hold(kDirUp | kDirRight, 11);   // still the same diagonal: keeps right
  EXPECT_EQ(player_x, 384);

  reset_all();
  player_x = 320;
  player_y = 256;
  hold(kDirRight, 11);
  hold(kDirRight | kDirUp, 11);   // right first, then up: goes up
  EXPECT_EQ(player_facing, kFacingUp);
  EXPECT_EQ(player_x, 352);
  EXPECT_EQ(player_y, 224);
}

// Three frames bring x to 326 (a start frame and two of 3 pixels), then the running script freezes
// the step with player_step_dir still holding kDirRight.
TEST_F(PlayerWalk, NothingMovesWhileAScriptRuns) {
  player_x = 320;
  player_y = 256;
  hold(kDirRight, 3);
  event_running = 1;
  hold(kDirRight, 20);
  EXPECT_EQ(player_x, 326);
  EXPECT_EQ(player_step_dir, kDirRight);
}

TEST_F(PlayerWalk, FloorTriggerFiresOncePerCompletedStep) {
  player_x = 320;
  player_y = 256;
  // kChipTrigger5 raises flag 252 and kChipTrigger4 flag 251, each once the step onto it ends;
  // floor_trigger_latch stops a refire while the player stands still.
  cell(11, 8, kChipTrigger5);
  cell(12, 8, kChipTrigger4);
  hold(kDirRight, 11);
  EXPECT_EQ(flags[252], 1);
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(floor_trigger_latch, 1);
  event_running = 0;
  hold(0, 5);  // standing on it again fires nothing
  EXPECT_EQ(event_running, 0);
  hold(kDirRight, 11);  // the next trigger tile fires again
  EXPECT_EQ(flags[251], 1);
  EXPECT_EQ(event_running, 1);
}

TEST_F(PlayerWalk, ExtraWallOfAChapterMapBlocks) {
  chapter_name = L"chap5";
  current_map = 32;
  shown_map = 32;
  player_x = 320;
  player_y = 256;
  // This upper-layer value at column 11, row 8 blocks the player on map 32 of chap5, though no
  // ground attribute is set.
  upper_layer.value[8][11] = 570;
  hold(kDirRight, 11);
  EXPECT_EQ(player_x, 320);
}

using Triggers = MovementWorld;

// check_event_trigger returns the event to start or 0. The player stands on tile (10, 8) facing
// right; both cooldowns are -1 and last_player_pos equals the position, so neither blocks. Touch
// fires 15 pixels off but not 16; sight reaches 9 tiles across but not 10 and 6 rows up or down
// but not 7, and only while the two face each other.
TEST_F(Triggers, TriggerTable) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool accept;
    int expected;
  };
  const std::vector<Case> cases = {
      {"action key facing the event", [] { MovementWorld::place_event(7, 11, 8, kTriggerAction); }, true, 7},
      {"action key without a press", [] { MovementWorld::place_event(7, 11, 8, kTriggerAction); }, false, 0},
      {"action key, event behind", [] { MovementWorld::place_event(7, 9, 8, kTriggerAction); }, true, 0},
      {"action key, event absent",
       [] {
         MovementWorld::place_event(7, 11, 8, kTriggerAction);
         event_enabled[7] = 0;
       },
       true, 0},
      {"overlapped tile with the key", [] { MovementWorld::place_event(3, 10, 8, kTriggerStandOn); }, true, 3},
      {"wide event: faced tile in its extent",
       [] {
         MovementWorld::place_event(4, 11, 6, kTriggerAction);
         // Event 4 sits at row 6; with this extent the faced tile at row 8 counts as its own.
         event_sizes[4] = EventExtent{0, 2};
       },
       true, 4},
      {"moving touch event close by", [] {
         MovementWorld::place_event(9, 10, 8, kTriggerTouch);
         event_pos[9].x += 15;
         event_states[9].move_type = 1;
       }, false, 9},
      {"moving touch event 16 pixels off", [] {
         MovementWorld::place_event(9, 10, 8, kTriggerTouch);
         event_pos[9].x += 16;
         event_states[9].move_type = 1;
       }, false, 0},
      {"sight: 9 tiles, facing each other", [] {
         MovementWorld::place_event(12, 19, 8, kTriggerSight);
         event_states[12].facing = kFacingLeft;
       }, false, 12},
      {"sight: 10 tiles is too far", [] {
         MovementWorld::place_event(12, 20, 8, kTriggerSight);
         event_states[12].facing = kFacingLeft;
       }, false, 0},
      {"sight: 6 rows below, facing each other", [] {
         MovementWorld::place_event(12, 10, 14, kTriggerSight);
         event_states[12].facing = kFacingUp;
         player_facing = kFacingDown;
       }, false, 12},
      {"sight: 7 rows below is too far", [] {
         MovementWorld::place_event(12, 10, 15, kTriggerSight);
         event_states[12].facing = kFacingUp;
         player_facing = kFacingDown;
       }, false, 0},
      {"sight: 6 rows above, facing each other", [] {
         MovementWorld::place_event(12, 10, 2, kTriggerSight);
         event_states[12].facing = kFacingDown;
         player_facing = kFacingUp;
       }, false, 12},
      {"sight: 7 rows above is too far", [] {
         MovementWorld::place_event(12, 10, 1, kTriggerSight);
         event_states[12].facing = kFacingDown;
         player_facing = kFacingUp;
       }, false, 0},
      {"sight: not facing the player", [] {
         MovementWorld::place_event(12, 15, 8, kTriggerSight);
         event_states[12].facing = kFacingDown;
       }, false, 0},
      {"auto-run is not a trigger", [] { MovementWorld::place_event(2, 11, 8, kTriggerAutoRun); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    player_x = 320;
    player_y = 256;
    player_facing = kFacingRight;
    trigger_scan.action_cooldown = -1;
    trigger_scan.touch_cooldown = -1;
    trigger_scan.last_player_pos = EventPosition{320, 256};
    c.setup();
    input_state.accept_pressed = c.accept ? 1 : 0;
    EXPECT_EQ(check_event_trigger(), c.expected);
  }
}

TEST_F(Triggers, AStandingTouchEventFiresWhenTheStepOntoItCompletes) {
  place_event(6, 11, 8, kTriggerTouch);
  active_page[6] = -1;
  player_x = 320;
  player_y = 256;
  trigger_scan.action_cooldown = -1;
  // Ten frames leave the step unfinished, so the touch event does not start yet.
  hold(kDirRight, 10);
  EXPECT_EQ(event_running, 0);
  hold(0, 1);  // the 11th frame completes the step
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(player_x, 352);
}

TEST_F(Triggers, SightRepeatsEvery71FramesWhileThePlayerStays) {
  // No active page: trigger 4 facing up, as a page refresh leaves it.
  place_event(20, 10, 12, kTriggerSight);
  event_states[20].facing = kFacingUp;
  player_x = 320;
  player_y = 256;
  player_facing = kFacingDown;
  std::vector<int> fired;
  for (int frame = 0; frame < 150; ++frame) {
    update_player_movement();
    if (event_running == 1) {
      fired.push_back(frame);
      event_running = 0;  // the interpreter ends the empty page
    }
  }
  ASSERT_GE(fired.size(), 2u);
  // After the first start, the next comes 71 frames later while the player stays in sight.
  EXPECT_EQ(fired[1] - fired[0], 71);
}

TEST_F(Triggers, OnePressStartsEveryActionEventOfTheFacedTileInTurn) {
  place_event(3, 11, 8, kTriggerAction);
  place_event(8, 11, 8, kTriggerAction);
  player_x = 320;
  player_y = 256;
  player_facing = kFacingRight;
  trigger_scan.action_cooldown = -1;
  input_state.accept_pressed = 1;
  // Event 3 comes first; the latch carries the single press over to event 8 in the next call,
  // after which scan_start and latch are reset to 0.
  EXPECT_EQ(check_event_trigger(), 3);
  input_state.accept_pressed = 0;
  EXPECT_EQ(check_event_trigger(), 8);   // the latch carries the press on
  EXPECT_EQ(check_event_trigger(), 0);   // nothing more: the scan starts over
  EXPECT_EQ(trigger_scan.scan_start, 0);
  EXPECT_EQ(trigger_scan.latch, 0);
}

TEST_F(Triggers, AHeldDirectionKeepsTheActionKeyReady) {
  place_event(7, 11, 8, kTriggerAction);
  cell(11, 8, kChipWall);  // so the held key does not walk the player away
  player_x = 320;
  player_y = 256;
  // Though action_cooldown is 70, a press in the next frame starts event 7, because the direction
  // was held against the wall in the frame before.
  trigger_scan.action_cooldown = 70;
  input_state.direction_bits = kDirRight;
  update_player_movement();
  EXPECT_EQ(event_running, 0);
  input_state.accept_pressed = 1;
  update_player_movement();
  EXPECT_EQ(event_running, 1);
}

}  // namespace
