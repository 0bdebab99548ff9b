// Keyboard and game pads turned into direction bits and accept and cancel edges.
#pragma once

#include "state/runtime_state.h"

inline constexpr int kDirLeft = 1;
inline constexpr int kDirUp = 2;
inline constexpr int kDirRight = 4;
inline constexpr int kDirDown = 8;
inline constexpr int kButtonAccept = 90;
inline constexpr int kButtonCancel = 88;

// Once per frame: fills input_state.
void input_poll();
// Whether the logical button is held now: 88 cancel, anything else accept.
bool button_check(int code);
int read_direction_bits();
// 0 while the game window is active, else -1.
int system_query(int code);
