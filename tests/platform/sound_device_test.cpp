// The SDL back end's audio: the device's callback pulls the mixer, and without a
// device the mixer follows the real clock in silence.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "sound_fixture.h"

namespace {

using namespace sound_test;

std::vector<std::int16_t> read_raw(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> pcm(bytes.size() / 2);
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
  return pcm;
}

class SoundDevice : public testing::TestWithParam<int> {};

// SDL's file-writing driver stands in for the sound card: a 1 kHz tone at half of full
// scale comes out at its RMS level times the volume's factor, on both channels.
TEST_P(SoundDevice, ToneReachesTheDeviceAtItsLevel) {
  const int volume = GetParam();
  support::TempDir dir;
  const std::string raw = dir.path() + "/device.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  SelectBackend(BackendKind::Sdl);
  ASSERT_EQ(plat_internal::audio_init(), 0);
  ASSERT_EQ(headless::MixRate(), 44100);

  support::OggTone tone;
  tone.frequency_hz = 1000.0;
  tone.amplitude = 0.5;
  tone.frames = 44100;
  const SoundHandle h = load_tone("tone.ogg", tone);
  ASSERT_GT(h, 0);
  ASSERT_EQ(ApplySoundVolume(h, volume), 0);
  ASSERT_EQ(StartSound(h, kPlayLoop, 1), 0);

  // Measured over 200 ms, from 100 ms after the tone begins in the file.
  constexpr std::size_t kSkip = 4410, kFrames = 8820;
  std::vector<std::int16_t> pcm;
  std::size_t from = 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pcm = read_raw(raw);
    std::size_t first = 0;
    while (first < pcm.size() && std::abs(pcm[first]) < 64) ++first;
    from = first - first % 2 + 2 * kSkip;
    if (first < pcm.size() && from + 2 * kFrames <= pcm.size()) break;
  }
  headless::Reset();  // closes the device and its file
  ASSERT_LE(from + 2 * kFrames, pcm.size()) << "the device wrote too little";
  double left = 0, right = 0;
  for (std::size_t i = 0; i < kFrames; ++i) {
    left += double(pcm[from + 2 * i]) * pcm[from + 2 * i];
    right += double(pcm[from + 2 * i + 1]) * pcm[from + 2 * i + 1];
  }
  const double expected = 0.5 * 32767 / std::sqrt(2.0) * plat_sound::volume_to_gain(volume);
  EXPECT_NEAR(std::sqrt(left / kFrames), expected, expected * 0.02);
  EXPECT_NEAR(std::sqrt(right / kFrames), expected, expected * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SoundDevice, testing::Values(255, 100));

// With no device the program runs silent and the plays still end on time.
TEST(SoundNoDevice, PlaysFollowTheRealClock) {
  support::TempDir dir;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SelectBackend(BackendKind::Sdl);
  ASSERT_NE(plat_internal::audio_init(), 0);  // no device

  support::OggTone tone;
  tone.rate = 22050;
  tone.frames = 22050 / 4;  // 250 ms
  const SoundHandle h = load_tone("se.ogg", tone);
  ASSERT_GT(h, 0);
  ASSERT_EQ(StartSound(h, kPlayOnce, 1), 0);
  const std::int32_t start = ReadMillisecondClock();
  WaitMilliseconds(100);
  const std::int64_t position = QuerySoundPosition(h);
  const std::int32_t waited = ReadMillisecondClock() - start;
  EXPECT_EQ(IsSoundPlaying(h), waited < 250 ? 1 : 0);
  EXPECT_GE(position, 2205 - 23);
  EXPECT_LE(position, std::min<std::int64_t>(5512, std::int64_t(waited) * 2205 / 100 + 23));
  WaitMilliseconds(200);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  EXPECT_EQ(QuerySoundPosition(h), 5512);
}


// What this process writes to its standard error while body runs.
std::string standard_error_of(const std::function<void()>& body) {
  support::TempDir dir;
  const std::string path = dir.path() + "/stderr.txt";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDERR_FILENO);
  close(file);
  body();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Without a sound device the player is told once that the game runs silent, and the
// sound library's own complaints (ALSA's, made certain here by pointing it at a
// configuration file that does not exist) stay off the terminal, at every try.
TEST(SoundNoDevice, SaysOnceThatItRunsSilentAndNothingMore) {
  support::TempDir dir;
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", (dir.path() + "/no-such-alsa.conf").c_str(), 1);
  SelectBackend(BackendKind::Sdl);
  const std::string said = standard_error_of([] {
    EXPECT_NE(plat_internal::audio_init(), 0);
    EXPECT_NE(plat_internal::audio_init(), 0);  // tried again: no second word of it
  });
  EXPECT_EQ(said, "No sound device: the game runs silent.\n");
}

}  // namespace
