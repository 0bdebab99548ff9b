// Script commands: parties and side episodes.  The player leads up to three
// followers; the menu shows three portraits and the items of the active
// character set.  In a side episode two parties stand on different maps and the
// script hands control from one to the other.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "field/script/interpreter.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kFollowers = 3;
constexpr int kHalfScreenWidth = 320;
constexpr int kHalfScreenHeight = 240;

// A face is listed by its picture file: the name is looked up with ".png" for
// its extension.
int face_index(const std::wstring& name) {
  return script_list_index(face_names, path_change_extension(name, L".png"));
}

// Sets 1 to 4 have an item list of their own; other sets keep none.
bool set_has_list(int set) { return set >= 1 && set < kPartyListCount; }

// Sets the entry when the name is listed; otherwise it stays.
void set_if_found(std::int32_t& entry, int index) {
  if (index >= 0) entry = index;
}

}  // namespace

// Arguments 0 to 2: the graphic names of the three followers.
void command_editparty() {
  for (int k = 0; k < kFollowers; ++k) set_if_found(party[k], script_list_index(chara_names, script_args[k]));
}

// Portraits 0, 1 and 2 from the face and name pairs in arguments 0-1, 2-3 and
// 5-6; argument 4 the active character set.  An empty or unlisted face shows
// none.
void command_setplayer() {
  static constexpr int kFaceArg[kPartyPortraits] = {0, 2, 5};
  for (int k = 0; k < kPartyPortraits; ++k) {
    const std::wstring& face = script_args[kFaceArg[k]];
    const int index = face.empty() ? -1 : face_index(face);
    party_graphics[k] = index >= 0 ? index : 0;
    party_names[k] = script_args[kFaceArg[k] + 1];
  }
  party_set = script_number(script_args[4]);
}

// Starts a side episode.  Argument 0 the other party's map, 1 and 2 its tile, 3
// its leader's graphic, 4 its facing, 5-6, 7-8, 9-10 its face and name pairs,
// 11 its character set.  The active set's item list starts as a copy of the
// inventory.
void command_startzap() {
  if (zapping_active == 1) return;
  set_if_found(zap_target_map, script_map_index(script_args[0]));
  chaser_placed = 0;
  zap_stored_pos[0] = script_tile_position(script_args[1]);
  zap_stored_pos[1] = script_tile_position(script_args[2]);
  set_if_found(zap_stored_graphic, script_list_index(chara_names, script_args[3]));
  const int facing = script_facing(script_args[4]);
  if (facing >= 0) zap_stored_facing = facing;
  chaser.enter_delay = -1;
  chaser.step_left = 0;
  zapping_active = 1;
  // An empty face is no member; an unlisted one keeps the stored face.
  for (int k = 0; k < kPartyPortraits; ++k) {
    zap_stored_names[k] = script_args[6 + 2 * k];
    const std::wstring& face = script_args[5 + 2 * k];
    if (face.empty()) {
      zap_stored_party[k] = 0;
    } else {
      set_if_found(zap_stored_party[k], face_index(face));
    }
  }
  zap_stored_chapter = script_number(script_args[11]);
  if (set_has_list(party_set)) party_inventories[party_set] = inventory;
}

// The party under control and the stored one trade places; the items and the
// followers stay.  Nothing happens outside a side episode or while the stored
// party has no map to stand on.
void command_dozap() {
  if (zapping_active != 1) return;
  if (zap_target_map < 0 || zap_target_map >= kMapCount) return;
  std::swap(player_x, zap_stored_pos[0]);
  std::swap(player_y, zap_stored_pos[1]);
  std::swap(player_graphic, zap_stored_graphic);
  std::swap(player_facing, zap_stored_facing);
  for (int k = 0; k < kPartyPortraits; ++k) {
    std::swap(party_graphics[k], zap_stored_party[k]);
    std::swap(party_names[k], zap_stored_names[k]);
  }
  std::swap(party_set, zap_stored_chapter);
  // The main loop loads the map taken over; the map left is the stored party's.
  current_map = zap_target_map;
  zap_target_map = shown_map;

  player_step_dir = 0;
  camera_x = clamp_i32(std::int64_t{player_x} - kHalfScreenWidth);
  camera_y = clamp_i32(std::int64_t{player_y} - kHalfScreenHeight);
}

// Ends the side episode: the inventory becomes the items of the five lists, in
// list order, followed by the items it held that no list accounts for (those got
// under a set without a list of its own).  Scripts also end plain "setplayer"
// sets this way, outside a side episode.
void command_endzap() {
  zapping_active = 0;
  zap_target_map = -1;
  party_set = 0;
  LineList merged;
  for (const LineList& list : party_inventories) merged.insert(merged.end(), list.begin(), list.end());
  LineList unmatched = merged;   // each listed item accounts for one entry of the inventory
  LineList kept;
  for (const std::wstring& item : inventory) {
    const auto listed = std::find(unmatched.begin(), unmatched.end(), item);
    if (listed != unmatched.end()) {
      unmatched.erase(listed);
    } else {
      kept.push_back(item);
    }
  }
  merged.insert(merged.end(), kept.begin(), kept.end());
  inventory = std::move(merged);
}
