// Definitions of the screens' shared globals.
#include "state/screens_state.h"

#include "state/zero_fill.h"

// ---- requests and scene that steer the main loop
std::int32_t scene = 0;
std::int32_t game_menu_open = 0;
std::int32_t title_request = 0;
std::int32_t credits_request = 0;
std::int32_t bad_end_request = 0;
std::int32_t suspend_load_request = 0;
std::int32_t suspend_restore_count = 0;
std::int32_t save_cursor = 0;
std::int32_t play_seconds = 0;
std::int32_t display_mode_index = 0;

// ---- suspend and resume
EventState staged_event_states[kEventsPerMap];
EventPosition staged_event_pos[kEventsPerMap];

// ---- progress files
std::int32_t endings[kEndingCount];
std::int32_t name_tags[kNameTagCount];
std::int32_t unlock_notices[kUnlockNoticeCount];
LineList game_data_text;
std::int32_t viewed_pages[kViewedPageCount];
LineList victim_lines;
LineList victim_field1;
LineList victim_field2;
LineList victim_field3;

// ---- achievements and statistics

// ---- title screen
TitleRun title_run;
std::int32_t title_offset = 0;
std::int32_t title_hover = 0;
std::int32_t marker_row = 0;
std::int32_t chapter_choice = 0;
std::int32_t extra_choice = 0;
std::int32_t extra_marker_row = 0;
bool continue_tested = false;
std::int32_t continue_tested_chapter = 0;
bool continue_barred = false;
std::int32_t blink_step = 0;
std::int32_t title_pulse = 0;

// ---- configuration menu
std::int32_t display_mode_index_running = 0;
bool window_mode_choice = false;
bool window_mode_at_entry = false;
std::int32_t config_last_row = 0;
std::int32_t config_repeat_delay = 0;
bool config_save_failed = false;

// ---- save and load screen
std::int32_t viewed_pages_copy[kViewedPageCount];

// ---- in-game menu

// ---- game-over screen

// ---- staff-roll screen

// ---- victims screen

void reset_screens_state() {
  // requests and scene that steer the main loop
  scene = 0;
  game_menu_open = 0;
  title_request = 0;
  credits_request = 0;
  bad_end_request = 0;
  suspend_load_request = 0;
  suspend_restore_count = 0;
  save_cursor = 0;
  play_seconds = 0;
  display_mode_index = 0;
  // suspend and resume
  zero_fill(staged_event_states);
  zero_fill(staged_event_pos);
  // progress files
  zero_fill(endings);
  zero_fill(name_tags);
  zero_fill(unlock_notices);
  game_data_text.clear();
  zero_fill(viewed_pages);
  victim_lines.clear();
  victim_field1.clear();
  victim_field2.clear();
  victim_field3.clear();
  // achievements and statistics
  // title screen
  title_run = TitleRun{};
  title_offset = 0;
  title_hover = 0;
  marker_row = 0;
  chapter_choice = 0;
  extra_choice = 0;
  extra_marker_row = 0;
  continue_tested = false;
  continue_tested_chapter = 0;
  continue_barred = false;
  blink_step = 0;
  title_pulse = 0;
  // configuration menu
  display_mode_index_running = 0;
  window_mode_choice = false;
  window_mode_at_entry = false;
  config_last_row = 0;
  config_repeat_delay = 0;
  config_save_failed = false;
  // save and load screen
  zero_fill(viewed_pages_copy);
  // in-game menu
  // game-over screen
  // staff-roll screen
  // victims screen
}
