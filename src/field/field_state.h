// The field's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- shared flags and requests that steer the main loop
// While 1, a choice-window row reading "Suspend" is dimmed and cannot be chosen.
extern std::int32_t suspend_barred;

// ---- project data

// ---- map data

// ---- event states and page selection

// ---- chapter map fix-ups

// ---- player, events, chaser, camera
extern std::int32_t player_x, player_y;          // pixels

// ---- translated item names

// ---- script loading and command lines
