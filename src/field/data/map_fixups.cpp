// Per-map corrections, each bound to one chapter folder (compared exactly) and one
// map number.  Tile positions are (column, row) of a layer.
#include "field/data/map_fixups.h"

#include <algorithm>
#include <initializer_list>

#include "field/field.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// Both the chapter folder (exact, case-sensitive wide-string compare) and the map number must
// match.
bool is_chapter_map(const wchar_t* chapter, int wanted_map, int map) {
  return map == wanted_map && chapter_name == chapter;
}

// This takes row before column, the reverse of replace_ground and map_cell.
bool in_layer(int row, int column) {
  return row >= 0 && row < kMapSide && column >= 0 && column < kMapSide;
}

bool value_in(std::int32_t value, std::initializer_list<std::int32_t> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// The cell is changed only while it still holds the expected value, so a layer that already
// differs there is left alone.
void replace_ground(int column, int row, std::int32_t from, std::int32_t to) {
  std::int32_t& cell = ground_layer.value[row][column];
  if (cell == from) cell = to;
}

// The event's start tile and extents, as the map data file just gave them.
bool event_placed_at(int map, int event, int tile_x, int tile_y) {
  // Integer division truncates toward zero, so a start from -63 to -1 pixels also counts as tile
  // 0.
  const EventPosition& start = project_event_start[map * kEventsPerMap + event];
  return start.x / kTileSize == tile_x && start.y / kTileSize == tile_y;
}

bool event_extents_are(int map, int event, int w, int h) {
  const EventExtent& size = event_sizes[map * kEventsPerMap + event];
  return size.w == w && size.h == h;
}

}  // namespace

void fixup_chap4_map10_tiles(int map) {
  if (!is_chapter_map(L"chap4", 10, map)) return;
  replace_ground(14, 11, 41, 202);
  replace_ground(15, 11, 42, 203);
}

void fixup_chap5_map20_tiles(int map) {
  if (!is_chapter_map(L"chap5", 20, map)) return;
  replace_ground(13, 14, 58, 28);
}

void fixup_chap4_map10_event(int map) {
  if (!is_chapter_map(L"chap4", 10, map)) return;
  // Both the start and the extents must be exactly as checked. The start moves one tile up, from
  // row 13 to row 12, and the height extent goes from 0 to 1, so the event still reaches row 13.
  if (!event_placed_at(map, 1, 8, 13) || !event_extents_are(map, 1, 0, 0)) return;
  project_event_start[map * kEventsPerMap + 1].y -= kTileSize;
  event_sizes[map * kEventsPerMap + 1].h = 1;
}

void fixup_chap5_map11_event(int map) {
  if (!is_chapter_map(L"chap5", 11, map)) return;
  if (!event_placed_at(map, 40, 79, 31)) return;
  project_event_start[map * kEventsPerMap + 40].y += 63;  // one pixel short of a tile
  std::int32_t& height = event_sizes[map * kEventsPerMap + 40].h;
  height = static_cast<std::int32_t>(static_cast<std::uint32_t>(height) + 1u);  // file value: wraps
}

void fixup_chap5_map26_event3(int map) {
  if (!is_chapter_map(L"chap5", 26, map)) return;
  // The start moves one tile left, from column 42 to 41, with extents (5, 0) unchanged.
  if (!event_placed_at(map, 3, 42, 50) || !event_extents_are(map, 3, 5, 0)) return;
  project_event_start[map * kEventsPerMap + 3].x -= kTileSize;
}

void fixup_chap5_map26_event13(int map) {
  if (!is_chapter_map(L"chap5", 26, map)) return;
  // The start moves one tile down, from row 53 to 54.
  if (!event_placed_at(map, 13, 39, 53) || !event_extents_are(map, 13, 0, 4)) return;
  project_event_start[map * kEventsPerMap + 13].y += kTileSize;
}

void fixup_chap5_map5_event8() {
  if (!is_chapter_map(L"chap5", 5, current_map)) return;
  // Only when find_active_page(5, 8) gives 2 is event 8 made solid; otherwise its solid state is
  // left as it is.
  if (find_active_page(5, 8) == 2) event_states[8].solid = 1;
}

void fixup_chap3_map1_graphics() {
  if (!is_chapter_map(L"chap3", 1, current_map)) return;
  constexpr std::int32_t kGraphic = 57;
  // Either flag turns events 6, 7, 11, 12 and 13 to graphic 57; event 10 changes only with flag 1.
  if (flags[1] == 0 && flags[2] == 0) return;
  for (int e : {6, 7, 11, 12, 13}) event_states[e].graphic = kGraphic;
  if (flags[1] != 0) event_states[10].graphic = kGraphic;
}

void fixup_chap5_map20_event3() {
  if (!is_chapter_map(L"chap5", 20, current_map)) return;
  if (find_active_page(20, 3) == 0 && event_states[3].graphic == 36) event_states[3].graphic = 0;
}

void fixup_chap3_map20_flags() {
  if (!is_chapter_map(L"chap3", 20, current_map)) return;
  // Only at exactly pixel (384, 384) are flags 220 and 230 cleared, before flagbranch reads its
  // flag.
  if (player_x == 384 && player_y == 384) {
    flags[220] = 0;
    flags[230] = 0;
  }
}

// Both maps 27 and 28 are covered. The ground layer is checked first, then the upper layer.
int is_blocked_chap4_map27_28(int row, int column) {
  if (chapter_name != L"chap4" || (current_map != 27 && current_map != 28)) return 0;
  if (!in_layer(row, column)) return 0;
  if (value_in(ground_layer.value[row][column], {124, 209, 452, 454})) return 1;
  if (value_in(upper_layer.value[row][column], {225, 226, 227})) return 1;
  return 0;
}

int is_blocked_chap5_map32(int row, int column) {
  if (!is_chapter_map(L"chap5", 32, current_map) || !in_layer(row, column)) return 0;
  return value_in(upper_layer.value[row][column], {25, 26, 41, 42, 570, 571, 572}) ? 1 : 0;
}

int check_chap4_map29_tile(int row, int column) {
  if (!is_chapter_map(L"chap4", 29, current_map) || !in_layer(row, column)) return 0;
  const std::int32_t value = ground_layer.value[row][column];
  if (value == 93) {
    // This changes the shared attribute table, not just this answer, so tile value 93 stays
    // walkable until chip_attributes is reloaded.
    chip_attributes[93] = kChipFloor;
    return 0;
  }
  return value == 336 ? 1 : 0;
}
