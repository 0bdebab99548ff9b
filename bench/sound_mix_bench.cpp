// The mixer's share of the audio callback: one device buffer of 512 frames with
// music, ambience and effects playing at mixed rates.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/mixer.h"

namespace {

plat_sound::DecodedSound make_sound(int rate, int channels, int seconds) {
  plat_sound::DecodedSound s;
  s.rate = rate;
  s.channels = channels;
  // The buffer holds rate times seconds times channels samples, so the 10-second stereo music at
  // 44100 has 882,000.
  s.pcm.resize(std::size_t(rate) * seconds * channels);
  for (std::size_t i = 0; i < s.pcm.size(); ++i)
    s.pcm[i] = std::int16_t(8000 * std::sin(double(i) * 0.01));
  return s;
}

void BM_MixDeviceBuffer(benchmark::State& state) {
  // Starting from an empty mixer makes the three handles the only sounds; the reset at the end
  // clears them again.
  plat_sound::mixer_reset();
  const SoundHandle music = plat_sound::mixer_add(make_sound(44100, 2, 10));
  const SoundHandle ambience = plat_sound::mixer_add(make_sound(22050, 2, 10));
  const SoundHandle effect = plat_sound::mixer_add(make_sound(22050, 1, 10));
  plat_sound::mixer_start(music, true, true);
  plat_sound::mixer_start(ambience, true, true);
  // The effect is started kVoicesPerSound times, once per voice, on top of the music and the
  // ambience.
  for (int i = 0; i < plat_sound::kVoicesPerSound; ++i) plat_sound::mixer_start(effect, true, true);
  plat_sound::mixer_set_volume(ambience, 180);
  // The buffer is 512 frames of kMixChannels samples each; the items count frames, 512 per pull.
  std::vector<std::int16_t> out(512 * plat_sound::kMixChannels);
  for (auto _ : state) {
    plat_sound::mixer_pull(out.data(), 512, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 512);
  plat_sound::mixer_reset();
}
BENCHMARK(BM_MixDeviceBuffer);

}  // namespace
