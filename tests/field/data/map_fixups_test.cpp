// Every chapter map fix-up, with the rows where it must not act.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/data/map_data.h"
#include "field/data/map_fixups.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// Clears every table the fix-ups read or write and sets page_counts to -1. Chip 93 is made a wall
// so the map 29 test can watch it turn to floor.
void reset_world(const wchar_t* chapter, int map) {
  chapter_name = chapter;
  current_map = shown_map = map;
  std::memset(&ground_layer, 0, sizeof(ground_layer));
  std::memset(&upper_layer, 0, sizeof(upper_layer));
  std::memset(flags, 0, sizeof(flags));
  std::memset(event_states, 0, sizeof(event_states));
  std::memset(event_pages, 0, sizeof(event_pages));
  std::memset(project_event_start, 0, sizeof(project_event_start));
  std::memset(event_sizes, 0, sizeof(event_sizes));
  for (int& c : page_counts) c = -1;
  chip_attributes[93] = kChipWall;
  player_x = player_y = 0;
}

// The flat tables hold kEventsPerMap events per map, so event e of map m sits at m * kEventsPerMap
// + e.
EventPosition& start_of(int map, int e) { return project_event_start[map * kEventsPerMap + e]; }
EventExtent& size_of(int map, int e) { return event_sizes[map * kEventsPerMap + e]; }

// Takes the start in tiles and stores it in pixels. The extents are stored exactly as given.
void place_tiles(int map, int e, int tx, int ty, int w, int h) {
  start_of(map, e) = {tx * kTileSize, ty * kTileSize};
  size_of(map, e) = {w, h};
}

// Selects the given page for event e, makes that page conditional on the flag, and turns the flag
// on.
void make_flag_page_active(int map, int e, int page, int flag) {
  page_counts[e] = page;
  event_pages[map][e][page].cond_type = 1;
  event_pages[map][e][page].cond_flag = flag;
  flags[flag] = 1;
}

// applied reports whether the effect is present. With expect_applied false, the case passes only
// if the fix-up left things as arranged.
struct FixupCase {
  const char* what;
  const wchar_t* chapter;
  int map;
  std::function<void()> arrange;
  std::function<void()> act;
  std::function<bool()> applied;  // true when the effect is present
  bool expect_applied;
};

