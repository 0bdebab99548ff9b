// The settings files on disk and the working volumes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/settings.h"
#include "state/runtime_state.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace {

int read_key(const wchar_t* section, const wchar_t* key) {
  return GetPrivateProfileIntW(section, key, -12345, kSettingsPath);
}

}  // namespace

TEST(Settings, DefaultsOfTheRecord) {
  Settings record;
  record.reserved = 7;
  settings_init(&record);
  EXPECT_EQ(record.reserved, 0);
  EXPECT_EQ(record.InactivePause, 1);
  EXPECT_EQ(record.ScreenWidth, 640);
  EXPECT_EQ(record.ScreenHeight, 480);
  EXPECT_EQ(record.ScreenRefresh, 60);
  EXPECT_EQ(record.SoundVolume, 75);
  EXPECT_EQ(record.VoiceVolume, 100);
  EXPECT_EQ(record.AcceptKey, 90);
  EXPECT_EQ(record.CancelKey, 88);
  EXPECT_EQ(record.CancelButtonD, 2);
  EXPECT_EQ(record.CancelButtonX, 2);
  // The record the global points at before start-up holds the same defaults.
  for (const SettingsKey& k : kSettingsKeys) EXPECT_EQ(settings->*k.field, record.*k.field) << k.key;
}

