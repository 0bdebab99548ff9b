// A slow, per-pixel rasteriser written straight from the layer's pixel rules,
// to check the real one against.  Images are premultiplied 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/raster_rules.h"

namespace support {

struct RefImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> px;   // premultiplied
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

// One pixel blended by the rules: mode 0..3, parameter (clamped here), source
// premultiplied (already opaque when drawn without transparency).
std::uint32_t ref_blend(std::uint32_t dst, std::uint32_t src, int mode, int param);

// Draws src into dst through the geometry (sampling filter 0..2, blend mode and
// parameter, transparency flag) by evaluating every destination pixel.
void ref_draw(RefImage* dst, const RefImage& src, const raster::DrawGeometry& g, int filter,
              int mode, int param, bool transparent);

}  // namespace support
