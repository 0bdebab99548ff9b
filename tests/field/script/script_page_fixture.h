// A fixture that runs one event page of a real script file through whole frames
// of the main loop on the headless back end.  The entry points still standing in
// record their calls with the frame they came in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/stand_in_calls.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/field_data_builders.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace support {

class ScriptPageTest : public ::testing::Test {
 protected:
  static constexpr int kPageEvent = 1;
  static constexpr int kPageNumber = 0;
  static constexpr int kMaxFrames = 200;

  void SetUp() override {
    InitLibrary();
    SetRunWhileInactive(1);
    // The field is shown: its map is initialised and loaded.
    map_init_state = 2;
    current_map = loaded_map = shown_map = 0;
    chapter_name = L"chap2";
    stand_in_hook = [this](const std::string& call) {
      calls.push_back(call);
      call_frames.push_back(frame);
    };
  }
  void TearDown() override {
    stand_in_hook = nullptr;
    reset_field_state();
    reset_screens_state();
    reset_runtime_state();
    headless::Reset();
  }

  // Writes `lines` as page 0 of event 1 in map 0's script file of the chapter,
  // reads the file as a map entry does and starts the page.  Frames count from 1
  // again.
  void start_page(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> file = {L"; test page",
                                      L"SCRIPT" + std::to_wstring(kPageEvent) + L"," + std::to_wstring(kPageNumber)};
    file.insert(file.end(), lines.begin(), lines.end());
    file.push_back(L"END_SCRIPT");
    const std::wstring path = chapter_name + L"/SCRIPT_MAP0.dat";
    dir.write(std::string(path.begin(), path.end()), sjis_lines(file, "\r\n"));
    script_map_lines.clear();
    read_text_lines(path, script_map_lines);
    load_event_page_script(kPageNumber, kPageEvent);
    event_running = 1;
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
  // Runs frames until the page has ended; the number of frames run.
  int run_page() {
    int n = 0;
    while (event_running == 1 && n < kMaxFrames) {
      frames(1);
      ++n;
    }
    EXPECT_EQ(event_running, 0) << "the page did not end";
    return n;
  }
  // The recorded calls named `name` (as reported, with an argument in brackets).
  int count_calls(const std::string& name) const {
    int n = 0;
    for (const std::string& call : calls) n += call == name ? 1 : 0;
    return n;
  }
  // The frames in which the calls in `names` came, in call order.
  std::vector<std::pair<std::string, int>> calls_among(const std::vector<std::string>& names) const {
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = 0; i < calls.size(); ++i)
      for (const std::string& name : names)
        if (calls[i] == name) out.emplace_back(calls[i], call_frames[i]);
    return out;
  }

  TempDir dir;
  ScopedSettings scoped;
  int frame = 0;
  std::vector<std::string> calls;
  std::vector<int> call_frames;
};

}  // namespace support
