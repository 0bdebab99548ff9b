// One frame of the world's movement: the player walking, 63 events moving
// (wandering, approaching, on routes) inside the camera window, and the chaser,
// on a full 128 x 128 map.
#include <benchmark/benchmark.h>

#include <string>

#include "field/movement/movement.h"
#include "platform/platform.h"
#include "runtime/input.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

void build_world() {
  reset_field_state();
  reset_runtime_state();
  reset_screens_state();
  crt_srand(99);
  for (int row = 0; row < kMapSide; ++row) {
    for (int column = 0; column < kMapSide; ++column) {
      const bool wall = (row * 13 + column * 7) % 11 == 0;
      ground_layer.value[row][column] = wall ? 1 : 2;
    }
  }
  chip_attributes[1] = kChipWall;
  chip_attributes[2] = kChipFloor;
  player_x = 20 * kTileSize;
  player_y = 12 * kTileSize;
  camera_x = player_x - 320;
  camera_y = player_y - 240;
  event_routes.assign(kEventsPerMap, std::wstring());
  for (int e = 1; e < kEventsPerMap; ++e) {
    event_enabled[e] = event_enabled_snapshot[e] = 1;
    event_pos[e] = EventPosition{(10 + e % 20) * kTileSize, (4 + e / 4) * kTileSize};
    event_prev_pos[e] = event_pos[e];
    event_states[e].trigger = e % 5 == 0 ? kTriggerTouch : kTriggerAction;
    event_states[e].move_type = e % 3 == 0 ? 1 : e % 3 == 1 ? 2 : 10;
    event_routes[static_cast<std::size_t>(e)] = L"rrddlluuRpw";
    event_route_index[e] = 1;
    event_move_speed[e] = 2;
  }
  route_animate = 1;
  chaser.enabled = chaser.present = 1;
  chaser.x = 30 * kTileSize;
  chaser.y = 20 * kTileSize;
  chaser.catch_cooldown = 1 << 30;  // keep it chasing, never catching
  chaser_placed = 1;
}

void BM_WorldStep(benchmark::State& state) {
  build_world();
  int frame = 0;
  for (auto _ : state) {
    input_state.direction_bits = (frame / 44) % 2 == 0 ? kDirRight : kDirLeft;
    update_player_movement();
    update_event_movement();
    update_chaser();
    event_running = 0;  // a trigger would hold the world still
    ++frame;
    for (int e = 1; e < kEventsPerMap; ++e) {
      if (event_states[e].move_type == 0) {  // a finished route starts again
        event_states[e].move_type = 10;
        event_route_index[e] = 1;
      }
    }
  }
  benchmark::DoNotOptimize(event_pos);
}
BENCHMARK(BM_WorldStep);

}  // namespace
