// A title screen run through the headless back end, in a temporary folder with
// the title's files: the calls of the stand-in entry points and the title's state
// at every presented frame are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"
#include "support/test_state.h"
#include "support/title_driver.h"
#include "support/title_files.h"

namespace title_test {

struct TitleEnd {
  bool returned = false;   // the title handed a chapter over
  int exit_code = -1;      // the process ended (ProcessExit), else -1
};

// The sound log's events of kind `op` for the sound loaded from a file whose
// path holds `name`, as (time, first value).
inline std::vector<std::pair<std::int32_t, int>> sound_events(const std::wstring& name,
                                                              headless::SoundEvent::Op op) {
  SoundHandle handle = -1;
  std::vector<std::pair<std::int32_t, int>> found;
  for (const headless::SoundEvent& e : headless::SoundLog()) {
    if (e.op == headless::SoundEvent::Load && e.path.find(name) != std::wstring::npos) handle = e.handle;
    if (e.op == op && handle > 0 && e.handle == handle) found.push_back({e.time_ms, e.a});
  }
  return found;
}

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare_folder(dir);
    start_platform();
    support::each_present([this] {
      states.push_back(title_run.state);
      return true;
    });
  }
  // The title's files, the save folder start-up makes, and a folder for every
  // chapter and extra chapter (the title offers only chapters with data).
  void prepare_folder(const support::TempDir& folder) const {
    support::write_title_files(folder, files);
    std::filesystem::create_directories(folder.path() + "/save_data");
    for (const char* chapter : kChapterFolders) std::filesystem::create_directories(folder.path() + "/" + chapter);
  }
  static constexpr const char* kChapterFolders[] = {"chap1",    "chap2",    "chap3",    "chap4",       "chap5",
                                                    "extra001", "extra002", "extra003", "extrapreview"};
  // The back end as start-up leaves it: the window open at 640x480, running while
  // inactive, the sprite tables enlarged.
  static void start_platform() {
    InitLibrary();
    SetRunWhileInactive(1);
    set_screen_mode(32, 640, 480, 60, false);
    support::enlarge_sprite_tables();
  }
  // The program's start state again (the listener gives each test one), in the
  // test's folder.
  void fresh() {
    support::reset_test_state();
    std::filesystem::current_path(dir.path());
  }

  TitleEnd run_title() {
    TitleEnd end;
    try {
      title_screen();
      end.returned = true;
    } catch (const ProcessExit& e) {
      end.exit_code = e.code;
    }
    return end;
  }

  int count_calls(const std::string& name) const {
    int n = 0;
    for (const std::string& c : calls) n += c == name ? 1 : 0;
    return n;
  }

  // The states at the presented frames, each run of one state kept once.
  std::vector<std::int32_t> visited() const {
    std::vector<std::int32_t> v;
    for (std::int32_t s : states)
      if (v.empty() || v.back() != s) v.push_back(s);
    return v;
  }

  // Without the background and title pictures unless a test looks at them: the
  // frames draw far less.
  support::TitleFileOptions files{.wave_pictures = false};
  support::TempDir dir;
  std::vector<std::string> calls;
  std::vector<std::int32_t> states;   // title_run.state after each present
};

}  // namespace title_test
