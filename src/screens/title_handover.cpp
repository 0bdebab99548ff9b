// The start of the chapter chosen on the title screen: the play state goes back
// to that of a program that has just started, the chapter's project, resources
// and viewed-page marks are loaded and the player stands on map 0, before the
// title hands control back to the main loop.
#include "field/field.h"
#include "runtime/chapter_resources.h"
#include "runtime/progress_files.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/title_parts.h"
#include "state/field_state.h"
#include "state/play_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "state/zero_fill.h"

namespace {

constexpr int kExtraChoice = 5;  // chapter_choice of the extra menu
constexpr int kStartX = 320, kStartY = 256;
constexpr int kStartAnimSpeed = 8;
constexpr int kFacingDown = 2;
constexpr int kStrongQuakeOff = 0;
constexpr int kSceneLoad = 2;

void choose_chapter_folder() {
  const wchar_t* folder = chapter_choice == kExtraChoice ? extra_folder(extra_choice) : chapter_folder(chapter_choice);
  if (folder != nullptr) chapter_name = folder;
}

// Where the chapter's start differs from a program that has just started: the
// player on map 0 with the camera on him, and map 0 loaded in the next frame.
void place_player() {
  player_x = kStartX;
  player_y = kStartY;
  player_anim_speed = kStartAnimSpeed;
  player_facing = kFacingDown;
  loaded_map = -2;  // differs from every map: the next frame loads map 0
  camera_x = kStartX;
  camera_y = kStartY;
  quake1_on = kStrongQuakeOff;
}

// The title's songs stop, unless the load screen opens: they play on into it at
// the title's volume, until a loaded game starts its own music.
void settle_title_songs() {
  if (scene != kSceneLoad) {
    sound_stop(kSoundMusic);
    sound_stop(kSoundAmbience);
    sound_stop(kSoundPointBgm);
  } else {
    music_slots_lent = 1;
  }
}

}  // namespace

void title_hand_over() {
  choose_chapter_folder();
  // Nothing of the game played before stays into the new one (a load or a
  // resume then takes what its files hold).
  reset_play_state();
  load_project();
  for (std::int32_t& page : previous_page) page = -1;
  refresh_event_pages(0);
  music_reset_channels();
  sprites_delete_all();
  map_init_state = -1;
  load_chapter_resources();
  place_player();
  settle_title_songs();
  // A resume takes the items from the suspend file; a new game starts with none.
  if (suspend_load_request != 1) inventory.clear();
  // A chapter without a viewed-page file starts with nothing read, not with the
  // marks of the chapter played before.
  zero_fill(viewed_pages);
  load_chk_page();
}
