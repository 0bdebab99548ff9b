// The play state of a program that has just started, and the way back to it
// when a chapter starts.
#pragma once

// The play state's start values where they are not the values the globals are
// defined with: hit points, the placeholder script line, the strong quake off,
// the first save slot, the windows out of sight, every event opaque, the route
// and item lists at their 64 entries, the title's camera.  Start-up sets them
// once; reset_play_state sets them again.
void set_play_start_values();
// The event route and item lists resized to exactly 64 entries each (new entries
// empty); part of the start values.
void init_route_and_inventory_lists();

// Puts the play state where a program that has just started has it: the three
// play-state resets (each global back to the value it is defined with), then
// set_play_start_values().  A chapter start calls it before it sets up the
// chapter; what outlasts a game (settings, progress tables, the screens' own
// values, the sprite and sound tables) is kept.
void reset_play_state();
