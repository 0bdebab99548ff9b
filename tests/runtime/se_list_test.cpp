// The chapter's sound-effect list with real Ogg files, watched through the
// platform's sound log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field_state.h"
#include "platform/headless.h"
#include "runtime/sound.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"

namespace {

// Music volume given to both the maximum and the current setting, so the music started in the
// long-list test has a nonzero level.
constexpr int kFull = 150000;

// Writes a 4410-frame Ogg tone at a path under the temporary folder; the empty .keep file is
// written first so that the tone's parent folders exist.
void tone(const support::TempDir& dir, const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  if (slash != std::string::npos) dir.write(relative.substr(0, slash) + "/.keep", "");
  support::OggTone t;
  t.frames = 4410;
  ASSERT_TRUE(support::WriteOggTone(dir.path() + "/" + relative, t));
}

void volumes() {
  music_max_volume = music_volume_setting = kFull;
  se_volume = 100000;
  voice_volume = 200000;
}

// Collects the logged events of one kind from index from onward; each test passes the log size it
// took just before acting, so earlier events are not counted.
std::vector<headless::SoundEvent> events_since(std::size_t from, headless::SoundEvent::Op op) {
  std::vector<headless::SoundEvent> out;
  const auto& log = headless::SoundLog();
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i].op == op) out.push_back(log[i]);
  return out;
}

std::vector<std::wstring> loaded_paths(std::size_t from) {
  std::vector<std::wstring> out;
  for (const auto& e : events_since(from, headless::SoundEvent::Load)) out.push_back(e.path);
  return out;
}

}  // namespace

// List entries map to slots from 20 upward by their place in the file. door.wav fills slot 20 and
// the blank line ends loading, so step.wav's slot 22 stays empty, while se_names still holds all
// three lines and the .wav name opens the .ogg file.
TEST(SeList, BlankLineEndsLoadingAndTheListStaysWhole) {
  support::TempDir dir;
  tone(dir, "chap1/SE/door.ogg");
  tone(dir, "chap1/SE/step.ogg");
  dir.write("chap1/SE/se.lst", "door.wav\r\n\r\nstep.wav\r\n");
  chapter_name = L"chap1";
  const std::size_t mark = headless::SoundLog().size();
  EXPECT_TRUE(load_se_list());
  EXPECT_EQ(se_names, (LineList{L"door.wav", L"", L"step.wav"}));
  EXPECT_EQ(loaded_paths(mark), (std::vector<std::wstring>{L"chap1/SE/door.ogg"}));
  EXPECT_GT(sound_slots[20].handle, 0);
  EXPECT_LE(sound_slots[22].handle, 0);
}

TEST(SeList, BadNamesAreSkippedAndLeadingSpaceStops) {
  support::TempDir dir;
  tone(dir, "chap1/SE/door.ogg");
  tone(dir, "chap1/secret.ogg");
  dir.write("chap1/SE/se.lst",
            "../secret.wav\n/chap1/SE/door.wav\nC:door.wav\ndoor.wav\n door.wav\ndoor.wav\n");
  chapter_name = L"chap1";
  const std::size_t mark = headless::SoundLog().size();
  EXPECT_TRUE(load_se_list());
  EXPECT_EQ(loaded_paths(mark), (std::vector<std::wstring>{L"chap1/SE/door.ogg"}));
  for (int slot : {20, 21, 22}) EXPECT_LE(sound_slots[slot].handle, 0) << slot;
  EXPECT_GT(sound_slots[23].handle, 0);
  EXPECT_LE(sound_slots[25].handle, 0);
  EXPECT_EQ(se_names.size(), 6u);

  // A chapter with no list file makes the load fail and leaves se_names empty.
  chapter_name = L"chap9";
  EXPECT_FALSE(load_se_list());
  EXPECT_TRUE(se_names.empty());
}

// The list has 240 names, but only 230 effect loads follow the one music load. Loading ends at
// kSoundLastEffect, and the handle already in kSoundMusic is left untouched.
TEST(SeList, LongListStopsBeforeTheMusicSlot) {
  support::TempDir dir;
  tone(dir, "chap1/SE/a.ogg");
  tone(dir, "BGM/music.ogg");
  std::string list;
  for (int i = 0; i < 240; ++i) list += "a.wav\n";
  dir.write("chap1/SE/se.lst", list);
  volumes();
  music_play(L"BGM/music.wav", 100, 0, 1, 0);
  const int music = sound_slots[kSoundMusic].handle;
  ASSERT_GT(music, 0);
  chapter_name = L"chap1";
  EXPECT_TRUE(load_se_list());
  EXPECT_GT(sound_slots[kSoundLastEffect].handle, 0);
  EXPECT_EQ(sound_slots[kSoundMusic].handle, music);
  EXPECT_EQ(loaded_paths(0).size(), 1u + 230u);
}

