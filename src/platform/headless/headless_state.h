// State shared by the headless back end's clock, scripted events, input and window.
#pragma once

#include <cstdint>
#include <map>

#include "platform/platform.h"

namespace plat_life::hl {

// ---- clock
extern std::int64_t g_now_ms;          // virtual time
extern std::int64_t g_blocked_ms;      // virtual time spent blocked while inactive
// Moves the virtual clock (and the mixer with it) on by ms; nothing for ms <= 0.
void advance_clock(std::int64_t ms);

// ---- input as the scripted events left it
inline constexpr int kKeyCount = 256;
struct InputState {
  bool keys[kKeyCount] = {};
  std::map<int, XPadState> xpads;        // connected pads by number (1-based)
  std::map<int, DirectPadState> dpads;
};
extern InputState g_input;

// ---- scripted events
// Time of the first pending event that ends blocking while inactive (activation,
// close or quit); false when none is scripted.
bool next_wake_time(std::int64_t* time_ms);
void clear_events();

}  // namespace plat_life::hl
