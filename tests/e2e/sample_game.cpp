/*
 * Plays the sample chapter from the program's start through the headless back end, and gives tests
 * helpers to read what it shows. Helpers set up a working folder linked to the sample data, list
 * and read host files, and take mean colours of frames. A Walkthrough queues steps; play()
 * schedules on_present for the next present and runs WinMain. on_present runs the watchers and the
 * front step, then reschedules itself until the queue is empty, when it asks the window to close.
 * Key presses go to the headless keyboard at their time, or are queued in file-wide pad state and
 * sent as whole pad states at presents.
 */
#include "e2e/sample_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/test_state.h"

namespace e2e {

namespace {

// Frames are 16 milliseconds of the virtual clock.
constexpr std::int32_t kFrameMs = 16;
// How long a walk of one tile may take before the walkthrough gives up.
constexpr int kFramesPerTileLimit = 60;

// Takes the 8 bits at shift: 16 gives red, 8 green and 0 blue, so channel(0x123456, 8) is 0x34.
int channel(std::uint32_t c, int shift) { return int((c >> shift) & 255); }

// The device the running walkthrough presses its keys on.
Device g_device = Device::Keyboard;

// The pad's buttons change at the first present at or after their time, in the
// order they were asked for: a whole state goes to the pad each time.
struct PadChange {
  std::int32_t at;
  int button;
  bool down;
};
// Pad changes not yet sent, kept in the order press asked for them.
std::vector<PadChange> g_pad_changes;
// The whole pad state: each send passes every button, not just the ones that changed.
XPadState g_pad{};
// Per pad button, the clock time it was last let go. play() starts each entry at INT32_MIN / 2, so
// a first press is never held back and adding kFrameMs cannot overflow.
std::int32_t g_released_at[16];

// Maps the walkthrough's DirectInput codes to pad button numbers; -1 for keys without a button,
// which press drops.
int pad_button(int key) {
  switch (key) {
    case kEnter: return kXA;
    case kEscape: return kXB;
    case kUp: return kXDpadUp;
    case kDown: return kXDpadDown;
    case kLeft: return kXDpadLeft;
    case kRight: return kXDpadRight;
    default: return -1;
  }
}

// Sends the pad changes that are due.  A button let go is pressed again at the
// earliest one frame later: the game reads the pad once a frame and would see it
// held throughout.
void send_pad_changes() {
  bool changed = false;
  std::size_t sent = 0;
  // Stops at the first change not yet due. Order is kept, so a change that is due still waits
  // behind one that is held back.
  for (; sent < g_pad_changes.size() && g_pad_changes[sent].at <= headless::Now(); ++sent) {
    const PadChange& c = g_pad_changes[sent];
    // Released at 100 and pressed again at 100: 100 + 16 > 100, so the press and every change
    // after it wait until a present at 116 or later.
    if (c.down && g_released_at[c.button] + kFrameMs > headless::Now()) break;
    if (!c.down) g_released_at[c.button] = headless::Now();
    g_pad.buttons[c.button] = c.down ? 1 : 0;
    changed = true;
  }
  // Only the sent prefix leaves the queue; held-back changes stay first.
  g_pad_changes.erase(g_pad_changes.begin(), g_pad_changes.begin() + long(sent));
  // One pad state per call, carrying every change sent in it.
  if (changed) headless::XPadAt(headless::Now(), 1, g_pad);
}

// A key of the walkthrough goes down or up at a time of the virtual clock.
void press(int key, std::int32_t at, bool down) {
  // The keyboard queues timed key events itself, so the future time can be passed on as is.
  if (g_device == Device::Keyboard) {
    headless::KeyAt(at, key, down);
    return;
  }
  const int button = pad_button(key);
  // Pad changes wait in the queue until send_pad_changes sends them at a present.
  if (button >= 0) g_pad_changes.push_back({at, button, down});
}

}  // namespace

std::string sample_data_folder(bool packed) {
  return packed ? NIGHTMOTH_SAMPLE_DATA_PACKED : NIGHTMOTH_SAMPLE_DATA;
}

SampleFolder::SampleFolder(bool packed) {
  namespace fs = std::filesystem;
  // Links each top-level entry of the sample data into the temporary folder. Files the game
  // creates there become real entries of that folder; std::filesystem throws if a link cannot be
  // made.
  for (const auto& entry : fs::directory_iterator(sample_data_folder(packed)))
    fs::create_symlink(entry.path(), fs::path(dir_.path()) / entry.path().filename());
}

void SampleFolder::restart_program() const {
  // Shared state is reset first, then the working folder is set again, so the next WinMain starts
  // here.
  support::reset_test_state();
  std::filesystem::current_path(dir_.path());
}

std::vector<std::string> files_below(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  // Walks every depth but keeps only regular files; generic_string gives "/" separators on every
  // host.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file leaves the stream failed, the iterator range is empty, and the result is an
  // empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t mean_colour(const Shot& shot, int x, int y, int w, int h) {
  std::uint64_t sum[3] = {0, 0, 0};
  std::uint64_t n = 0;
  // The rectangle is clamped to the shot, so pixels outside it are ignored. A rectangle wholly
  // outside gives n == 0 and the result 0.
  for (int j = std::max(y, 0); j < std::min(y + h, shot.height); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, shot.width); ++i) {
      const std::uint32_t c = shot.pixels[std::size_t(j) * shot.width + i];
      // k = 0, 1, 2 read red, green and blue; alpha is dropped. Sums are 64-bit so large
      // rectangles cannot overflow.
      for (int k = 0; k < 3; ++k) sum[k] += std::uint64_t(channel(c, 16 - 8 * k));
      ++n;
    }
  if (n == 0) return 0;
  // Means truncate: two pixels with red 10 and 11 give red 10.
  return std::uint32_t(sum[0] / n) << 16 | std::uint32_t(sum[1] / n) << 8 | std::uint32_t(sum[2] / n);
}

