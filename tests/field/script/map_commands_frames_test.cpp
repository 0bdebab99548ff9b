// The map commands inside whole frames of the main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/script/main_loop_script_fixture.h"
#include "runtime/display.h"
#include "runtime/text.h"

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

// A route of a single token handed to the event walks that token to its end like
// any other (a move one tile, a turn 11 frames), then the event takes its final
// facing and stands for good.
TEST_F(MapCommandFrames, ASelfWalkingRouteOfOneTokenEndsAfterItsToken) {
  struct Case {
    const wchar_t* route;
    const wchar_t* speed_word;   // nullptr: no word gives the speed; it is set after the hand-over
    int speed;
    int frames;                  // frames the token lasts
    int dx;                      // pixels it moves the event
    int facing_on_the_way;
  };
  const Case cases[] = {
      {L"r", L"slow", 1, 32, 32, 1},  {L"→", L"medium", 2, 16, 32, 1}, {L"l", L"fast", 4, 8, -32, 3},
      {L"r", L"rush", 8, 4, 32, 1},   {L"r", nullptr, 16, 2, 32, 1},   {L"r", L"zoom", 32, 1, 32, 1},
      {L"右", L"fast", 4, 11, 0, 1}, {L"R", L"slow", 1, 11, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.route) + L" " + (c.speed_word ? c.speed_word : L"16"));
    event_enabled[3] = event_enabled_snapshot[3] = 1;
    event_pos[3] = EventPosition{320, 320};
    event_states[3] = EventState{};
    start_page({std::wstring(L"eventmove:3,") + c.route + L",下," + (c.speed_word ? c.speed_word : L"fast") + L",,ON",
                L"END"});
    run_page();
    ASSERT_EQ(event_states[3].move_type, 10);
    if (c.speed_word == nullptr) event_move_speed[3] = c.speed;
    ASSERT_EQ(event_move_speed[3], c.speed);
    ASSERT_EQ(event_pos[3].x, 320) << "the route starts once the page has ended";

    frames(c.frames - 1);
    EXPECT_EQ(event_states[3].move_type, 10);
    if (c.dx != 0) EXPECT_EQ(event_pos[3].x, 320 + c.dx / 32 * c.speed * (c.frames - 1));
    if (c.frames > 1) EXPECT_EQ(event_states[3].facing, c.facing_on_the_way);
    frames(1);
    for (int later = 0; later < 2; ++later) {
      EXPECT_EQ(event_states[3].move_type, 0);
      EXPECT_EQ(event_route_index[3], 0);
      EXPECT_EQ(event_pos[3].x, 320 + c.dx);
      EXPECT_EQ(event_pos[3].y, 320);
      EXPECT_EQ(event_states[3].facing, 2);   // the final facing
      EXPECT_EQ(event_states[3].walking, 0);
      frames(40);
    }
  }
}

// Tiles far off the map from a script: the player, the chaser, the camera and the
// routes built from them stay on the map, and the frames after them play on
// (their movement, catch test and camera add to these positions every frame).
TEST_F(MapCommandFrames, FarTilesFromAScriptStayOnTheMapThroughLaterFrames) {
  constexpr int kLastPixel = (kMapSide - 1) * kTileSize;
  constexpr std::size_t kLongestRoute = 2 * (kMapSide - 1);
  constexpr int kFramesAfter = 30;
  struct Case {
    std::wstring tile, other;   // the player's tile, and the chaser's column on the map's other side
    std::int32_t edge;          // the pixel of the edge the tile lands on
  };
  const std::vector<Case> cases = {
      {L"-99999999", L"99999999", 0},
      {L"99999999", L"-99999999", kLastPixel},
      {L"2147483647", L"-2147483648", kLastPixel},
      {L"-2147483648", L"2147483647", 0},
  };
  const auto on_map = [](std::int32_t v) { return v >= 0 && v <= kLastPixel; };
  map_names = {L"hall"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tile.begin(), c.tile.end()));
    event_enabled[3] = event_enabled_snapshot[3] = 1;
    event_pos[3] = EventPosition{320, 320};
    event_states[3].move_type = 0;
    const std::wstring place = L"PLACE" + c.tile + L":" + c.tile;
    start_page({L"teleport:nowhere," + c.tile + L"," + c.tile + L",OFF",
                L"setchase:hall," + c.other + L"," + c.tile + L",,下",
                L"eventmove:0," + place + L",下,zoom",
                L"eventmove:3," + place + L",下,zoom,ON,ON",
                L"END"});
    run_page();
    EXPECT_LE(line_at(event_routes, 3).size(), kLongestRoute);
    frames(kFramesAfter);
    EXPECT_EQ(player_x, c.edge);   // each route's goal column lies on the same edge
    EXPECT_TRUE(on_map(player_y)) << player_y;
    EXPECT_GE(camera_x, -kScreenWidth / 2);
    EXPECT_LE(camera_x, kLastPixel);
    EXPECT_GE(camera_y, -kScreenHeight / 2);
    EXPECT_LE(camera_y, kLastPixel);
    EXPECT_EQ(chaser.present, 1);
    EXPECT_TRUE(on_map(chaser.x)) << chaser.x;
    EXPECT_TRUE(on_map(chaser.y)) << chaser.y;
    EXPECT_NE(chaser.x, kLastPixel - c.edge);   // it walks toward the player
  }
}

}  // namespace
