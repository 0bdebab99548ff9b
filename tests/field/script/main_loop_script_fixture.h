// Event-script pages run through whole frames of the main loop, for the commands
// whose effect the main loop carries on: the screen requests and the scene.  The
// entry points still standing in record their calls with the frame they came in,
// and so does the title screen (as "title_screen", at its first picture), which
// is played through to "New Game" of the chapter under its cursor when a test
// lets it run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "field/script/script_fixture.h"
#include "game/startup.h"
#include "support/sprite_picture.h"
#include "support/title_driver.h"

class MainLoopScriptTest : public ScriptTest {
 protected:
  static constexpr int kPageEvent = 1;
  static constexpr int kPageNumber = 0;
  static constexpr int kMaxFrames = 200;

  void SetUp() override {
    ScriptTest::SetUp();
    SetRunWhileInactive(1);
    support::enlarge_sprite_tables();  // the main loop draws the field, the title its picture
    // The field is shown: its map is initialised and loaded.
    map_init_state = 2;
    current_map = loaded_map = shown_map = 0;
    ensure_save_folder();
    watch_title();
  }
  // Arms the title's pilot (a back end reset forgets it).
  void watch_title() {
    support::autopilot_title([this] { note_call("title_screen"); });
  }
  void note_call(const std::string& call) {
    calls.push_back(call);
    call_frames.push_back(frame);
  }
  void TearDown() override {
    ScriptTest::TearDown();
    headless::Reset();
  }

  // Writes the lines as page 0 of event 1 in map 0's script file of the chapter
  // and starts the page.  Frames count from 1 again.
  void start_page(const std::vector<std::wstring>& lines) {
    page(lines, kPageEvent, kPageNumber);
    calls.clear();
    call_frames.clear();
    frame = 0;
  }
  // Runs n frames of the main loop.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      main_loop_step(false);
    }
  }
  // Runs frames until the page has ended.
  void run_page() {
    for (int n = 0; event_running == 1 && n < kMaxFrames; ++n) frames(1);
    EXPECT_EQ(event_running, 0) << "the page did not end";
  }
  int count_calls(const std::string& name) const {
    int n = 0;
    for (const std::string& call : calls) n += call == name ? 1 : 0;
    return n;
  }
  // The calls among `names`, each with the frame it came in, in call order.
  std::vector<std::pair<std::string, int>> calls_among(const std::vector<std::string>& names) const {
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = 0; i < calls.size(); ++i)
      for (const std::string& name : names)
        if (calls[i] == name) out.emplace_back(calls[i], call_frames[i]);
    return out;
  }

  // The bytes of a file the game wrote, which is then removed so that the next
  // write shows; empty when it was not written.
  std::string take_file(const std::string& path) {
    if (!dir.exists(path)) return {};
    std::string bytes = dir.read(path);
    std::filesystem::remove(dir.path() + "/" + path);
    return bytes;
  }
  // Word `index` of the 32-bit table at byte `offset` of a file's bytes.
  static std::int32_t file_word(const std::string& bytes, std::size_t offset, int index) {
    std::int32_t word = 0;
    const std::size_t at = offset + static_cast<std::size_t>(index) * sizeof word;
    if (at + sizeof word <= bytes.size()) std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
  }

  int frame = 0;
  std::vector<std::string> calls;
  std::vector<int> call_frames;
};
