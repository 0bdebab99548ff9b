// The player's walk on the tile grid: direction keys to steps, walls, solid
// events, stairs, the chapters' extra walls, floor triggers.
#include "field/movement/movement.h"

#include "field/data/event_pages.h"
#include "field/data/map_data.h"
#include "field/field.h"
#include "field/data/map_fixups.h"
#include "runtime/input.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kStepPixelsPerFrame = 3;
constexpr int kStandingAnimSpeed = 9;

// The chapters' extra walls, asked in order until one answers.
bool chapter_wall(int column, int row) {
  if (is_blocked_chap4_map27_28(row, column) == 1) return true;
  if (is_blocked_chap5_map32(row, column) == 1) return true;
  return check_chap4_map29_tile(row, column) == 1;
}

// The event found on a tile is solid; the find is kept in last_found_event.
bool solid_event_at(int column, int row) {
  last_found_event = find_event_at_tile(column, row);
  return last_found_event != 0 && event_states[last_found_event].solid == 1;
}

bool tile_free(int column, int row) {
  // The extra walls run first: one of them can make the target walkable.
  const bool wall = chapter_wall(column, row);
  const std::int32_t attribute = map_cell_attribute(ground_layer, column, row);
  const bool solid = solid_event_at(column, row);
  return !wall && attribute != kChipWall && attribute != kChipAnimatedWall && !solid;
}

// Stairs next to the target: only the attribute and the solid test apply.
bool stairs_at(int column, int row, std::int32_t attribute) {
  if (map_cell_attribute(ground_layer, column, row) != attribute) return false;
  return !solid_event_at(column, row);
}

void begin_step(int direction, bool rise, bool descend) {
  player_step_dir = direction;
  player_step.rise = rise ? 1 : 0;
  player_step.descend = descend ? 1 : 0;
}

// A sideways step (dx -1 or +1); the stairs rise toward the right on attribute 2
// and toward the left on attribute 3.
void decide_sideways(int dx, int tx, int ty, std::int32_t under) {
  const int direction = dx < 0 ? kDirLeft : kDirRight;
  const std::int32_t rises_here = dx < 0 ? kChipStairsLeft : kChipStairsRight;
  const std::int32_t falls_here = dx < 0 ? kChipStairsRight : kChipStairsLeft;
  int first_row = ty;
  if (under == rises_here && ty - 1 >= 0) first_row = ty - 1;
  if (under == falls_here) first_row = ty + 1;
  player_step.rise = player_step.descend = 0;
  if (tile_free(tx + dx, first_row)) {
    begin_step(direction, first_row < ty, first_row > ty);
  } else if (tile_free(tx + dx, ty)) {
    begin_step(direction, false, false);
  }
  if (dx < 0) {
    if (stairs_at(tx - 1, ty + 1, kChipStairsRight)) begin_step(direction, false, true);
    if (stairs_at(tx - 1, ty - 1, kChipStairsLeft)) begin_step(direction, true, false);
  } else {
    if (ty - 1 >= 0 && stairs_at(tx + 1, ty - 1, kChipStairsRight)) begin_step(direction, true, false);
    if (stairs_at(tx + 1, ty + 1, kChipStairsLeft)) begin_step(direction, false, true);
  }
}

void decide_step(int direction) {
  const int tx = player_x / kTileSize;
  const int ty = (player_y + kTileSize / 2) / kTileSize;
  const std::int32_t under = map_cell_attribute(ground_layer, tx, ty);
  switch (direction) {
    case kDirUp:
      player_facing = kFacingUp;
      if (tile_free(tx, ty - 1)) begin_step(kDirUp, false, false);
      break;
    case kDirDown:
      player_facing = kFacingDown;
      if (tile_free(tx, ty + 1)) begin_step(kDirDown, false, false);
      break;
    case kDirLeft:
      player_facing = kFacingLeft;
      decide_sideways(-1, tx, ty, under);
      break;
    case kDirRight:
      player_facing = kFacingRight;
      decide_sideways(1, tx, ty, under);
      break;
    default:
      break;
  }
  player_step.start = EventPosition{player_x, player_y};
}

