// Screen mode, display modes and presenting the back buffer.
#include <algorithm>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/present.h"
#include "platform/core/raster.h"
#include "platform/platform.h"

namespace {

constexpr int kMaxScreenSide = 16384;

struct ScreenMode {
  int width = 640, height = 480, color_bits = 32, refresh_hz = 60;
  bool graphics_ready = false;
};
ScreenMode& mode() {
  static ScreenMode m;
  return m;
}

const std::vector<DisplayMode>& headless_modes() { return plat_internal::headless_display_modes(); }

const bool g_reset_registered =
    (plat_internal::add_headless_reset_hook(present::reset_pictures), true);

}  // namespace

int SetScreenResolution(int width, int height, int color_bits, int refresh_hz) {
  if (width <= 0 || height <= 0 || width > kMaxScreenSide || height > kMaxScreenSide) return -1;
  if (color_bits != 16 && color_bits != 24 && color_bits != 32) return -1;
  ScreenMode& m = mode();
  if (m.graphics_ready)   // the mode is fixed once the screen exists
    return (width == m.width && height == m.height) ? 0 : -1;
  m.width = width;
  m.height = height;
  m.color_bits = color_bits;
  m.refresh_hz = refresh_hz;
  raster::drop_back_buffer();
  return 0;
}

int GetDisplayModeCount() {
  if (CurrentBackend() == BackendKind::Sdl) return present::sdl_display_mode_count();
  return static_cast<int>(headless_modes().size());
}

DisplayMode GetDisplayModeEntry(int index) {
  if (CurrentBackend() == BackendKind::Sdl) return present::sdl_display_mode(index);
  const auto& modes = headless_modes();
  if (index < 0 || index >= static_cast<int>(modes.size())) return DisplayMode{0, 0, 0, 0};
  return modes[static_cast<std::size_t>(index)];
}

int PresentBackBuffer() {
  plat_internal::wait_while_inactive();
  int result = 0;
  if (CurrentBackend() == BackendKind::Sdl)
    result = present::sdl_present();
  else
    present::headless_capture();
  plat_internal::pump_events();
  return result;
}

namespace plat_internal {

int graphics_init() {
  mode().graphics_ready = true;
  raster::back_buffer();
  if (CurrentBackend() == BackendKind::Sdl) return present::sdl_graphics_init();
  return 0;
}

int screen_width() { return mode().width; }
int screen_height() { return mode().height; }
int screen_color_bits() { return mode().color_bits; }

}  // namespace plat_internal

namespace present {

void reset_pictures() {
  raster::clear_graphs();
  reset_image_settings();
  mode() = ScreenMode{};
  headless_frames_reset();
  sdl_graphics_reset();
}

}  // namespace present
