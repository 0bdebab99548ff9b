// The settings files on disk and the working volumes.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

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

// Reads one key through the profile API. The default of -12345 lets a key missing from the file
// show up as that value instead of as a plausible 0.
int read_key(const wchar_t* section, const wchar_t* key) {
  return GetPrivateProfileIntW(section, key, -12345, kSettingsPath);
}

}  // namespace

// reserved is set to 7 first so the check shows that settings_init zeroes it too, not only the
// named defaults.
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
  // With no file, settings_load returns false and writes nothing into the record: the 33 set just
  // before survives.
  EXPECT_FALSE(settings_load());
  EXPECT_EQ(record.MusicVolume, 33);

  // After resetting to defaults, the save must hold every table key as "key=" in table order; each
  // find must land after the previous one, and each value must read back as its default.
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

// Lines end in CRLF, several keys are absent, and some values are negative; absent keys keep their
// defaults and negatives are kept as written.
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

  // The second ScopedSettings gives a fresh record to load into, so the field-by-field comparison
  // shows the saved file restores every key, not just the ones the first file named.
  ASSERT_TRUE(settings_save());
  const Settings saved = record;
  support::ScopedSettings reread_scope;
  Settings& reread = reread_scope.record();
  ASSERT_TRUE(settings_load());
  for (const SettingsKey& k : kSettingsKeys) EXPECT_EQ(reread.*k.field, saved.*k.field) << k.key;
  EXPECT_EQ(read_key(L"Display", L"VerticalSync"), 1);
  EXPECT_EQ(read_key(L"Control", L"AcceptButtonD"), 7);
}

// With a folder at the file's path the write cannot succeed. The save must return false, leave no
// nightmoth.ini.tmp behind, and leave the folder and its contents alone.
TEST(Settings, SaveFailsWhenTheFileCannotBeWritten) {
  support::TempDir dir;
  dir.write("nightmoth.ini/blocker", "");  // a folder where the file should be
  support::ScopedSettings scoped;
  EXPECT_FALSE(settings_save());
  EXPECT_FALSE(dir.exists("nightmoth.ini.tmp"));
  EXPECT_TRUE(dir.exists("nightmoth.ini/blocker"));
}

// The file the key-by-key profile writes give for the record, on a fresh file.
std::string written_key_by_key(const support::TempDir& dir) {
  // Builds the expected bytes by writing each table key in order with WritePrivateProfileStringW
  // from the values the settings global points at, into a separate keys.ini.
  for (const SettingsKey& k : kSettingsKeys) {
    const std::wstring value = std::to_wstring(settings->*k.field);
    WritePrivateProfileStringW(k.section, k.key, value.c_str(), L"keys.ini");
  }
  const std::string text = dir.read("keys.ini");
  // The file is deleted so that the next call again starts from a fresh file and does not merge
  // into old text.
  std::remove((dir.path() + "/keys.ini").c_str());
  return text;
}

