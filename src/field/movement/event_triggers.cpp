// The trigger scan: which event's page starts because of the player.
#include <cstdlib>

#include "field/data/event_pages.h"
#include "field/movement/movement.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// Frames after a page starts before the next start; every test reads a cool-down as ready only
// below zero.
constexpr int kActionCooldown = 70;
constexpr int kTouchCooldown = 100;
constexpr int kHeldKeyCooldown = -1;
constexpr int kTouchReach = 16;      // pixels on each axis
constexpr int kSightColumns = 10;    // tiles, exclusive
constexpr int kSightRows = 7;

bool player_standing() { return player_step_dir == 0; }

// The player and the event face each other on one line.
bool in_sight(int px, int py, int ex, int ey, int event_facing) {
  // Example: the player is at column 5, row 8, facing up, and the event is at column 5, row 2,
  // facing down. They are 6 rows apart in the same column with the player below, so the event is
  // in sight. At row 9 the 7-row gap fails.
  if (std::abs(px - ex) >= kSightColumns || std::abs(py - ey) >= kSightRows) return false;
  switch (player_facing) {
    case kFacingUp: return event_facing == kFacingDown && px == ex && py > ey;
    case kFacingRight: return event_facing == kFacingLeft && py == ey && px < ex;
    case kFacingDown: return event_facing == kFacingUp && px == ex && py < ey;
    case kFacingLeft: return event_facing == kFacingRight && py == ey && px > ex;
    default: return false;
  }
}

bool touch_reaches(int e) {
  // The pixel distance must be under 16 on both axes, and only once the touch cool-down is below
  // zero.
  return std::abs(static_cast<std::int64_t>(player_x) - event_pos[e].x) < kTouchReach &&
         std::abs(static_cast<std::int64_t>(player_y) - event_pos[e].y) < kTouchReach &&
         trigger_scan.touch_cooldown < 0;
}

}  // namespace

bool tile_in_event_extent(int event, int tile_x, int tile_y) {
  if (!map_number_valid(shown_map) || event < 0 || event >= kEventsPerMap) return false;
  const EventExtent size = event_sizes[shown_map * kEventsPerMap + event];
  const std::int64_t left = event_pos[event].x / kTileSize;
  const std::int64_t top = event_pos[event].y / kTileSize;
  // w and h count tiles beyond the first, with both ends inclusive, so 0 by 0 covers the event's
  // own tile. An invalid map or event covers none.
  return tile_x >= left && tile_x <= left + size.w && tile_y >= top && tile_y <= top + size.h;
}

int check_event_trigger() {
  const int px = player_x / kTileSize;
  const int py = player_y / kTileSize;
  // found starts a page at once, while candidate starts one only when the player stands and the
  // action cool-down has expired; 0 means none.
  int found = 0;
  int candidate = 0;
  const bool accept = input_state.accept_pressed != 0;
  // The position is compared with the one stored at the end of the last scan.
  const bool moved = player_x != trigger_scan.last_player_pos.x || player_y != trigger_scan.last_player_pos.y;

  // The scan resumes after the last event found, so later events are reached on later frames.
  // Events before scan_start wait until a frame finds nothing.
  for (int e = trigger_scan.scan_start; e >= 0 && e < kEventsPerMap; ++e) {
    const EventState& state = event_states[e];
    const int ex = event_pos[e].x / kTileSize;
    const int ey = event_pos[e].y / kTileSize;
    bool stop = false;
    switch (state.trigger) {
      case kTriggerAction: {
        // The latch, set by a find, keeps the scan going on the next frame without a new press.
        if (!((accept && trigger_scan.action_cooldown < 0 && player_standing()) || trigger_scan.latch == 1)) break;
        int fx = px, fy = py;
        if (player_facing == kFacingUp) --fy;
        if (player_facing == kFacingRight) ++fx;
        if (player_facing == kFacingDown) ++fy;
        if (player_facing == kFacingLeft) --fx;
        if (tile_in_event_extent(e, fx, fy) && event_enabled[e] == 1) {
          action_handled = 1;
          trigger_scan.latch = 1;
          found = candidate = e;
          stop = true;
        }
        break;
      }
      case kTriggerTouch:
        // A moving event touches by nearness; a standing one when the player has
        // just moved onto its extent.
        if (state.move_type != 0) {
          if (touch_reaches(e)) {
            // A moving event is found at once, and then no touch fires until this cool-down passes
            // below zero.
            trigger_scan.touch_cooldown = kTouchCooldown;
            found = e;
            stop = true;
          }
        } else if (moved && tile_in_event_extent(e, px, py) && event_enabled[e] == 1) {
          candidate = e;
          stop = true;
        }
        break;
      case kTriggerStandOn:
        // Unlike an action, standing on an event does not need the player to be between steps.
        if (!((accept && trigger_scan.action_cooldown < 0) || trigger_scan.latch == 1)) break;
        if (tile_in_event_extent(e, px, py) && event_enabled[e] == 1) {
          trigger_scan.latch = 1;
          found = candidate = e;
          stop = true;
        }
        break;
      case kTriggerSight:
        if (in_sight(px, py, ex, ey, state.facing)) {
          candidate = e;
          stop = true;
        }
        break;
      default:
        break;
    }
    if (stop) break;
  }

  count_down(trigger_scan.action_cooldown);
  if (player_standing() && trigger_scan.action_cooldown < 0 && candidate != 0 && found == 0) {
    // The press is used up so it cannot also start another page.
    input_state.accept_pressed = 0;
    found = candidate;
    trigger_scan.scan_start = found + 1;
    trigger_scan.action_cooldown = kActionCooldown;
  } else if (found != 0) {
    trigger_scan.scan_start = found + 1;
    trigger_scan.action_cooldown = kActionCooldown;
  } else {
    // When nothing is found, the latch drops and the next scan starts at event 0.
    trigger_scan.latch = 0;
    trigger_scan.scan_start = 0;
  }
  // A held direction key keeps the action key ready: the next frame's scan sees the
  // cool-down expired, so an event faced while a key is held fires on the first press.
  if (input_state.direction_bits != 0) trigger_scan.action_cooldown = kHeldKeyCooldown;
  count_down(trigger_scan.touch_cooldown);
  trigger_scan.last_player_pos = EventPosition{player_x, player_y};
  return found;
}
