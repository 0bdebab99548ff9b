// Every event of the shown map shows its highest page whose condition holds; a
// page's state words are copied when the page changes or the map is entered.
#include "field/data/event_pages.h"

#include <cstring>

#include "field/data/map_fixups.h"
#include "field/field.h"
#include "platform/platform.h"
#include "runtime/text.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kLastPage = kPagesPerEvent - 1;
constexpr int kCondAlways = 0;
constexpr int kCondFlag = 1;

// Chapter "chap5" map 41 decides two pages by fixed flags.
constexpr int kOverrideMap = 41;
// On the override map these flags replace the stored conditions of event 1's page 0 and event 9's
// page 1.
constexpr int kOverrideFlagEvent1 = 444;
constexpr int kOverrideFlagEvent9 = 445;

// The highest page index worth trying: the stored count, never past the table.
int first_page_to_try(int event) {
  // Example: a stored count of 3 tries pages 3, 2, 1, 0; a count past the table starts at
  // kLastPage, and a negative count tries none.
  const int count = page_counts[event];
  return count > kLastPage ? kLastPage : count;
}

bool page_condition_holds(const EventPage& page, int event, int page_index, bool override_map) {
  // On the override map the fixed flags decide those two pages outright; other pages use their
  // stored condition, and an unknown condition type never holds.
  if (override_map) {
    if (event == 1 && page_index == 0) return flag_is_on(kOverrideFlagEvent1);
    if (event == 9 && page_index == 1) return flag_is_on(kOverrideFlagEvent9);
  }
  if (page.cond_type == kCondAlways) return true;
  if (page.cond_type == kCondFlag) return flag_is_on(page.cond_flag);
  return false;
}

// State words [first, first + count) from the page's words 3 onward.
void copy_state_words(EventState& state, const EventPage& page, int first, int count) {
  // Treats EventState as consecutive 32-bit words: first 1, count 16 copies page words 1 to 16
  // into state bytes 4 to 67, leaving word 0 untouched.
  std::memcpy(reinterpret_cast<char*>(&state) + first * sizeof(std::int32_t), &page.state[first],
              count * sizeof(std::int32_t));
}

}  // namespace

bool map_number_valid(int map) { return map >= 0 && map < kMapCount; }

// A flag is on only at exactly 1; out-of-range flags read 0 and writes to them are dropped.
bool flag_is_on(int flag) { return flag_value(flag) == 1; }

std::int32_t flag_value(int flag) { return flag >= 0 && flag < kFlagCount ? flags[flag] : 0; }

void flag_set(int flag, std::int32_t value) {
  if (flag >= 0 && flag < kFlagCount) flags[flag] = value;
}

void refresh_event_pages(int mode) {
  if (!map_number_valid(current_map)) {
    debug_log(wformat(L"refresh_event_pages(): Map number %d is out of range", current_map));
    return;
  }
  const bool map_changed = current_map != last_refreshed_map;
  if (map_changed) {
    // Forgetting every previous page on a map change makes each active page count as new, so its
    // state words are copied.
    for (int& page : previous_page) page = -1;
  }
  const bool override_map = chapter_name == L"chap5" && current_map == kOverrideMap;

  for (int e = 1; e < kEventsPerMap; ++e) {
    active_page[e] = -1;
    const EventPage* pages = event_pages[current_map][e];
    // Event 0 is never refreshed; for the rest the highest page whose condition holds wins.
    for (int j = first_page_to_try(e); j >= 0; --j) {
      if (page_condition_holds(pages[j], e, j, override_map)) {
        active_page[e] = j;
        break;
      }
    }

    EventState& state = event_states[e];
    const int j = active_page[e];
    if (j < 0) {
      // With no active page, everything but the first word is zeroed, the trigger set to sight and
      // the page forgotten, so any later page counts as new.
      std::memset(reinterpret_cast<char*>(&state) + sizeof(std::int32_t), 0,
                  sizeof(EventState) - sizeof(std::int32_t));
      state.trigger = kTriggerSight;
      previous_page[e] = -1;
      continue;
    }
    const EventPage& page = pages[j];
    const EventPosition start = project_event_start[current_map * kEventsPerMap + e];
    // Page refreshes set the trigger every time but copy the other words only when the page
    // changed; the start position is restored when the new move type or the previous one is 0.
    if (mode == kRefreshPages) {
      state.trigger = page.state[0];
      if (previous_page[e] != j) {
        copy_state_words(state, page, 1, 16);
        if (state.move_type == 0 || event_prev_move_type[e] == 0) event_pos[e] = start;
        previous_page[e] = j;
      }
    } else if (mode == kRefreshMapEntry) {
      // Map entry copies words only for a new page and places the event at its staged position
      // while a suspend restore is pending, else at its start; any other mode only chooses pages.
      if (previous_page[e] != j) {
        copy_state_words(state, page, 1, 16);
        event_pos[e] = suspend_restore_count > 0 ? staged_event_pos[e] : start;
        previous_page[e] = j;
      }
    }
  }

  fixup_chap5_map5_event8();
  fixup_chap3_map1_graphics();
  // Only this fixup waits for a map change; last_refreshed_map is set last, so the next call
  // compares against this map.
  if (map_changed) fixup_chap5_map20_event3();
  last_refreshed_map = current_map;
}

int find_active_page(int map, int event) {
  if (!map_number_valid(map) || event < 0 || event >= kEventsPerMap) return -1;
  // Unlike refresh_event_pages, only flag conditions count here: always-pages and the map override
  // are ignored.
  for (int j = first_page_to_try(event); j >= 0; --j) {
    const EventPage& page = event_pages[map][event][j];
    if (page.cond_type == kCondFlag && flag_is_on(page.cond_flag)) return j;
  }
  return -1;
}

int find_event_at_tile(int tile_x, int tile_y) {
  if (!map_number_valid(shown_map)) return 0;
  int result = 0;
  int solid_result = 0;
  for (int e = 1; e < kEventsPerMap; ++e) {
    if (event_enabled[e] != 1) continue;
    const EventExtent size = event_sizes[shown_map * kEventsPerMap + e];
    // Extents come from the data files; compare in 64 bits so none can overflow.
    const std::int64_t left = event_pos[e].x / kTileSize;
    const std::int64_t top = event_pos[e].y / kTileSize;
    // Bounds are inclusive, so an extent of w covers w + 1 tiles.
    if (tile_x < left || tile_x > left + size.w || tile_y < top || tile_y > top + size.h) continue;
    const int solid = event_states[e].solid;
    // hit_solid_latch persists across calls and takes each overlapping event's solid value. With
    // latch 0, solid event 3 then plain event 7 give solid_result 3 and result 7, so 3 is
    // returned; with no solid catch the last overlapping event wins.
    if (solid == 1 && hit_solid_latch == 0) solid_result = e;
    hit_solid_latch = solid;
    result = e;
  }
  return solid_result != 0 ? solid_result : result;
}

void start_auto_run_page() {
  // Scans from event 0 through kAutoRunLastEvent and starts only the first eligible event;
  // event_done keeps it from starting again, and event_running is set even when no page script is
  // loaded.
  for (int j = 0; j <= kAutoRunLastEvent; ++j) {
    if (event_states[j].trigger != kTriggerAutoRun || event_done[j] != 0 || event_enabled[j] != 1) continue;
    last_found_event = j;
    if (active_page[j] != -1) load_event_page_script(active_page[j], j);
    event_running = 1;
    event_done[j] = 1;
    return;
  }
}
