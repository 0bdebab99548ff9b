// Screen mode, display modes and presenting the back buffer.

#include "platform/core/backend.h"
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

// Registers present::reset_pictures during static initialization; the bool exists only to give the
// call a place to run.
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
  // Dropping the back buffer makes its next use build it at the new size.
  raster::drop_back_buffer();
  return 0;
}

int GetDisplayModeCount() { return plat_backend::backend().display_mode_count(); }

DisplayMode GetDisplayModeEntry(int index) { return plat_backend::backend().display_mode(index); }

// Waits while inactive, presents through the backend, then handles pending events, returning the
// backend's present result.
int PresentBackBuffer() {
  plat_internal::wait_while_inactive();
  const int result = plat_backend::backend().present();
  plat_internal::pump_events();
  return result;
}

namespace plat_internal {

int graphics_init() {
  // Marked ready before the back buffer is made, so the size it is built at can no longer change.
  mode().graphics_ready = true;
  raster::back_buffer();
  return plat_backend::backend().graphics_init();
}

int screen_width() { return mode().width; }
int screen_height() { return mode().height; }
int screen_color_bits() { return mode().color_bits; }

}  // namespace plat_internal

namespace present {

void reset_pictures() {
  raster::clear_graphs();
  reset_image_settings();
  // Restoring the default mode also clears graphics_ready, so SetScreenResolution may change the
  // size again.
  mode() = ScreenMode{};
}

}  // namespace present
