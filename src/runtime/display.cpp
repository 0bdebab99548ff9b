// Display modes, the kept-aspect rectangle and the present.
#include "runtime/display.h"

#include "state/screens_state.h"

namespace {

// Every lookup below counts only modes of this depth, so a mode index is a position among them:
// with modes [16-bit, 32-bit A, 32-bit B], A is position 0.
int chosen_depth() { return has_32bit_display_mode() ? 32 : 16; }

// Calls visit(position, mode) for each listed mode of the chosen depth until it
// returns true; returns whether it did.
template <typename Visit>
bool for_each_mode_of_depth(Visit visit) {
  const int depth = chosen_depth();
  const int count = GetDisplayModeCount();
  int position = 0;
  for (int i = 0; i < count; ++i) {
    const DisplayMode mode = GetDisplayModeEntry(i);
    if (mode.color_bits != depth) continue;
    if (visit(position, mode)) return true;
    ++position;
  }
  return false;
}

}  // namespace

bool has_32bit_display_mode() {
  const int count = GetDisplayModeCount();
  for (int i = 0; i < count; ++i)
    if (GetDisplayModeEntry(i).color_bits == 32) return true;
  return false;
}

int count_display_modes() {
  int count = 0;
  for_each_mode_of_depth([&](int, const DisplayMode&) {
    ++count;
    return false;
  });
  return count;
}

DisplayMode get_configured_display_mode() {
  // Returned as is when display_mode_index matches no position, including negative values such as
  // kNoDisplayMode.
  DisplayMode found{kScreenWidth, kScreenHeight, chosen_depth(), kDefaultRefresh};
  for_each_mode_of_depth([&](int position, const DisplayMode& mode) {
    if (position != display_mode_index) return false;
    found = mode;
    return true;
  });
  return found;
}

int find_display_mode_index(int width, int height, int refresh) {
  int index = kNoDisplayMode;
  for_each_mode_of_depth([&](int position, const DisplayMode& mode) {
    // Width, height and refresh must all match; the first match wins.
    if (mode.width != width || mode.height != height || mode.refresh_hz != refresh) return false;
    index = position;
    return true;
  });
  return index;
}

ScreenGeometry compute_screen_geometry(int width, int height, bool keep_aspect) {
  if (!keep_aspect) return {0, 0, width, height};
  // Wide enough for any size a settings file can name.
  const std::int64_t w = width;
  const std::int64_t h = height;
  // g is the width a 4:3 picture of this height needs: 1920x1080 gives g 1440 and {240, 0, 1680,
  // 1080}; 1024x1024 gives g 1365, too wide, so k 768 and {0, 128, 1024, 896}.
  const std::int64_t g = h * 4 / 3;
  if (g <= w) {
    const auto left = static_cast<std::int32_t>((w - g) / 2);
    return {left, 0, width - left, height};
  }
  const std::int64_t k = w * 3 / 4;
  const auto top = static_cast<std::int32_t>((h - k) / 2);
  return {0, top, width, height - top};
}

void set_screen_mode(int color_bits, int width, int height, int refresh, bool skip) {
  // A failed resolution change returns before screen_geometry is touched; skip computes the
  // geometry without changing the mode.
  if (!skip && SetScreenResolution(width, height, color_bits, refresh) != 0) return;
  screen_geometry = compute_screen_geometry(width, height, settings->KeepAspect > 0);
}

int present_frame() {
  SelectDrawTarget(kBackBuffer);
  ClearDrawTarget();
  SetBlending(kBlendNone, 255);
  // The caller's filter is saved and restored, so the chosen filter only affects this stretch.
  const int filter = GetSamplingFilter();
  SetSamplingFilter(settings->ResizeFilter > 0 ? kFilterAnisotropic : kFilterNearest);
  DrawGraphStretched(screen_geometry.left, screen_geometry.top, screen_geometry.right,
                     screen_geometry.bottom, offscreen_handle, 0);
  SetSamplingFilter(filter);
  return PresentBackBuffer();
}