// Held keys to one direction: a single key as it is; of a diagonal the key added
// last wins and is kept while the same diagonal stays held; anything else none.
int held_direction(int bits) {
  if (bits == kDirLeft || bits == kDirUp || bits == kDirRight || bits == kDirDown) return bits;
  const int last = player_step.last_direction_bits;
  int choice;
  switch (bits) {
    case kDirLeft | kDirUp: choice = last == kDirLeft ? kDirUp : kDirLeft; break;
    case kDirUp | kDirRight: choice = last == kDirRight ? kDirUp : kDirRight; break;
    case kDirRight | kDirDown: choice = last == kDirDown ? kDirRight : kDirDown; break;
    case kDirDown | kDirLeft: choice = last == kDirDown ? kDirLeft : kDirDown; break;
    default: return 0;
  }
  if (last == bits) return player_step.diagonal_choice;
  player_step.diagonal_choice = choice;
  return choice;
}

// Moves the step on by one frame; true when it completed in this frame.
bool advance_step() {
  if (player_step_dir == 0) return false;
  const int k = player_step.frames;
  const EventPosition start = player_step.start;
  const int d = kStepPixelsPerFrame * k;
  switch (player_step_dir) {
    case kDirLeft: player_x = start.x - d; break;
    case kDirRight: player_x = start.x + d; break;
    case kDirUp: player_y = start.y - d; break;
    case kDirDown: player_y = start.y + d; break;
    default: break;
  }
  const bool sideways = player_step_dir == kDirLeft || player_step_dir == kDirRight;
  if (sideways && player_step.rise != 0) player_y = start.y - d;
  if (sideways && player_step.descend != 0) player_y = start.y + d;
  player_step.frames = k + 1;
  floor_trigger_latch = 0;
  if (kStepPixelsPerFrame * player_step.frames < kTileSize) return false;

  switch (player_step_dir) {
    case kDirLeft: player_x = start.x - kTileSize; break;
    case kDirRight: player_x = start.x + kTileSize; break;
    case kDirUp: player_y = start.y - kTileSize; break;
    case kDirDown: player_y = start.y + kTileSize; break;
    default: break;
  }
  if (sideways && player_step.rise != 0) player_y = start.y - kTileSize;
  if (sideways && player_step.descend != 0) player_y = start.y + kTileSize;
  player_step_dir = 0;
  player_step.frames = 0;
  return true;
}

void fire_floor_trigger(bool step_completed) {
  const int tx = player_x / kTileSize;
  const int ty = (player_y + kTileSize / 2) / kTileSize;
  const std::int32_t attribute = map_cell_attribute(ground_layer, tx, ty);
  if (attribute < kChipTrigger4 || attribute > kChipTrigger6) return;
  if (floor_trigger_latch != 0 || player_step_dir != 0 || !step_completed) return;
  flag_set(kFloorTriggerFlagBase + attribute, 1);
  floor_trigger_latch = 1;
  event_running = 1;
}

}  // namespace

void update_player_movement() {
  if (player_step_dir == 0) {
    player_anim_speed = kStandingAnimSpeed;
    if (event_running == 0) player_step.frames = 0;
  }
  if (event_running == 1) return;

  const int bits = input_state.direction_bits;
  const int direction = held_direction(bits);
  if (player_step_dir == 0 && direction != 0) decide_step(direction);
  const bool completed = advance_step();
  player_step.last_direction_bits = bits;

  const int e = check_event_trigger();
  if (e != 0) {
    if (event_enabled[e] != 0 && active_page[e] != -1) load_event_page_script(active_page[e], e);
    event_running = 1;
  }
  fire_floor_trigger(completed);
  player_moving = (player_step_dir != 0 || bits != 0) && event_running == 0 ? 1 : 0;
}
