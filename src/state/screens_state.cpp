// Definitions of the screens' shared globals.
#include "state/screens_state.h"

#include "state/zero_fill.h"

// ---- requests and scene that steer the main loop
std::int32_t scene = 0;
std::int32_t game_menu_open = 0;
std::int32_t title_request = 0;
std::int32_t credits_request = 0;
std::int32_t bad_end_request = 0;
// suspend_load_request and display_mode_index are reset only by reset_screens_state, not by the
// play-state reset, so a chapter start keeps them.
std::int32_t suspend_load_request = 0;
std::int32_t suspend_restore_count = 0;
std::int32_t save_cursor = 0;
std::int32_t play_seconds = 0;
std::int32_t display_mode_index = 0;

// ---- suspend and resume
EventState staged_event_states[kEventsPerMap];
EventPosition staged_event_pos[kEventsPerMap];
std::int32_t staged_event_enabled[kEventsPerMap];
std::int32_t staged_event_done[kEventsPerMap];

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
std::int32_t title_presents = 0;
std::int32_t title_offset = 0;
std::int32_t title_hover = 0;
// marker_row and extra_marker_row start at 0, not at the -1 that asks for a rebuild.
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
std::int32_t save_header[kSaveHeaderWords];
std::int32_t slot_state[kSaveSlotCount];
LineList slot_texts;
std::int32_t slot_play_seconds[kSaveSlotCount];
std::int32_t slot_player_graphic[kSaveSlotCount];
std::int32_t slot_faces[kSlotFaceCount];
std::int32_t slot_faces_shown[kSlotFaceCount];
std::int32_t save_screen_ready = 0;
std::int32_t save_screen_state = 0;
std::int32_t save_screen_timer = 0;
std::int32_t save_screen_prev_dirs = 0;
std::int32_t save_panel_x[kSaveSlotCount];
std::int32_t save_cursor_y = 0;
std::int32_t save_shade = 0, save_shade_step = 0;
std::int32_t candle_flicker_count = 0, candle_flicker = 0, candle_sway_count = 0;
std::int32_t save_done_effect = 0;
std::int32_t blood_spread = 0, blood_drop_count = 0;
std::int32_t save_frame_toggle = 0;
std::int32_t save_failed = 0;

// ---- in-game menu
std::int32_t game_menu_state = 0;
GameMenuRun game_menu_run;

// ---- game-over screen
std::int32_t game_over_hand_scale = 0;
std::int32_t game_over_twitch = 0;

// ---- staff-roll screen
std::int32_t staff_strip_count = 0;
std::int32_t staff_scroll = 0;
StaffSplash staff_splash{};

// ---- victims screen
std::int32_t victims_mode = 0;
std::int32_t victims_tab = 0;
std::int32_t victims_group = 0;
std::int32_t victims_col = 0, victims_row = 0;
std::int32_t victims_selected = 0;
std::int32_t victims_prev_selected = 0;
std::int32_t victims_count = 0;
std::int32_t victims_list_valid = 0;
std::int32_t victims_prev_dirs = 0;
std::int32_t victims_leaving = 0;
std::int32_t victims_detail_alpha = 0;
// The only plain scalar in this file with a non-zero start value; reset_screens_state sets the
// same 55 again.
std::int32_t victims_tab_spacing = 55;
std::int32_t select_bar_x = 0, select_bar_y = 0, select_bar_width = 0;
std::int32_t select_bar_target_x = 0, select_bar_target_y = 0, select_bar_target_width = 0;
std::int32_t frame_box_ready = 0, select_bar_ready = 0;
LineList victims_groups;
LineList victims_labels, victims_headings, victims_detail1, victims_detail2, victims_detail3;
std::int32_t victims_tag_state[kVictimsListMax];
std::int32_t victims_chapter[kVictimsListMax];
std::int32_t victims_number[kVictimsListMax];
std::int32_t victims_total[kVictimsChapterCount];
std::int32_t victims_collected[kVictimsChapterCount];

// Resets the subset a chapter start must not carry over. reset_screens_state calls it first, and
// each global is reset by exactly one of the two bodies, so a new global belongs in just one of
// them.
void reset_screens_play_state() {
  // requests and scene that steer the main loop
  game_menu_open = 0;
  title_request = 0;
  credits_request = 0;
  bad_end_request = 0;
  // suspend_restore_count is cleared here but suspend_load_request is not, so a suspend-load
  // request set on the title outlasts this reset.
  suspend_restore_count = 0;
  save_cursor = 0;
  play_seconds = 0;
  // suspend and resume
  zero_fill(staged_event_states);
  zero_fill(staged_event_pos);
  zero_fill(staged_event_enabled);
  zero_fill(staged_event_done);
  // save and load screen
  zero_fill(viewed_pages_copy);
  zero_fill(save_header);
  zero_fill(slot_state);
  slot_texts.clear();
  zero_fill(slot_play_seconds);
  zero_fill(slot_player_graphic);
  zero_fill(slot_faces);
  zero_fill(slot_faces_shown);
  // Clearing save_screen_ready makes the next opening of the save or load screen read the
  // chapter's general save file again.
  save_screen_ready = save_screen_state = save_screen_timer = save_screen_prev_dirs = 0;
  zero_fill(save_panel_x);
  save_cursor_y = 0;
  save_shade = save_shade_step = 0;
  candle_flicker_count = candle_flicker = candle_sway_count = 0;
  save_done_effect = 0;
  blood_spread = blood_drop_count = 0;
  save_frame_toggle = 0;
  save_failed = 0;
  // in-game menu
  game_menu_state = kGameMenuMain;
  // Value-initialising GameMenuRun empties description and zeroes face_graphics, previous_state,
  // shown_item and suspend_failed.
  game_menu_run = GameMenuRun{};
}

// Full reset: first the play-state subset through reset_screens_play_state, then every kept
// global, using the same start values as their definitions.
void reset_screens_state() {
  reset_screens_play_state();
  // requests and scene that steer the main loop
  scene = 0;
  suspend_load_request = 0;
  display_mode_index = 0;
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
  title_presents = 0;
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
  // game-over screen
  game_over_hand_scale = 0;
  game_over_twitch = 0;
  // staff-roll screen
  staff_strip_count = 0;
  staff_scroll = 0;
  // StaffSplash has no member initialisers, so the empty braces zero all five fields, matching the
  // staff_splash{} definition.
  staff_splash = StaffSplash{};
  // victims screen
  victims_mode = 0;
  victims_tab = 0;
  victims_group = 0;
  victims_col = 0;
  victims_row = 0;
  victims_selected = 0;
  victims_prev_selected = 0;
  victims_count = 0;
  victims_list_valid = 0;
  victims_prev_dirs = 0;
  victims_leaving = 0;
  victims_detail_alpha = 0;
  // Must match the 55 the global is defined with, or a full reset and a fresh start would lay out
  // the tabs differently.
  victims_tab_spacing = 55;
  select_bar_x = select_bar_y = select_bar_width = 0;
  select_bar_target_x = select_bar_target_y = select_bar_target_width = 0;
  frame_box_ready = 0;
  select_bar_ready = 0;
  // The victims screen's six LineLists are cleared in one loop; a new list for that screen must be
  // added to this list too.
  for (LineList* list : {&victims_groups, &victims_labels, &victims_headings, &victims_detail1,
                         &victims_detail2, &victims_detail3})
    list->clear();
  zero_fill(victims_tag_state);
  zero_fill(victims_chapter);
  zero_fill(victims_number);
  zero_fill(victims_total);
  zero_fill(victims_collected);
}