std::vector<std::uint32_t> cells(const Shot& shot, int x, int y, int w, int h, int columns, int rows) {
  std::vector<std::uint32_t> found;
  // Cell sizes are truncated, so leftover pixels at the right and bottom edges are in no cell. For
  // example, width 640 over 3 columns gives 213-pixel cells covering x 0 to 638.
  const int cw = w / columns, ch = h / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) found.push_back(mean_colour(shot, x + c * cw, y + r * ch, cw, ch));
  return found;
}

std::vector<std::uint32_t> thumbnail(const Shot& shot, int columns, int rows) {
  return cells(shot, 0, 0, shot.width, shot.height, columns, rows);
}

std::string hex_colour(std::uint32_t c) {
  char text[16];
  // The mask drops alpha and %06X pads with zeros: 0xFF00AB12 gives "00AB12".
  std::snprintf(text, sizeof text, "%06X", c & 0xFFFFFFu);
  return text;
}

void keep_shot(const Shot& shot, const std::string& name) {
  const char* folder = std::getenv("E2E_SHOTS");
  // An empty variable counts as unset, and a shot that was never filled is not written.
  if (folder && *folder && !shot.pixels.empty())
    headless::WritePng(shot.pixels, shot.width, shot.height, std::string(folder) + "/" + name + ".png");
}

bool near_colour(std::uint32_t a, std::uint32_t b, int tolerance) {
  // Checks blue, green and red; alpha is ignored and a difference equal to tolerance still passes.
  for (int shift : {0, 8, 16})
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  return true;
}

// ---- Walkthrough

Walkthrough& Walkthrough::add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

Walkthrough& Walkthrough::then(std::function<void()> action) {
  // The step always finishes on its first call, so the action runs exactly once.
  return add([action] {
    action();
    return true;
  });
}

Walkthrough& Walkthrough::tap(int key) { return hold(key, 2); }

Walkthrough& Walkthrough::hold(int key, int frames) {
  return then([key, frames] {
    // Both edges are queued in the same present. At Now 1000, hold(kUp, 12) lets go at 1000 + 12 *
    // 16 = 1192.
    press(key, headless::Now(), true);
    press(key, headless::Now() + frames * kFrameMs, false);
  });
}

Walkthrough& Walkthrough::wait_frames(int frames) {
  // State lives behind a shared_ptr because on_present copies the step before each call, and a
  // copied lambda would lose a plain capture's changes. -1 means the clock starts at the first
  // call.
  auto start = std::make_shared<std::int32_t>(-1);
  return add([start, frames] {
    if (*start < 0) *start = headless::Now();
    return headless::Now() - *start >= frames * kFrameMs;
  });
}

