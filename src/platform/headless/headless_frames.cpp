// Headless presents: each PresentBackBuffer is counted and its back buffer hashed
// (and kept, when asked), so tests can look at what the player would see.
#include <png.h>

#include <cstdio>

#include "platform/core/internal.h"
#include "platform/core/raster.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"

namespace {

// Frame capture state: count is the number of presents so far, so it is also the index the next
// captured frame gets; keep decides whether pixels are copied.
struct Frames {
  std::size_t count = 0;
  bool keep = false;
  headless::Frame last{};
};
// Held in a function-local static, which is built on first call, so the reset hook and every
// accessor reach the same object.
Frames& frames() {
  static Frames f;
  return f;
}

void reset_frames() { frames() = Frames{}; }

// Registering at static initialisation lets headless::Reset, through run_headless_reset_hooks,
// also zero the count and the last frame; the comma expression yields true so the call can
// initialise a const.
const bool g_reset_registered = (plat_internal::add_headless_reset_hook(reset_frames), true);

}  // namespace

namespace plat_life::hl {

// Hashes the back buffer on every present; the index is the count before the increment, so the
// first present is frame 0 and PresentCount then reads 1.
int capture_frame() {
  Frames& f = frames();
  const raster::Graph& back = raster::back_buffer();
  const raster::Surface s = raster::surface_of(back);
  f.last.index = f.count;
  f.last.time_ms = ReadMillisecondClock();
  f.last.width = s.width;
  f.last.height = s.height;
  f.last.hash = raster::hash_surface(s);
  // Cleared on every present, so a frame taken without keep never carries the pixels of an earlier
  // one.
  f.last.pixels.clear();
  if (f.keep) {
    // Width times height is computed as size_t, so a large surface cannot overflow int here.
    f.last.pixels.reserve(static_cast<std::size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) f.last.pixels.push_back(raster::unpremultiply(s.row(y)[x]));
  }
  ++f.count;
  return 0;
}

}  // namespace plat_life::hl

namespace headless {

std::size_t PresentCount() { return frames().count; }
const Frame& LastFrame() { return frames().last; }
void KeepFramePixels(bool keep) { frames().keep = keep; }

bool WritePng(const std::vector<std::uint32_t>& pixels, int width, int height,
              const std::string& host_path) {
  // The vector must hold exactly width times height pixels, for example 6 for a 2 by 3 image;
  // otherwise nothing is written.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;   // 0xAARRGGBB in little-endian memory
  // The row stride is width*4 bytes with no padding, and no colormap is passed.
  const bool ok = png_image_write_to_file(&image, host_path.c_str(), 0, pixels.data(),
                                          width * 4, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace headless
