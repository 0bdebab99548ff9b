// Sound slots, channels and lists with real Ogg files, watched through the
// platform's sound log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "support/ogg_writer.h"
#include "support/sound_log.h"
#include "support/temp_dir.h"

namespace {

using support::last_volume;

// Music level for both maximum and setting; tests see it in the log as 150, a thousandth.
constexpr int kFull = 150000;

// Makes the parent folders through an empty .keep file, then writes a 4410-frame Ogg tone at the
// relative path.
void tone(const support::TempDir& dir, const std::string& relative) {
  const std::size_t slash = relative.rfind('/');
  if (slash != std::string::npos) dir.write(relative.substr(0, slash) + "/.keep", "");
  support::OggTone t;
  t.frames = 4410;
  ASSERT_TRUE(support::WriteOggTone(dir.path() + "/" + relative, t));
}

// Working volumes the tests read back through the log as thousandths: music 150, effects 100,
// voices 200.
void volumes() {
  music_max_volume = music_volume_setting = kFull;
  se_volume = 100000;
  voice_volume = 200000;
}

// Events of one operation logged at or after index from, in log order.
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

// A .wav name opens the .ogg file, and a loaded slot has play_type 1.
TEST(SoundSlots, LoadOpensTheOggNameAndFreesTheOldSound) {
  support::TempDir dir;
  tone(dir, "BGM/MOTH-PC-005.ogg");
  const std::size_t mark = headless::SoundLog().size();
  const int first = sound_load(L"BGM/MOTH-PC-005.wav", kSoundJingle);
  EXPECT_GT(first, 0);
  EXPECT_EQ(sound_slots[kSoundJingle].handle, first);
  EXPECT_EQ(sound_slots[kSoundJingle].play_type, 1);
  // The upper-case .WAV name is opened as written and fails. The first handle is freed before that
  // attempt, so a failed load still leaves the slot empty.
  EXPECT_LT(sound_load(L"BGM/MOTH-PC-005.WAV", kSoundJingle), 1);
  EXPECT_EQ(loaded_paths(mark), (std::vector<std::wstring>{L"BGM/MOTH-PC-005.ogg", L"BGM/MOTH-PC-005.WAV"}));
  const auto freed = events_since(mark, headless::SoundEvent::Free);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0].handle, first);
  // An empty slot ignores play, volume and stop.
  const std::size_t quiet = headless::SoundLog().size();
  sound_play(kSoundJingle, 1);
  sound_play_loop(kSoundJingle);
  sound_set_volume(kSoundJingle, 100);
  sound_stop(kSoundJingle);
  EXPECT_EQ(sound_state(kSoundJingle), 0);
  EXPECT_EQ(headless::SoundLog().size(), quiet);
  // kSoundSlotCount is one past the last slot, and loading into it returns 0.
  EXPECT_EQ(sound_load(L"x.wav", kSoundSlotCount), 0);
}

TEST(SoundSlots, PlayTypesAndState) {
  support::TempDir dir;
  tone(dir, "se/a.ogg");
  // State 3 while looping drops to 2 after stop; value 2 is cleared only by a single play. The
  // logged start carries 3 for the loop and 1 for the single play, with 1 as its second value both
  // times.
  const int h = sound_load(L"se/a.wav", 30);
  ASSERT_GT(h, 0);
  sound_play_loop(30);
  EXPECT_EQ(sound_state(30), 3);
  sound_stop(30);
  EXPECT_EQ(sound_state(30), 2);
  sound_play(30, 1);
  EXPECT_EQ(sound_state(30) & 2, 0);
  const auto starts = events_since(0, headless::SoundEvent::Start);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].a, 3);
  EXPECT_EQ(starts[0].b, 1);
  EXPECT_EQ(starts[1].a, 1);
  EXPECT_EQ(starts[1].b, 1);
}

