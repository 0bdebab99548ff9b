#include <cmath>

#include "sound_fixture.h"

namespace {

using namespace sound_test;

struct CurveCase {
  int volume;
  int attenuation;   // hundredths of a decibel
  double gain;       // linear amplitude factor
};

// trunc(1000 log10(v/255)) and 10^(A/2000), worked out by hand; 0 and below are
// silent, above 255 counts as full.
const CurveCase kCurve[] = {
    {255, 0, 1.0},
    {200, -105, 0.8861352},
    {150, -230, 0.7673615},
    {100, -406, 0.6266139},
    {1, -2406, 0.0626614},
    {0, -10000, 0.0},
    {-5, -10000, 0.0},
    {300, 0, 1.0},
};

TEST(SoundVolume, CurveValues) {
  for (const CurveCase& c : kCurve) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(plat_sound::volume_to_attenuation(c.volume), c.attenuation);
    EXPECT_NEAR(plat_sound::volume_to_gain(c.volume), c.gain, 1e-6);
  }
}

TEST(SoundVolume, OnlyTheGamesCurveIsSelectable) {
  EXPECT_EQ(SelectVolumeCurve(1), 0);
  EXPECT_EQ(SelectVolumeCurve(7), -1);
}

// The mix of one sound at 44100 Hz is its decoded samples scaled by the curve's factor.
TEST(SoundVolume, MixedOutputIsTheScaledSamples) {
  support::TempDir dir;
  support::OggTone tone;
  tone.frequency_hz = 0.0;  // a constant level
  tone.amplitude = 0.6;
  tone.frames = 44100 * 4;
  const SoundHandle h = load_tone("level.ogg", tone);
  ASSERT_GT(h, 0);
  const std::vector<std::int16_t> pcm = headless::SoundPcm(h);
  ASSERT_EQ(headless::MixRate(), 44100);
  headless::CaptureMix(true);
  ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);

  // Each volume holds for 100 ms, set at the start of its slice.
  std::int32_t t = 0;
  for (const CurveCase& c : kCurve) {
    SCOPED_TRACE(c.volume);
    ASSERT_EQ(ApplySoundVolume(h, c.volume), 0);
    run_ms(100);
    const std::vector<std::int16_t> mixed = mixed_between(t, t + 100);
    ASSERT_EQ(mixed.size(), 4410u * 2);
    const std::size_t first = std::size_t(t) * 441 / 10;
    int worst = 0;
    for (std::size_t i = 0; i < 4410; ++i) {
      const int expected = int(std::lround(pcm[first + i] * c.gain));
      worst = std::max({worst, std::abs(mixed[2 * i] - expected), std::abs(mixed[2 * i + 1] - expected)});
    }
    EXPECT_LE(worst, 1);
    t += 100;
  }
}

}  // namespace
