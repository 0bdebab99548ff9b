// A test fixture for event-script pages run frame by frame on the headless back
// end, with every state table put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/ogg_writer.h"
#include "support/script_runner.h"
#include "support/temp_dir.h"

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLibrary();
    reset_all();
    chapter_name = L"chap1";
    settings->MessageSpeed = 1;
    settings->TextSkipType = 0;
    message_speed_fallback = 1;
    voice_check = 1;
    voice_volume = 200000;
  }
  void TearDown() override { reset_all(); }

  static void reset_all() {
    reset_field_state();
    reset_screens_state();
    reset_runtime_state();
  }

  // Runs the lines as page 0 of event 1 (or the given event and page).
  void page(const std::vector<std::wstring>& lines, int event = 1, int page_number = 0) {
    support::use_script_file({{event, page_number, lines}});
    support::start_page(event, page_number);
  }

  // A tone of the given length written as "<name>" in the working folder.
  void write_tone(const std::string& name, int milliseconds = 100) {
    support::OggTone tone;
    tone.frames = 44100LL * milliseconds / 1000;
    ASSERT_TRUE(support::WriteOggTone(dir.path() + "/" + name, tone));
  }
  // Loads a tone into a sound slot; returns its handle.
  SoundHandle tone_in_slot(int slot, int milliseconds = 100) {
    const std::string name = "slot" + std::to_string(slot) + ".ogg";
    write_tone(name, milliseconds);
    sound_load(std::wstring(name.begin(), name.end()), slot);
    return sound_slots[slot].handle;
  }
  static int starts(SoundHandle handle) {
    int n = 0;
    for (const headless::SoundEvent& e : headless::SoundLog())
      if (e.op == headless::SoundEvent::Start && e.handle == handle) ++n;
    return n;
  }
  static int loads_of(const std::wstring& path) {
    int n = 0;
    for (const headless::SoundEvent& e : headless::SoundLog())
      if (e.op == headless::SoundEvent::Load && e.path == path) ++n;
    return n;
  }

  static bool blocked() {
    return text_revealing || message_waiting || choice_opening || choice_state || fade_out_active ||
           fade_in_active || script_wait || move_in_progress || gfx_fade_dir || prompt_waiting;
  }
  // Runs frames with the keys given per frame (the last one repeats) and returns
  // the lines that ran, in order; stops when the page has ended.
  std::vector<std::wstring> lines_run(int frames, const std::vector<support::Keys>& keys = {{}}) {
    std::vector<std::wstring> run;
    for (int i = 0; i < frames && event_running == 1; ++i) {
      if (!blocked() && script_line >= 0 && script_line < static_cast<int>(script_lines.size()) &&
          script_lines.size() > 2)
        run.push_back(script_lines[script_line]);
      support::script_frame(keys[std::min<std::size_t>(i, keys.size() - 1)]);
    }
    return run;
  }

  support::TempDir dir;
};
