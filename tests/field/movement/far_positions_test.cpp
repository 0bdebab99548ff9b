// Events off the map: placed far past its edges by a map data file, or walked off
// it by a route, through whole frames of the main loop.  Their positions are held
// within kPositionLimit and never brought onto the map.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "field/data/map_data.h"
#include "field/script/main_loop_script_fixture.h"
#include "screens/screens.h"
#include "support/field_data_builders.h"

namespace {

constexpr int kMoveTypeWord = 3 + 4;   // page words: the condition words, then the state
constexpr int kStand = 0, kRandom = 1, kApproach = 2, kLockstep = 3;
constexpr int kMapHandedOver = -1;     // as the title's resume leaves it

class FarPositions : public MainLoopScriptTest {
 protected:
  // Enters map `number` from its data file as the main loop does when a script
  // or a door changes maps: the frame loads it and sets its events up.  The map
  // shown before must be another one.
  void enter_map(const support::MapDataBuilder& map, int number) {
    dir.write("chap1/mapdata/mapdata" + std::to_string(number) + ".dat", map.bytes());
    dir.write("chap1/maplist.lst", support::sjis_lines({L"Hall", L"Yard", L"Attic"}));
    map_names = {L"Hall", L"Yard", L"Attic"};
    player_x = 320;
    player_y = 256;
    current_map = number;
    frames(1);
    ASSERT_EQ(shown_map, number);
  }
};

std::int32_t held(std::int64_t pixels) {
  if (pixels > kPositionLimit) return kPositionLimit;
  if (pixels < -kPositionLimit) return -kPositionLimit;
  return static_cast<std::int32_t>(pixels);
}

// A map data file places events at tiles at and past the 32-bit pixel limits
// (tile x 32 no longer fits from 2^26 on) on either axis, among events on the
// map: followers of walking leaders (and followers of those far followers),
// events on self-walking routes with followers, and events moved by a script
// that then walk at random or toward the player.  Entered as the game enters a
// map, the page run and a few hundred frames played under the sanitizers: every
// far position starts held at the limit and every position stays within it.
TEST_F(FarPositions, FarPlacementsPlayOnWithinTheRange) {
  constexpr int kFramesAfter = 300;
  constexpr int kRouteTiles = 12;
  struct Case {
    bool y_axis;
    std::int32_t tile;
  };
  std::vector<Case> cases;
  for (bool y_axis : {false, true})
    for (std::int32_t tile : {(1 << 26) - 1, 1 << 26, -(1 << 26) - 1, INT32_MAX, INT32_MIN})
      cases.push_back({y_axis, tile});
  enum Far { kFollowsUp = 3, kFollowsDown = 6, kRouteUp = 8, kRouteDown = 10, kRandomUp = 12, kRandomDown = 13,
             kApproachUp = 14, kApproachDown = 15 };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.y_axis ? "row " : "column ") + std::to_string(c.tile));
    number = number == 1 ? 2 : 1;   // each case enters another map than the last
    fps_mode = 1;   // the field is drawn every second frame; every step runs each frame
    // "Up" counts along the axis: right or down.
    const auto on_axis = [&](int column, int row) { return c.y_axis ? std::pair{column, row} : std::pair{row, column}; };
    support::MapDataBuilder map;
    const auto put = [&](int event, std::pair<int, int> tile, int move_type) {
      map.place(event, tile.first, tile.second, 1, 1).page_word(event, 0, kMoveTypeWord, move_type);
    };
    const std::pair<int, int> far = c.y_axis ? std::pair{10, c.tile} : std::pair{c.tile, 8};
    put(1, {0, 0}, kStand);                        // runs the page
    put(2, on_axis(10, 1), kApproach);             // walks up the axis to the player
    put(kFollowsUp, far, kLockstep);
    put(4, on_axis(12, 4), kLockstep);             // follows the far follower
    put(5, on_axis(10, 15), kApproach);            // walks down the axis to the player
    put(kFollowsDown, far, kLockstep);
    put(7, on_axis(12, 12), kLockstep);
    put(kRouteUp, far, kStand);
    put(9, on_axis(3, 3), kLockstep);
    put(kRouteDown, far, kStand);
    put(11, on_axis(3, 5), kLockstep);
    put(kRandomUp, far, kRandom);
    put(kRandomDown, far, kRandom);
    put(kApproachUp, far, kApproach);
    put(kApproachDown, far, kApproach);
    enter_map(map, number);

    const std::int32_t start = held(std::int64_t{c.tile} * kTileSize);
    const auto axis = [&](int e) { return c.y_axis ? event_pos[e].y : event_pos[e].x; };
    for (int e : {3, 6, 8, 10, 12, 13, 14, 15}) EXPECT_EQ(axis(e), start) << "event " << e;
    const std::int32_t leader_start = axis(2);

    const std::wstring up(kRouteTiles, c.y_axis ? L'd' : L'r'), down(kRouteTiles, c.y_axis ? L'u' : L'l');
    const std::wstring one_up(1, up[0]), one_down(1, down[0]);
    start_page({L"eventmove:8," + up + L",下,fast,,ON", L"eventmove:10," + down + L",下,fast,,ON",
                L"eventmove:12," + one_up + L",下,zoom", L"eventmove:13," + one_down + L",下,zoom",
                L"eventmove:14," + one_up + L",下,zoom", L"eventmove:15," + one_down + L",下,zoom", L"wait:1"});
    run_page();
    frames(kFramesAfter);

    for (int e = 0; e < kEventsPerMap; ++e) {
      EXPECT_LE(std::abs(std::int64_t{event_pos[e].x}), kPositionLimit) << "event " << e;
      EXPECT_LE(std::abs(std::int64_t{event_pos[e].y}), kPositionLimit) << "event " << e;
    }
    EXPECT_GT(axis(2), leader_start);   // the leaders walked
    // A far position stays outside the walks' tiles (they are walls there);
    // scripted moves know no window, routes walk only within it (on the rows).
    const int route = c.y_axis ? kRouteTiles * kTileSize : 0;
    EXPECT_EQ(axis(kRouteUp), held(std::int64_t{start} + route));
    EXPECT_EQ(axis(kRouteDown), held(std::int64_t{start} - route));
    EXPECT_EQ(axis(kRandomUp), held(std::int64_t{start} + kTileSize));
    EXPECT_EQ(axis(kRandomDown), held(std::int64_t{start} - kTileSize));
    EXPECT_EQ(axis(kApproachUp), held(std::int64_t{start} + kTileSize));
    EXPECT_EQ(axis(kApproachDown), held(std::int64_t{start} - kTileSize));
  }
}

