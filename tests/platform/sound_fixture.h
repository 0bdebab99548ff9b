// Helpers shared by the sound tests: Ogg files written into the test's folder and the
// virtual clock that pulls the mixer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/mixer.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"

namespace sound_test {

// Writes the tone as name (ASCII) in the working folder and loads it.
inline SoundHandle load_tone(const std::string& name, const support::OggTone& tone) {
  EXPECT_TRUE(support::WriteOggTone(name, tone));
  return LoadSoundFile(std::wstring(name.begin(), name.end()).c_str(), 3, -1);
}

// Moves the virtual clock on; the clock pulls the mixer.
inline void run_ms(std::int32_t ms) { headless::Advance(ms); }

// Runs the clock to an absolute virtual time.
inline void run_to(std::int32_t ms) { run_ms(ms - headless::Now()); }

// Interleaved stereo frames [from_ms, to_ms) of the captured mix.
inline std::vector<std::int16_t> mixed_between(std::int32_t from_ms, std::int32_t to_ms) {
  const auto& pcm = headless::MixedPcm();
  const std::int64_t rate = headless::MixRate();
  const std::size_t a = std::size_t(from_ms * rate / 1000) * 2;
  const std::size_t b = std::min(pcm.size(), std::size_t(to_ms * rate / 1000) * 2);
  return a < b ? std::vector<std::int16_t>(pcm.begin() + long(a), pcm.begin() + long(b))
               : std::vector<std::int16_t>{};
}

}  // namespace sound_test
