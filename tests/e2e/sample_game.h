// The sample chapter for the end-to-end tests: a working folder that holds the
// build's sample data, and a walkthrough that plays it through the headless back
// end from the program's start, one step between frames.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

// The build's sample data (made by make_sample_data), plain or packed.
std::string sample_data_folder(bool packed);

// A fresh working folder for one test whose entries link to the sample data, so
// that the files the game writes (settings, save_data) land here and vanish
// with the test.  The folder is the working folder while it lives.
class SampleFolder {
 public:
  explicit SampleFolder(bool packed = false);
  const std::string& path() const { return dir_.path(); }
  const support::TempDir& dir() const { return dir_; }
  // Back to the program's start state (back end, shared state, archive layer),
  // staying in this folder with everything the game wrote into it: as if the
  // program had ended and been started again here.
  void restart_program() const;

 private:
  support::TempDir dir_;
};

// The files below a host folder, "/"-separated and relative to it, sorted.
std::vector<std::string> files_below(const std::string& folder);
// A whole host file; empty when missing.
std::string host_file(const std::string& path);

// DirectInput codes of the keys the walkthrough presses.
inline constexpr int kEnter = 28;
inline constexpr int kEscape = 1;
inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;

// One presented frame.
struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
  std::uint64_t hash = 0;
};
// The mean colour of a rectangle of a shot, as 0xRRGGBB.
std::uint32_t mean_colour(const Shot& shot, int x, int y, int w, int h);
// The mean colours of a columns x rows grid over a rectangle of a shot, row by row.
std::vector<std::uint32_t> cells(const Shot& shot, int x, int y, int w, int h, int columns, int rows);
// A coarse picture of a shot: the cells of the whole shot.
std::vector<std::uint32_t> thumbnail(const Shot& shot, int columns, int rows);
// A colour as six hex digits, for messages.
std::string hex_colour(std::uint32_t c);
// With the environment variable E2E_SHOTS naming a folder, writes the shot there
// as <name>.png (to look at what a test saw); otherwise does nothing.
void keep_shot(const Shot& shot, const std::string& name);
// Whether two colours differ by at most tolerance in every channel.
bool near_colour(std::uint32_t a, std::uint32_t b, int tolerance);

// Where the walkthrough's keys come from: the keyboard, or the first pad (XInput
// numbering; Enter is button A, Esc button B, the arrows the pad's cross), which
// the default settings read.
enum class Device { Keyboard, Pad };

// A walkthrough: steps run one after another between frames.  After every
// present the current step runs; it returns true when it is done (the next step
// then runs after the next present) and false to be asked again.  Keys go down
// and up on the virtual clock, so a tap is seen by exactly one frame's input.
class Walkthrough {
 public:
  using Step = std::function<bool()>;

  explicit Walkthrough(Device device = Device::Keyboard) : device_(device) {}

  Walkthrough& add(Step step);
  // Runs code (checks, notes) at this point.
  Walkthrough& then(std::function<void()> action);
  // The key goes down now and up two frames later.
  Walkthrough& tap(int key);
  // The key stays down for frames frames.
  Walkthrough& hold(int key, int frames);
  Walkthrough& wait_frames(int frames);
  // Waits until done() holds; after limit_frames the walkthrough fails with what.
  Walkthrough& until(std::function<bool()> done, const std::string& what, int limit_frames = 3000);
  // Holds the key until the player has walked tiles tiles and stands.
  Walkthrough& walk(int key, int tiles);
  // A short press of a direction: turns the player towards something solid.
  Walkthrough& turn(int key);
  // Waits for a message to be shown whole, closes it with Enter and waits until
  // it is closed; count messages one after another.
  Walkthrough& close_messages(int count = 1);
  // Waits for the choice window to take input, moves the cursor down row times
  // and confirms with Enter.
  Walkthrough& choose(int row);
  // Waits until no event runs.
  Walkthrough& until_idle(const std::string& what);
  // Keeps the picture of the next presented frame.
  Walkthrough& capture(Shot* out);
  // From this point on, runs watcher after every present, before the step of
  // that present.
  Walkthrough& watch(std::function<void()> watcher);

  // Runs the program from its start (WinMain) until every step has run, then
  // closes the window.  False, with failure() saying where, when a step timed out.
  bool play();
  const std::string& failure() const { return failure_; }

 private:
  void fail(const std::string& what);
  void on_present();
  std::deque<Step> steps_;
  std::vector<std::function<void()>> watchers_;
  std::string failure_;
  bool finished_ = false;
  Device device_;
};

// ---- the walkthrough of tests/e2e/walkthrough.md, scene by scene; each scene
// starts where the one before it ends.

// A picture file of the data folder as the game loads it (for comparisons).
Shot picture_file(const std::wstring& path);

// Holds Enter through the maker's logo and the title until the main menu takes keys.
void to_main_menu(Walkthrough& walk);
// Once the title is in `state` and its menu takes keys: taps key.
void title_key(Walkthrough& walk, int state, int key);
// Waits until a chapter has started: its first map shown and its events set up.
void until_chapter_started(Walkthrough& walk);
// Keys on the title screen until "New Game" of "Chapter 1" starts the chapter
// (the cursor on row 0, no suspend file); menu, when given, keeps the picture of
// the main menu half a second after it showed.
void start_new_game(Walkthrough& walk, Shot* menu = nullptr);
// The courtyard's intro.  Step 4.
void courtyard_intro(Walkthrough& walk);
// The keeper: the choice, the key given.  Steps 5-6; face, when given, keeps the
// picture while his first message shows.
void courtyard_keeper(Walkthrough& walk, Shot* face = nullptr);
// The front door: the key used, into the hall (its intro closed).  Steps 7-8.
void courtyard_door_to_hall(Walkthrough& walk);
// The three above.
void courtyard_to_hall(Walkthrough& walk);
// The photo on the hall's table.  Step 9; ends on (14, 6); photo, when given,
// keeps the picture while Ren speaks of it.
void hall_photo(Walkthrough& walk, Shot* photo = nullptr);
// From the photo's table to (16, 5), below the candle.
void hall_to_candle(Walkthrough& walk);
// From the title's New Game to (16, 5), below the candle: the four above.
void new_game_to_the_candle(Walkthrough& walk);
// The candle: saves in the slot under the save screen's cursor.  Step 10; ends on
// (16, 5) when the save screen has closed.
void hall_save(Walkthrough& walk);
// From (16, 5) to the mirror and into the side episode: Mina in the attic with
// her intro closed.  Step 12.
void hall_mirror_to_attic(Walkthrough& walk);
// The attic: the name tag, the lever, back to Ren in the hall with Mina
// following.  Steps 13-14.
void attic(Walkthrough& walk);
// From the mirror down the stairs into the cellar; the ghost's cut-in and
// Mina's warning closed: the chase is on.  Step 15 and the cellar's intro;
// cut_in, when given, keeps the picture of the ghost's face.
void hall_to_cellar(Walkthrough& walk, Shot* cut_in = nullptr);
// The run to the stairs and the ending's messages, up to the staff roll.  Step 16.
void cellar_escape(Walkthrough& walk);
// Every scene in a row, with no checks: from the title's New Game to the end of
// the staff roll, when the title shows its unlock notice.
void whole_chapter(Walkthrough& walk);

}  // namespace e2e
