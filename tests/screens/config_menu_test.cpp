// The configuration menu driven frame by frame with scripted keys of the headless
// back end: each option, the repeat delays and wrap-arounds, the live volumes,
// leaving with and without a restart, and a settings file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/input.h"
#include "runtime/settings.h"
#include "runtime/sound.h"
#include "screens/screens.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/ogg_writer.h"
#include "support/sound_log.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace {

using support::last_volume;

constexpr int kFrameMs = 16;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;
constexpr int kKeyZ = 44;   // accept
constexpr int kKeyX = 45;   // cancel
constexpr int kVictimsLoopSlot = 12;   // the last system sound: the victims screen's loop

enum Row {
  kResolution, kScreenMode, kFiltering, kAspect, kMessageSpeed, kTextSkip, kSoundOn, kSoundVolume,
  kMusicOn, kMusicVolume, kVoiceOn, kVoiceVolume, kBack,
};

class ConfigMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_entries_ = selector_entries;
    saved_barred_ = selector_barred;
    saved_se_names_ = se_names;
    saved_selector_ = selector_state;
    saved_volumes_ = {music_max_volume, music_volume_setting, se_volume, voice_volume};
    saved_geometry_ = screen_geometry;
    saved_slots_ = sound_slots;
    for (SoundSlot& slot : sound_slots) slot = SoundSlot{};   // the handles of a fresh platform
    reset_screens_state();
    selector_state = SelectorState{};
    headless::SetDisplayModes({{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 75}, {800, 600, 16, 60}});
    derive_working_volumes();
  }
  void TearDown() override {
    sound_slots = saved_slots_;
    selector_entries = saved_entries_;
    selector_barred = saved_barred_;
    se_names = saved_se_names_;
    selector_state = saved_selector_;
    music_max_volume = saved_volumes_[0];
    music_volume_setting = saved_volumes_[1];
    se_volume = saved_volumes_[2];
    voice_volume = saved_volumes_[3];
    screen_geometry = saved_geometry_;
    input_state = InputState{};
    reset_screens_state();
    headless::Reset();
  }

  // As the title screen does at its (re)start and on "Configuration".
  void open_menu() {
    configuration_menu_restart();
    configuration_menu_open();
  }

  // One frame with exactly these keys held; true when the menu was left.
  bool frame(std::set<int> held = {}, bool title_music_switched = false) {
    for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyZ, kKeyX}) {
      const bool down = held.count(key) != 0;
      if (down != (down_.count(key) != 0)) headless::KeyAt(headless::Now(), key, down);
    }
    down_ = held;
    input_poll();
    const bool left = configuration_menu(title_music_switched);
    headless::Advance(kFrameMs);
    return left;
  }
  // Presses a key for one frame and releases it in the next.
  bool press(int key) {
    const bool left = frame({key});
    return frame() || left;
  }
  // Moves the cursor to a row, one press at a time.
  void go_to(int row) {
    for (int i = 0; i < kConfigRowCount && selector_last_index != row; ++i)
      press(selector_last_index < row ? kKeyDown : kKeyUp);
    ASSERT_EQ(selector_last_index, row);
  }
  // Leaves with cancel, expecting the process to go on.
  void leave() {
    frame({kKeyX});
    frame();
  }
  std::string ini() const { return dir_.read("nightmoth.ini"); }
  bool ini_has(const std::string& line) const { return ini().find(line + "\n") != std::string::npos ||
                                                       ini().find(line + "\r\n") != std::string::npos; }

  SoundHandle load_tone(int slot) {
    support::OggTone t;
    t.frames = 4410;
    const std::string name = "tone" + std::to_string(slot) + ".ogg";
    EXPECT_TRUE(support::WriteOggTone(dir_.path() + "/" + name, t));
    sound_load(std::wstring(name.begin(), name.end()), slot);
    return sound_slots[slot].handle;
  }

  support::TempDir dir_;
  support::ScopedSettings settings_;
  std::set<int> down_;
  LineList saved_entries_;
  std::vector<std::int32_t> saved_barred_;
  LineList saved_se_names_;
  SelectorState saved_selector_;
  std::vector<std::int32_t> saved_volumes_;
  ScreenGeometry saved_geometry_;
  std::vector<SoundSlot> saved_slots_;
};

}  // namespace

