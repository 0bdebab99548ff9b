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
// Shared conversion buffers of to_sjis_temp and from_sjis_temp.
extern std::vector<char> narrow_buffer;
extern std::vector<wchar_t> wide_buffer;

// ---- bitmap text

// ---- list and choice windows

// ---- sprite layer

// ---- sound slots and music channels

// ---- chapter resources
