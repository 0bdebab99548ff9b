// State and pieces of the headless back end (clock, scripted events, input, window
// and frames), which headless_backend.cpp gathers into its table of operations.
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
std::int32_t clock_ms();
void wait_ms(std::int32_t ms);
std::int64_t unix_time();
void reset_clock();

// ---- input as the scripted events left it
inline constexpr int kKeyCount = 256;
struct InputState {
  bool keys[kKeyCount] = {};
  std::map<int, XPadState> xpads;        // connected pads by number (1-based)
  std::map<int, DirectPadState> dpads;
};
extern InputState g_input;
int key_down(int dik_code);
int read_xpad(int pad, XPadState* out);
int read_dpad(int pad, DirectPadState* out);
void reset_input();

// ---- scripted events
// Applies the events (and runs the actions) now due: the back end's pump.
void apply_due_events();
// Time of the first pending event that ends blocking while inactive (activation,
// close or quit); false when none is scripted.
bool next_wake_time(std::int64_t* time_ms);
void clear_events();

// ---- window
int open_window();
void wait_while_inactive();
int display_mode_count();
DisplayMode display_mode(int index);
void reset_window();

// ---- frames: counts and hashes the back buffer (keeps it when asked)
int capture_frame();

}  // namespace plat_life::hl
