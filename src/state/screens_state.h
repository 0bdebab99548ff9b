// The screens' shared globals.
#pragma once

#include <cstdint>

#include "state/field_state.h"

// ---- requests and scene that steer the main loop
extern std::int32_t scene;                         // 0 field, 1 save screen, 2 load screen
extern std::int32_t game_menu_open;
extern std::int32_t title_request;
extern std::int32_t credits_request;               // 1 or 2: the staff roll (mode 0 or 1)
extern std::int32_t bad_end_request;
extern std::int32_t suspend_load_request;
extern std::int32_t suspend_restore_count;         // map loads left that keep a resumed state
extern std::int32_t save_cursor;
extern std::int32_t play_seconds;
extern std::int32_t display_mode_index;            // the configured mode among those offered

// ---- suspend and resume
// The event states and positions read from a suspend file, applied at the next
// map initialisation and map entry.
extern EventState staged_event_states[kEventsPerMap];
extern EventPosition staged_event_pos[kEventsPerMap];

// ---- progress files

// ---- achievements and statistics

// ---- title screen

// ---- configuration menu

// ---- save and load screen

// ---- in-game menu

// ---- game-over screen

// ---- staff-roll screen

// ---- victims screen

// Puts every global above back to its value at program start.
void reset_screens_state();
