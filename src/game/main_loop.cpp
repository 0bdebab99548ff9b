// One frame of the game: input, field logic, map initialisation, screen requests,
// map loading, the scene, sound, play time, presents, close checks and pacing.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "field/data/event_pages.h"
#include "field/field.h"
#include "game/startup.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/frame_regulator.h"
#include "runtime/input.h"
#include "runtime/screen_loop.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kMapInitialised = 2;
constexpr int kFirstEffectSprite = 600;
constexpr int kLightRadiusDark = 1450;
constexpr std::int64_t kShadeUnits = 100;   // map_shade counts hundredths of the overlay's alpha
constexpr int kMenuOpenSound = 3;
constexpr int kSceneField = 0;
constexpr int kSceneSave = 1;
constexpr int kSceneLoad = 2;
constexpr int kPreviewChaserMap = 7;
// Words of an EventState that a resumed state keeps over the chosen page.
constexpr std::size_t kRestoredWords = 19;

void run_field_logic() {
  if (scene != kSceneField || game_menu_open != 0) return;
  // A title asked for at the end of the last frame (the load screen left, the
  // menu's return to the title) comes before anything on the field moves.
  if (title_request == 1) return;
  if (event_running == 0) update_player_movement();
  update_event_movement();
  if (event_running == 1 && suspend_load_request == 0) run_event_script();
}

void initialise_map_events() {
  for (std::int32_t& v : event_walk_counter) v = 0;
  std::memcpy(event_enabled_snapshot, event_enabled, sizeof event_enabled_snapshot);
  for (std::int32_t& v : previous_page) v = -1;
  text_skipping = 0;
  const bool restoring = suspend_restore_count == 1;
  for (int k = 0; k < kEventsPerMap; ++k) {
    if (restoring) {
      event_states[k] = staged_event_states[k];
      event_pos[k] = staged_event_pos[k];
    } else {
      event_states[k] = EventState{};
    }
  }
  refresh_event_pages(0);
  if (restoring) {
    for (int k = 0; k < kEventsPerMap; ++k)
      std::memcpy(&event_states[k], &staged_event_states[k], kRestoredWords * sizeof(std::int32_t));
  }
  current_map = shown_map;
  for (std::int32_t& v : event_done) v = 0;
  loaded_map = -1;
  face_shown = 0;
  event_running = 0;
  start_auto_run_page();
  map_changed_by_teleport = 1;
  player_walking = 0;
}

void serve_requests() {
  if (credits_request == 1 || credits_request == 2) {
    const int mode = credits_request == 1 ? 0 : 1;
    credits_request = 0;
    staff_roll_screen(mode);
  }
  if (bad_end_request == 1) {
    bad_end_request = 0;
    game_over_screen();
  }
  if (title_request == 1) {
    title_request = 0;
    title_screen();
  }
  if (suspend_load_request == 1) {
    suspend_load_request = 0;
    suspend_load();
  }
}

void read_map_script() {
  script_map_lines.clear();
  // Without a chapter there is no chapter folder to read from.
  if (chapter_name.empty()) return;
  read_text_lines(wformat(L"%s/SCRIPT_MAP%d.dat", chapter_name.c_str(), shown_map), script_map_lines);
}

void apply_map_settings() {
  const MapSettings& m = map_settings[shown_map];
  // The map loads of a resume keep the darkness the suspend file brought back,
  // lit map or dark: a script may have darkened the map since it was entered.
  if (suspend_restore_count == 0) {
    if (m.darkness == 0) {
      darkness_mode = 0;
    } else {
      light_radius = kLightRadiusDark;
      darkness_mode = 1;
    }
  }
  haze_mode = m.haze;
  haze_alpha = 0;
  // A damaged settings word saturates instead of overflowing; the overlay holds
  // its alpha to 0-255 when drawn.
  if (keep_shade_on_entry == 0)
    map_shade = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{m.shade} * kShadeUnits, INT32_MIN, INT32_MAX));
  random_thunder = m.thunder == 1 ? 1 : 0;
  chaser_barred_here =
      (m.chaser_barred == 1 || (chapter_name == L"extrapreview" && current_map == kPreviewChaserMap)) ? 1 : 0;
}

void load_current_map() {
  map_loaded = 0;
  shown_map = current_map;
  const bool valid = shown_map >= 0 && shown_map < kMapCount;
  if (title_request != 1) map_data_read();
  if (valid) {
    std::memcpy(page_counts, &project_page_counts[shown_map * kEventsPerMap], sizeof page_counts);
    std::memcpy(event_enabled, &project_event_enabled[shown_map * kEventsPerMap], sizeof event_enabled);
  }
  read_map_script();
  map_loaded = 1;
  refresh_event_pages(2);
  for (std::int32_t& v : event_walk_counter) v = 0;
  std::memcpy(event_enabled_snapshot, event_enabled, sizeof event_enabled_snapshot);
  for (std::int32_t& v : event_done) v = 0;
  std::memcpy(event_prev_pos, event_pos, sizeof event_prev_pos);
  if (suspend_restore_count == 0) {
    rain_visible = 0;
    rain_on = 0;
  }
  for (int i = 0; i < kEffectSpriteCount; ++i) {
    effect_sprite_on[i] = 0;
    sprite_delete(kFirstEffectSprite + i);
  }
  refresh_event_pages(0);
  if (valid) apply_map_settings();
  if (suspend_restore_count == 0) point_bgm.enabled = 0;
  if (suspend_restore_count > 0) --suspend_restore_count;
}

void draw_scene() {
  if (scene == kSceneField) {
    draw_field();
  } else if (scene == kSceneSave) {
    save_load_screen(0);
  } else if (scene == kSceneLoad) {
    save_load_screen(1);
  }
  if (game_menu_open == 1) game_menu();
}

void open_menu_on_cancel() {
  // Only on the field: on the save and load screen cancel means "leave".
  if (input_state.cancel_pressed == 0 || event_running != 0 || game_menu_open != 0 || player_step_dir != 0 ||
      time_limit_on != 0 || scene != kSceneField)
    return;
  game_menu_open = 1;
  sound_play(kMenuOpenSound, 1);  // nothing when the slot holds no sound
}

void update_sound_and_effects() {
  music_update();
  jingle_update();
  point_bgm_update(player_x, player_y);
  update_thunder();
  if (movie_request == 1) {
    play_layout_movie();
    movie_request = 0;
  }
}

void count_play_time() {
  if (++frame_counter >= kPlayTimeFrames) {
    ++play_seconds;
    frame_counter = 0;
  }
}

}  // namespace

bool main_loop_step(bool first_frame) {
  if (!first_frame) {
    input_poll();
    run_field_logic();
    update_camera();
    if (map_init_state != kMapInitialised) initialise_map_events();
    map_init_state = kMapInitialised;
    serve_requests();
  }
  if (loaded_map != current_map) load_current_map();
  loaded_map = current_map;
  draw_scene();
  open_menu_on_cancel();
  update_sound_and_effects();
  count_play_time();
  const bool drawn = frame_drawn == 1;
  if (drawn) present_and_check_close();
  if (PumpWindowMessages() != 0) ExitProcess(0);
  screen_close_check();
  if (drawn) present_and_check_close();
  fps_wait();
  return true;
}
