// Events that move by themselves: wandering, approaching the player, lockstep
// and routes handed over by "eventmove".
#include <cstdlib>
#include <string>

#include "field/data/event_pages.h"
#include "field/data/map_data.h"
#include "field/movement/movement.h"
#include "platform/platform.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kMoveStand = 0;
constexpr int kMoveRandom = 1;
constexpr int kMoveApproach = 2;
constexpr int kMoveLockstep = 3;
constexpr int kMoveRoute = 10;
constexpr int kCameraWindowLeft = -127;   // pixels from camera_x
constexpr int kCameraWindowRight = 767;
constexpr int kTurnProgress = 3;          // pixels of progress a turn or wait makes a frame
constexpr int kRushSpeed = 32;

// Event step directions (not the player's bits).
constexpr int kStepUp = 1, kStepRight = 2, kStepDown = 4, kStepLeft = 8;

void step_one_pixel(int e) {
  if (event_step_left[e] <= 0) return;
  EventPosition& pos = event_pos[e];
  bool x_moved = false;
  switch (event_step_dir[e]) {
    case kStepUp: pos.y = hold_position(std::int64_t{pos.y} - 1); break;
    case kStepRight: pos.x = hold_position(std::int64_t{pos.x} + 1); x_moved = true; break;
    case kStepDown: pos.y = hold_position(std::int64_t{pos.y} + 1); break;
    case kStepLeft: pos.x = hold_position(std::int64_t{pos.x} - 1); x_moved = true; break;
    default: break;
  }
  --event_step_left[e];
  const int moved = x_moved ? pos.x : pos.y;
  const bool axis_moved = event_step_dir[e] != 0;
  if (axis_moved && moved % kTileSize == 0) event_step_left[e] = 0;
}

// The tile a step in `choice` (1 up, 2 right, 3 down, 4 left) leads to from the
// event's walking tile, its step direction and facing.
struct Target {
  int column, row, step_dir, facing;
};
Target target_for(int e, int choice) {
  // Positions are held within kPositionLimit, so these tiles fit an int with room to spare.
  const int tx = static_cast<int>(std::int64_t{event_pos[e].x} / kTileSize);
  const int ty = static_cast<int>((std::int64_t{event_pos[e].y} + kTileSize / 2) / kTileSize);
  switch (choice) {
    case 1: return {tx, ty - 1, kStepUp, kFacingUp};
    case 2: return {tx + 1, ty, kStepRight, kFacingRight};
    case 3: return {tx, ty + 1, kStepDown, kFacingDown};
    case 4: return {tx - 1, ty, kStepLeft, kFacingLeft};
    default: return {tx, ty, 0, event_states[e].facing};
  }
}

bool ground_blocks(const Target& t) { return map_cell_attribute(ground_layer, t.column, t.row) == kChipWall; }

// Tries a direction; true when the step was taken.
bool try_step(int e, int choice) {
  const Target t = target_for(e, choice);
  if (t.step_dir == 0 || ground_blocks(t)) return false;
  event_step_dir[e] = t.step_dir;
  event_states[e].facing = t.facing;
  return true;
}

// The route token at 0-based position i; a position past the end reads as none.
wchar_t route_token(const std::wstring& route, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= route.size()) return 0;
  return route[static_cast<std::size_t>(i)];
}

void end_route(int e) {
  EventState& state = event_states[e];
  event_route_index[e] = 0;
  if (route_animate == 1) {
    state.walking = 0;
    state.facing = event_final_facing[e];
  }
  state.move_type = kMoveStand;
}

}  // namespace

void event_random_walk(int e) {
  step_one_pixel(e);
  if (event_step_left[e] != 0) return;
  const int d = crt_rand() % 5;
  if (d == 0 || !try_step(e, d)) event_step_dir[e] = 0;
  event_step_left[e] = kTileSize;
}

void event_approach_player(int e) {
  step_one_pixel(e);
  if (event_step_left[e] != 0) return;
  const std::int64_t x = event_pos[e].x, y = event_pos[e].y;
  const std::int64_t dx = player_x - x, dy = player_y - y;
  if (std::llabs(dx) > std::llabs(dy)) {
    approach_choice = dx > 0 ? 2 : 4;
  } else if (dy != 0) {
    approach_choice = dy < 0 ? 1 : 3;
  }
  if (!try_step(e, approach_choice)) {
    const bool vertical = approach_choice == 1 || approach_choice == 3;
    if (vertical) {
      if (player_x > x) approach_choice = 2;
      if (player_x < x) approach_choice = 4;
    } else {
      if (player_y > y) approach_choice = 3;
      if (player_y < y) approach_choice = 1;
    }
    if (!try_step(e, approach_choice)) event_step_dir[e] = 0;
  }
  event_step_left[e] = kTileSize;
}

