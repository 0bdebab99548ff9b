// The camera's soft follow of the player with the two screen quakes and the
// impact bump, and the thunder: its random start, its sound and the flicker of
// the map's flash layer.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "field/field.h"
#include "platform/platform.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr std::uint32_t kQuakePhaseStep = 50;
constexpr std::int32_t kStrongQuakeMax = 50;
constexpr std::int32_t kLightQuakeMax = 20;
constexpr float kStrongQuakePeriod = 800.0f;
constexpr float kLightQuakePeriod = 400.0f;
constexpr float kImpactPeriod = 256.0f;
constexpr std::int32_t kImpactFall = 5;
constexpr std::int32_t kQuakeSmoothing = 10;
constexpr std::int32_t kFollowDivisor = 10;
constexpr std::int32_t kHalfViewWidth = 320;
constexpr std::int32_t kHalfViewHeight = 240;

constexpr int kRandomThunderChance = 500;
constexpr int kFirstThunderSound = 8;    // slots 8, 9 and 10
constexpr int kThunderSoundCount = 3;
constexpr std::int32_t kFramesPerThunderStep = 3;
constexpr std::int32_t kLastThunderStep = kThunderSteps - 1;

// A wave of amplitude a: the single-precision sine of the angle times a, cut
// toward zero, never reaching a itself.
std::int32_t wave(float angle, std::int32_t amplitude) {
  if (amplitude == 0) return 0;
  std::int32_t v = static_cast<std::int32_t>(std::sin(angle) * static_cast<float>(amplitude));
  if (v == amplitude) v = amplitude - 1;
  if (v == -amplitude) v = -amplitude + 1;
  return v;
}

// Ramps a quake's amplitude toward its maximum while its request is 1 and back
// to 0 while it is 0; any other request value leaves it.
void ramp_quake(std::int32_t request, std::int32_t& amplitude, std::int32_t maximum) {
  if (request == 1) amplitude = std::min(amplitude + 1, maximum);
  if (request == 0) amplitude = std::max(amplitude - 1, 0);
}

}  // namespace

void update_camera() {
  quake_phase += kQuakePhaseStep;
  const float phase = static_cast<float>(quake_phase);

  ramp_quake(quake1_on, quake1_amplitude, kStrongQuakeMax);
  const std::int32_t o1 = wave(kTwoPi * phase / kStrongQuakePeriod, quake1_amplitude);
  quake1_offset = (quake1_offset + o1) / kQuakeSmoothing;

  // The light quake is smoothed with the strong quake's new offset.
  ramp_quake(quake2_on, quake2_amplitude, kLightQuakeMax);
  const std::int32_t o2 = wave(kTwoPi * phase / kLightQuakePeriod, quake2_amplitude);
  quake2_offset = (quake1_offset + o2) / kQuakeSmoothing;

  impact_timer = std::max(impact_timer - kImpactFall, 0);
  const std::int32_t o3 = wave(kTwoPi * static_cast<float>(impact_timer) / kImpactPeriod, 2 * impact_timer);

  const std::int32_t tx = std::max(player_x - kHalfViewWidth, 0);
  const std::int32_t ty = std::max(player_y - kHalfViewHeight - o3, 0);
  const std::int32_t cx = std::max(camera_x, 0);
  const std::int32_t cy = std::max(camera_y, 0);
  camera_x = cx + (tx - cx) / kFollowDivisor + quake1_offset;
  camera_y = cy + (ty - cy) / kFollowDivisor + quake2_offset - o3;
}

void update_thunder() {
  if (random_thunder == 1) {
    const int r = crt_rand();
    if (r % kRandomThunderChance == 1 && thunder_now == 0 && event_running == 0) thunder_now = 1;
  }
  thunder_flash = 0;
  if (thunder_now != 1) return;

  if (thunder_tick == 0 && thunder_step == 0) {
    const int slot = crt_rand() % kThunderSoundCount + kFirstThunderSound;
    if (sound_state(slot) & 1) {
      thunder_now = 0;
      return;
    }
    sound_set_volume(slot, se_volume / 1000);
    sound_play(slot, 1);
  }
  if (++thunder_tick >= kFramesPerThunderStep) {
    ++thunder_step;
    thunder_tick = 0;
  }
  if (thunder_step >= 0 && thunder_step < kThunderSteps && thunder_flash_pattern[thunder_step] == 1)
    thunder_flash = 1;
  if (thunder_step == kLastThunderStep) {
    thunder_step = 0;
    thunder_now = 0;
  }
}
