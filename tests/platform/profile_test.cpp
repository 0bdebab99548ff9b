// Private-profile files read and written on disk.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

constexpr const wchar_t* kIni = L"./nightmoth.ini";

TEST(ProfileFile, MissingFileSectionOrKeyGivesTheDefault) {
  support::TempDir dir;
  // The file does not exist yet, so the read falls back to the default of 17 unchanged.
  EXPECT_EQ(GetPrivateProfileIntW(L"Game", L"MessageSpeed", 17, kIni), 17);
  dir.write("nightmoth.ini", "[Game]\r\nMessageSpeed=3\r\nEmpty=\r\n");
  // A missing section, a missing key and a key with an empty value each give the caller's default
  // rather than 0.
  EXPECT_EQ(GetPrivateProfileIntW(L"Display", L"MessageSpeed", -4, kIni), -4);
  EXPECT_EQ(GetPrivateProfileIntW(L"Game", L"Other", 9, kIni), 9);
  EXPECT_EQ(GetPrivateProfileIntW(L"Game", L"Empty", 9, kIni), 9);
  EXPECT_EQ(GetPrivateProfileIntW(L"Game", L"MessageSpeed", 9, kIni), 3);
}

// The file is written as "NightMoth.INI" but read through ".\\nightmoth.ini", so file names match
// without regard to case and a backslash works as the separator. Section names may carry spaces
// inside and around the brackets.
TEST(ProfileFile, ReadsValuesTheWindowsWay) {
  support::TempDir dir;
  dir.write("NightMoth.INI",
            "; settings\n"
            "stray=5\n"
            "  [ game ]  \n"
            "a=-12\n"
            "B =  +7\n"
            "c=42abc\n"
            "d=abc\n"
            "e=0x1F\n"
            "f=  - 3\n"
            "g=4294967295\n"
            "a=99\n"
            "[Sound]\r\n"
            "MusicVolume=-1\r\n"
            "[GAME]\n"
            "h=1\n");
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    int want;
  } cases[] = {
      {L"Game", L"a", -12},   {L"GAME", L"b", 7},   {L"game", L"C", 42},   {L"Game", L"d", 0},
      {L"Game", L"e", 0},    {L"Game", L"f", 0},   {L"Game", L"g", -1},   {L"sound", L"musicvolume", -1},
      {L"Game", L"stray", 5555}, {L"Game", L"h", 5555},   // before any section; a second [GAME]
  };
  // The cases show how values are parsed. Leading digits are kept ("42abc" gives 42), and text
  // with no digits gives 0, not the default. "0x1F" stops at the x and gives 0, and "- 3" gives 0.
  // 4294967295 wraps to -1. For a repeated key the first value wins (a is -12, not 99). A key
  // before any section, or one under a second header for the same section, is not found.
  for (const auto& c : cases)
    EXPECT_EQ(GetPrivateProfileIntW(c.section, c.key, 5555, L".\\nightmoth.ini"), c.want)
        << std::wstring(c.key).size();
}

TEST(ProfileFile, WritingCreatesFileAndSectionsAndReplacesInPlace) {
  support::TempDir dir;
  // Writing to a missing file creates it with CRLF line ends.
  EXPECT_TRUE(WritePrivateProfileStringW(L"Game", L"InactivePause", L"1", kIni));
  EXPECT_TRUE(WritePrivateProfileStringW(L"Game", L"MessageSpeed", L"-1", kIni));
  EXPECT_TRUE(WritePrivateProfileStringW(L"Display", L"WindowMode", L"1", kIni));
  // Sections are matched without regard to case. A key that already exists keeps its spelling and
  // position and only takes the new value, while a new key is added at the end of its section.
  EXPECT_TRUE(WritePrivateProfileStringW(L"game", L"TextSkipType", L"2", kIni));
  EXPECT_TRUE(WritePrivateProfileStringW(L"GAME", L"messagespeed", L"55", kIni));
  EXPECT_EQ(dir.read("nightmoth.ini"),
            "[Game]\r\nInactivePause=1\r\nMessageSpeed=55\r\nTextSkipType=2\r\n"
            "[Display]\r\nWindowMode=1\r\n");
  EXPECT_EQ(GetPrivateProfileIntW(L"Game", L"MessageSpeed", 0, kIni), 55);
  EXPECT_EQ(GetPrivateProfileIntW(L"Display", L"WindowMode", 0, kIni), 1);
  // No leftover "nightmoth.ini.new" may remain after the writes.
  EXPECT_FALSE(dir.exists("nightmoth.ini.new"));

  // A null value removes the key, a null key the section.
  EXPECT_TRUE(WritePrivateProfileStringW(L"Game", L"InactivePause", nullptr, kIni));
  EXPECT_TRUE(WritePrivateProfileStringW(L"Display", nullptr, nullptr, kIni));
  EXPECT_EQ(dir.read("nightmoth.ini"), "[Game]\r\nMessageSpeed=55\r\nTextSkipType=2\r\n");
}

TEST(ProfileFile, KeepsOtherLinesAndTheFilesLineEnds) {
  support::TempDir dir;
  dir.write("Settings.ini", "; mine\n[Sound]\nSoundVolume=80\n\n[Control]\nGamepadD=1\n");
  // The existing file uses LF line ends, and the write keeps them. The new key goes after the
  // section's last key and before its blank line.
  EXPECT_TRUE(WritePrivateProfileStringW(L"sound", L"MusicVolume", L"70", L"settings.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(L"Sound", L"SOUNDVOLUME", L"90", L"settings.ini"));
  EXPECT_EQ(dir.read("Settings.ini"),
            "; mine\n[Sound]\nSoundVolume=90\nMusicVolume=70\n\n[Control]\nGamepadD=1\n");
  // "settings.ini" updated the existing "Settings.ini" in place instead of creating a second file.
  EXPECT_FALSE(dir.exists("settings.ini"));
  // A truncated file (as the game leaves it before writing) is filled again.
  dir.write("Settings.ini", "");
  // An empty file gets a new section written with CRLF line ends, as if the file were missing.
  EXPECT_TRUE(WritePrivateProfileStringW(L"Sound", L"SoundVolume", L"10", L"settings.ini"));
  EXPECT_EQ(dir.read("Settings.ini"), "[Sound]\r\nSoundVolume=10\r\n");
  // A path whose folder does not exist makes the write fail with false.
  EXPECT_FALSE(WritePrivateProfileStringW(L"Sound", L"x", L"1", L"no_folder/settings.ini"));
}

}  // namespace
