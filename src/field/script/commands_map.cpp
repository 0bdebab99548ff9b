// Script commands: map changes, scripted moves and routes, character graphics,
// drawing above the player, and the chaser.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "field/data/map_data.h"
#include "field/data/script_loading.h"
#include "field/movement/movement.h"
#include "field/script/commands.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// Used for any speed word that `move_speed_word` does not know; it equals the speed of "medium".
constexpr int kDefaultMoveSpeed = 2;
// Given to an event as its move type when eventmove stores its route (argument 5 "ON").
constexpr int kRouteMoveType = 10;
// Starting value of `event_alpha` when gfxchange fades a graphic out.
constexpr std::int32_t kOpaque = 255000;
constexpr int kMaxFadeFrames = 256000;
// When eventmove is called by this word, routes it builds use arrow tokens instead of the letters
// r, l, d and u.
constexpr const wchar_t* kJapaneseMoveWord = L"イベント移動";

bool valid_event(int e) { return e >= 0 && e < kEventsPerMap; }

// The route starts with `word` ("EVENT", "PLACE"), in any letter case.
bool starts_with_word(const std::wstring& route, const wchar_t* word) {
  // Both words are five letters long, so a route shorter than five characters never matches.
  return wstring_equal_nocase(route.substr(0, 5), word);
}

// Each word has a Japanese and an English form, and each listed speed is double or more the one
// before it.
int move_speed_word(const std::wstring& word) {
  if (word == L"遅い" || word == L"slow") return 1;
  if (word == L"中" || word == L"medium") return 2;
  if (word == L"速い" || word == L"fast") return 4;
  if (word == L"高速" || word == L"rush") return 8;
  if (word == L"最速" || word == L"zoom") return 32;
  return kDefaultMoveSpeed;
}

// Target 0 is the player, whose position is not kept in `event_pos`.
EventPosition target_position(int target) {
  if (target == 0) return EventPosition{player_x, player_y};
  return event_pos[target];
}

// The facing from the target toward the player; -1 when the distances are equal.
int facing_toward_player(int target) {
  const EventPosition from = target_position(target);
  const std::int64_t dx = static_cast<std::int64_t>(player_x) - from.x;
  const std::int64_t dy = static_cast<std::int64_t>(player_y) - from.y;
  const std::int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (dy < 0 && ax < ay) return kFacingUp;
  if (dx > 0 && ax > ay) return kFacingRight;
  if (dy > 0 && ax < ay) return kFacingDown;
  if (dx < 0 && ax > ay) return kFacingLeft;
  return -1;
}

// The map tile a pixel position lies on; a position off the map counts as the
// nearest edge tile, so that no route is longer than the map allows.
int map_tile(std::int64_t pixels) { return clamp_to_map(pixels) / kTileSize; }

// The route from the target's tile to a goal tile ("EVENTn" or "PLACEx:y"),
// around non-zero attributes; empty when the goal names no event.
std::wstring build_route(const std::wstring& goal_arg, int target, bool japanese) {
  const EventPosition from = target_position(target);
  const int start_x = map_tile(from.x);
  const int start_y = map_tile(from.y);
  int goal_x = 0, goal_y = 0;
  if (starts_with_word(goal_arg, L"EVENT")) {
    // The event number is the two characters after "EVENT", as in "EVENT12".
    const int n = script_number(goal_arg.substr(5, 2));
    if (!valid_event(n)) return {};
    const EventPosition goal = target_position(n);
    goal_x = map_tile(goal.x);
    goal_y = map_tile(goal.y);
  } else {
    // Only the ten characters after "PLACE" are searched for the colon. Without a colon, the whole
    // text is x and the goal row is 0.
    const std::wstring place = goal_arg.substr(5, 10);
    const std::size_t colon = place.find(L':');
    goal_x = script_tile_pixels(place.substr(0, colon)) / kTileSize;
    goal_y = colon == std::wstring::npos ? 0 : script_tile_pixels(goal_arg.substr(5 + colon + 1, 10)) / kTileSize;
  }
  // The route always has exactly |dx| + |dy| steps. An obstacle can change the order of the steps
  // but never lengthens the route.
  const std::int64_t dx = static_cast<std::int64_t>(goal_x) - start_x;
  const std::int64_t dy = static_cast<std::int64_t>(goal_y) - start_y;
  std::int64_t h = std::llabs(dx), v = std::llabs(dy);
  const wchar_t h_token = japanese ? (dx > 0 ? L'→' : L'←') : (dx > 0 ? L'r' : L'l');
  const wchar_t v_token = japanese ? (dy > 0 ? L'↓' : L'↑') : (dy > 0 ? L'd' : L'u');
  const int step_x = dx > 0 ? 1 : -1, step_y = dy > 0 ? 1 : -1;
  // The axis with more steps is tried first.
  const bool horizontal_first = h >= v;
  int x = start_x, y = start_y;
  std::wstring route;
  while (h + v > 0) {
    bool step_horizontal;
    // Trace from (2, 3) to (5, 4): h is 3 and v is 1, so horizontal comes first. If tile (3, 3) is
    // not floor, the first step is "d". After that v is 0, so the three "r" steps follow even
    // through obstacles, giving "drrr".
    if (horizontal_first ? h > 0 : v > 0) {
      const int nx = horizontal_first ? x + step_x : x;
      const int ny = horizontal_first ? y : y + step_y;
      const bool obstacle = map_cell_attribute(ground_layer, nx, ny) != kChipFloor;
      const bool other_left = horizontal_first ? v > 0 : h > 0;
      step_horizontal = obstacle && other_left ? !horizontal_first : horizontal_first;
    } else {
      step_horizontal = !horizontal_first;
    }
    if (step_horizontal) {
      route += h_token;
      --h;
      x += step_x;
    } else {
      route += v_token;
      --v;
      y += step_y;
    }
  }
  return route;
}