void event_follow_route(int e) {
  std::int64_t x = event_pos[e].x, y = event_pos[e].y;
  int speed = event_move_speed[e];
  EventState& state = event_states[e];
  const std::wstring route = line_at(event_routes, e);
  while (event_route_index[e] > 0) {
    if (text_skipping == 1) speed = kRushSpeed;
    const int k = event_route_index[e];
    if (static_cast<std::size_t>(k) > route.size()) {
      // A token past the end of the route (a route replaced under it): the route ends.
      end_route(e);
      break;
    }
    wchar_t token = route_token(route, k - 1);
    // A route of a single token starts from facing up, standing; its token is
    // walked to its end like any other.
    if (route.size() == 1 && event_route_progress[e] == 0 && route_animate == 1) state.facing = state.walking = 0;
    if (token == L'Ｐ' || token == L'p') {
      const std::int64_t dx = player_x - x, dy = player_y - y;
      if (std::llabs(dx) >= std::llabs(dy)) {
        if (dx > 0) token = L'→';
        if (dx < 0) token = L'←';
      } else {
        token = dy > 0 ? L'↓' : L'↑';
      }
    }
    switch (token) {
      case L'→': case L'r': x += speed; route_last_token_moved = 1; if (route_animate == 1) state.facing = kFacingRight; break;
      case L'←': case L'l': x -= speed; route_last_token_moved = 1; if (route_animate == 1) state.facing = kFacingLeft; break;
      case L'↑': case L'u': y -= speed; route_last_token_moved = 1; if (route_animate == 1) state.facing = kFacingUp; break;
      case L'↓': case L'd': y += speed; route_last_token_moved = 1; if (route_animate == 1) state.facing = kFacingDown; break;
      case L'右': case L'R': state.facing = kFacingRight; route_last_token_moved = 0; break;
      case L'左': case L'L': state.facing = kFacingLeft; route_last_token_moved = 0; break;
      case L'上': case L'U': state.facing = kFacingUp; route_last_token_moved = 0; break;
      case L'下': case L'D': state.facing = kFacingDown; route_last_token_moved = 0; break;
      case L'Ｗ': case L'w': route_last_token_moved = 0; break;
      default: break;
    }
    state.walking = route_animate == 1 && route_last_token_moved == 1 ? 1 : 0;
    event_route_progress[e] += route_last_token_moved == 1 ? speed : kTurnProgress;
    if (event_route_progress[e] < kTileSize) break;

    // The token is done; every token of the route is walked.
    event_route_index[e] += 1;
    if (static_cast<std::size_t>(event_route_index[e]) > route.size()) end_route(e);
    event_route_progress[e] = 0;
    if (speed != kRushSpeed) break;
  }
  event_pos[e] = EventPosition{hold_position(x), hold_position(y)};
}

void update_event_movement() {
  for (int e = 0; e < kEventsPerMap; ++e) {
    if (event_enabled_snapshot[e] == 0) continue;
    const std::int64_t from_camera = static_cast<std::int64_t>(event_pos[e].x) - camera_x;
    if (from_camera < kCameraWindowLeft || from_camera > kCameraWindowRight) continue;
    const bool scripted = event_running == 1;
    switch (event_states[e].move_type) {
      case kMoveRandom: if (!scripted) event_random_walk(e); break;
      case kMoveApproach: if (!scripted) event_approach_player(e); break;
      case kMoveLockstep:
        if (e > 0) {
          const EventPosition& leader = event_pos[e - 1];
          const EventPosition& before = event_prev_pos[e - 1];
          event_pos[e].x = hold_position(std::int64_t{event_pos[e].x} + leader.x - before.x);
          event_pos[e].y = hold_position(std::int64_t{event_pos[e].y} + leader.y - before.y);
        }
        break;
      case kMoveRoute: if (!scripted) event_follow_route(e); break;
      default: if (!scripted) event_step_left[e] = 0; break;
    }
  }
  for (int e = 0; e < kEventsPerMap; ++e) event_prev_move_type[e] = event_states[e].move_type;
  for (int e = 0; e < kEventsPerMap; ++e) event_prev_pos[e] = event_pos[e];
}
