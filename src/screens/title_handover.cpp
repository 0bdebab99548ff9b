// The start of the chapter chosen on the title screen: its project, resources and
// viewed-page marks are loaded and the whole play state is put back to a fresh
// start on map 0, before the title hands control back to the main loop.
#include "field/field.h"
#include "runtime/chapter_resources.h"
#include "runtime/progress_files.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/title_parts.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "state/zero_fill.h"

namespace {

constexpr int kExtraChoice = 5;  // chapter_choice of the extra menu
constexpr int kStartX = 320, kStartY = 256;
constexpr int kStartHp = 30;
constexpr int kStartAnimSpeed = 8;
constexpr int kFacingDown = 2;
constexpr int kSceneLoad = 2;

void choose_chapter_folder() {
  const wchar_t* folder = chapter_choice == kExtraChoice ? extra_folder(extra_choice) : chapter_folder(chapter_choice);
  if (folder != nullptr) chapter_name = folder;
}

void reset_player_and_map() {
  zero_fill(flags);
  player_x = kStartX;
  player_y = kStartY;
  player_anim_speed = kStartAnimSpeed;
  player_anim_timer = 0;
  player_moving = 0;
  player_walking = 0;
  rain_visible = 0;
  current_map = 0;
  loaded_map = -2;  // differs from every map: the next frame loads map 0
  player_step_dir = 0;
  player_facing = kFacingDown;
  hp = kStartHp;
  event_running = 0;
  // The page that ended the last game (or led back to the title) is not run
  // again by a page raised without lines of its own.
  forget_event_page();
  zero_fill(event_done);
  camera_x = kStartX;
  camera_y = kStartY;
  player_graphic = 0;
  map_shade = 0;
  map_shade_step = 0;
  quake2_on = 0;
  quake1_on = 0;
  suspend_barred = 0;
}

void reset_windows_and_party() {
  fadesub_queue.clear();
  nametag_notice_queue.clear();
  choice_open = 0;
  face_shown = 0;
  chaser.enabled = 0;
  chaser.present = 0;
  time_limit_on = 0;
  script_map_lines.clear();
  // The title songs play on into the load screen at the title's volume, until a
  // loaded game starts its own music.
  if (scene != kSceneLoad) {
    sound_stop(kSoundMusic);
    sound_stop(kSoundAmbience);
    sound_stop(kSoundPointBgm);
    point_bgm.enabled = 0;
  } else {
    music_slots_lent = 1;
  }
  fade_alpha = 0;
  party_graphics[0] = party_graphics[1] = 0;
  party[0] = party[1] = party[2] = 0;
  zero_fill(picture_slots.in_use);
  music_channels[0].file_name.clear();
  for (LineList& list : party_inventories) list.clear();
  // A menu opened on the load screen must not follow into the chapter.
  game_menu_open = 0;
}

// Nothing of the game played before stays into the new one (a load or a
// resume then takes what its files hold): the play state goes back to its
// value at program start.  What outlasts a game is kept: the settings, the
// progress tables and the title's and the other screens' own values, and what
// belongs to the running program (display, input, sprite and sound tables).
void forget_the_game_before() {
  reset_field_play_state();
  reset_runtime_play_state();
  reset_screens_play_state();
}

}  // namespace

void title_hand_over() {
  choose_chapter_folder();
  forget_the_game_before();
  load_project();
  for (std::int32_t& page : previous_page) page = -1;
  refresh_event_pages(0);
  music_reset_channels();
  sprites_delete_all();
  map_init_state = -1;
  load_chapter_resources();
  reset_player_and_map();
  reset_windows_and_party();
  // A chapter without a viewed-page file starts with nothing read, not with the
  // marks of the chapter played before.
  zero_fill(viewed_pages);
  load_chk_page();
  text_revealing = 0;
}