// The cancel sound plays only when a window was actually open.
void close_message_window() {
  if (message_window_open != 0) sound_play(kSoundCancel, 1);
  message_window_open = 0;
}

}  // namespace

// A map word that names no map keeps the current map, but the player still moves to the given
// tile.
void command_teleport() {
  const int map = script_map_index(script_args[0]);
  if (map >= 0) {
    if (map != current_map) {
      map_changed_by_teleport = 1;
      chaser.enter_delay = kChaserEnterDelay;
    }
    current_map = map;
  }
  player_x = script_tile_pixels(script_args[1]);
  player_y = script_tile_pixels(script_args[2]);
  player_step_dir = 0;
  // The camera origin is placed 320 pixels left of and 240 pixels above the player. The sum is
  // worked out in 64 bits before it is narrowed.
  if (map_changed_by_teleport == 1 || script_switch(script_args[3]) == kSwitchOff) {
    camera_x = static_cast<std::int32_t>(static_cast<std::int64_t>(player_x) - 320);
    camera_y = static_cast<std::int32_t>(static_cast<std::int64_t>(player_y) - 240);
  }
  const int facing = script_facing(script_args[4]);
  if (facing >= 0) player_facing = facing;
}

// Arguments: 0 the event, 1 a route or an "EVENT"/"PLACE" goal, 2 a facing or "player", 3 the
// speed word, 4 "OFF" to stop animation, 5 "ON" to keep the route on the event.
void command_eventmove() {
  const int target = script_event_selector(script_args[0]);
  if (!valid_event(target)) return;
  command_target_event = target;
  move_saved_walking = event_states[target].walking;

  route_text = script_args[1];
  if (starts_with_word(route_text, L"EVENT") || starts_with_word(route_text, L"PLACE"))
    route_text = build_route(route_text, target, script_command_word == kJapaneseMoveWord);

  const std::wstring& facing_word = script_args[2];
  const int facing = script_facing(facing_word);
  if (facing >= 0) {
    pending_facing = facing;
    if (target == 0) player_facing = facing;
  } else if (facing_word == L"プレイヤー" || facing_word == L"player") {
    const int toward = facing_toward_player(target);
    if (toward >= 0) pending_facing = toward;
  }

  move_in_progress = 1;
  move_progress = 0;
  move_speed = move_speed_word(script_args[3]);
  move_animate = script_switch(script_args[4]) == kSwitchOff ? 0 : 1;

  // A kept route is handed to the event's own movement, so `move_in_progress` is cleared and the
  // script does not drive this move.
  if (script_switch(script_args[5]) == kSwitchOn) {
    // The list is grown so that any valid target index can be written.
    if (event_routes.size() < static_cast<std::size_t>(kEventsPerMap)) event_routes.resize(kEventsPerMap);
    event_routes[static_cast<std::size_t>(target)] = route_text;
    event_route_index[target] = 1;
    route_animate = move_animate;
    event_move_speed[target] = move_speed;
    event_final_facing[target] = pending_facing;
    event_states[target].move_type = kRouteMoveType;
    move_in_progress = 0;
  }
  // A route that is empty or a single space leaves the message window as it is.
  if (!route_text.empty() && route_text != L" ") close_message_window();
}

