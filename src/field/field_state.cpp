// Definitions of the field's shared globals.
#include "field/field_state.h"

// ---- shared flags and requests that steer the main loop
std::int32_t suspend_barred = 0;

// ---- project data

// ---- map data

// ---- event states and page selection

// ---- chapter map fix-ups

// ---- player, events, chaser, camera
std::int32_t player_x = 0, player_y = 0;

// ---- translated item names

// ---- script loading and command lines