Walkthrough& Walkthrough::until(std::function<bool()> done, const std::string& what, int limit_frames) {
  auto start = std::make_shared<std::int32_t>(-1);
  return add([this, start, done, what, limit_frames] {
    if (*start < 0) *start = headless::Now();
    if (done()) return true;
    // fail only records the failure; the step returns false and on_present then clears the queue.
    if (headless::Now() - *start > limit_frames * kFrameMs) fail("timed out waiting for " + what);
    return false;
  });
}

Walkthrough& Walkthrough::walk(int key, int tiles) {
  struct Walking {
    bool started = false;
    int target_x = 0, target_y = 0;
    std::int32_t start = 0;
  };
  auto state = std::make_shared<Walking>();
  return add([this, state, key, tiles] {
    if (!state->started) {
      state->started = true;
      state->start = headless::Now();
      // Tiles are 32 pixels and the target comes from where the player stands at the first call: x
      // 64, kLeft, 2 tiles gives target 0.
      state->target_x = player_x + (key == kRight ? 32 : key == kLeft ? -32 : 0) * tiles;
      state->target_y = player_y + (key == kDown ? 32 : key == kUp ? -32 : 0) * tiles;
      press(key, headless::Now(), true);
      return false;
    }
    // player_step_dir must be 0 as well, so passing over the target mid-step does not count; the
    // key is let go only once he stands there.
    if (player_x == state->target_x && player_y == state->target_y && player_step_dir == 0) {
      press(key, headless::Now(), false);
      return true;
    }
    // Sixty frames per tile: two tiles may take 2 * 60 * 16 = 1920 ms before failing.
    if (headless::Now() - state->start > tiles * kFramesPerTileLimit * kFrameMs) {
      press(key, headless::Now(), false);
      fail("walking " + std::to_string(tiles) + " tiles (key " + std::to_string(key) + ") from (" +
           std::to_string(player_x) + ", " + std::to_string(player_y) + ")");
    }
    return false;
  });
}

Walkthrough& Walkthrough::turn(int key) { return tap(key).wait_frames(3); }

Walkthrough& Walkthrough::close_messages(int count) {
  for (int k = 0; k < count; ++k) {
    const std::string which = "message " + std::to_string(k + 1);
    // Enter while the letters appear shows them all at once.
    until([] { return text_revealing == 1 || message_waiting == 1; }, which + " to start", 1500);
    // Runs once: it taps Enter only while letters still appear, and otherwise moves straight on.
    add([] {
      if (text_revealing == 1) press(kEnter, headless::Now(), true),
          press(kEnter, headless::Now() + 2 * kFrameMs, false);
      return true;
    });
    until([] { return message_waiting == 1; }, which + " to be shown whole", 1500)
        .wait_frames(1)
        .tap(kEnter)
        .until([] { return message_waiting == 0; }, which + " to close", 200);
  }
  return *this;
}

Walkthrough& Walkthrough::choose(int row) {
  // Row 0 skips the loop below and confirms at once.
  until([] { return choice_state == 2; }, "the choice to take input", 600);
  for (int k = 0; k < row; ++k) tap(kDown).wait_frames(3);
  return tap(kEnter).until([] { return choice_state == 0; }, "the choice to close", 200);
}

Walkthrough& Walkthrough::until_idle(const std::string& what) {
  return until([] { return event_running == 0; }, what, 1500);
}

Walkthrough& Walkthrough::capture(Shot* out) {
  // The first call only asks the back end to keep pixels and returns false. The second call, after
  // the next present, copies that frame and turns keeping off again.
  auto armed = std::make_shared<bool>(false);
  return add([armed, out] {
    if (!*armed) {
      headless::KeepFramePixels(true);
      *armed = true;
      return false;
    }
    const headless::Frame& frame = headless::LastFrame();
    out->width = frame.width;
    out->height = frame.height;
    out->pixels = frame.pixels;
    out->hash = frame.hash;
    headless::KeepFramePixels(false);
    return true;
  });
}

Walkthrough& Walkthrough::watch(std::function<void()> watcher) {
  // The watcher is added when this step runs, not when the walkthrough is built, so it only sees
  // presents from this point on.
  return then([this, watcher] { watchers_.push_back(watcher); });
}

void Walkthrough::fail(const std::string& what) {
  // Only the first failure is kept; later ones would describe a state the first has already
  // explained.
  if (!failure_.empty()) return;
  char state[256];
  std::snprintf(state, sizeof state,
                " (map %d, player (%d, %d) facing %d, event running %d, message waiting %d, choice %d, "
                "scene %d, menu %d, title state %d)",
                shown_map, player_x, player_y, player_facing, event_running, message_waiting, choice_state,
                scene, game_menu_open, title_run.state);
  failure_ = what + state;
}