void command_gfxchange() {
  // Argument 8 gives the fade frames. Empty or "0" means no fade.
  const std::wstring fade_arg = script_args[8].empty() ? std::wstring(L"0") : script_args[8];
  const int target = script_event_selector(script_args[0]);
  if (!valid_event(target)) return;
  command_target_event = target;
  const int found = script_list_index(chara_names, script_args[1]);
  // Positions in the list are stored one-based, so a name not found keeps the graphic from before.
  if (found >= 0) gfx_list_pos = found + 1;
  const int facing = script_facing(script_args[2]);
  if (facing >= 0) pending_facing = facing;

  const bool fade = fade_arg != L"0";
  // A fade is a fade-out only when the chosen graphic is the first name in the list.
  const bool fade_out = fade && gfx_list_pos == 1;
  EventState& state = event_states[target];
  if (target == 0) {
    if (facing >= 0) player_facing = facing;
    player_graphic = gfx_list_pos - 1;
    if (script_switch(script_args[4]) == kSwitchOn) {
      player_walking = 1;
      player_pose = 0;
      player_anim_speed = script_number(script_args[6]);
    } else {
      player_walking = 0;
      player_pose = script_number(script_args[5]);
      player_anim_speed = 0;
    }
  } else {
    // During a fade-out the old graphic stays drawn, so graphic, facing and pose are not touched.
    if (fade_out) {
      gfx_after_fade = 0;
    } else {
      state.graphic = gfx_list_pos - 1;
      state.facing = pending_facing;
      state.pose = script_number(script_args[5]);
    }
    // Solid and walking change only for "ON" or "OFF"; any other text keeps them.
    const ScriptSwitch solid = script_switch(script_args[3]);
    if (solid != kSwitchNeither) state.solid = solid == kSwitchOn ? 1 : 0;
    const ScriptSwitch walking = script_switch(script_args[4]);
    if (walking != kSwitchNeither) state.walking = walking == kSwitchOn ? 1 : 0;
    state.anim_speed = script_number(script_args[6]);
  }
  // The effect is cleared first, so an unknown effect name leaves none.
  state.effect = 0;
  const int effect = script_list_index(effect_names, script_args[7]);
  if (effect >= 0) state.effect = effect;

  if (fade) {
    // Fades always end: at least one frame, and never so long the step is 0.
    gfx_fade_frames = std::clamp(script_number(fade_arg), 1, kMaxFadeFrames);
    if (fade_out) {
      event_alpha[target] = kOpaque;
      gfx_fade_dir = -1;
    } else {
      event_alpha[target] = 0;
      gfx_fade_dir = 1;
    }
  }
}

// Argument 1 other than "ON" or "OFF" leaves the override unchanged.
void command_layeroverride() {
  const int e = script_event_selector(script_args[0]);
  if (!valid_event(e)) return;
  const ScriptSwitch on = script_switch(script_args[1]);
  if (on == kSwitchOn) layer_override[e] = 1;
  if (on == kSwitchOff) layer_override[e] = 0;
}

void command_setchase() {
  const int map = script_map_index(script_args[0]);
  // A map word that names no map keeps the chaser's map. The chaser is present only when that map
  // is the one shown.
  if (map >= 0) chaser.map = map;
  chaser.present = 0;
  chaser_placed = 0;
  if (chaser.map == shown_map) chaser.present = 1;
  chaser.x = script_tile_pixels(script_args[1]);
  chaser.y = script_tile_pixels(script_args[2]);
  const int graphic = script_list_index(chara_names, script_args[3]);
  // Unlike gfxchange, the list index is stored directly, without the one-based shift.
  if (graphic >= 0) chaser.graphic = graphic;
  const int facing = script_facing(script_args[4]);
  if (facing >= 0) chaser.facing = facing;
  chaser.enter_delay = -1;
  chaser.enabled = 1;
  chaser.step_left = 0;
}

// Only switches the chaser off: its map, position and graphic stay for a later setchase.
void command_endchase() { chaser.enabled = 0; }