TEST_F(ConfigMenu, RowsShowTheSettings) {
  open_menu();
  frame();
  const LineList want = {
      L"Resolution: 640 x 480 (60Hz)", L"Screen Mode: Windowed", L"Screen Filtering: Enabled",
      L"Keep Aspect Ratio: Enabled",   L"Message Speed: Normal", L"Text Skip Mode: Viewed Text Only",
      L"Sound Effects: Enabled",       L"Sound Volume:  75%",    L"Background Music: Enabled",
      L"Music Volume:  75%",           L"Voices: Enabled",       L"Voice Volume: 100%",
      L"Back"};
  EXPECT_EQ(selector_entries, want);
  EXPECT_EQ(selector_barred, std::vector<std::int32_t>(13, 0));
}

TEST_F(ConfigMenu, EachOptionChangesItsSettingAndIsWrittenBack) {
  struct Case {
    int row;
    int key;
    const char* ini_line;
    std::wstring shown;   // the row in the next frame
  };
  const Case cases[] = {
      {kFiltering, kKeyRight, "ResizeFilter=0", L"Screen Filtering: Disabled"},
      {kAspect, kKeyZ, "KeepAspect=0", L"Keep Aspect Ratio: Disabled"},
      {kMessageSpeed, kKeyRight, "MessageSpeed=2", L"Message Speed: Fast"},
      {kTextSkip, kKeyLeft, "TextSkipType=1", L"Text Skip Mode: Any Text"},
      {kSoundOn, kKeyZ, "SoundEnabled=0", L"Sound Effects: Disabled"},
      {kSoundVolume, kKeyZ, "SoundVolume=80", L"Sound Volume:  80%"},
      {kMusicOn, kKeyRight, "MusicEnabled=0", L"Background Music: Disabled"},
      {kMusicVolume, kKeyLeft, "MusicVolume=74", L"Music Volume:  74%"},
      {kVoiceOn, kKeyZ, "VoiceEnabled=0", L"Voices: Disabled"},
      {kVoiceVolume, kKeyRight, "VoiceVolume=0", L"Voice Volume:   0%"},   // 101 wraps to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini_line);
    settings_init(settings);
    std::filesystem::remove(dir_.path() + "/nightmoth.ini");
    open_menu();
    go_to(c.row);
    EXPECT_FALSE(press(c.key));
    EXPECT_EQ(selector_entries[c.row], c.shown);
    EXPECT_FALSE(dir_.exists("nightmoth.ini"));   // written only when the menu is left
    EXPECT_TRUE(frame({kKeyX}));
    EXPECT_TRUE(ini_has(c.ini_line)) << ini();
    EXPECT_EQ(selector_result, 0);
    frame();   // the title is back in its main menu; the selector starts afresh
  }
}

TEST_F(ConfigMenu, HoldingRightRepeatsEveryThreeFramesAndWraps) {
  settings->MusicVolume = 100;
  open_menu();
  const SoundHandle music = load_tone(kSoundMusic);
  go_to(kMusicVolume);
  std::vector<int> values, heard;
  for (int i = 0; i < 8; ++i) {
    frame({kKeyRight});
    values.push_back(settings->MusicVolume);
    heard.push_back(last_volume(music));
  }
  EXPECT_EQ(values, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2}));
  EXPECT_EQ(heard, (std::vector<int>{0, 0, 0, 2, 2, 2, 4, 4}));   // percent x 2000 / 1000
  // Releasing lets the next press act at once.
  frame();
  frame({kKeyRight});
  EXPECT_EQ(settings->MusicVolume, 3);
}

TEST_F(ConfigMenu, AcceptAddsFiveAndTheRowShowsTheWrappedValueNextFrame) {
  settings->SoundVolume = 98;
  open_menu();
  go_to(kSoundVolume);
  frame({kKeyZ});
  EXPECT_EQ(selector_entries[kSoundVolume], L"Sound Volume:  98%");   // built before the change
  EXPECT_EQ(settings->SoundVolume, 0);                               // 103 wrapped at the end
  frame();
  EXPECT_EQ(selector_entries[kSoundVolume], L"Sound Volume:   0%");
  EXPECT_EQ(selector_last_index, kSoundVolume);   // the cursor stays on the accepted row
}

TEST_F(ConfigMenu, MessageSpeedCycles) {
  open_menu();
  go_to(kMessageSpeed);
  std::vector<int> seen;
  for (int key : {kKeyZ, kKeyZ, kKeyZ, kKeyRight, kKeyRight, kKeyLeft, kKeyLeft}) {
    press(key);
    seen.push_back(settings->MessageSpeed);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 2, 0, 2, 1}));
}