// The tile fix-ups, placement fix-ups and page-refresh fix-ups.
std::vector<FixupCase> state_cases() {
  // Chapter 4 map 10 turns 41 and 42 at row 11, columns 14 and 15, into 202 and 203. The second
  // case shows each cell is fixed on its own.
  auto chap4_tiles = [] {
    ground_layer.value[11][14] = 41;
    ground_layer.value[11][15] = 42;
  };
  auto chap4_tiles_done = [] {
    return ground_layer.value[11][14] == 202 && ground_layer.value[11][15] == 203;
  };
  // An event with zero extents at tile (8, 13) is moved up 32 pixels and given a height of 1.
  // Giving it extents prevents the move.
  auto chap4_event = [] { place_tiles(10, 1, 8, 13, 0, 0); };
  auto chap4_event_done = [] {
    return start_of(10, 1).y == 13 * 32 - 32 && start_of(10, 1).x == 8 * 32 && size_of(10, 1).h == 1;
  };
  // Event 40 at tile (79, 31) moves down 63 pixels and its height becomes 3. At row 30 it stays
  // where it was.
  auto chap5_e40 = [] { place_tiles(11, 40, 79, 31, 0, 2); };
  auto chap5_e40_done = [] { return start_of(11, 40).y == 31 * 32 + 63 && size_of(11, 40).h == 3; };
  // Event 3 at tile (42, 50) with width 5 moves one tile left, to 41. A width of 4 leaves it in
  // place.
  auto map26_e3 = [] { place_tiles(26, 3, 42, 50, 5, 0); };
  auto map26_e3_done = [] { return start_of(26, 3).x == 41 * 32 && start_of(26, 3).y == 50 * 32; };
  // Event 13 at tile row 53 is moved down to row 54, but only in chap5.
  auto map26_e13 = [] { place_tiles(26, 13, 39, 53, 0, 4); };
  auto map26_e13_done = [] { return start_of(26, 13).y == 54 * 32; };
  auto chap3_graphics = [] { return event_states[6].graphic == 57 && event_states[13].graphic == 57; };

  return {
      {"chap4 map 10 tiles", L"chap4", 10, chap4_tiles, [] { fixup_chap4_map10_tiles(10); },
       chap4_tiles_done, true},
      {"chap4 map 10 tiles, each tested alone", L"chap4", 10,
       [] { ground_layer.value[11][15] = 42; }, [] { fixup_chap4_map10_tiles(10); },
       [] { return ground_layer.value[11][15] == 203 && ground_layer.value[11][14] == 0; }, true},
      {"chap1 map 10 tiles stay", L"chap1", 10, chap4_tiles, [] { fixup_chap4_map10_tiles(10); },
       chap4_tiles_done, false},
      {"chap4 map 11 tiles stay", L"chap4", 11, chap4_tiles, [] { fixup_chap4_map10_tiles(11); },
       chap4_tiles_done, false},
      {"chap5 map 20 tile", L"chap5", 20, [] { ground_layer.value[14][13] = 58; },
       [] { fixup_chap5_map20_tiles(20); }, [] { return ground_layer.value[14][13] == 28; }, true},
      {"chap5 map 20 other value stays", L"chap5", 20, [] { ground_layer.value[14][13] = 57; },
       [] { fixup_chap5_map20_tiles(20); }, [] { return ground_layer.value[14][13] != 57; }, false},
      {"CHAP5 in capitals is another chapter", L"CHAP5", 20, [] { ground_layer.value[14][13] = 58; },
       [] { fixup_chap5_map20_tiles(20); }, [] { return ground_layer.value[14][13] == 28; }, false},

      {"chap4 map 10 event 1", L"chap4", 10, chap4_event, [] { fixup_chap4_map10_event(10); },
       chap4_event_done, true},
      {"chap4 map 10 event 1 with extents", L"chap4", 10, [] { place_tiles(10, 1, 8, 13, 0, 1); },
       [] { fixup_chap4_map10_event(10); }, [] { return start_of(10, 1).y != 13 * 32; }, false},
      {"chap5 map 11 event 40 moves 63 pixels", L"chap5", 11, chap5_e40,
       [] { fixup_chap5_map11_event(11); }, chap5_e40_done, true},
      {"chap5 map 11 event 40 elsewhere", L"chap5", 11, [] { place_tiles(11, 40, 79, 30, 0, 2); },
       [] { fixup_chap5_map11_event(11); }, [] { return start_of(11, 40).y != 30 * 32; }, false},
      {"chap5 map 26 event 3", L"chap5", 26, map26_e3, [] { fixup_chap5_map26_event3(26); },
       map26_e3_done, true},
      {"chap5 map 26 event 3 other extents", L"chap5", 26, [] { place_tiles(26, 3, 42, 50, 4, 0); },
       [] { fixup_chap5_map26_event3(26); }, map26_e3_done, false},
      {"chap5 map 26 event 13", L"chap5", 26, map26_e13, [] { fixup_chap5_map26_event13(26); },
       map26_e13_done, true},
      {"chap4 map 26 event 13 stays", L"chap4", 26, map26_e13, [] { fixup_chap5_map26_event13(26); },
       map26_e13_done, false},

      {"chap5 map 5 event 8 solid on page 2", L"chap5", 5, [] { make_flag_page_active(5, 8, 2, 77); },
       fixup_chap5_map5_event8, [] { return event_states[8].solid == 1; }, true},
      {"chap5 map 5 event 8 on page 1", L"chap5", 5, [] { make_flag_page_active(5, 8, 1, 77); },
       fixup_chap5_map5_event8, [] { return event_states[8].solid == 1; }, false},
      {"chap3 map 1 with flag 1", L"chap3", 1, [] { flags[1] = 1; }, fixup_chap3_map1_graphics,
       [] { return event_states[6].graphic == 57 && event_states[7].graphic == 57 &&
                   event_states[11].graphic == 57 && event_states[12].graphic == 57 &&
                   event_states[13].graphic == 57 && event_states[10].graphic == 57; },
       true},
      {"chap3 map 1 with flag 2 only leaves event 10", L"chap3", 1, [] { flags[2] = 1; },
       fixup_chap3_map1_graphics, [] { return (event_states[6].graphic == 57 && event_states[7].graphic == 57 && event_states[11].graphic == 57 && event_states[12].graphic == 57 && event_states[13].graphic == 57) && event_states[10].graphic == 0; },
       true},
      {"chap3 map 1 without flags", L"chap3", 1, [] {}, fixup_chap3_map1_graphics, chap3_graphics, false},
      {"chap3 map 2 with flag 1", L"chap3", 2, [] { flags[1] = 1; }, fixup_chap3_map1_graphics,
       chap3_graphics, false},
      {"chap5 map 20 event 3 hides graphic 36", L"chap5", 20,
       [] {
         // With page 0 selected by flag 90 and graphic 36, the graphic is cleared. A graphic of
         // 35, or a page without a condition, keeps it.
         make_flag_page_active(20, 3, 0, 90);
         event_states[3].graphic = 36;
       },
       fixup_chap5_map20_event3, [] { return event_states[3].graphic == 0; }, true},
      {"chap5 map 20 event 3 with graphic 35", L"chap5", 20,
       [] {
         make_flag_page_active(20, 3, 0, 90);
         event_states[3].graphic = 35;
       },
       fixup_chap5_map20_event3, [] { return event_states[3].graphic == 0; }, false},
      {"chap5 map 20 event 3 on an unconditional page", L"chap5", 20,
       [] {
         page_counts[3] = 0;
         event_states[3].graphic = 36;
       },
       fixup_chap5_map20_event3, [] { return event_states[3].graphic == 0; }, false},
      {"chap3 map 20 flags at (384, 384)", L"chap3", 20,
       [] {
         // Flags 220 and 230 are cleared only with the player at pixel (384, 384). One tile lower,
         // at y 416, neither is cleared.
         flags[220] = flags[230] = 1;
         player_x = player_y = 384;
       },
       fixup_chap3_map20_flags, [] { return flags[220] == 0 && flags[230] == 0; }, true},
      {"chap3 map 20 flags elsewhere", L"chap3", 20,
       [] {
         flags[220] = flags[230] = 1;
         player_x = 384;
         player_y = 416;
       },
       fixup_chap3_map20_flags, [] { return flags[220] == 0 || flags[230] == 0; }, false},
  };
}

