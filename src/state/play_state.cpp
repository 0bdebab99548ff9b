#include "state/play_state.h"

#include <algorithm>

#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kListEntries = 64;              // entries of the route and item lists
constexpr std::int32_t kStartHp = 30;
constexpr std::int32_t kStrongQuakeOff = 10;  // any value but 1 is off
constexpr std::int32_t kFirstSaveSlot = 1;
// Out of sight: below the screen, beyond its right edge, beyond its left edge.
constexpr std::int32_t kMessageWindowHiddenY = 480;
constexpr std::int32_t kChoiceWindowHiddenX = 640;
constexpr std::int32_t kFaceWindowHiddenX = -150;
constexpr std::int32_t kOpaque = 255000;
// The camera shows the area around the map's top-left corner until a map is played.
constexpr std::int32_t kTitleCameraX = -320, kTitleCameraY = -240;

}  // namespace

void init_route_and_inventory_lists() {
  event_routes.resize(kListEntries);
  inventory.resize(kListEntries);
}

void set_play_start_values() {
  init_route_and_inventory_lists();
  shown_map = 0;
  hp = kStartHp;
  script_lines.assign(1, L"\u25CF");
  quake1_on = kStrongQuakeOff;
  save_cursor = kFirstSaveSlot;
  message_window_y = kMessageWindowHiddenY;
  choice_window_x = kChoiceWindowHiddenX;
  face_window_x = kFaceWindowHiddenX;
  std::fill(std::begin(layer_override), std::end(layer_override), 0);
  std::fill(std::begin(event_alpha), std::end(event_alpha), kOpaque);
  player_x = player_y = 0;
  camera_x = kTitleCameraX;
  camera_y = kTitleCameraY;
}

void reset_play_state() {
  reset_field_play_state();
  reset_runtime_play_state();
  reset_screens_play_state();
  set_play_start_values();
}
