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

// Holds accept through every intro (states 0 to 12) when hold_intro is set, and
// makes the moves in order, one tap at a time with a released frame between taps;
// ends once the last move is made.
// A title that never reaches a move's state would loop for ever: a close request
// 40 virtual seconds on ends it (the test then fails on ProcessExit).
void drive_title(std::vector<TitleMove> moves, bool hold_intro = true);
inline constexpr std::int32_t kTitleDriveLimitMs = 40000;

// For tests of other parts that reach the title screen: every visit of the title
// is played through with accept alone (held through the intro, tapped on an
// unlock notice and in each menu: the row under the cursor, "New Game", "Yes"),
// and on_visit runs at the
// first picture of each visit.  Keys are touched only while the title runs; the
// pilot lasts until the back end is reset.  A barred row under the cursor (a
// chapter without data) would refuse accept for ever: the pilot then asks the
// program to close.
void autopilot_title(std::function<void()> on_visit);

// The moves that start chapter row `row` of the main menu with "New Game" (the
// main menu's cursor on row 0, no suspend file).
std::vector<TitleMove> new_game_moves(int row = 0);

}  // namespace support