void Walkthrough::on_present() {
  // Guards against presents that arrive after the close was requested.
  if (finished_) return;
  // Sends before the step for changes already due, and after it for presses the step made at Now,
  // so those go out at this present.
  if (device_ == Device::Pad) send_pad_changes();
  for (const auto& watcher : watchers_) watcher();
  if (!steps_.empty()) {
    // A copy: a failing step empties the queue it came from.
    const Step step = steps_.front();
    const bool done = step();
    // A failure drops every remaining step, so the check below ends the walk at once.
    if (!failure_.empty()) steps_.clear();
    else if (done) steps_.pop_front();
  }
  if (device_ == Device::Pad) send_pad_changes();
  if (steps_.empty()) {
    finished_ = true;
    // Closing at the current time makes WinMain end, and play() returns.
    headless::CloseRequestAt(headless::Now());
    return;
  }
  // Rescheduling for the next present is what keeps the walk to one step per present.
  headless::AtPresent(headless::PresentCount() + 1, [this] { on_present(); });
}

bool Walkthrough::play() {
  // The pad state is file-wide and shared by every walkthrough, so each play resets it and sets
  // g_device before any press.
  finished_ = false;
  watchers_.clear();
  g_device = device_;
  g_pad_changes.clear();
  g_pad = XPadState{};
  for (std::int32_t& at : g_released_at) at = INT32_MIN / 2;
  // A pad is there from the start (the keyboard always is).
  if (device_ == Device::Pad) headless::XPadAt(headless::Now(), 1, g_pad);
  headless::AtPresent(headless::PresentCount() + 1, [this] { on_present(); });
  // A ProcessExit thrown out of WinMain ends the run normally; the failure is checked afterwards.
  try {
    WinMain();
  } catch (const ProcessExit&) {
  }
  // ADD_FAILURE does not stop the test, so callers use ASSERT_TRUE on the result.
  if (!failure_.empty()) ADD_FAILURE() << failure_;
  return failure_.empty();
}

Shot picture_file(const std::wstring& path) {
  Shot shot;
  // Only a positive handle is read and freed; otherwise the shot stays empty with width and height
  // 0.
  const GraphHandle graph = LoadImageToGraph(path.c_str(), 0);
  if (graph > 0) {
    shot.pixels = headless::ReadGraphPixels(graph, &shot.width, &shot.height);
    FreeGraph(graph);
  }
  return shot;
}

void to_main_menu(Walkthrough& walk) {
  // Enter is held down (again after every frame, whatever key went up before).
  walk.until(
          [] {
            // Until the menu shows, each call presses Enter again at Now, whatever let it go
            // since.
            if (title_run.state == kTitleMainMenu) return true;
            press(kEnter, headless::Now(), true);
            return false;
          },
          "the title's main menu", 1500)
      .then([] { press(kEnter, headless::Now(), false); })
      .wait_frames(2);
}

void title_key(Walkthrough& walk, int state, int key) {
  // A menu that has just made a choice takes keys again once its selector has
  // started afresh.
  walk.until([state] { return title_run.state == state && selector_state.active != 0; },
             "title state " + std::to_string(state), 1500)
      .tap(key)
      .wait_frames(3);
}

void until_chapter_started(Walkthrough& walk) {
  // The title screen has handed the chapter over (it left its frame loop) and the
  // first frame has set up the map's events.
  walk.until([] { return title_run.title_leave && map_init_state == 2; }, "the chapter to start", 600);
}

void start_new_game(Walkthrough& walk, Shot* menu) {
  to_main_menu(walk);
  // Thirty frames of 16 ms make the half second before the menu's picture is kept.
  if (menu) walk.wait_frames(30).capture(menu);
  title_key(walk, kTitleMainMenu, kEnter);      // "Chapter 1"
  title_key(walk, kTitleNewOrContinue, kEnter);  // "New Game"
  until_chapter_started(walk);
}

void courtyard_intro(Walkthrough& walk) {
  walk.until([] { return shown_map == 0 && event_running == 1; }, "the courtyard's intro")
      .close_messages(2)
      .until_idle("the intro to end");
}

