// The map commands inside whole frames of the main loop.
#include <gtest/gtest.h>

#include "field/script/main_loop_script_fixture.h"

namespace {

using MapCommandFrames = MainLoopScriptTest;

TEST_F(MapCommandFrames, TeleportToAnotherMapIsLoadedByTheMainLoopInTheSameFrame) {
  map_names = {L"hall", L"yard"};
  camera_x = 999;
  start_page({L"teleport:yard,5,6,ON,左", L"wait:1", L"END"});
  frames(1);
  EXPECT_EQ(current_map, 1);
  EXPECT_EQ(shown_map, 1);
  EXPECT_EQ(loaded_map, 1);
  EXPECT_EQ(player_x, 160);
  EXPECT_EQ(player_y, 192);
  EXPECT_EQ(player_facing, 3);
  EXPECT_EQ(map_changed_by_teleport, 1);
  run_page();
  // A later page starts with the teleport mark cleared.
  start_page({L"teleport:yard,7,6,ON", L"END"});
  frames(1);
  EXPECT_EQ(map_changed_by_teleport, 0);
  EXPECT_EQ(player_x, 224);
}

TEST_F(MapCommandFrames, ScriptedMoveHoldsThePageUntilTheRouteIsWalked) {
  event_enabled[3] = event_enabled_snapshot[3] = 1;
  event_pos[3] = EventPosition{320, 320};
  start_page({L"eventmove:3,rrd,下,fast", L"END"});
  int frames_run = 0;
  while (event_running == 1 && frames_run < 100) {
    frames(1);
    ++frames_run;
  }
  EXPECT_EQ(event_pos[3].x, 384);
  EXPECT_EQ(event_pos[3].y, 352);
  EXPECT_EQ(event_states[3].facing, 2);
  EXPECT_GE(frames_run, 24);  // three tiles at 4 pixels a frame
}

}  // namespace