TEST_F(ConfigMenu, ScreenModeToggleShowsTheRestartFormAndBackRestoresIt) {
  open_menu();
  go_to(kScreenMode);
  press(kKeyRight);
  frame();
  EXPECT_EQ(selector_entries[kScreenMode], L"Screen Mode: Full Screen (requires restart)");
  press(kKeyZ);
  frame();
  EXPECT_EQ(selector_entries[kScreenMode], L"Screen Mode: Windowed");
  EXPECT_TRUE(frame({kKeyX}));   // unchanged: no restart
  EXPECT_EQ(settings->WindowMode, 1);
  EXPECT_TRUE(ini_has("WindowMode=1"));
}

TEST_F(ConfigMenu, ChangedScreenModeIsWrittenAndEndsTheProgram) {
  open_menu();
  go_to(kScreenMode);
  press(kKeyZ);
  go_to(kBack);   // the cursor starts on the accepted row
  try {
    press(kKeyZ);
    FAIL() << "the program went on";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_TRUE(ini_has("WindowMode=0")) << ini();
}

TEST_F(ConfigMenu, ChangedResolutionIsWrittenOnCancelAndEndsTheProgram) {
  open_menu();
  EXPECT_EQ(display_mode_index_running, 0);
  press(kKeyRight);
  press(kKeyRight);
  frame();
  EXPECT_EQ(selector_entries[kResolution], L"Resolution: 1024 x 768 (75Hz) (requires restart)");
  try {
    frame({kKeyX});
    FAIL() << "the program went on";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_TRUE(ini_has("ScreenWidth=1024"));
  EXPECT_TRUE(ini_has("ScreenHeight=768"));
  EXPECT_TRUE(ini_has("ScreenRefresh=75"));
}

TEST_F(ConfigMenu, ResolutionWrapsAroundTheModesOfTheChosenDepth) {
  open_menu();
  std::vector<int> seen;
  for (int key : {kKeyLeft, kKeyRight, kKeyRight, kKeyRight, kKeyZ}) {
    press(key);
    seen.push_back(display_mode_index);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 2, 0}));   // three 32-bit modes
}

TEST_F(ConfigMenu, UnmatchedResolutionShowsTheSettingUntilChanged) {
  for (int key : {kKeyLeft, kKeyRight}) {
    SCOPED_TRACE(key);
    settings->ScreenWidth = 1280;
    settings->ScreenHeight = 720;
    open_menu();
    EXPECT_EQ(display_mode_index, -573);
    frame();
    EXPECT_EQ(selector_entries[kResolution], L"Resolution: 1280 x 720 (60Hz)");
    press(key);
    EXPECT_EQ(display_mode_index, 2);   // the last mode either way
    frame();
    EXPECT_EQ(selector_entries[kResolution], L"Resolution: 1024 x 768 (75Hz) (requires restart)");
  }
}

TEST_F(ConfigMenu, BackWithSoundChangesReturnsToTheMainMenu) {
  open_menu();
  go_to(kVoiceVolume);
  press(kKeyLeft);
  go_to(kBack);
  EXPECT_TRUE(frame({kKeyZ}));
  EXPECT_TRUE(ini_has("VoiceVolume=99"));
  EXPECT_EQ(selector_result, 0);
}

TEST_F(ConfigMenu, VolumesApplyAtOnce) {
  se_names = {L"door", L"step"};
  open_menu();
  const SoundHandle music = load_tone(kSoundMusic);
  const SoundHandle ambience = load_tone(kSoundAmbience);
  // Every system sound, the victims screen's loop among them (the last slot,
  // playing while the menu changes the volume).
  std::vector<SoundHandle> system_sounds;
  for (int slot = kSoundCursor; slot <= kVictimsLoopSlot; ++slot) system_sounds.push_back(load_tone(slot));
  sound_play_loop(kVictimsLoopSlot);
  const SoundHandle effect = load_tone(kSoundFirstEffect + 1);
  go_to(kMusicOn);
  press(kKeyZ);
  EXPECT_EQ(last_volume(music), 0);
  EXPECT_EQ(last_volume(ambience), 0);
  go_to(kSoundVolume);
  press(kKeyZ);   // 80 %
  for (std::size_t i = 0; i < system_sounds.size(); ++i)
    EXPECT_EQ(last_volume(system_sounds[i]), 160) << "slot " << kSoundCursor + static_cast<int>(i);
  EXPECT_EQ(last_volume(effect), 160);
  EXPECT_EQ(last_volume(music), 0);
  go_to(kMusicOn);
  press(kKeyZ);
  EXPECT_EQ(last_volume(music), 150);
  EXPECT_EQ(last_volume(ambience), 150);
  // With the second title song running, its slot is set a second time.
  auto volume_events = [](SoundHandle h) {
    int n = 0;
    for (const auto& e : headless::SoundLog())
      if (e.op == headless::SoundEvent::Volume && e.handle == h) ++n;
    return n;
  };
  const int before = volume_events(music);
  frame({}, false);
  EXPECT_EQ(volume_events(music), before + 1);
  frame({}, true);
  EXPECT_EQ(volume_events(music), before + 3);
}

