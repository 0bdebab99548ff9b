// Choosing each event's page from its conditions, and the tile hit test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/field.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// All fixture pages go on map 3 unless a test passes another map; SetUp makes it the current,
// shown and last refreshed map, so the first refresh sees no map change.
constexpr int kMap = 3;

class EventPages : public ::testing::Test {
 protected:
  // The tables are globals shared by every test, so each one the refresh reads or writes is
  // cleared, and page counts and previous pages are set to -1. The looping tests call SetUp again
  // for each case for the same reason.
  void SetUp() override {
    std::memset(event_pages, 0, sizeof(event_pages));
    std::memset(flags, 0, sizeof(flags));
    std::memset(event_states, 0, sizeof(event_states));
    std::memset(event_pos, 0, sizeof(event_pos));
    std::memset(event_prev_move_type, 0, sizeof(event_prev_move_type));
    std::memset(project_event_start, 0, sizeof(project_event_start));
    for (int e = 0; e < kEventsPerMap; ++e) {
      page_counts[e] = -1;
      previous_page[e] = -1;
    }
    chapter_name = L"chap1";
    current_map = kMap;
    shown_map = kMap;
    last_refreshed_map = kMap;
    suspend_restore_count = 0;
  }
  // A page whose state words are base, base + 1, ... (trigger = base).
  static void set_page(int event, int page, int cond_type, int cond_flag, int base, int map = kMap) {
    EventPage& p = event_pages[map][event][page];
    p.cond_type = cond_type;
    p.cond_flag = cond_flag;
    // With base 10 the words are 10, 11, … 26, so the trigger (word 0) and graphic (word 1) show
    // which page was copied.
    for (int w = 0; w < 17; ++w) p.state[w] = base + w;
  }
  static void set_start(int event, int x, int y) {
    // The start table is flat, indexed by map × kEventsPerMap + event, and uses current_map as it
    // stands at the call.
    project_event_start[current_map * kEventsPerMap + event] = {x, y};
  }
};

// page_count is the highest page index tried, capped at 9; cond type 0 always holds, type 1 holds
// when its flag is 1, and the other types shown never hold.
struct SelectionCase {
  const char* what;
  int page_count;
  std::vector<int> cond_types;   // per page
  std::vector<int> cond_flags;
  std::vector<int> flags_on;
  int expected;
};

// For example, with count 2 and only flag 10 on, page 2 (flag 11) fails and page 1 (flag 10)
// holds, giving 1; with count 1, page 2 is never tried.
TEST_F(EventPages, ChoosesHighestPageWhoseConditionHolds) {
  const std::vector<SelectionCase> cases = {
      {"flags off: unconditional page 0", 2, {0, 1, 1}, {0, 10, 11}, {}, 0},
      {"flag 10: page 1", 2, {0, 1, 1}, {0, 10, 11}, {10}, 1},
      {"both flags: page 2", 2, {0, 1, 1}, {0, 10, 11}, {10, 11}, 2},
      {"only flag 11: page 2", 2, {0, 1, 1}, {0, 10, 11}, {11}, 2},
      {"count limits the pages tried", 1, {0, 1, 1}, {0, 10, 11}, {11}, 0},
      {"cond type 2 never holds", 1, {2, 2}, {0, 0}, {}, -1},
      {"cond type -1 never holds", 0, {-1}, {0}, {}, -1},
      {"negative count: no page", -1, {0}, {0}, {}, -1},
      {"flag outside the table never holds", 1, {2, 1}, {0, 512}, {}, -1},
      {"negative flag never holds", 1, {0, 1}, {0, -1}, {}, 0},
      {"count above 9 tries page 9 first", 40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 9},
  };
  for (const SelectionCase& c : cases) {
    SetUp();
    const int e = 5;
    page_counts[e] = c.page_count;
    for (std::size_t j = 0; j < c.cond_types.size(); ++j) {
      // Page j gets base 100 × (j + 1), so a chosen page p shows trigger 100 × (p + 1) and graphic
      // one more.
      set_page(e, static_cast<int>(j), c.cond_types[j],
               j < c.cond_flags.size() ? c.cond_flags[j] : 0, 100 * (static_cast<int>(j) + 1));
    }
    for (int f : c.flags_on) flags[f] = 1;
    refresh_event_pages(kRefreshPages);
    EXPECT_EQ(active_page[e], c.expected) << c.what;
    if (c.expected >= 0) {
      EXPECT_EQ(event_states[e].trigger, 100 * (c.expected + 1)) << c.what;
      EXPECT_EQ(event_states[e].graphic, 100 * (c.expected + 1) + 1) << c.what;
    } else {
      EXPECT_EQ(event_states[e].trigger, kTriggerSight) << c.what;
      EXPECT_EQ(previous_page[e], -1) << c.what;
    }
  }
}