// Every case starts from reset_world, so an effect left by one case can never satisfy the next.
TEST(MapFixups, EachActsOnlyInItsChapterAndMap) {
  for (const FixupCase& c : state_cases()) {
    reset_world(c.chapter, c.map);
    c.arrange();
    c.act();
    EXPECT_EQ(c.applied(), c.expect_applied) << c.what;
  }
}

struct WallCase {
  const char* what;
  const wchar_t* chapter;
  int map;
  int ground;
  int upper;
  // The test functions take the row first, then the column.
  int (*test)(int row, int column);
  int expected;
};

// The wall checks look at the cell at row 7, column 9. They count only a listed value, in its
// listed layer, for their chapter and map.
TEST(MapFixups, WallTests) {
  const std::vector<WallCase> cases = {
      {"chap4/27 ground 124", L"chap4", 27, 124, 0, is_blocked_chap4_map27_28, 1},
      {"chap4/28 ground 454", L"chap4", 28, 454, 0, is_blocked_chap4_map27_28, 1},
      {"chap4/27 upper 226", L"chap4", 27, 0, 226, is_blocked_chap4_map27_28, 1},
      {"chap4/27 ground 125", L"chap4", 27, 125, 0, is_blocked_chap4_map27_28, 0},
      {"chap4/27 upper 124", L"chap4", 27, 0, 124, is_blocked_chap4_map27_28, 0},
      {"chap4/29 ground 124", L"chap4", 29, 124, 0, is_blocked_chap4_map27_28, 0},
      {"chap5/27 ground 124", L"chap5", 27, 124, 0, is_blocked_chap4_map27_28, 0},
      {"chap5/32 upper 571", L"chap5", 32, 0, 571, is_blocked_chap5_map32, 1},
      {"chap5/32 upper 25", L"chap5", 32, 0, 25, is_blocked_chap5_map32, 1},
      {"chap5/32 ground 25", L"chap5", 32, 25, 0, is_blocked_chap5_map32, 0},
      {"chap5/31 upper 25", L"chap5", 31, 0, 25, is_blocked_chap5_map32, 0},
      {"chap4/29 ground 336", L"chap4", 29, 336, 0, check_chap4_map29_tile, 1},
      {"chap4/29 ground 93", L"chap4", 29, 93, 0, check_chap4_map29_tile, 0},
      {"chap4/30 ground 336", L"chap4", 30, 336, 0, check_chap4_map29_tile, 0},
  };
  for (const WallCase& c : cases) {
    reset_world(c.chapter, c.map);
    ground_layer.value[7][9] = c.ground;
    upper_layer.value[7][9] = c.upper;
    EXPECT_EQ(c.test(7, 9), c.expected) << c.what;
    // Swapping the arguments reads row 9, column 7, which is zero, so a function that mixed up row
    // and column would fail here.
    EXPECT_EQ(c.test(9, 7), 0) << c.what << " (row and column swapped)";
  }
  reset_world(L"chap4", 27);
  // A row of -1 or a column of 128 lies outside the map and gives 0 instead of reading out of
  // bounds.
  EXPECT_EQ(is_blocked_chap4_map27_28(-1, 5), 0);
  EXPECT_EQ(is_blocked_chap4_map27_28(5, 128), 0);
}