// Routes know no map edge: a wandering event that a script's route walked off
// the map (where every step it tries leads off the map, so it stands) is
// suspended there and resumed there, and stands where it stood.
TEST_F(FarPositions, AnEventARouteWalkedOffTheMapStandsThereAfterASuspendAndResume) {
  support::MapDataBuilder map;
  map.place(1, 0, 0, 1, 1).place(3, 1, 5, 1, 1).page_word(3, 0, kMoveTypeWord, kRandom);
  enter_map(map, 1);
  start_page({L"eventmove:3,lll,下,zoom", L"wait:1"});
  run_page();
  frames(40);
  const EventPosition stood{-64, 160};
  ASSERT_EQ(event_states[3].move_type, kRandom);
  ASSERT_EQ(event_pos[3].x, stood.x);
  ASSERT_EQ(event_pos[3].y, stood.y);

  ASSERT_TRUE(suspend_save());
  event_pos[3] = EventPosition{320, 320};
  suspend_load();
  EXPECT_EQ(staged_event_pos[3].x, stood.x);
  EXPECT_EQ(staged_event_pos[3].y, stood.y);
  // As after the title's resume: the map loads in the frame of the resume, and
  // the hand-over's mark has its events set up from the staged tables in the next.
  map_init_state = 2;
  frames(1);
  map_init_state = kMapHandedOver;
  frames(40);
  EXPECT_EQ(shown_map, 1);
  EXPECT_EQ(event_pos[3].x, stood.x);
  EXPECT_EQ(event_pos[3].y, stood.y);
}

}  // namespace