// Count 0 tries only page 0, whose flag 20 is off, so no page holds.
TEST_F(EventPages, NoPageClearsStateAndSetsSightTrigger) {
  page_counts[7] = 0;
  set_page(7, 0, 1, 20, 3);
  // The first 20 state words are filled with 55 so that any word the refresh leaves alone shows.
  for (int w = 0; w < 20; ++w) reinterpret_cast<std::int32_t*>(&event_states[7])[w] = 55;
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(event_states[7].trigger, kTriggerSight);
  const std::int32_t* words = reinterpret_cast<const std::int32_t*>(&event_states[7]);
  for (int w = 1; w < 20; ++w) EXPECT_EQ(words[w], 0) << "word " << w;
}

// Words are copied only when the chosen page differs from the previous one, and the trigger is
// read again at every refresh.
TEST_F(EventPages, ModeZeroCopiesWordsOnlyWhenPageChanges) {
  page_counts[4] = 1;
  set_page(4, 0, 0, 0, 10);
  set_page(4, 1, 1, 30, 20);
  set_start(4, 64, 96);
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(event_states[4].graphic, 11);
  EXPECT_EQ(event_pos[4].x, 64);

  // Script changes survive while the page stays; the trigger is always re-read.
  event_states[4].graphic = 999;
  event_states[4].trigger = 77;
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(event_states[4].graphic, 999);
  EXPECT_EQ(event_states[4].trigger, 10);

  // Flag 30 makes page 1 (base 20) hold, so the page changes and its words are copied: graphic 21.
  flags[30] = 1;
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(previous_page[4], 1);
  EXPECT_EQ(event_states[4].graphic, 21);
  // Words 17-19 are never set from a page.
  EXPECT_EQ(event_states[4].reserved[6], 0);
}

// In these four cases the event keeps the position it walked to only where both the new and the
// previous move type are nonzero; otherwise it goes back to its start.
TEST_F(EventPages, ModeZeroKeepsPositionOfEventThatKeepsMoving) {
  struct Case {
    int new_move_type, prev_move_type;
    bool reset;
  };
  for (const Case& c : {Case{1, 1, false}, Case{0, 1, true}, Case{1, 0, true}, Case{10, 2, false}}) {
    SetUp();
    page_counts[9] = 1;
    set_page(9, 0, 0, 0, 0);
    set_page(9, 1, 1, 40, 0);
    // Word 4 of the new page is read as its move type.
    event_pages[kMap][9][1].state[4] = c.new_move_type;
    set_start(9, 32, 32);
    refresh_event_pages(kRefreshPages);
    event_pos[9] = {500, 600};  // walked away
    event_prev_move_type[9] = c.prev_move_type;
    flags[40] = 1;
    refresh_event_pages(kRefreshPages);
    const bool at_start = event_pos[9].x == 32 && event_pos[9].y == 32;
    EXPECT_EQ(at_start, c.reset) << c.new_move_type << "/" << c.prev_move_type;
  }
}

// Mode 2 keeps the trigger of 3 while copying the other words and placing the event at its start;
// a later mode 0 refresh sets the trigger to 50. While suspend_restore_count is nonzero, the
// staged position is used instead of the start.
TEST_F(EventPages, ModeTwoLeavesTriggerAndUsesStagedPositionWhileResuming) {
  page_counts[2] = 0;
  set_page(2, 0, 0, 0, 50);
  set_start(2, 128, 160);
  event_states[2].trigger = 3;
  refresh_event_pages(kRefreshMapEntry);
  EXPECT_EQ(event_states[2].trigger, 3);
  EXPECT_EQ(event_states[2].graphic, 51);
  EXPECT_EQ(event_pos[2].x, 128);
  EXPECT_EQ(event_pos[2].y, 160);
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(event_states[2].trigger, 50);

  SetUp();
  page_counts[2] = 0;
  set_page(2, 0, 0, 0, 50);
  set_start(2, 128, 160);
  suspend_restore_count = 1;
  staged_event_pos[2] = {700, 800};
  refresh_event_pages(kRefreshMapEntry);
  EXPECT_EQ(event_pos[2].x, 700);
  EXPECT_EQ(event_pos[2].y, 800);
}