void courtyard_keeper(Walkthrough& walk, Shot* face) {
  // Up 2 and right 2 from where the intro leaves Ren brings him below the keeper; turn faces him
  // before Enter.
  walk.walk(kUp, 2).walk(kRight, 2).turn(kUp).tap(kEnter);
  if (face)
    walk.until([] { return message_waiting == 1; }, "the keeper's greeting")
        .wait_frames(20)  // the face frame has slid in
        .capture(face);
  walk.close_messages(1)
      .choose(0)  // "My sister Mina"
      .close_messages(2)
      .until_idle("the keeper's talk to end");
}

void courtyard_door_to_hall(Walkthrough& walk) {
  walk.walk(kLeft, 2)
      .walk(kUp, 3)
      .turn(kUp)
      .tap(kEnter)
      .close_messages(1)
      .until_idle("the door to be unlocked")
      .hold(kUp, 12)
      .until([] { return shown_map == 1; }, "the hall")
      .close_messages(1)
      .until_idle("the hall's intro to end");
}

void courtyard_to_hall(Walkthrough& walk) {
  courtyard_intro(walk);
  courtyard_keeper(walk);
  courtyard_door_to_hall(walk);
}

void hall_photo(Walkthrough& walk, Shot* photo) {
  walk.walk(kUp, 6).walk(kRight, 4).turn(kUp).tap(kEnter);
  // The picture is kept as soon as the message waits.
  if (photo) walk.until([] { return message_waiting == 1; }, "Ren's words on the photo").capture(photo);
  walk.close_messages(1).until_idle("the photo's page to end");
}

void hall_to_candle(Walkthrough& walk) { walk.walk(kRight, 2).walk(kUp, 1); }

void new_game_to_the_candle(Walkthrough& walk) {
  start_new_game(walk);
  courtyard_to_hall(walk);
  hall_photo(walk);
  hall_to_candle(walk);
}

void hall_save(Walkthrough& walk) {
  walk.turn(kUp)
      .tap(kEnter)
      .close_messages(1)
      .until([] { return scene == 1; }, "the save screen")
      // The screen takes keys 40 frames after it opened.
      .wait_frames(45)
      .tap(kEnter)
      .until([] { return scene == 0; }, "the save screen to close", 400)
      .until_idle("the candle's page to end");
}

void hall_mirror_to_attic(Walkthrough& walk) {
  walk.walk(kDown, 1)
      .walk(kLeft, 11)
      .walk(kUp, 3)
      .turn(kUp)
      .tap(kEnter)
      .close_messages(1)
      .until([] { return shown_map == 2; }, "the attic")
      .close_messages(2)
      .until_idle("the attic's intro to end");
}

void attic(Walkthrough& walk) {
  walk.walk(kUp, 3)
      .walk(kLeft, 3)
      .turn(kUp)
      .tap(kEnter)
      .close_messages(1)
      .until_idle("the name tag's page to end")
      .walk(kRight, 6)
      .walk(kUp, 1)
      .turn(kUp)
      .tap(kEnter)
      .close_messages(2)
      .until([] { return shown_map == 1; }, "back in the hall")
      .close_messages(1)
      .until_idle("the lever's page to end");
}

void hall_to_cellar(Walkthrough& walk, Shot* cut_in) {
  // After walking to the stairs, holding left for 12 frames takes the way down into the cellar.
  walk.walk(kDown, 8)
      .walk(kLeft, 2)
      .hold(kLeft, 12)
      .until([] { return shown_map == 3; }, "the cellar")
      .until([] { return prompt_waiting == 1; }, "the ghost's face", 600)
      .wait_frames(20);  // faded in
  // The face is kept after the 20 frames of fading in.
  if (cut_in) walk.capture(cut_in);
  walk.tap(kEnter)
      .close_messages(1)
      .until_idle("the cellar's intro to end");
}

void cellar_escape(Walkthrough& walk) {
  // Holding up for 12 frames after the walk climbs the stairs and starts the ending's event.
  walk.walk(kRight, 8).walk(kUp, 9).hold(kUp, 12).until([] { return event_running == 1; }, "the stairs up")
      .close_messages(2);
}

void whole_chapter(Walkthrough& walk) {
  new_game_to_the_candle(walk);
  hall_save(walk);
  hall_mirror_to_attic(walk);
  attic(walk);
  hall_to_cellar(walk);
  cellar_escape(walk);
  // Allows 6000 frames, 96 s of virtual clock, for the staff roll to run through.
  walk.until([] { return title_run.state == kTitleNoticeWait; }, "the title's unlock notice", 6000);
}

}  // namespace e2e
