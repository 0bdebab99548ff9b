// Definitions of the runtime's shared globals, one block per topic.
#include "runtime/runtime_state.h"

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
