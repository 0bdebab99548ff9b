// The waving background rows.
#include "screens/row_wave.h"

#include <cmath>

#include "runtime/sprites.h"

namespace {

constexpr int kRowWidth = 512;
constexpr int kWavePeriod = 256;
constexpr float kWaveHeight = 20.0f;
constexpr int kWaveLimit = 19;
constexpr int kRowsLeft = -50;
constexpr int kDoubleScale = 512;
constexpr int kOffScreenY = 10000;

}  // namespace

// Row r is frame r, cut 512x1 at pen position (0, r - 1) of the slot. Its sprite waits at y 10000
// until wave_rows_place moves it.
void wave_rows_setup(int slot) {
  for (int row = 1; row <= kWaveRows; ++row) {
    pen_x = 0;
    pen_y = row - 1;
    frame_define(row, slot, kRowWidth, 1);
    sprite_create(row, row);
    sprite_set_pos(row, 0, kOffScreenY);
  }
}

int wave_offset(int wave, int row) {
  const float pi = static_cast<float>(M_PI);
  const float phase = 2.0f * pi * static_cast<float>(wave - 1 + row) / static_cast<float>(kWavePeriod);
  // The cast truncates toward zero. For row 64 in wave 1, the phase is pi/2, which gives 20; the
  // clamp makes it 19.
  int w = static_cast<int>(kWaveHeight * std::sin(phase));
  if (w > kWaveLimit) w = kWaveLimit;
  if (w < -kWaveLimit) w = -kWaveLimit;
  return w;
}

void wave_rows_place(int wave, int alpha) {
  for (int row = 1; row <= kWaveRows; ++row) {
    // Rows lie 2 pixels apart because each is drawn doubled, and all are shifted 50 pixels left of
    // the wave offset.
    sprite_set_pos(row, wave_offset(wave, row) + kRowsLeft, 2 * (row - 1));
    sprite_set_scale(row, kDoubleScale, kDoubleScale);
    sprite_set_alpha(row, alpha);
  }
}