// A change of current_map counts every page as changed, so event 6's script graphic is overwritten
// by the new map's page although page 0 stays chosen.
TEST_F(EventPages, MapChangeMakesEveryPageCountAsChanged) {
  page_counts[6] = 0;
  set_page(6, 0, 0, 0, 5);
  set_start(6, 0, 0);
  refresh_event_pages(kRefreshPages);
  event_states[6].graphic = 1234;
  // Event 0 has no page, and its reset to -1 shows that the map change clears previous_page for
  // every event.
  previous_page[0] = 8;

  current_map = kMap + 1;
  set_page(6, 0, 0, 0, 70, kMap + 1);
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(event_states[6].graphic, 71);
  EXPECT_EQ(previous_page[0], -1);
  EXPECT_EQ(last_refreshed_map, kMap + 1);
}

// On chap5 map 41, events 1 and 9 are chosen against their own conditions: event 1 gets no page
// and event 9 gets page 0 until flags 444 and 445 are on, and then they get pages 0 and 1. On
// chap4 the same data follows the plain rules.
TEST_F(EventPages, ChapterFiveMapFortyOneDecidesTwoPagesByFlags) {
  current_map = shown_map = last_refreshed_map = 41;
  page_counts[1] = 0;
  set_page(1, 0, 0, 0, 10, 41);
  page_counts[9] = 1;
  set_page(9, 0, 0, 0, 10, 41);
  set_page(9, 1, 2, 0, 20, 41);  // never holds by its own condition

  chapter_name = L"chap5";
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(active_page[1], -1);
  EXPECT_EQ(active_page[9], 0);
  flags[444] = 1;
  flags[445] = 1;
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(active_page[1], 0);
  EXPECT_EQ(active_page[9], 1);

  chapter_name = L"chap4";
  flags[444] = flags[445] = 0;
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(active_page[1], 0);
  EXPECT_EQ(active_page[9], 0);
}

