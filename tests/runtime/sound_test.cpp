// Sound slots, the two fading channels, the jingle and the positional music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/data_names.h"
#include "runtime/sound.h"
#include "state/field_state.h"

namespace {

constexpr int kFull = 150000;   // a music volume setting of 75 percent

// Music maximum and setting always get the same value here; effects and voices default to 150000
// and 200000.
void volumes(int music, int se = 150000, int voice = 200000) {
  music_max_volume = music_volume_setting = music;
  se_volume = se;
  voice_volume = voice;
}

}  // namespace

TEST(SoundFileName, ExtensionRule) {
  struct Case {
    std::wstring name, opened;
  };
  // Only the first lowercase .wav or .mp3 is replaced by .ogg, even inside a folder name. Upper
  // case and other extensions pass unchanged, and an empty name stays empty.
  const std::vector<Case> cases = {
      {L"BGM/MOTH-PC-005.wav", L"BGM/MOTH-PC-005.ogg"},
      {L"BGM/MOTH-PC-005.WAV", L"BGM/MOTH-PC-005.WAV"},
      {L"se/step.mp3", L"se/step.ogg"},
      {L"a.wav.wav", L"a.ogg.wav"},
      {L"x.wav/y.mp3", L"x.ogg/y.mp3"},
      {L"voice.ogg", L"voice.ogg"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(sound_file_name(c.name), c.opened) << c.name;
}

TEST(DataNames, OnlyRelativeNamesInsideTheFolder) {
  struct Case {
    std::wstring name;
    bool safe;
  };
  // Both slash kinds count as separators, and rooted names and drive letters are refused. The
  // empty name is accepted.
  const std::vector<Case> cases = {
      {L"door.wav", true},          {L"sub/door.wav", true},    {L"sub\\door.wav", true},
      {L"../door.wav", false},      {L"a/../../b.wav", false},  {L"..\\b.wav", false},
      {L"/etc/passwd", false},      {L"\\door.wav", false},     {L"C:door.wav", false},
      {L"c:\\x\\door.wav", false},  {L"", true},
      // Only a whole ".." component leaves the folder.
      {L"a..b.ogg", true},          {L"..door.wav", true},      {L"sub/x../y.ogg", true},
      {L"sub/..", false},           {L"sub\\..\\y.ogg", false},  {L"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(data_name_is_safe(c.name), c.safe) << c.name;
}

TEST(MusicPlay, TargetsStepsAndReloads) {
  volumes(kFull);
  struct Case {
    const wchar_t* label;
    int start_volume;
    std::wstring name;
    int percent, frames, channel;
    int target, step, restart;
  };
  // Target is setting × percent / 100, capped at the maximum; step is (target - volume) / frames,
  // with 0 frames counted as 1. A gap of 5 over 60 frames gives step 0 by integer division. The
  // name "vol" only changes volume, and mode takes the fourth argument, which is 1 in every case.
  const std::vector<Case> cases = {
      {L"percent above 100 gives the maximum", 0, L"BGM/a.wav", 150, 10, 0, kFull, kFull / 10, 1},
      {L"frames 0 counts as one", 0, L"BGM/a.wav", 100, 0, 0, kFull, kFull, 1},
      {L"distance below the frame count never moves", kFull - 5, L"vol", 100, 60, 0, kFull, 0, 0},
      {L"fading out", kFull, L"", 0, 30, 0, 0, -kFull / 30, 0},
      {L"percent truncates", 0, L"vol", 33, 1, 0, kFull * 33 / 100, kFull * 33 / 100, 0},
      {L"channel 1 reloads on every call", 0, L"", 0, 60, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    music_reset_channels();
    MusicChannel& ch = music_channels[c.channel];
    ch.volume = c.start_volume;
    music_play(c.name, c.percent, c.frames, 1, c.channel);
    EXPECT_EQ(ch.target, c.target) << c.label;
    EXPECT_EQ(ch.step, c.step) << c.label;
    EXPECT_EQ(ch.restart, c.restart) << c.label;
    EXPECT_EQ(ch.mode, 1) << c.label;
  }
}

TEST(MusicPlay, SameFileFadesOnlyAndNewFileRestartsAtTheCurrentVolume) {
  volumes(kFull);
  music_reset_channels();
  music_play(L"BGM/dir/song.wav", 100, 0, 1, 0);
  // base_name keeps only the part after the last slash, while file_name keeps the whole path.
  EXPECT_EQ(music_channels[0].base_name, L"song.wav");
  EXPECT_EQ(music_channels[0].file_name, L"BGM/dir/song.wav");
  music_update();
  EXPECT_EQ(music_channels[0].volume, kFull);
  EXPECT_EQ(music_channels[0].restart, 0);

  music_play(L"BGM/dir/song.wav", 50, 10, 1, 0);
  EXPECT_EQ(music_channels[0].restart, 0);
  // "vol" changes the level but keeps the file name, so it never marks a restart.
  music_play(L"vol", 50, 10, 1, 0);
  EXPECT_EQ(music_channels[0].restart, 0);
  EXPECT_EQ(music_channels[0].file_name, L"BGM/dir/song.wav");

  music_play(L"other.wav", 100, 10, 1, 0);
  EXPECT_EQ(music_channels[0].restart, 1);
  EXPECT_EQ(music_channels[0].base_name, L"other.wav");
  // A new file marks a restart without touching the volume. The next music_update clears the flag.
  EXPECT_EQ(music_channels[0].volume, kFull);
  music_update();
  EXPECT_EQ(music_channels[0].restart, 0);

  // An empty name clears file_name, but base_name keeps the last file.
  music_play(L"", 0, 60, 1, 0);
  EXPECT_EQ(music_channels[0].file_name, L"");
  EXPECT_EQ(music_channels[0].base_name, L"other.wav");
}

TEST(MusicUpdate, VolumeStopsAtTargetAndAtTheSetting) {
  volumes(kFull);
  music_reset_channels();
  MusicChannel& ch = music_channels[0];
  ch.volume = 0;
  ch.target = 100000;
  ch.step = 30000;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    music_update();
    seen.push_back(ch.volume);
  }
  // Each update adds the step and stops at the target: 90000 + 30000 would overshoot, so the level
  // lands on 100000 and stays there.
  EXPECT_EQ(seen, (std::vector<int>{30000, 60000, 90000, 100000, 100000}));
  // A target and step above the music maximum are still clamped to the maximum, 150000.
  ch.target = 400000;   // set directly above the maximum
  ch.step = 400000;
  music_update();
  EXPECT_EQ(ch.volume, kFull);
}

TEST(Jingle, MusicComesBackAfterTwoHundredFrames) {
  volumes(kFull);
  music_reset_channels();
  music_play(L"vol", 80, 0, 1, 0);
  music_update();
  // The jingle saves the music percentage (80) and sets the target to 0; with its step, one update
  // reaches 0.
  play_jingle(L"ME/jingle.wav");
  EXPECT_EQ(jingle_state.active, 1);
  EXPECT_EQ(jingle_state.saved_percent, 80);
  EXPECT_EQ(music_channels[0].target, 0);
  music_update();
  EXPECT_EQ(music_channels[0].volume, 0);

  // A script changing the music volume meanwhile only changes what comes back.
  music_play(L"vol", 60, 30, 1, 0);
  EXPECT_EQ(jingle_state.saved_percent, 60);
  EXPECT_EQ(music_channels[0].target, 0);

  // The jingle stays active through 200 updates. On the 201st the music target returns to 150000 ×
  // 60 / 100 = 90000, with step 900, so the fade back takes 100 frames. The timer keeps counting
  // past 200.
  for (int frame = 1; frame <= 200; ++frame) {
    music_update();
    jingle_update();
    ASSERT_EQ(jingle_state.active, 1) << "frame " << frame;
  }
  music_update();
  jingle_update();
  EXPECT_EQ(jingle_state.active, 0);
  EXPECT_EQ(music_channels[0].target, kFull * 60 / 100);
  EXPECT_EQ(music_channels[0].step, kFull * 60 / 100 / 100);
  for (int frame = 0; frame < 100; ++frame) music_update();
  EXPECT_EQ(music_channels[0].volume, kFull * 60 / 100);
  EXPECT_GT(jingle_state.timer, 200);
}

TEST(Jingle, SecondJingleKeepsTheFirstSavedPercentage) {
  volumes(kFull);
  music_reset_channels();
  music_play(L"vol", 100, 0, 1, 0);
  music_update();
  play_jingle(L"ME/one.wav");
  for (int frame = 0; frame < 50; ++frame) {
    music_update();
    jingle_update();
  }
  // A second jingle restarts the timer but keeps the percentage saved before the first one, 100,
  // not the muted level.
  play_jingle(L"ME/two.wav");
  EXPECT_EQ(jingle_state.saved_percent, 100);
  EXPECT_EQ(jingle_state.timer, 0);
  for (int frame = 0; frame < 201; ++frame) {
    music_update();
    jingle_update();
  }
  EXPECT_EQ(jingle_state.active, 0);
  EXPECT_EQ(music_channels[0].target, kFull);
}

TEST(Jingle, SettingZeroSavesZero) {
  volumes(0);
  music_reset_channels();
  play_jingle(L"ME/one.wav");
  EXPECT_EQ(jingle_state.saved_percent, 0);
}

TEST(PointBgm, NearnessFactorByDistance) {
  volumes(kFull);
  point_bgm.enabled = 1;
  point_bgm.tile_x = 10;
  point_bgm.tile_y = 10;
  struct Case {
    int px, py, factor;
  };
  // The factor is 1000 - distance × 1000 / 256, using straight-line distance. 255 pixels gives
  // 1000 - 996 = 4, and 256 or more gives 0.
  const std::vector<Case> cases = {
      {320, 320, 1000},             // on the source tile
      {320 + 128, 320, 500},
      {320, 320 - 192, 250},
      {320 + 255, 320, 4},
      {320 + 256, 320, 0},
      {320 - 300, 320 + 300, 0},
      {320 + 30, 320 + 40, 805},     // 50 pixels: 1000 - 50000 / 256
  };
  for (const Case& c : cases) {
    player_x = c.px;
    player_y = c.py;
    point_bgm_update(player_x, player_y);
    EXPECT_EQ(point_bgm.factor, c.factor) << c.px << "," << c.py;
  }
  // A script may name a tile anywhere: far-off ones are simply out of range.
  for (const int tile : {1 << 30, -(1 << 30), 2147483647}) {
    point_bgm.tile_x = tile;
    point_bgm.tile_y = tile;
    point_bgm_update(player_x, player_y);
    EXPECT_EQ(point_bgm.factor, 0) << tile;
  }
  point_bgm.enabled = 0;
  point_bgm_update(player_x, player_y);
  EXPECT_EQ(point_bgm.factor, 0);
}

TEST(MusicPlay, PercentagesFarOutOfRangeStayInRange) {
  volumes(kFull);
  music_reset_channels();
  MusicChannel& ch = music_channels[0];
  // A huge percentage is capped at the maximum. A huge negative one gives a target below zero that
  // the level reaches in its single frame; 100 percent over 0 frames then restores the full level
  // in one update.
  music_play(L"vol", 2000000000, 1, 1, 0);
  EXPECT_EQ(ch.target, kFull);
  music_update();
  EXPECT_EQ(ch.volume, kFull);

  // Far below zero: silence, and a later fade still comes back in its frames.
  music_play(L"vol", -2000000000, 1, 1, 0);
  EXPECT_LT(ch.target, 0);
  for (int frame = 0; frame < 3; ++frame) music_update();
  EXPECT_EQ(ch.volume, ch.target);
  music_play(L"vol", 100, 0, 1, 0);
  music_update();
  EXPECT_EQ(ch.volume, kFull);
}
