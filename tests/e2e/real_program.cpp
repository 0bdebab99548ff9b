/*
 * Drives the real game binary as a child process on an X display and checks its window against
 * reference pictures taken in-process. play_opening and play_to_the_game_over take those
 * references through a Walkthrough. RealGame starts the binary in a scratch environment,
 * optionally preloading a probe that logs present times so waits can count frames instead of
 * sleeping. reach captures the window, scales it to 640 x 480 and compares the reference's region
 * cells within kCellTolerance, keeping both pictures. drive_to_new_game and drive_to_first_map
 * chain these checks with key presses, so the references must be filled before they are called.
 */
#include "e2e/real_program.h"

#include <time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;

// How long a key stays down, in the program's frames: it reads the key states once
// a frame, and the frame after the first present that follows the press sees it.
constexpr int kKeyHoldFrames = 6;
// Between the presses in a menu: a menu takes keys again a few frames after a choice.
constexpr int kFramesBetweenKeys = 24;
// The same as times, at 60 frames a second, when the presents cannot be counted
// (no present probe, or its log full: it logs the first 3600).
constexpr auto kKeyHold = 120ms;
constexpr auto kBetweenKeys = 400ms;
constexpr auto kBetweenCaptures = 100ms;

}  // namespace

bool play_opening(OpeningPictures* pictures) {
  // Each picture starts with an empty shot and the regions that looks_like compares; the capture
  // steps below fill the shots while walk.play runs.
  pictures->prompt = {"prompt", {}, {kWholePicture}};
  pictures->menu = {"menu", {}, {kWholePicture, kSelectorRow}};
  pictures->first_map = {"first_map", {}, {kWholePicture, kMessageText}};
  Walkthrough walk;
  // No key before the prompt: the logo and the title's fade-in play by themselves.
  walk.until([] { return title_run.state == kTitlePrompt; }, "the title's prompt", 3000)
      .wait_frames(30)
      .capture(&pictures->prompt.shot)
      .tap(kEnter)
      .until([] { return title_run.state == kTitleMainMenu && selector_state.active != 0; },
             "the main menu", 600)
      .wait_frames(30)
      .capture(&pictures->menu.shot);
  title_key(walk, kTitleMainMenu, kEnter);       // "Chapter 1"
  title_key(walk, kTitleNewOrContinue, kEnter);  // "New Game"
  until_chapter_started(walk);
  // The intro's narration stays up until Enter; by then the caption has gone.
  walk.until([] { return shown_map == 0 && message_waiting == 1; }, "the intro's first message", 1500)
      .wait_frames(120)
      .capture(&pictures->first_map.shot);
  return walk.play();
}

// Builds chap1 in the folder from symlinks to the sample's files, except the first map's script,
// which is written with "badend:1" as the first command of event 1's page 0. Returns false with a
// test failure if that page's header is not found.
bool begin_with_the_bad_end(const SampleFolder& folder) {
  namespace fs = std::filesystem;
  const fs::path chapter = fs::path(folder.path()) / "chap1";
  const fs::path sample = fs::path(sample_data_folder(false)) / "chap1";
  const std::string script = host_file((sample / "SCRIPT_MAP0.dat").string());
  // The page's header line; the bad end goes in as its first command.
  const std::string page = "\r\nSCRIPT1,0\r\n";
  const std::size_t at = script.find(page);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the sample's first map has no page 0 of event 1";
    return false;
  }
  fs::remove(chapter);
  fs::create_directory(chapter);
  for (const auto& entry : fs::directory_iterator(sample)) {
    if (entry.path().filename() == "SCRIPT_MAP0.dat") continue;
    fs::create_symlink(entry.path(), chapter / entry.path().filename());
  }
  // The insertion point is just past the header's closing line break: the header is 13 characters,
  // so a header found at 100 puts the command at 113.
  const std::size_t first_command = at + page.size();
  folder.dir().write("chap1/SCRIPT_MAP0.dat",
                     script.substr(0, first_command) + "badend:1\r\n" + script.substr(first_command));
  return true;
}

bool play_to_the_game_over(Reference* game_over) {
  *game_over = {"game_over", {}, {kWholePicture, kGameOverLetters}};
  // Waiting 250 frames after ending_number turns 1 lands after the plate steadies (about frame
  // 192) and before the hand and blood (about frame 392), so the shot shows the plate alone.
  Walkthrough walk;
  to_main_menu(walk);
  title_key(walk, kTitleMainMenu, kEnter);       // "Chapter 1"
  title_key(walk, kTitleNewOrContinue, kEnter);  // "New Game"
  // The screen's first frame follows the bad end; the plate stands steady from
  // about its 192nd frame, and the hand and the blood come about 200 frames later.
  walk.until([] { return ending_number == 1; }, "the bad end", 1500)
      .wait_frames(250)
      .capture(&game_over->shot);
  return walk.play();
}

// The region's cells as the cells helper computes them over its columns and rows.
std::vector<std::uint32_t> region_cells(const Shot& picture, const Region& region) {
  return cells(picture, region.x, region.y, region.width, region.height, region.columns, region.rows);
}