TEST_F(EventPages, ChapterFixupsRunAtTheEndOfEachRefresh) {
  struct Case {
    const char* what;
    const wchar_t* chapter;
    int map;
    bool map_changed;
    int event, page, cond_type, cond_flag, base;  // the page that becomes active
    // A pointer to the member picks which state word each case checks.
    std::int32_t EventState::*word;
    std::int32_t after_entry;   // after the first refresh
    std::int32_t set_by_script;
    std::int32_t after_next;    // after a refresh on the same map
  };
  const std::vector<Case> cases = {
      {"chap3 map 1 acts at every refresh", L"chap3", 1, false, 6, 0, 0, 0, 4,
       &EventState::graphic, 57, 8, 57},
      {"chap5 map 20 acts only after a map change", L"chap5", 20, true, 3, 0, 1, 90, 35,
       &EventState::graphic, 0, 36, 36},
      {"chap5 map 5 acts whenever page 2 is active", L"chap5", 5, false, 8, 2, 1, 91, -5,
       &EventState::solid, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    chapter_name = c.chapter;
    current_map = shown_map = c.map;
    // Only where map_changed is set does the first refresh see a different last map and count as a
    // map change.
    last_refreshed_map = c.map_changed ? kMap : c.map;
    page_counts[c.event] = c.page;
    set_page(c.event, c.page, c.cond_type, c.cond_flag, c.base, c.map);
    flags[c.cond_flag] = 1;
    // Flag 2 is on in every case; among these cases, only the chap3 map 1 fixup depends on it.
    flags[2] = 1;  // one of the flags of chap3 map 1
    refresh_event_pages(kRefreshPages);
    EXPECT_EQ(event_states[c.event].*c.word, c.after_entry) << c.what;
    event_states[c.event].*c.word = c.set_by_script;
    refresh_event_pages(kRefreshPages);
    EXPECT_EQ(event_states[c.event].*c.word, c.after_next) << c.what;
  }
}

// The unconditional page 0 is not counted: with no flag page holding the result is -1, and a flag
// counts only at exactly 1. A map or event outside the tables gives -1 as well.
TEST_F(EventPages, FindActivePageCountsOnlyFlagPages) {
  page_counts[8] = 2;
  set_page(8, 0, 0, 0, 0);
  set_page(8, 1, 1, 15, 0);
  set_page(8, 2, 1, 16, 0);
  EXPECT_EQ(find_active_page(kMap, 8), -1);
  flags[15] = 1;
  EXPECT_EQ(find_active_page(kMap, 8), 1);
  flags[16] = 1;
  EXPECT_EQ(find_active_page(kMap, 8), 2);
  flags[16] = 2;  // on means exactly 1
  EXPECT_EQ(find_active_page(kMap, 8), 1);
  EXPECT_EQ(find_active_page(48, 8), -1);
  EXPECT_EQ(find_active_page(-1, 8), -1);
  EXPECT_EQ(find_active_page(kMap, 64), -1);
}

// Map 48 is outside the table, so the refresh copies nothing and last_refreshed_map stays at 3.
TEST_F(EventPages, RefreshRefusesMapOutsideTheTable) {
  page_counts[3] = 0;
  set_page(3, 0, 0, 0, 9);
  current_map = 48;
  refresh_event_pages(kRefreshPages);
  EXPECT_EQ(event_states[3].graphic, 0);
  EXPECT_EQ(last_refreshed_map, kMap);
}

// Events are hit by pixel position and by a size in tiles, read from event_sizes at shown_map ×
// kEventsPerMap + event.
class TileHits : public EventPages {
 protected:
  void place(int e, int x, int y, int w, int h, int solid) {
    event_enabled[e] = 1;
    event_pos[e] = {x, y};
    event_sizes[shown_map * kEventsPerMap + e] = {w, h};
    event_states[e].solid = solid;
  }
  void SetUp() override {
    EventPages::SetUp();
    std::memset(event_enabled, 0, sizeof(event_enabled));
    std::memset(event_sizes, 0, sizeof(event_sizes));
    hit_solid_latch = 0;
  }
};

// Tiles come from pixels divided by 32, and the size adds w and h tiles inclusively: x 64, w 2
// covers tiles 2 to 4, and y 96, h 1 covers 3 to 4. A result of 0 means no event was hit, and a
// disabled event is not hit.
TEST_F(TileHits, ExtentsCoverTilesInclusively) {
  place(5, 64, 96, 2, 1, 0);  // tiles 2..4 x 3..4
  const std::vector<std::pair<std::pair<int, int>, int>> cases = {
      {{2, 3}, 5}, {{4, 4}, 5}, {{1, 3}, 0}, {{5, 3}, 0}, {{2, 5}, 0}, {{2, 2}, 0}};
  for (const auto& [tile, hit] : cases) {
    EXPECT_EQ(find_event_at_tile(tile.first, tile.second), hit) << tile.first << "," << tile.second;
  }
  event_enabled[5] = 0;
  EXPECT_EQ(find_event_at_tile(2, 3), 0);
  // A pixel position that is not tile-aligned truncates.
  place(6, 95, 31, 0, 0, 0);
  // 95 / 32 = 2 and 31 / 32 = 0, so tile (2, 0) is hit.
  EXPECT_EQ(find_event_at_tile(2, 0), 6);
}

TEST_F(TileHits, OverlapsReturnLastUnlessSolidMetWithClearLatch) {
  place(3, 32, 32, 0, 0, 0);
  place(8, 32, 32, 0, 0, 0);
  // With neither event solid, the later event in the table (8) wins.
  EXPECT_EQ(find_event_at_tile(1, 1), 8);

  event_states[3].solid = 1;
  hit_solid_latch = 0;
  EXPECT_EQ(find_event_at_tile(1, 1), 3);
  EXPECT_EQ(hit_solid_latch, 0);  // the last event hit (8) was not solid

  // The latch carries over between calls: a solid hit leaves it set, and a
  // solid event met while it is set is not preferred.
  event_states[8].solid = 1;
  EXPECT_EQ(find_event_at_tile(1, 1), 3);
  EXPECT_EQ(hit_solid_latch, 1);
  EXPECT_EQ(find_event_at_tile(1, 1), 8);
}

// A shown map outside the table finds no event even where one is placed.
TEST_F(TileHits, ShownMapOutsideTableFindsNothing) {
  place(3, 0, 0, 0, 0, 0);
  shown_map = 48;
  EXPECT_EQ(find_event_at_tile(0, 0), 0);
}

}  // namespace