TEST(SoundSetup, SystemSoundsAndTheirVolume) {
  support::TempDir dir;
  volumes();
  // Eleven system sounds are written, and thunder02 is left out on purpose.
  for (const char* name : {"SYSSE/MTH-SYS-SE001.ogg", "SYSSE/MTH-SYS-SE002.ogg", "SYSSE/MTH-SYS-SE003.ogg",
                           "SYSSE/MTH-SYS-SE004.ogg", "SYSSE/MTH-SYS-SE005.ogg", "SYSSE/MTH-SYS-SE006.ogg",
                           "SYSSE/MTH-SYS-SE007.ogg", "SYSSE/MTH-SE_thunder01.ogg",
                           "SYSSE/MTH-SE_thunder03.ogg", "SYSSE/MTH-SYS-SE009.ogg",
                           "SYSSE/MTH-SYS-SE010.ogg"}) {
    tone(dir, name);
  }
  sound_setup();
  // Slots 1 to 12 are filled in that order, with slot 9 the missing file. Twelve loads are logged
  // because the missing file is still tried, and with se_volume at 100000 each loaded slot is set
  // to 100.
  for (int slot = 1; slot <= 12; ++slot) {
    if (slot == 9) {
      EXPECT_LE(sound_slots[slot].handle, 0);   // thunder02 is missing
      continue;
    }
    ASSERT_GT(sound_slots[slot].handle, 0) << slot;
    EXPECT_EQ(last_volume(sound_slots[slot].handle), 100) << slot;
  }
  EXPECT_EQ(events_since(0, headless::SoundEvent::Load).size(), 12u);
}

// A blank line ends loading, but the names that follow it are still kept in se_names.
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

// Rejected names use up their slots, and a leading space stops loading for the rest of the list.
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

  chapter_name = L"chap9";
  EXPECT_FALSE(load_se_list());
  EXPECT_TRUE(se_names.empty());
  // A list at the root SE folder must not be used when the chapter name is empty: the load fails
  // and se_names stays empty.
  dir.write("SE/se.lst", "door.wav\n");      // what an empty chapter name would reach
  chapter_name.clear();
  EXPECT_FALSE(load_se_list());
  EXPECT_TRUE(se_names.empty());
}

// Effects stop at kSoundLastEffect and must not overwrite the music slot.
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

TEST(MusicChannels, RestartLoopsAtTheCurrentVolumeAndAmbienceStops) {
  support::TempDir dir;
  tone(dir, "BGM/a.ogg");
  tone(dir, "BGM/b.ogg");
  tone(dir, "ENV/rain.ogg");
  volumes();
  music_reset_channels();
  // The fourth argument picks looping here: 1 gives the looping start (a is 3), and 0, further
  // down, gives a single play (a is 1). Volumes are logged as thousandths, so the full level shows
  // as 150.
  music_play(L"BGM/a.wav", 100, 0, 1, 0);
  music_update();
  const int a = sound_slots[kSoundMusic].handle;
  EXPECT_EQ(last_volume(a), kFull / 1000);
  auto starts = events_since(0, headless::SoundEvent::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].a, 3);

  std::size_t mark = headless::SoundLog().size();
  // The same file at 50 percent over 50 frames loads and starts nothing. One update moves the
  // level by (150000 - 75000) / 50 = 1500, to 148500, which is logged as 148.
  music_play(L"BGM/a.wav", 50, 50, 1, 0);        // same file: a fade only
  music_update();
  EXPECT_TRUE(loaded_paths(mark).empty());
  EXPECT_EQ(events_since(mark, headless::SoundEvent::Start).size(), 0u);
  EXPECT_EQ(last_volume(a), (kFull - kFull / 2 / 50) / 1000);

  mark = headless::SoundLog().size();
  music_play(L"BGM/b.wav", 100, 10, 0, 0);       // another file restarts once, at the volume held
  // The level held before the update is the one the new file starts at; the first volume event
  // after the restart carries it.
  const int held = music_channels[0].volume;
  music_update();
  const int b = sound_slots[kSoundMusic].handle;
  starts = events_since(mark, headless::SoundEvent::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].handle, b);
  EXPECT_EQ(starts[0].a, 1);
  const auto vols = events_since(mark, headless::SoundEvent::Volume);
  ASSERT_FALSE(vols.empty());
  EXPECT_EQ(vols.front().a, held / 1000);

  music_play(L"ENV/rain.wav", 100, 0, 1, 1);
  music_update();
  const int rain = sound_slots[kSoundAmbience].handle;
  ASSERT_GT(rain, 0);
  mark = headless::SoundLog().size();
  // An empty name on channel 1 frees the ambience right away, without waiting for an update or a
  // fade.
  music_play(L"", 0, 60, 1, 1);
  const auto freed = events_since(mark, headless::SoundEvent::Free);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0].handle, rain);
  EXPECT_LE(sound_slots[kSoundAmbience].handle, 0);
}

