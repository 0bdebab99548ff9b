// Page selection for the events of the shown map and the tile hit test.
#pragma once

#include "state/field_state.h"

inline constexpr int kRefreshPages = 0;
inline constexpr int kRefreshMapEntry = 2;
inline constexpr int kAutoRunLastEvent = 62;  // event 63 never starts by itself

// True when the map number addresses one of the 48 maps.
bool map_number_valid(int map);

// True when flag is a game flag (0-511) that is on (equal to 1).
bool flag_is_on(int flag);
// The value of game flag `flag`; 0 for a number outside 0-511.
std::int32_t flag_value(int flag);
// Sets game flag `flag`; a number outside 0-511 changes nothing.
void flag_set(int flag, std::int32_t value);

// Starts the first automatic page of the shown map: the lowest event 0-62 whose
// trigger is auto-run, that is enabled and has not run since the map was entered.
// Its page script is loaded when it has an active page; either way the event runs
// and is marked done.  Used at map entry and at the end of every page.
void start_auto_run_page();
