// Plays, overlaps, halts, loops and ends, on the virtual clock.
#include <algorithm>

#include "sound_fixture.h"

namespace {

using namespace sound_test;

support::OggTone tone_of(int rate, int channels, std::int64_t frames) {
  support::OggTone t;
  t.rate = rate;
  t.channels = channels;
  t.frames = frames;
  return t;
}

struct Format {
  int rate, channels;
};
const Format kFormats[] = {{22050, 1}, {22050, 2}, {44100, 1}, {44100, 2}};

// A play of half a second ends exactly at 500 ms, whatever the rate and channels; the
// position stops at the end.
TEST(SoundPlay, OncePlayEndsAtLengthOverRate) {
  support::TempDir dir;
  for (const Format& f : kFormats) {
    SCOPED_TRACE(testing::Message() << f.rate << " Hz, " << f.channels << " channels");
    const SoundHandle h = load_tone("half.ogg", tone_of(f.rate, f.channels, f.rate / 2));
    ASSERT_GT(h, 0);
    headless::SoundInfo info;
    ASSERT_TRUE(headless::InspectSound(h, &info));
    EXPECT_EQ(info.frames, f.rate / 2);
    EXPECT_EQ(info.channels, f.channels);
    EXPECT_EQ(info.rate, f.rate);

    const std::int32_t start = headless::Now();
    ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);
    run_ms(250);
    EXPECT_EQ(QuerySoundPosition(h), f.rate / 4);
    run_ms(249);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    run_ms(1);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    run_ms(300);
    EXPECT_EQ(QuerySoundPosition(h), f.rate / 2);
    const auto& log = headless::SoundLog();
    ASSERT_FALSE(log.empty());
    const auto end = std::find_if(log.begin(), log.end(), [&](const headless::SoundEvent& e) {
      return e.op == headless::SoundEvent::End && e.handle == h;
    });
    ASSERT_NE(end, log.end());
    EXPECT_EQ(end->time_ms, start + 500);
    EXPECT_EQ(FreeSound(h), 0);
  }
}

// A looped play wraps its position and never ends.
TEST(SoundPlay, LoopedPositionWraps) {
  support::TempDir dir;
  const SoundHandle h = load_tone("loop.ogg", tone_of(22050, 2, 22050));
  ASSERT_GT(h, 0);
  ASSERT_EQ(StartSound(h, kPlayLoop, 1), 0);
  run_ms(1500);
  EXPECT_EQ(QuerySoundPosition(h), 11025);
  run_ms(1000);
  EXPECT_EQ(QuerySoundPosition(h), 11025);
  run_ms(499);
  EXPECT_EQ(QuerySoundPosition(h), 22050 * 2999 / 1000 - 2 * 22050);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  // A day later, a quarter turn on.
  run_ms(1);
  run_ms(86'400'000 + 250);
  EXPECT_EQ(QuerySoundPosition(h), 5512);
  for (const auto& e : headless::SoundLog()) EXPECT_NE(e.op, headless::SoundEvent::End);
}

// Halting keeps the place; continuing (restart 0) goes on from it, restarting begins
// again, and continuing a play that ran out begins again too.
TEST(SoundPlay, HaltThenContinueResumesAtTheKeptPosition) {
  support::TempDir dir;
  const SoundHandle h = load_tone("voice.ogg", tone_of(44100, 1, 44100));
  ASSERT_GT(h, 0);
  ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);
  run_ms(400);
  ASSERT_EQ(HaltSound(h), 0);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  run_ms(300);
  EXPECT_EQ(QuerySoundPosition(h), 17640);
  ASSERT_EQ(StartSound(h, kPlayOnce, 0), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  run_ms(100);
  EXPECT_EQ(QuerySoundPosition(h), 17640 + 4410);
  // Continuing a playing sound changes nothing.
  ASSERT_EQ(StartSound(h, kPlayOnce, 0), 0);
  run_ms(100);
  EXPECT_EQ(QuerySoundPosition(h), 17640 + 8820);
  // It ends 500 ms of play later, then a continue starts it from the beginning.
  run_ms(400);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  EXPECT_EQ(QuerySoundPosition(h), 44100);
  ASSERT_EQ(StartSound(h, kPlayOnce, 0), 0);
  run_ms(10);
  EXPECT_EQ(QuerySoundPosition(h), 441);
  // A restart begins again at once.
  ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);
  EXPECT_EQ(QuerySoundPosition(h), 0);
}

