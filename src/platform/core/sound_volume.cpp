// Volume curve: a volume of 0..255 becomes an attenuation in hundredths of a decibel,
// trunc(1000 log10(v / 255)), never below -10000; the mixer scales samples by the
// matching amplitude factor 10^(attenuation / 2000).
#include <cmath>

#include "platform/core/mixer.h"
#include "platform/platform.h"

namespace plat_sound {

namespace {
constexpr int kFullVolume = 255;
// The only curve the layer has; the game selects it with 1.
constexpr int kLogCurve = 1;
}  // namespace

int volume_to_attenuation(int volume) {
  if (volume <= 0) return kSilentAttenuation;
  if (volume > kFullVolume) volume = kFullVolume;
  const double hundredths = std::trunc(1000.0 * std::log10(double(volume) / kFullVolume));
  return hundredths < kSilentAttenuation ? kSilentAttenuation : int(hundredths);
}

double volume_to_gain(int volume) {
  if (volume <= 0) return 0.0;
  return std::pow(10.0, volume_to_attenuation(volume) / 2000.0);
}

}  // namespace plat_sound

int SelectVolumeCurve(int curve) { return curve == plat_sound::kLogCurve ? 0 : -1; }