TEST(Settings, SaveReplacesTheWholeFileWithTheKeysInTableOrder) {
  support::TempDir dir;
  // The old file's comment, its other section and its stray key must all disappear: the save
  // replaces the whole file and does not edit it in place.
  dir.write("nightmoth.ini", "; old comment\n[Other]\nx=1\n[Game]\nMenuSleep=9\nStray=4\n");
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  record.MenuSleep = 3;
  record.MessageSpeed = -1;
  record.ScreenWidth = 1920;
  // The lowest int is written as -2147483648 and must appear in the text exactly like that.
  record.MusicVolume = -2147483647 - 1;
  record.CancelButtonX = 12;
  ASSERT_TRUE(settings_save());
  const std::string text = dir.read("nightmoth.ini");
  EXPECT_EQ(text.substr(0, 55), "[Game]\r\nMenuSleep=3\r\nGameSleep=0\r\nInactivePause=1\r\nMess");
  EXPECT_NE(text.find("\r\n[Sound]\r\nSoundEnabled=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nMusicVolume=-2147483648\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 18), "CancelButtonX=12\r\n");
  // Beyond the spot checks, the whole file must match the key-by-key profile writes byte for byte.
  EXPECT_EQ(text, written_key_by_key(dir));
  EXPECT_FALSE(dir.exists("nightmoth.ini.tmp"));
}

// Runs settings_save in a traced child process up to its stop_at-th system-call
// stop (the entry to a call, before it is made, or its return), then steps_after
// more instructions, and ends it there with SIGKILL.  True when the save ran to
// its end first.
void save_in_child_until(int stop_at, int steps_after, bool* finished) {
  // Flushes stdio before the fork so buffered test output is not written a second time by the
  // child.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child asks to be traced and stops itself, so the parent can set options before
  // settings_save begins. Its exit code is 0 for a successful save, 1 for a failed one, and 3 if
  // tracing could not start.
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    raise(SIGSTOP);
    _exit(settings_save() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the child could not be traced";
  // TRACESYSGOOD marks system-call stops as SIGTRAP|0x80, which tells them apart from other traps.
  // EXITKILL ends the child if the tracer goes away.
  ptrace(PTRACE_SETOPTIONS, child, nullptr,
         reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  *finished = false;
  int pending_signal = 0;  // a signal of the child's own is passed on
  // Phase one resumes with PTRACE_SYSCALL and counts system-call stops up to stop_at; phase two
  // single-steps and counts steps_after instructions. With stop_at 0 and steps_after 0 the loop
  // never runs and the child dies at its first SIGSTOP, before the save starts.
  for (int stops = 0, steps = 0; stops < stop_at || steps < steps_after;) {
    const bool stepping = stops >= stop_at;
    ptrace(stepping ? PTRACE_SINGLESTEP : PTRACE_SYSCALL, child, nullptr,
           reinterpret_cast<void*>(static_cast<long>(pending_signal)));
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exiting before the counts are reached means the save finished; it must then have exited with
    // code 0.
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      *finished = true;
      return;
    }
    const int signal = WSTOPSIG(status);
    // Only system-call stops, and traps while stepping, count toward the totals. Any other signal
    // is counted by neither and is delivered on the next resume.
    const bool ours = signal == (SIGTRAP | 0x80) || (stepping && signal == SIGTRAP);
    pending_signal = ours ? 0 : signal;
    if (ours) ++(stepping ? steps : stops);
  }
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << stop_at;
}

// The save ended at every system-call boundary, and at a few instructions after
// each: the settings file is always the old whole file or the new whole file.
TEST(Settings, SaveEndedAtAnyPointLeavesTheOldOrTheNewFile) {
  support::TempDir dir;
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  // Every key is set to its default plus 1000 and saved, giving the old file. The new file is the
  // key-by-key text for default plus 2000, so the two always differ.
  for (const SettingsKey& k : kSettingsKeys) record.*k.field = k.default_value + 1000;
  ASSERT_TRUE(settings_save());
  const std::string old_file = dir.read("nightmoth.ini");
  for (const SettingsKey& k : kSettingsKeys) record.*k.field = k.default_value + 2000;
  const std::string new_file = written_key_by_key(dir);
  ASSERT_NE(old_file, new_file);

  int points = 0;
  int old_seen = 0;
  int new_seen = 0;
  bool finished = false;
  // For each system-call boundary, the file is reset to old_file and three runs are ended there:
  // at the stop itself, 3 instructions after it, and 300 after it. The scan stops at the first run
  // that finishes.
  for (int stop_at = 0; !finished; ++stop_at) {
    for (int steps_after : {0, 3, 300}) {
      dir.write("nightmoth.ini", old_file);
      save_in_child_until(stop_at, steps_after, &finished);
      if (HasFatalFailure()) return;
      const std::string after = dir.read("nightmoth.ini");
      if (after == old_file) {
        ++old_seen;
      } else {
        // Any file that is not the old one must equal the new one exactly, and it must also parse
        // back to the new values.
        ASSERT_EQ(after, new_file) << "ended at stop " << stop_at << " + " << steps_after;
        ++new_seen;
        for (const SettingsKey& k : kSettingsKeys)
          EXPECT_EQ(read_key(k.section, k.key), k.default_value + 2000) << k.key;
      }
      if (finished) break;
      ++points;
    }
  }
  // At least 60 interrupted runs must have been checked. Both outcomes must occur: old at stop 0,
  // and new at least once besides the finished run.
  EXPECT_GE(points, 60);
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 1);
}

TEST(Settings, WorkingVolumes) {
  struct Case {
    int enabled, volume, default_volume, expected;
  };
  // Only enabled 1 gives sound; 0 and -3 give 0. A volume of 75 gives the default times 1000, 100
  // gives four thirds of that (150 gives 200000), and a negative volume gives the default times
  // 1000 (7 gives 7000).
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
    // The same inputs go to all three kinds, so each case checks that music, effects and voices
    // are derived alike.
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
  // hokan_check is preset to 4, and staying 4 shows that a missing file does not reset that value
  // while the others get fixed defaults.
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
  // Key and value may be split by "=" or a space. A stray " = " gives 0, leading spaces and "="
  // are skipped, a number stops at its first non-digit, and a sign is read. Because the volume is
  // preset to 99, each 0 shows the key matched with no usable number.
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
  // The volumes start at 0 and the fallback at 1, so the 3 and 4 read back show that the "=" form
  // of those keys was parsed.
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
