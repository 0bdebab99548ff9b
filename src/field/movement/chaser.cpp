// The chaser: walks toward the player, follows from map to map after a delay,
// and raises flag 250 when it catches the player.
#include <cstdlib>

#include "field/data/event_pages.h"
#include "field/data/map_data.h"
#include "field/field.h"
#include "field/movement/movement.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Both axes move two pixels a frame, and step_left is counted down by the same two, so a full step
// of kTileSize pixels takes kTileSize / 2 frames.
constexpr int kChaserPixelsPerFrame = 2;
// A catch needs the chaser strictly within 16 pixels of the player on both axes at once.
constexpr int kCatchReach = 16;
// After a catch, no other catch can happen until this has been counted below zero.
constexpr int kCatchCooldown = 100;
constexpr int kStepUp = 1, kStepRight = 2, kStepDown = 4, kStepLeft = 8;

bool barred() { return chaser_barred_here != 0; }
bool scripted() { return event_running == 1; }

// Tries the direction `choice` (1 up, 2 right, 3 down, 4 left): the chaser turns
// to it; true when the tile there is free (not a wall, no solid event).
bool try_choice(int choice) {
  const int tx = chaser.x / kTileSize;
  // Adding half a tile to y rounds it to the nearest tile row, while x is cut down to its tile
  // column.
  const int ty = (chaser.y + kTileSize / 2) / kTileSize;
  int column = tx, row = ty, step = 0, facing = chaser.facing;
  switch (choice) {
    case 1: row = ty - 1; step = kStepUp; facing = kFacingUp; break;
    case 2: column = tx + 1; step = kStepRight; facing = kFacingRight; break;
    case 3: row = ty + 1; step = kStepDown; facing = kFacingDown; break;
    case 4: column = tx - 1; step = kStepLeft; facing = kFacingLeft; break;
    default: return false;
  }
  // The chaser turns to the tried direction even when the step then fails.
  chaser.facing = facing;
  const bool wall = map_cell_attribute(ground_layer, column, row) == kChipWall;
  // The shared last_found_event is left holding whatever event stands on the tried tile.
  last_found_event = find_event_at_tile(column, row);
  const bool solid = last_found_event != 0 && event_states[last_found_event].solid == 1;
  if (wall || solid) return false;
  chaser.step_dir = step;
  return true;
}

void choose_step() {
  const std::int64_t dx = static_cast<std::int64_t>(player_x) - chaser.x;
  const std::int64_t dy = static_cast<std::int64_t>(player_y) - chaser.y;
  // The longer axis wins, and a tie with dy non-zero goes vertical. With both zero, the previous
  // chaser_choice is kept. Example: dx 40, dy -10 gives 2 (right); if that is blocked, the player
  // being above gives 1 (up).
  if (std::llabs(dx) > std::llabs(dy)) {
    chaser_choice = dx > 0 ? 2 : 4;
  } else if (dy != 0) {
    chaser_choice = dy < 0 ? 1 : 3;
  }
  if (!try_choice(chaser_choice)) {
    const bool vertical = chaser_choice == 1 || chaser_choice == 3;
    if (vertical) {
      if (player_x > chaser.x) chaser_choice = 2;
      if (player_x < chaser.x) chaser_choice = 4;
    } else {
      if (player_y > chaser.y) chaser_choice = 3;
      if (player_y < chaser.y) chaser_choice = 1;
    }
    // With both directions blocked, step_dir 0 makes a pause that still lasts a whole step.
    if (!try_choice(chaser_choice)) chaser.step_dir = 0;
  }
  chaser.step_left = kTileSize;
}

void move_one_frame() {
  if (chaser.step_left > 0) {
    bool x_moved = false;
    switch (chaser.step_dir) {
      case kStepUp: chaser.y -= kChaserPixelsPerFrame; break;
      case kStepRight: chaser.x += kChaserPixelsPerFrame; x_moved = true; break;
      case kStepDown: chaser.y += kChaserPixelsPerFrame; break;
      case kStepLeft: chaser.x -= kChaserPixelsPerFrame; x_moved = true; break;
      default: break;
    }
    chaser.step_left -= kChaserPixelsPerFrame;
    // A pause (no direction) skips the alignment test and lasts its whole step.
    const bool aligned = chaser.step_dir != 0 && (x_moved ? chaser.x : chaser.y) % kTileSize == 0;
    // A step also ends when the moved coordinate lands on a tile boundary, which lines an off-grid
    // chaser up with the tiles.
    if (aligned || chaser.step_left == 0) choose_step();
  } else if (chaser.step_left == 0) {
    choose_step();
  }
}