// Restarting plays take the three voices in turn: up to three overlap and the fourth
// cuts the oldest.  Heard in the mix as the sum of the plays still sounding.
TEST(SoundPlay, ThreeOverlappingPlaysTheFourthCutsTheOldest) {
  support::TempDir dir;
  support::OggTone tone = tone_of(44100, 1, 44100);
  tone.amplitude = 0.2;
  const SoundHandle h = load_tone("tick.ogg", tone);
  ASSERT_GT(h, 0);
  const std::vector<std::int16_t> pcm = headless::SoundPcm(h);
  headless::CaptureMix(true);
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);
    run_ms(100);
  }
  headless::SoundInfo info;
  ASSERT_TRUE(headless::InspectSound(h, &info));
  // Started at 300, 100 and 200 ms; the play from 0 ms was cut.
  EXPECT_EQ(info.voices[0].position, 4410);
  EXPECT_EQ(info.voices[1].position, 13230);
  EXPECT_EQ(info.voices[2].position, 8820);
  EXPECT_EQ(info.current_voice, 0);
  EXPECT_EQ(QuerySoundPosition(h), 4410);

  run_to(1500);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  const struct {
    std::int64_t from, to;  // output frames the play sounds in
  } kPlays[] = {{0, 13230}, {4410, 48510}, {8820, 52920}, {13230, 57330}};
  const std::vector<std::int16_t>& mixed = headless::MixedPcm();
  ASSERT_EQ(mixed.size(), 66150u * 2);
  std::int64_t mismatches = 0;
  int most_voices = 0;
  for (std::int64_t j = 0; j < 66150; ++j) {
    int expected = 0, voices = 0;
    for (const auto& p : kPlays) {
      if (j < p.from || j >= p.to) continue;
      expected += pcm[std::size_t(j - p.from)];
      ++voices;
    }
    most_voices = std::max(most_voices, voices);
    mismatches += mixed[2 * j] != expected || mixed[2 * j + 1] != expected;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(most_voices, 3);
  int ends = 0;
  for (const auto& e : headless::SoundLog()) ends += e.op == headless::SoundEvent::End;
  EXPECT_EQ(ends, 3);
}

// At 22050 Hz each source frame is heard twice as long, with the frames between
// interpolated; stereo channels stay apart.
TEST(SoundPlay, LowerRateIsInterpolatedAndChannelsKeptApart) {
  support::TempDir dir;
  support::OggTone tone = tone_of(22050, 2, 22050);
  tone.frequency_hz = 300.0;
  tone.right_scale = -0.5;
  const SoundHandle h = load_tone("stereo.ogg", tone);
  ASSERT_GT(h, 0);
  const std::vector<std::int16_t> pcm = headless::SoundPcm(h);
  headless::CaptureMix(true);
  ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);
  run_ms(200);
  const std::vector<std::int16_t> mixed = mixed_between(0, 200);
  ASSERT_EQ(mixed.size(), 8820u * 2);
  int worst = 0;
  for (std::size_t k = 0; k + 1 < 4410; ++k) {
    for (int c = 0; c < 2; ++c) {
      const int a = pcm[2 * k + c], b = pcm[2 * k + 2 + c];
      worst = std::max(worst, std::abs(mixed[4 * k + c] - a));
      worst = std::max(worst, std::abs(2 * mixed[4 * k + 2 + c] - (a + b)));
    }
  }
  EXPECT_LE(worst, 2);
}

TEST(SoundPlay, BadHandlesAndPlayTypesFail) {
  support::TempDir dir;
  const SoundHandle h = load_tone("x.ogg", tone_of(22050, 1, 2205));
  ASSERT_GT(h, 0);
  EXPECT_EQ(StartSound(h, 2, 1), -1);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  ASSERT_EQ(FreeSound(h), 0);
  for (SoundHandle bad : {h, SoundHandle(0), SoundHandle(-1), SoundHandle(9999)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(FreeSound(bad), -1);
    EXPECT_EQ(StartSound(bad, kPlayOnce, 1), -1);
    EXPECT_EQ(HaltSound(bad), -1);
    EXPECT_EQ(IsSoundPlaying(bad), -1);
    EXPECT_EQ(ApplySoundVolume(bad, 100), -1);
    EXPECT_EQ(QuerySoundPosition(bad), -1);
  }
  // Handles are never reused.
  const SoundHandle again = load_tone("x.ogg", tone_of(22050, 1, 2205));
  EXPECT_GT(again, h);
}

}  // namespace
