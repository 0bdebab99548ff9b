// The ending screens (staff roll and game over) in tests that run whole frames of
// the main loop: marker images that tell afterwards which screen ran, and the end
// of such a screen at its first picture, so that a test need not sit through it.
#pragma once

#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace support {

// Writes a small image for each background and staff image of the staff roll and
// for the game-over plate, each of its own height.
void write_ending_screen_images(const TempDir& dir);
// The ending screen whose images stand in graph slots 1 and 2, for the current
// chapter_name: "staff_roll_screen(0)", "staff_roll_screen(1)",
// "staff_roll_screen(0|1)" (a chapter whose two backgrounds are the same),
// "game_over_screen", or "" when neither ran.
std::string ending_screen_in_slots();
// The next picture presented closes the window: a screen with a loop of its own
// ends the process (ProcessExit) at its first picture.  `at_picture` runs first.
void close_at_next_picture(std::function<void()> at_picture = nullptr);
// After a ProcessExit: a fresh platform (no close pending), the game's graph
// slots, sound slots and off-screen picture forgotten with the old one.
void restart_platform();

}  // namespace support