void test_catch() {
  // The flag is cleared on each frame this runs, so it reads 1 only on the frame of a catch.
  flag_set(kChaserCatchFlag, 0);
  const bool near_x = player_x - kCatchReach < chaser.x && chaser.x < player_x + kCatchReach;
  const bool near_y = player_y - kCatchReach < chaser.y && chaser.y < player_y + kCatchReach;
  if (chaser.catch_cooldown < 0 && near_x && near_y) {
    // Setting event_running makes scripted() true, which freezes the chaser and its cool-down
    // until the page ends.
    event_running = 1;
    flag_set(kChaserCatchFlag, 1);
    chaser.catch_cooldown = kCatchCooldown;
  } else {
    count_down(chaser.catch_cooldown);
  }
}

void take_map_change() {
  // A chaser present on the old map counts as placed, so it comes in at its entry point.
  if (chaser.present == 1) chaser_placed = 1;
  chaser.present = 0;
  // When the chaser is already on the shown map, it appears at once with no delay. A hold after
  // load instead sends it back to its entry point to wait out the delay.
  if (shown_map == chaser.map && !barred()) {
    chaser.enter_delay = 0;
    chaser.present = 1;
    chaser_placed = 1;
    if (chaser_hold_after_load == 1) {
      chaser.present = 0;
      chaser.x = chaser.entry_x;
      chaser.y = chaser.entry_y;
      chaser_entry_map = shown_map;
      chaser.enter_delay = kChaserEnterDelay;
    }
  } else {
    chaser.enter_delay = kChaserEnterDelay;
  }
  // The pending entry is normally the player's position at the change, which is later taken over
  // as the place the chaser walks in. A reposition keeps the current entry point instead.
  if (chaser_reposition == 1) {
    chaser_entry_map = shown_map;
    chaser_pending_entry = EventPosition{chaser.entry_x, chaser.entry_y};
  } else {
    chaser_pending_entry = EventPosition{player_x, player_y};
  }
}

// Everything after the map-change bookkeeping; returns at every exit.
void chaser_frame() {
  // Once the delay has run out while the chaser is absent, it appears on the shown map, at its
  // entry point if placed. Because step_left is 0, move_one_frame chooses a step this same frame.
  if (chaser.enter_delay == 0 && chaser.present == 0 && !barred()) {
    if (chaser_placed == 1) {
      chaser.x = chaser.entry_x;
      chaser.y = chaser.entry_y;
    }
    chaser.present = 1;
    chaser.step_left = 0;
    chaser_placed = 1;
    chaser.map = shown_map;
  }
  if (chaser.enabled == 0) {
    chaser.present = 0;
    if (chaser_placed == 1 || chaser.graphic > 0) {
      chaser.map = chaser.facing = chaser.graphic = chaser.enter_delay = 0;
      chaser.step_left = chaser.step_dir = 0;
      chaser_placed = chaser_reposition = chaser_hold_after_load = chaser_barred_here = 0;
    }
    if (!scripted()) count_down(chaser.catch_cooldown);
    return;
  }
  if (chaser.present == 0) {
    if (!scripted()) count_down(chaser.catch_cooldown);
    return;
  }
  // While a page runs nothing here happens, not even the cool-down. A menu or a scene still counts
  // the cool-down down.
  if (scripted()) return;
  if (game_menu_open != 0 || scene != 0) {
    count_down(chaser.catch_cooldown);
    return;
  }
  move_one_frame();
  test_catch();
}

}  // namespace

void update_chaser() {
  // The entry delay counts only while no page runs, the chaser is placed and enabled, it is not
  // barred, and no menu is open.
  if (!scripted() && chaser_placed == 1 && chaser.enabled == 1 && !barred() && game_menu_open == 0)
    count_down(chaser.enter_delay);
  if (shown_map != chaser_last_map || chaser_reposition == 1) take_map_change();
  // Where take_map_change already set chaser_entry_map (a hold or a reposition), the entry point
  // stays. Otherwise the pending one is taken, but only once no page runs.
  if (shown_map != chaser_entry_map && !scripted()) {
    chaser.entry_x = chaser_pending_entry.x;
    chaser.entry_y = chaser_pending_entry.y;
    chaser_entry_map = shown_map;
  }
  chaser_reposition = 0;
  chaser_hold_after_load = 0;
  chaser_frame();
  chaser_last_map = shown_map;
}
