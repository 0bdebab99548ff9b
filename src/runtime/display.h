// Display modes and the presentation of the 640x480 off-screen picture.
#pragma once

#include "platform/platform.h"
#include "state/runtime_state.h"

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kDefaultRefresh = 60;
inline constexpr int kNoDisplayMode = -573;

bool has_32bit_display_mode();
// The number of listed modes of the chosen depth (32 when any mode has it, else 16).
int count_display_modes();
// The mode at display_mode_index among those of the chosen depth, else 640x480 at 60 Hz.
DisplayMode get_configured_display_mode();
int find_display_mode_index(int width, int height, int refresh);
// Applies the mode (unless skip) and computes screen_geometry.
void set_screen_mode(int color_bits, int width, int height, int refresh, bool skip);
// The destination rectangle for a back buffer of the given size.
ScreenGeometry compute_screen_geometry(int width, int height, bool keep_aspect);
// Stretches the off-screen picture into the back buffer and flips.
int present_frame();