// False when either picture is empty; otherwise every cell of every region must be within
// kCellTolerance of the reference's. Both pictures are compared at the same coordinates, which is
// why captures go through game_sized first.
bool looks_like(const Shot& picture, const Reference& reference) {
  if (picture.pixels.empty() || reference.shot.pixels.empty()) return false;
  for (const Region& region : reference.regions) {
    const std::vector<std::uint32_t> got = region_cells(picture, region);
    const std::vector<std::uint32_t> want = region_cells(reference.shot, region);
    for (std::size_t k = 0; k < got.size(); ++k)
      if (!near_colour(got[k], want[k], kCellTolerance)) return false;
  }
  return true;
}

// Lists only the regions with a cell beyond the tolerance, one line per grid row with '*' marking
// those cells. Returns an empty string when all cells match.
std::string cells_difference(const Shot& picture, const Reference& reference) {
  if (picture.pixels.empty()) return "(no capture)\n";
  std::ostringstream out;
  for (const Region& region : reference.regions) {
    const std::vector<std::uint32_t> got = region_cells(picture, region);
    const std::vector<std::uint32_t> want = region_cells(reference.shot, region);
    std::ostringstream cells;
    bool differs = false;
    for (std::size_t k = 0; k < got.size(); ++k) {
      const bool beyond = !near_colour(got[k], want[k], kCellTolerance);
      differs = differs || beyond;
      // Ends a line after each row's last column: with 4 columns, after cells 3, 7, 11 and so on.
      cells << (beyond ? '*' : ' ') << hex_colour(got[k]) << '/' << hex_colour(want[k])
            << (int(k % region.columns) == region.columns - 1 ? "\n" : " ");
    }
    if (differs)
      out << "cells of (" << region.x << ", " << region.y << ") " << region.width << "x" << region.height
          << ", got/want, '*' beyond the tolerance of " << kCellTolerance << ":\n"
          << cells.str();
  }
  return out.str();
}

