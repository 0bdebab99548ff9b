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

// ---- achievements and statistics

// ---- title screen

// ---- configuration menu

// ---- save and load screen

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
  // achievements and statistics
  // title screen
  // configuration menu
  // save and load screen
  // in-game menu
  // game-over screen
  // staff-roll screen
  // victims screen
}
