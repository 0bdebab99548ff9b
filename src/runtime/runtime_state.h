// The runtime's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- start-up and main loop

// ---- settings files

// ---- input

// ---- display mode and presentation

// ---- text helpers and line lists

// ---- bitmap text

// ---- list and choice windows

// ---- sprite layer

// ---- sound slots and music channels

// ---- chapter resources