TEST(Jingle, PlaysOnceAtTheMusicSetting) {
  support::TempDir dir;
  tone(dir, "ME/fanfare.ogg");
  volumes();
  music_reset_channels();
  // The jingle goes into its own slot, plays once (a is 1), and is set at the music setting of
  // 150.
  play_jingle(L"ME/fanfare.wav");
  const int h = sound_slots[kSoundJingle].handle;
  ASSERT_GT(h, 0);
  EXPECT_EQ(last_volume(h), kFull / 1000);
  const auto starts = events_since(0, headless::SoundEvent::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].handle, h);
  EXPECT_EQ(starts[0].a, 1);
}

TEST(PointBgm, PositionalAndMusicVolumesByDistance) {
  support::TempDir dir;
  tone(dir, "BGM/music.ogg");
  tone(dir, "BGM/radio.ogg");
  volumes();
  music_reset_channels();
  music_play(L"BGM/music.wav", 100, 0, 1, 0);
  music_update();
  // The source is tile 10,10, which the cases place at pixel 320,320. Until the first
  // point_bgm_update its volume is 0.
  point_bgm_set(L"BGM/radio.wav", 10, 10, 0);
  point_bgm.enabled = 1;
  const int radio = sound_slots[kSoundPointBgm].handle;
  const int music = sound_slots[kSoundMusic].handle;
  ASSERT_GT(radio, 0);
  EXPECT_EQ(point_bgm.file_name, L"BGM/radio.wav");
  EXPECT_EQ(last_volume(radio), 0);
  struct Case {
    int distance, volume_source;
    int radio_volume, music_volume;
  };
  // The radio gets the setting times the nearness factor, and the music loses twice the radio's
  // share. At 192 pixels the factor is 250, so the radio is 150000 × 250 / 1000 = 37500, logged as
  // 37, and the music is 150000 × 500 / 1000 = 75000, logged as 75. volume_source 1 or 2 scales by
  // the effects or voice volume instead.
  const std::vector<Case> cases = {
      {0, 0, 150, -150},    // on the tile: the music is silent
      {128, 0, 75, 0},
      {192, 0, 37, 75},
      {256, 0, 0, 150},
      {400, 0, 0, 150},
      {0, 1, 100, -150},    // scaled by the effects volume
      {0, 2, 200, -150},    // by the voice volume
  };
  for (const Case& c : cases) {
    point_bgm.volume_source = c.volume_source;
    player_x = 320 + c.distance;
    player_y = 320;
    point_bgm_update(player_x, player_y);
    music_update();          // the music follows this frame's factor
    EXPECT_EQ(last_volume(radio), c.radio_volume) << c.distance;
    EXPECT_EQ(last_volume(music), c.music_volume) << c.distance;
  }
  // Disabling the source silences the radio and gives the music back its full 150.
  point_bgm.enabled = 0;
  point_bgm_update(player_x, player_y);
  music_update();
  EXPECT_EQ(last_volume(radio), 0);
  EXPECT_EQ(last_volume(music), 150);
}