// An accept, Back or cancel within a repeat delay is dropped; the selector then
// starts again on the row last accepted.
TEST_F(ConfigMenu, AcceptWithinARepeatDelayIsDropped) {
  open_menu();
  go_to(kSoundVolume);
  frame({kKeyRight});
  EXPECT_EQ(settings->SoundVolume, 76);
  frame({kKeyRight, kKeyZ});   // the delay still runs
  EXPECT_EQ(settings->SoundVolume, 76);
  frame({kKeyRight});
  EXPECT_EQ(selector_last_index, 0);
  EXPECT_EQ(display_mode_index, 0);
  frame({kKeyRight});   // the delay is over: right acts on that row
  EXPECT_EQ(display_mode_index, 1);
  EXPECT_EQ(settings->SoundVolume, 76);
  EXPECT_FALSE(frame({kKeyRight, kKeyX}));   // a cancel within the new delay
  EXPECT_FALSE(dir_.exists("nightmoth.ini"));
}

// A settings file that cannot be written: the menu says so and stays; the next
// Back or cancel leaves it without ending the program, whatever was changed.
TEST_F(ConfigMenu, FailedSaveIsShownAndTheMenuStaysUsable) {
  std::filesystem::create_directory(dir_.path() + "/nightmoth.ini");
  open_menu();
  press(kKeyRight);   // a new resolution, which would end the program
  go_to(kSoundVolume);
  press(kKeyLeft);
  EXPECT_FALSE(frame({kKeyX}));
  EXPECT_TRUE(config_save_failed);
  EXPECT_EQ(std::wstring(text_buffer), L"The settings could not be saved.");
  frame();
  go_to(kSoundVolume);
  press(kKeyLeft);   // still usable
  EXPECT_EQ(settings->SoundVolume, 73);
  EXPECT_TRUE(frame({kKeyX}));
  EXPECT_FALSE(config_save_failed);
}

// A new resolution and screen mode that could not be kept: the picture stays at
// the size the program runs with, both when the menu stays and once it is left,
// and the next title start shows the running size and mode as running.
TEST_F(ConfigMenu, FailedSaveKeepsTheRunningDisplay) {
  std::filesystem::create_directory(dir_.path() + "/nightmoth.ini");
  const std::int32_t window_mode = settings->WindowMode;
  open_menu();
  frame();
  const ScreenGeometry running = screen_geometry;
  ASSERT_EQ(running.right - running.left, 640);
  ASSERT_EQ(running.bottom - running.top, 480);
  press(kKeyRight);
  press(kKeyRight);   // 1024 x 768
  go_to(kScreenMode);
  press(kKeyZ);
  for (bool leaves : {false, true}) {
    SCOPED_TRACE(leaves);
    EXPECT_EQ(frame({kKeyX}), leaves);
    frame();
    EXPECT_EQ(screen_geometry.left, running.left);
    EXPECT_EQ(screen_geometry.top, running.top);
    EXPECT_EQ(screen_geometry.right, running.right);
    EXPECT_EQ(screen_geometry.bottom, running.bottom);
    EXPECT_EQ(settings->ScreenWidth, 640);
    EXPECT_EQ(settings->ScreenHeight, 480);
    EXPECT_EQ(settings->ScreenRefresh, 60);
    EXPECT_EQ(settings->WindowMode, window_mode);
  }
  open_menu();   // the title starts again
  frame();
  EXPECT_EQ(display_mode_index_running, 0);
  EXPECT_EQ(selector_entries[kResolution], L"Resolution: 640 x 480 (60Hz)");
  EXPECT_EQ(selector_entries[kScreenMode],
            window_mode != 0 ? L"Screen Mode: Windowed" : L"Screen Mode: Full Screen");
}

TEST_F(ConfigMenu, SaveThatWorksOnTheSecondTryWritesTheFile) {
  std::filesystem::create_directory(dir_.path() + "/nightmoth.ini");
  open_menu();
  go_to(kSoundVolume);
  press(kKeyLeft);
  EXPECT_FALSE(frame({kKeyX}));
  frame();
  std::filesystem::remove(dir_.path() + "/nightmoth.ini");
  EXPECT_TRUE(frame({kKeyX}));
  EXPECT_TRUE(ini_has("SoundVolume=74"));
  EXPECT_FALSE(config_save_failed);
}
