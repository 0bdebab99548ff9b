/*
 * Computes expected draw results pixel by pixel, for comparison with the real rasteriser. ref_draw
 * maps each destination pixel back through the inverse affine transform from raster, samples the
 * source with nearest or bilinear filtering, and passes the sample to ref_blend together with the
 * destination pixel. Pixels hold four 8-bit channels, with channel 0 in the lowest byte.
 */
#include "support/reference_raster.h"

#include <algorithm>

namespace support {
namespace {

int channel(std::uint32_t px, int c) { return static_cast<int>((px >> (8 * c)) & 255); }

// x × y / 255 rounded to nearest: 255 × 255 gives 255, and 128 × 255 gives 128.
int mul(int x, int y) {
  const int t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// The source pixel at (x, y), or transparent outside; opaque when drawn without
// transparency.
std::uint32_t tap(const RefImage& src, std::int64_t x, std::int64_t y, bool pad, bool transparent) {
  if (pad) {
    // Padding clamps to the edge pixel; without it, an outside tap is 0 in every channel, alpha
    // included, even when drawing opaque.
    x = std::clamp<std::int64_t>(x, 0, src.width - 1);
    y = std::clamp<std::int64_t>(y, 0, src.height - 1);
  } else if (x < 0 || y < 0 || x >= src.width || y >= src.height) {
    return 0;
  }
  const std::uint32_t px = src.at(static_cast<int>(x), static_cast<int>(y));
  return transparent ? px : (px | 0xFF000000u);
}

std::uint32_t bilinear(const RefImage& src, std::int64_t u, std::int64_t v, bool pad,
                       bool transparent) {
  // Shifting by half a pixel puts texel centres on whole coordinates, so (x0, y0) is the top-left
  // tap of the four.
  const std::int64_t x = u - raster::kFixedOne / 2, y = v - raster::kFixedOne / 2;
  const std::int64_t x0 = x >> 16, y0 = y >> 16;
  // 7-bit fractions, as weights out of 128.
  const int fx = static_cast<int>((x & 0xFFFF) >> (16 - raster::kBilinearBits));
  const int fy = static_cast<int>((y & 0xFFFF) >> (16 - raster::kBilinearBits));
  const std::uint32_t p[4] = {tap(src, x0, y0, pad, transparent), tap(src, x0 + 1, y0, pad, transparent),
                              tap(src, x0, y0 + 1, pad, transparent),
                              tap(src, x0 + 1, y0 + 1, pad, transparent)};
  // The weights always sum to 128 × 128 = 16384, which the division takes out again; fx 64 with fy
  // 0 gives the two upper taps equal shares.
  const int w[4] = {(128 - fx) * (128 - fy), fx * (128 - fy), (128 - fx) * fy, fx * fy};
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += channel(p[i], c) * w[i];
    out |= static_cast<std::uint32_t>(sum / 16384) << (8 * c);
  }
  return out;
}

}  // namespace

std::uint32_t ref_blend(std::uint32_t dst, std::uint32_t src, int mode, int param) {
  int p = std::clamp(param, 0, 255);
  // Mode 0 ignores param and draws at full strength; each source channel, alpha included, is then
  // scaled by p.
  if (mode == 0) p = 255;
  int s[4], d[4];
  for (int c = 0; c < 4; ++c) {
    s[c] = mul(channel(src, c), p);
    d[c] = channel(dst, c);
  }
  int r[4];
  for (int c = 0; c < 4; ++c) {
    switch (mode) {
      // Mode 2 adds with saturation on every channel, mode 3 subtracts from the colour channels
      // and keeps the destination alpha, and every other mode is source-over with premultiplied
      // colour: a source alpha of 128 over a channel of 200 keeps mul(200, 127) = 100 of it.
      case 2: r[c] = std::min(255, d[c] + s[c]); break;
      case 3: r[c] = c == 3 ? d[c] : std::max(0, d[c] - s[c]); break;
      default: r[c] = std::min(255, s[c] + mul(d[c], 255 - s[3])); break;
    }
  }
  return static_cast<std::uint32_t>(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24);
}

void ref_draw(RefImage* dst, const RefImage& src, const raster::DrawGeometry& g, int filter,
              int mode, int param, bool transparent) {
  raster::FixedAffine t;
  // A geometry without an inverse draws nothing, and neither does a blending mode at strength 0.
  if (!raster::make_inverse_affine(g, 0, 0, &t)) return;
  if (mode != 0 && std::clamp(param, 0, 255) == 0) return;
  const bool aligned = raster::is_axis_aligned(t);
  for (int y = 0; y < dst->height; ++y) {
    for (int x = 0; x < dst->width; ++x) {
      const std::int64_t u = raster::fixed_coord(t, 0, x, y);
      const std::int64_t v = raster::fixed_coord(t, 1, x, y);
      const std::int64_t nu = raster::nearest_index(u), nv = raster::nearest_index(v);
      const bool inside = nu >= 0 && nv >= 0 && nu < src.width && nv < src.height;
      // Axis-aligned draws touch exactly the pixels whose centre maps inside;
      // turned draws touch everything, transparent samples changing nothing.
      if (aligned && !inside) continue;
      std::uint32_t s;
      if (filter == 0)
        s = tap(src, nu, nv, false, transparent);
      else
        s = bilinear(src, u, v, aligned, transparent);
      // The destination is stored row by row, width pixels per row.
      std::uint32_t& d = dst->px[static_cast<std::size_t>(y) * dst->width + x];
      d = ref_blend(d, s, mode, param);
    }
  }
}

}  // namespace support
