// The field's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- shared flags and requests that steer the main loop

// ---- project data

// ---- map data

// ---- event states and page selection

// ---- chapter map fix-ups

// ---- player, events, chaser, camera

// ---- translated item names

// ---- script loading and command lines
