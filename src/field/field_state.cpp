// Definitions of the field's shared globals.
#include "field/field_state.h"

// ---- shared flags and requests that steer the main loop

// ---- project data

// ---- map data

// ---- event states and page selection

// ---- chapter map fix-ups

// ---- player, events, chaser, camera

// ---- translated item names

// ---- script loading and command lines
