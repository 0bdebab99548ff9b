// Suspend and resume: "Suspend" in the in-game menu writes the running state of
// the chapter to the suspend file (and the side-episode state to a second file);
// the title offers to resume a chapter that has one, and the main loop then calls
// suspend_load, which reads it back, deletes it and puts the game where it stood.
// The events are staged: the main loop applies them at the next map
// initialisation.
#include <cstdio>
#include <string>

#include "field/field.h"
#include "platform/platform.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "screens/records/save_records.h"
#include "screens/save_slots.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kGrid = 32;                 // a resumed position snaps to the tile grid
constexpr int kChaserEnterDelay = 200;
constexpr int kRestoreMapLoads = 2;       // the map loads of the resume keep rain, darkness, music
constexpr const wchar_t* kSetAsideSuffix = L".bad";

// A suspend file too short to be read is moved aside, so that the title stops
// offering it and it can still be looked at.
void set_aside(const std::wstring& path) {
  const std::wstring aside = path + kSetAsideSuffix;
  _wremove(aside.c_str());
  const bool moved = std::rename(ResolveHostPath(path).c_str(), ResolveHostPath(aside).c_str()) == 0;
  debug_log(wformat(L"suspend_load(): \"%s\" is too short to resume%s", path.c_str(),
                    moved ? L"; kept as \".bad\"" : L""));
}

// The chapter starts without a resume after all: as a new game does, with no
// items and no play time (the chapter start has cleared both already; this
// holds for a load that comes any other way too).
void start_unresumed() {
  inventory.clear();
  play_seconds = 0;
}

void start_point_music() {
  if (point_bgm.enabled != 1) return;
  sound_load(point_bgm.file_name, kSoundPointBgm);
  if (sound_slots[kSoundPointBgm].handle <= 0) return;
  sound_set_volume(kSoundPointBgm, 0);
  sound_play_loop(kSoundPointBgm);
}

// Takes the suspend file's record (its header and map name at least) into the
// game and sets up the map loads that finish the resume.
void restore(const std::vector<unsigned char>& bytes) {
  decode_record(kSuspendLayout, bytes);
  settle_loaded_game(kGrid);
  start_point_music();
  if (chaser.enabled == 1) {
    chaser.step_left = 0;
    chaser.present = 0;
    chaser_hold_after_load = 0;
    // The map the player resumes on is loaded afterwards: compare with it.
    if (chaser.map == current_map) {
      chaser.present = 1;
    } else {
      chaser.enter_delay = kChaserEnterDelay;
    }
  }
  if (rain_on == 1) rain_visible = 1;
  forget_event_page();
  keep_shade_on_entry = 1;
  chaser_reposition = 1;
  suspend_restore_count = kRestoreMapLoads;
}

// The side-episode state: the record, then the stored names.  A file of an
// older suspend holds the record alone and the names stay as they are; a file
// cut short elsewhere gives what it holds.
void read_zapping_file() {
  const std::wstring path = zapping_suspend_file_path();
  const auto bytes = read_save_file(path, kZappingSuspendFileSize);
  if (!bytes) return;
  const int size = static_cast<int>(bytes->size());
  if (size != kZappingRecordBytes && size != kZappingSuspendFileSize)
    debug_log(wformat(L"suspend_load(): \"%s\" is cut short at %d bytes", path.c_str(), size));
  decode_record(kZappingSuspendLayout, *bytes);
}

}  // namespace

bool suspend_save() {
  fill_save_header();
  StagedWrite write;
  // The suspend file goes in place last: its presence is what the title offers.
  const bool staged = stage_file(write, zapping_suspend_file_path(), encode_record(kZappingSuspendLayout)) &&
                      stage_file(write, suspend_file_path(), encode_record(kSuspendLayout));
  if (!staged) {
    discard_staged(write);
    return false;
  }
  return commit_staged(write);
}

void suspend_load() {
  const std::wstring path = suspend_file_path();
  if (const auto bytes = read_save_file(path, kSuspendFileSize)) {
    if (bytes->size() < static_cast<std::size_t>(kSaveHeadBytes)) {
      set_aside(path);
      start_unresumed();
      return;
    }
    restore(*bytes);
    _wremove(path.c_str());
  } else {
    start_unresumed();
  }
  read_zapping_file();
}