// Nearest-neighbour scaling to 640 x 480 by integer division. For a 1280 x 960 capture, pixel (5,
// 10) takes the source pixel (10, 20). An empty or sizeless capture gives an empty shot; an exact
// fit is copied as is.
Shot game_sized(const std::vector<std::uint32_t>& pixels, int width, int height) {
  Shot shot;
  if (pixels.empty() || width <= 0 || height <= 0) return shot;
  shot.width = 640;
  shot.height = 480;
  if (width == shot.width && height == shot.height) {
    shot.pixels = pixels;
    return shot;
  }
  shot.pixels.resize(std::size_t(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    const int sy = y * height / shot.height;
    for (int x = 0; x < shot.width; ++x)
      shot.pixels[std::size_t(y) * shot.width + x] = pixels[std::size_t(sy) * width + x * width / shot.width];
  }
  return shot;
}

// wait_frames compares this against the probe's logged present times, so both are read on the
// monotonic clock.
std::int64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ---- RealGame

RealGame::RealGame(const std::string& display, const std::string& scratch, bool probe)
    : display_(display), log_path_(scratch + "/game.log") {
  // XDG_RUNTIME_DIR is expected to be owned by the user with owner-only access, hence the
  // permissions set here.
  const std::string runtime = scratch + "/runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  // ALSA over a configuration file that is not there: opening the sound device
  // fails on any machine.
  std::vector<std::string> env = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "XDG_RUNTIME_DIR=" + runtime,
                                  "SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + scratch + "/no-such-alsa.conf"};
  // A program built with the sanitizers: no leak report at its _exit, and a
  // preloaded library ahead of the sanitizer's runtime is fine.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Any ASAN_OPTIONS already set are kept, and these two options are appended after a colon.
  env.push_back("ASAN_OPTIONS=" + std::string(asan && *asan ? std::string(asan) + ":" : "") +
                "detect_leaks=0:verify_asan_link_order=0");
  // Without the probe, presents_path_ stays empty, which makes wait_frames fall back to fixed
  // sleeps.
  if (probe) {
    presents_path_ = scratch + "/presents.log";
    env.push_back("LD_PRELOAD=" NIGHTMOTH_PRESENT_PROBE);
    env.push_back("NIGHTMOTH_PRESENT_LOG=" + presents_path_);
  }
  // Taken just before the spawn, on the same clock as the present log.
  spawned_ns_ = monotonic_ns();
  child_ = std::make_unique<support::ChildProcess>(std::vector<std::string>{NIGHTMOTH_GAME_BINARY}, env,
                                                   log_path_);
}

// Succeeds only when exactly one window matches the title pattern; with none or several, window_
// is left as it was.
bool RealGame::wait_window(std::chrono::milliseconds patience) {
  const std::vector<unsigned long> windows = support::wait_for_windows(display_, kWindowTitleRegex, patience);
  if (windows.size() != 1) return false;
  window_ = windows[0];
  return true;
}

// Counts the presents logged after the call, polling the log every 10 ms. For example, with frames
// 6 it returns once six present times later than since are logged. With no probe, or a log already
// holding kProbeLoggedPresents entries, it sleeps for fallback instead. kRealWindowPatience bounds
// the wait when the program stops presenting.
void RealGame::wait_frames(int frames, std::chrono::milliseconds fallback) const {
  const std::int64_t since = monotonic_ns();
  const auto deadline = std::chrono::steady_clock::now() + support::kRealWindowPatience;
  for (;;) {
    const std::vector<std::int64_t> times = presents();
    if (presents_path_.empty() || times.size() >= kProbeLoggedPresents) {
      std::this_thread::sleep_for(fallback);
      return;
    }
    const auto after = std::upper_bound(times.begin(), times.end(), since);
    // A program that stopped presenting: the picture waited for next will say so.
    if (times.end() - after >= frames || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(10ms);
  }
}

// The window is focused synchronously before the key goes down. The key is then held for
// kKeyHoldFrames frames (or kKeyHold), so the program's once-a-frame key read sees it.
void RealGame::press(const std::string& keysym) {
  const std::string xdotool = "DISPLAY=" + display_ + " xdotool ";
  support::run_command(xdotool + "windowfocus --sync " + std::to_string(window_) + " 2>/dev/null");
  support::run_command(xdotool + "keydown " + keysym);
  wait_frames(kKeyHoldFrames, kKeyHold);
  support::run_command(xdotool + "keyup " + keysym);
}

// Captures every kBetweenCaptures until the picture matches or patience runs out. At least one
// capture is tried even with zero patience. last_ keeps the latest non-empty capture, so reach can
// save it and describe the difference after a miss.
bool RealGame::wait_for(const Reference& reference, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = support::capture_window(display_, window_, &width, &height);
    if (!pixels.empty()) {
      last_ = game_sized(pixels, width, height);
      if (looks_like(last_, reference)) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kBetweenCaptures);
  }
}

// Records when the close request went out, then waits up to patience for the child to end; status
// is passed on to wait_end.
bool RealGame::close(std::chrono::milliseconds patience, int* status) {
  support::send_close_request(display_, window_);
  close_sent_ns_ = monotonic_ns();
  return child_->wait_end(patience, status);
}

std::string RealGame::output() const { return host_file(log_path_); }

// Reads "seconds nanoseconds" pairs, stopping at the first line that does not parse. wait_frames
// relies on them being in ascending order for upper_bound.
std::vector<std::int64_t> RealGame::presents() const {
  std::vector<std::int64_t> times;
  std::istringstream lines(host_file(presents_path_));
  long long seconds = 0, nanoseconds = 0;
  while (lines >> seconds >> nanoseconds) times.push_back(seconds * 1000000000 + nanoseconds);
  return times;
}

// The VmHWM line of /proc/<pid>/status, in kB, or -1 if absent. The leading newline makes the key
// match only at a line's start.
long RealGame::peak_resident_kb() const {
  const std::string status = host_file("/proc/" + std::to_string(pid()) + "/status");
  const std::string key = "\nVmHWM:";
  const std::size_t at = status.find(key);
  return at == std::string::npos ? -1 : std::atol(status.c_str() + at + key.size());
}

// Both the capture and the reference are kept as shots whether or not the picture was reached;
// failure is written only on a miss.
bool reach(RealGame& game, const Reference& reference, std::chrono::milliseconds patience,
           std::string* failure) {
  const bool reached = game.wait_for(reference, patience);
  keep_shot(game.last_capture(), "real_" + reference.name);
  keep_shot(reference.shot, "real_" + reference.name + "_reference");
  if (!reached)
    *failure = "the real program's window never looked like the " + reference.name + "; " +
               cells_difference(game.last_capture(), reference);
  return reached;
}

// Stops at the first picture not reached. Before each key it waits kFramesBetweenKeys (or
// kBetweenKeys) so the menu takes keys again: Return at the prompt, then two Returns at the menu
// for "Chapter 1" and "New Game".
bool drive_to_new_game(RealGame& game, const OpeningPictures& pictures, std::chrono::milliseconds patience,
                       std::string* failure) {
  if (!game.wait_window(patience)) {
    *failure = "the program's window did not appear";
    return false;
  }
  struct Stage {
    const Reference* reference;
    std::vector<std::string> keys;  // pressed once the picture shows
  };
  const Stage stages[] = {{&pictures.prompt, {"Return"}},
                          {&pictures.menu, {"Return", "Return"}}};  // "Chapter 1", "New Game"
  for (const Stage& stage : stages) {
    if (!reach(game, *stage.reference, patience, failure)) return false;
    for (const std::string& key : stage.keys) {
      game.wait_frames(kFramesBetweenKeys, kBetweenKeys);
      game.press(key);
    }
  }
  return true;
}

// The first map is checked only if the drive to New Game succeeded; failure holds whichever step
// failed first.
bool drive_to_first_map(RealGame& game, const OpeningPictures& pictures, std::chrono::milliseconds patience,
                        std::string* failure) {
  return drive_to_new_game(game, pictures, patience, failure) && reach(game, pictures.first_map, patience, failure);
}

}  // namespace e2e