TEST(Settings, MissingFileKeepsDefaultsAndSaveWritesEveryKeyInOrder) {
  support::TempDir dir;
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  record.MusicVolume = 33;
  EXPECT_FALSE(settings_load());
  EXPECT_EQ(record.MusicVolume, 33);

  settings_init(&record);
  ASSERT_TRUE(settings_save());
  const std::string text = dir.read("nightmoth.ini");
  std::size_t last = 0;
  for (const SettingsKey& k : kSettingsKeys) {
    const std::string key(k.key, k.key + std::wcslen(k.key));
    const std::size_t at = text.find(key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key << " out of order";
    last = at;
    EXPECT_EQ(read_key(k.section, k.key), k.default_value) << key;
  }
  for (const char* section : {"[Game]", "[Display]", "[Sound]", "[Control]"})
    EXPECT_NE(text.find(section), std::string::npos) << section;
}

TEST(Settings, RoundTripKeepsEveryKeyAcrossStarts) {
  support::TempDir dir;
  dir.write("nightmoth.ini",
            "[Game]\r\nMessageSpeed=-1\r\nMenuSleep=5\r\n"
            "[Display]\r\nVerticalSync=1\r\nWindowMode=0\r\nScreenWidth=1920\r\n"
            "[Sound]\r\nMusicVolume=-5\r\n"
            "[Control]\r\nAcceptKey=70\r\nAcceptButtonD=7\r\nCancelButtonD=8\r\nGamepadX=0\r\n");
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  ASSERT_TRUE(settings_load());
  EXPECT_EQ(record.MessageSpeed, -1);
  EXPECT_EQ(record.MenuSleep, 5);
  EXPECT_EQ(record.VerticalSync, 1);
  EXPECT_EQ(record.WindowMode, 0);
  EXPECT_EQ(record.ScreenWidth, 1920);
  EXPECT_EQ(record.ScreenHeight, 480);  // missing key: default
  EXPECT_EQ(record.MusicVolume, -5);
  EXPECT_EQ(record.AcceptKey, 70);
  EXPECT_EQ(record.GamepadX, 0);

  ASSERT_TRUE(settings_save());
  const Settings saved = record;
  support::ScopedSettings reread_scope;
  Settings& reread = reread_scope.record();
  ASSERT_TRUE(settings_load());
  for (const SettingsKey& k : kSettingsKeys) EXPECT_EQ(reread.*k.field, saved.*k.field) << k.key;
  EXPECT_EQ(read_key(L"Display", L"VerticalSync"), 1);
  EXPECT_EQ(read_key(L"Control", L"AcceptButtonD"), 7);
}

TEST(Settings, SaveFailsWhenTheFileCannotBeWritten) {
  support::TempDir dir;
  dir.write("nightmoth.ini/blocker", "");  // a folder where the file should be
  support::ScopedSettings scoped;
  EXPECT_FALSE(settings_save());
}

TEST(Settings, WorkingVolumes) {
  struct Case {
    int enabled, volume, default_volume, expected;
  };
  const Case cases[] = {
      {1, 75, 150, 150000}, {1, 100, 150, 200000}, {1, 0, 150, 0},
      {1, -1, 150, 150000}, {1, -20, 7, 7000},     {0, 75, 150, 0},
      {0, -1, 150, 0},      {-3, 50, 150, 0},
      // Values no menu sets, as a hand-edited file may hold them, saturate.
      {1, 2000000, 150, INT32_MAX}, {1, -1, 3000000, INT32_MAX}, {1, -1, -3000000, INT32_MIN},
      {1, -1, -5, -5000},
  };
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  for (const Case& c : cases) {
    record.MusicEnabled = record.SoundEnabled = record.VoiceEnabled = c.enabled;
    record.MusicVolume = record.SoundVolume = record.VoiceVolume = c.volume;
    default_music_volume = default_se_volume = default_voice_volume = c.default_volume;
    derive_working_volumes();
    EXPECT_EQ(music_max_volume, c.expected) << c.enabled << " " << c.volume;
    EXPECT_EQ(music_volume_setting, c.expected);
    EXPECT_EQ(se_volume, c.expected);
    EXPECT_EQ(voice_volume, c.expected);
  }
}

TEST(ExtraSettings, MissingFileGivesTheDefaults) {
  support::TempDir dir;
  hokan_check = 4;
  load_extra_settings();
  EXPECT_EQ(default_music_volume, 150);
  EXPECT_EQ(default_se_volume, 150);
  EXPECT_EQ(default_voice_volume, 200);
  EXPECT_EQ(shot_button, 1);
  EXPECT_EQ(jump_button, 0);
  EXPECT_EQ(fps_mode, 0);
  EXPECT_EQ(message_speed_fallback, 1);
  EXPECT_EQ(voice_check, 1);
  EXPECT_EQ(hokan_check, 4);
}

TEST(ExtraSettings, TokenRules) {
  struct Case {
    std::string line;
    int expected;
  };
  const std::vector<Case> cases = {
      {"BGM_vol=150", 150},  {"BGM_vol= 150", 150}, {"BGM_vol 150", 150},
      {"BGM_vol = 150", 0},  {"  =BGM_vol=-42", -42}, {"BGM_vol 12abc", 12},
      {"BGM_vol x", 0},      {"BGM_vol==5", 0},      {"BGM_vol=+7 9", 7},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    dir.write("emberlyn.ini", c.line + "\r\n");
    default_music_volume = 99;
    load_extra_settings();
    EXPECT_EQ(default_music_volume, c.expected) << c.line;
  }
}

TEST(ExtraSettings, KeysStopWordAndAbsentKeys) {
  support::TempDir dir;
  dir.write("emberlyn.ini",
            "screen 1\nfpsmode 1\nbgm_vol 40\nvoice_chk 0\nhokan_check=3\nmessage_speed=4\n"
            "firstname Taro\nBGM_vol\nend\nSE_vol 10\n");
  default_music_volume = default_se_volume = default_voice_volume = 0;
  message_speed_fallback = 1;
  load_extra_settings();
  EXPECT_EQ(fps_mode, 1);
  EXPECT_EQ(voice_check, 0);
  EXPECT_EQ(hokan_check, 3);
  EXPECT_EQ(message_speed_fallback, 4);
  EXPECT_EQ(default_se_volume, 0);     // after "end"
  EXPECT_EQ(default_music_volume, 0);  // keys are compared with their case; no BGM_vol value
  EXPECT_EQ(default_voice_volume, 0);  // an existing file without the key keeps the value
}