// On chap4 map 29 the check returns 0 for value 93, and it also sets chip 93's attribute to floor.
// That attribute stays floor after the tile is cleared, but in chap1 the same call leaves it a
// wall.
TEST(MapFixups, ChapterFourMapTwentyNineOpensValue93ForTheVisit) {
  reset_world(L"chap4", 29);
  ground_layer.value[3][4] = 93;
  EXPECT_EQ(chip_attribute(93), kChipWall);
  EXPECT_EQ(check_chap4_map29_tile(3, 4), 0);
  EXPECT_EQ(chip_attribute(93), kChipFloor);
  ground_layer.value[3][4] = 0;
  EXPECT_EQ(chip_attribute(93), kChipFloor);

  reset_world(L"chap1", 29);
  ground_layer.value[3][4] = 93;
  check_chap4_map29_tile(3, 4);
  EXPECT_EQ(chip_attribute(93), kChipWall);
}

// chip_attribute reads entries 0-4095 as stored. A negative number or anything from 4096 up,
// including the largest int, counts as a wall.
TEST(MapFixups, AttributeOutsideTableIsAWall) {
  chip_attributes[0] = kChipFloor;
  chip_attributes[4095] = kChipStairsLeft;
  EXPECT_EQ(chip_attribute(0), kChipFloor);
  EXPECT_EQ(chip_attribute(4095), kChipStairsLeft);
  EXPECT_EQ(chip_attribute(4096), kChipWall);
  EXPECT_EQ(chip_attribute(-1), kChipWall);
  EXPECT_EQ(chip_attribute(0x7fffffff), kChipWall);
}

}  // namespace
