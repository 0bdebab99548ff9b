// The real program (the `nightmoth` executable, SDL back end) started in a sample
// folder on a virtual X server and driven with keys sent through X: the opening
// from the title to the first map (or, in a folder whose first page ends the game
// badly, to the game-over screen), recognised on window captures by comparing
// coarse pictures with the same opening played headless in this process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "e2e/sample_game.h"
#include "support/virtual_display.h"

namespace e2e {

// A part of a 640x480 picture compared as columns x rows cells of mean colour:
// two pictures look alike there when every cell's colours are within kCellTolerance
// of each other in each channel.  The title's rows wave and the courtyard has rain
// and thunder, so single frames differ: a real program is polled until a capture
// matches.
struct Region {
  int x, y, width, height, columns, rows;
};
inline constexpr int kCellTolerance = 24;
inline constexpr Region kWholePicture{0, 0, 640, 480, 8, 6};
// The middle row of the title's selector: on the main menu "Chapter 1" on its bar
// (not there while the title slides up to the menu, when the menu takes no keys yet).
inline constexpr Region kSelectorRow{240, 296, 160, 24, 4, 1};
// The two text lines of the message window, in cells of a few letters: a message
// shown whole (not while its letters appear one by one).
inline constexpr Region kMessageText{60, 376, 520, 52, 26, 4};
// The letters on the game-over screen's title plate, in cells a little wider than
// a letter's stroke: the plate standing steady at the centre (not while the screen
// fades in without it, nor while it trembles in).
inline constexpr Region kGameOverLetters{136, 208, 368, 64, 23, 4};

// A picture to recognise: what it looks like, and where to compare.
struct Reference {
  std::string name;
  Shot shot;
  std::vector<Region> regions;
};
// The pictures on the way from the program's start to the first map.
struct OpeningPictures {
  Reference prompt;     // the title waiting for the accept key
  Reference menu;       // the main menu, taking keys
  Reference first_map;  // the courtyard with its intro's first message shown whole
};

// Plays the opening headless in the working folder (a SampleFolder) and keeps its
// pictures; false (with a failure added) when the walkthrough did not get through.
bool play_opening(OpeningPictures* pictures);

// Makes the first page of the sample folder's chapter (the courtyard's intro) begin
// with the bad end, so that "New Game" leads straight to the game-over screen; its
// chapter folder then holds links to the sample's files and that page's script.
// False (with a failure added) when the sample's script has no such page.
bool begin_with_the_bad_end(const SampleFolder& folder);
// Plays headless in the working folder (made by begin_with_the_bad_end) from the
// start through "Chapter 1" and "New Game" to the game-over screen, and keeps its
// picture once the plate stands steady (before the hand and the blood prints).
bool play_to_the_game_over(Reference* game_over);

// The cells of a region of a picture, row by row.
std::vector<std::uint32_t> region_cells(const Shot& picture, const Region& region);
bool looks_like(const Shot& picture, const Reference& reference);
// The cells of each region that differs ("got/want", the cells beyond the tolerance
// marked), to print when a picture did not match.
std::string cells_difference(const Shot& picture, const Reference& reference);
// A window capture as a 640x480 picture (nearest pixel when the window's size differs).
Shot game_sized(const std::vector<std::uint32_t>& pixels, int width, int height);

// The CLOCK_MONOTONIC time now, in nanoseconds (the present probe's clock).
std::int64_t monotonic_ns();

// The present probe logs the first presents of a run, this many.
inline constexpr std::size_t kProbeLoggedPresents = 3600;

// The program's window title.
inline constexpr const char* kWindowTitleRegex = "^Nightmoth \\(Ver\\.Apr 26 2016\\)$";

// One run of the real program: started (with no arguments) in the working folder as
// it is when the object is made, on the given display, with its sound device made
// to fail (the ALSA driver over a configuration that does not exist), its output in
// <scratch>/game.log and its runtime folder <scratch>/runtime.  With probe set, the
// present probe is preloaded and logs to <scratch>/presents.log.  The program is
// killed, if still running, when the object goes.
class RealGame {
 public:
  RealGame(const std::string& display, const std::string& scratch, bool probe);
  pid_t pid() const { return child_->pid(); }
  // CLOCK_MONOTONIC nanoseconds just before the program was spawned.
  std::int64_t spawned_ns() const { return spawned_ns_; }

  // Waits until the program's window exists; false after patience.
  bool wait_window(std::chrono::milliseconds patience);
  // Focuses the window and presses the key (an X keysym such as "Return"): down,
  // held for a few of the program's frames (it reads key states once a frame), up.
  void press(const std::string& keysym);
  // Waits until the program has presented `frames` more pictures, however slowly it
  // runs (counted by the present probe; without it, waits `fallback`).  Gives up
  // after support::kRealWindowPatience.
  void wait_frames(int frames, std::chrono::milliseconds fallback) const;
  // Captures the window until a capture looks like the reference; false after
  // patience.  The last capture stays in last_capture().
  bool wait_for(const Reference& reference, std::chrono::milliseconds patience);
  const Shot& last_capture() const { return last_; }
  // Asks the window to close (as a window manager's close box does) and waits for
  // the program's end; false when it did not end in time.  *status as waitpid gives it.
  bool close(std::chrono::milliseconds patience, int* status);
  // The CLOCK_MONOTONIC time by which close() had sent its request and the X server
  // had taken it (sending waits for the server's answer); 0 before close().
  std::int64_t close_sent_ns() const { return close_sent_ns_; }

  // Everything the program wrote to its standard output and error so far.
  std::string output() const;
  // The present probe's times (CLOCK_MONOTONIC nanoseconds), in order.
  std::vector<std::int64_t> presents() const;
  // The program's peak resident memory (VmHWM) in kilobytes; -1 when unknown.
  long peak_resident_kb() const;

 private:
  std::string display_, log_path_, presents_path_;
  std::int64_t spawned_ns_ = 0;
  std::int64_t close_sent_ns_ = 0;
  std::unique_ptr<support::ChildProcess> child_;
  unsigned long window_ = 0;
  Shot last_;
};

// Waits until the program's window looks like the reference; patience as in
// RealGame::wait_for.  On failure, *failure says which picture was not reached and
// how the last capture differed from it.  The last capture and the reference are
// kept with keep_shot (real_<name>.png, real_<name>_reference.png).
bool reach(RealGame& game, const Reference& reference, std::chrono::milliseconds patience,
           std::string* failure);
// Drives a started program from its start to a new game of chapter 1 as a player
// would: waits for its window, for the title's prompt and presses Return, for the
// main menu and presses Return ("Chapter 1") and Return ("New Game").  patience is
// for each picture; *failure as for reach (or that the window did not appear).
bool drive_to_new_game(RealGame& game, const OpeningPictures& pictures,
                       std::chrono::milliseconds patience, std::string* failure);
// drive_to_new_game, then waits for the first map.
bool drive_to_first_map(RealGame& game, const OpeningPictures& pictures,
                        std::chrono::milliseconds patience, std::string* failure);

}  // namespace e2e
