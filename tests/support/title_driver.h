// Plays the title screen through the headless back end: keys are pressed between
// frames (after each present) according to the title's state, so a test names the
// choices instead of counting frames.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace support {

// DirectInput codes of the keys the title reads.
inline constexpr int kKeyAccept = 28;   // Enter
inline constexpr int kKeyCancel = 1;    // Escape
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyDown = 208;

// Calls step after every present, before the next frame reads its input, for as
// long as it returns true.
void each_present(std::function<bool()> step);

// In title state `state` (once its selector is ready, in the menu states), tap
// `key`: down now, up after the next present.
struct TitleMove {
  std::int32_t state;
  int key;
};

// Holds accept through the intro (states 0 to 12) when hold_intro is set, then
// makes the moves in order, one tap at a time with a released frame between taps.
// A title that never reaches a move's state would loop for ever: a close request
// two virtual minutes on ends it (the test then fails on ProcessExit).
void drive_title(std::vector<TitleMove> moves, bool hold_intro = true);
inline constexpr std::int32_t kTitleDriveLimitMs = 120000;

// The moves that start chapter row `row` of the main menu with "New Game" (the
// main menu's cursor on row 0, no suspend file).
std::vector<TitleMove> new_game_moves(int row = 0);

}  // namespace support
