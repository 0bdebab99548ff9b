// The waving background of the game-over and staff-roll screens: an image cut
// into 240 one-pixel rows, each drawn at twice its size and shifted sideways by a
// sine wave 256 rows long that moves one row per frame.
#pragma once

inline constexpr int kWaveRows = 240;        // sprites and frames 1..240

// Frames 1..240 become rows 0..239 of graph slot `slot` (512 x 1 each; an image
// with fewer rows repeats them) and sprites 1..240 are made on them, off screen.
void wave_rows_setup(int slot);
// Sideways shift of row `row` (1..240) in the wave's frame `wave` (1 on the first
// frame): 20 x sin(2 pi (wave - 1 + row) / 256) toward zero, within -19..19.
int wave_offset(int wave, int row);
// Places the rows for the wave's frame `wave` at twice their size, at the alpha.
void wave_rows_place(int wave, int alpha);
