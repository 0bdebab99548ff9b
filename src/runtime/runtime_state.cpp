// Definitions of the runtime's shared globals, one block per topic.
#include "runtime/runtime_state.h"

// ---- start-up and main loop

// ---- settings files

// ---- input

// ---- display mode and presentation

// ---- text helpers and line lists
std::vector<char> narrow_buffer;
std::vector<wchar_t> wide_buffer;

// ---- bitmap text

// ---- list and choice windows

// ---- sprite layer

// ---- sound slots and music channels

// ---- chapter resources
