// Drawing on straight-alpha pictures: the few shapes the sample's images are
// made of, all anti-aliased so that scaled-up sprites look smooth.
#include <algorithm>
#include <cmath>

#include "sample_data/sample_data.h"
#include "support/image_files.h"

namespace sample {

namespace {

// Colours are 0xAARRGGBB, with alpha in bits 24 to 31.
int channel(std::uint32_t c, int shift) { return int((c >> shift) & 255); }

bool inside(const Picture& p, int x, int y) {
  return x >= 0 && y >= 0 && x < p.width && y < p.height;
}

}  // namespace

// Interpolates every channel, alpha included, and clamps t to 0..1. For example, halfway between 0
// and 255 gives lround(127.5) = 128.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [&](int shift) {
    return int(std::lround(channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t));
  };
  return argb(m(24), m(16), m(8), m(0));
}

// Deterministic mixing of three values, so add_grain draws the same grain for the same seed and
// position.
std::uint32_t hash32(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Pixels are stored row by row at index y*width + x.
Picture blank_picture(int width, int height, std::uint32_t colour) {
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(std::size_t(width) * height, colour);
  return p;
}

// Reads outside the picture give 0, transparent black. This lets the outline spread and copy_rect
// sample past the edges.
std::uint32_t pixel_at(const Picture& p, int x, int y) {
  return inside(p, x, y) ? p.pixels[std::size_t(y) * p.width + x] : 0;
}

void set_pixel(Picture& p, int x, int y, std::uint32_t colour) {
  if (inside(p, x, y)) p.pixels[std::size_t(y) * p.width + x] = colour;
}

// Source-over compositing on straight alpha: each channel is weighted by its alpha, and the sum is
// divided by the output alpha. For example, opaque white at coverage 0.5 over opaque black gives
// sa 0.5, oa 1 and channels 128. Over a fully transparent pixel, the result keeps the colour's
// channels exactly, with alpha sa.
void blend_pixel(Picture& p, int x, int y, std::uint32_t colour, double coverage) {
  if (!inside(p, x, y) || coverage <= 0) return;
  std::uint32_t& d = p.pixels[std::size_t(y) * p.width + x];
  const double sa = channel(colour, 24) / 255.0 * std::min(coverage, 1.0);
  const double da = channel(d, 24) / 255.0;
  const double oa = sa + da * (1 - sa);
  // Both source and destination are fully transparent here; the pixel is left as it is, avoiding a
  // division by zero.
  if (oa <= 0) return;
  auto ch = [&](int shift) {
    const double v = (channel(colour, shift) * sa + channel(d, shift) * da * (1 - sa)) / oa;
    return int(std::lround(v));
  };
  d = argb(int(std::lround(oa * 255)), ch(16), ch(8), ch(0));
}

// Replaces the pixels, alpha included, whereas fill_rect blends over them.
void set_rect(Picture& p, int x, int y, int w, int h, std::uint32_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set_pixel(p, i, j, colour);
}

void fill_rect(Picture& p, int x, int y, int w, int h, std::uint32_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) blend_pixel(p, i, j, colour);
}

void gradient_rect(Picture& p, int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
  for (int j = 0; j < h; ++j) {
    // The first row is exactly top and the last row exactly bottom; a height of 1 uses top.
    const std::uint32_t c = mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0.0);
    for (int i = 0; i < w; ++i) set_pixel(p, x + i, y + j, c);
  }
}

void vignette(Picture& p, int x, int y, int w, int h, std::uint32_t inner, std::uint32_t outer,
              double rx, double ry, double from, double to) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // The distance is from the area's centre, scaled by rx and ry, so 1 lies on the ellipse with
      // those radii. Between from and to, the mix follows smoothstep: a point halfway gets t 0.5.
      const double d = std::hypot((i + 0.5 - w / 2.0) / rx, (j + 0.5 - h / 2.0) / ry);
      const double t = std::clamp((d - from) / (to - from), 0.0, 1.0);
      set_pixel(p, x + i, y + j, mix(inner, outer, t * t * (3 - 2 * t)));
    }
}

// Each pass t draws a ring inset by t. The side loops skip the top and bottom rows, so corner
// pixels are blended only once.
void frame_rect(Picture& p, int x, int y, int w, int h, std::uint32_t colour, int thickness) {
  for (int t = 0; t < thickness; ++t) {
    for (int i = x + t; i < x + w - t; ++i) {
      blend_pixel(p, i, y + t, colour);
      blend_pixel(p, i, y + h - 1 - t, colour);
    }
    for (int j = y + t + 1; j < y + h - 1 - t; ++j) {
      blend_pixel(p, x + t, j, colour);
      blend_pixel(p, x + w - 1 - t, j, colour);
    }
  }
}

// Each pixel is tested at 4x4 sample points, and coverage is hits/16. The box is padded by one
// pixel so that partly covered edge pixels are reached.
void fill_ellipse(Picture& p, double cx, double cy, double rx, double ry, std::uint32_t colour) {
  if (rx <= 0 || ry <= 0) return;
  const int x0 = int(std::floor(cx - rx)) - 1, x1 = int(std::ceil(cx + rx)) + 1;
  const int y0 = int(std::floor(cy - ry)) - 1, y1 = int(std::ceil(cy + ry)) + 1;
  constexpr int kSub = 4;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const double px = (x + (sx + 0.5) / kSub - cx) / rx;
          const double py = (y + (sy + 0.5) / kSub - cy) / ry;
          if (px * px + py * py <= 1.0) ++hits;
        }
      if (hits) blend_pixel(p, x, y, colour, double(hits) / (kSub * kSub));
    }
}

void radial_glow(Picture& p, double cx, double cy, double radius, std::uint32_t colour,
                 double power) {
  const int x0 = int(cx - radius) - 1, x1 = int(cx + radius) + 1;
  const int y0 = int(cy - radius) - 1, y1 = int(cy + radius) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      // Coverage falls from about 1 at the centre to 0 at radius; a power above 1 pulls the light
      // towards the centre.
      if (d < 1.0) blend_pixel(p, x, y, colour, std::pow(1.0 - d, power));
    }
}

void draw_line(Picture& p, double x0, double y0, double x1, double y1, double width,
               std::uint32_t colour) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double half = width / 2;
  const int bx0 = int(std::min(x0, x1) - half) - 1, bx1 = int(std::max(x0, x1) + half) + 1;
  const int by0 = int(std::min(y0, y1) - half) - 1, by1 = int(std::max(y0, y1) + half) + 1;
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // The pixel centre is projected onto the segment and clamped to its ends, which gives the
      // line round caps. A zero-length line becomes a dot of the given width.
      double t = len > 0 ? ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / (len * len) : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double d = std::hypot(px - (x0 + t * (x1 - x0)), py - (y0 + t * (y1 - y0)));
      // The edge is one pixel wide. For width 2 (half 1), d up to 0.5 is fully covered, d = 1 is
      // half covered, and d from 1.5 on is not covered.
      const double cover = std::clamp(half + 0.5 - d, 0.0, 1.0);
      if (cover > 0) blend_pixel(p, x, y, colour, cover);
    }
}

void fill_polygon(Picture& p, const std::vector<std::pair<double, double>>& pts,
                  std::uint32_t colour) {
  if (pts.size() < 3) return;
  double minx = pts[0].first, maxx = minx, miny = pts[0].second, maxy = miny;
  for (auto [x, y] : pts) {
    minx = std::min(minx, x), maxx = std::max(maxx, x);
    miny = std::min(miny, y), maxy = std::max(maxy, y);
  }
  constexpr int kSub = 4;
  // Even-odd crossing test, so self-overlapping outlines leave holes where they cross over.
  auto in = [&](double x, double y) {
    bool odd = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      // The first test makes yi differ from yj, so the division never has a zero denominator.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) odd = !odd;
    }
    return odd;
  };
  for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y)
    for (int x = int(std::floor(minx)); x <= int(std::ceil(maxx)); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          if (in(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub)) ++hits;
      if (hits) blend_pixel(p, x, y, colour, double(hits) / (kSub * kSub));
    }
}

// Fully transparent pixels are skipped and alpha is kept. Each channel is shifted by the same
// delta in -amount..amount. For example, amount 3 gives hash % 7 - 3.
void add_grain(Picture& p, int x, int y, int w, int h, int amount, std::uint32_t seed) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      if (!inside(p, i, j)) continue;
      std::uint32_t& d = p.pixels[std::size_t(j) * p.width + i];
      if (channel(d, 24) == 0) continue;
      const int delta = int(hash32(std::uint32_t(i), std::uint32_t(j), seed) % (2 * amount + 1)) - amount;
      auto ch = [&](int shift) { return std::clamp(channel(d, shift) + delta, 0, 255); };
      d = argb(channel(d, 24), ch(16), ch(8), ch(0));
    }
}

// Each source pixel is blended over the destination with blend_pixel's default coverage; parts
// that fall outside the destination are dropped.
void draw_picture(Picture& dst, const Picture& src, int x, int y) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i)
      blend_pixel(dst, x + i, y + j, src.pixels[std::size_t(j) * src.width + i]);
}

// Overwrites pixels instead of blending them; source areas outside src copy as transparent black.
void copy_rect(Picture& dst, int dx, int dy, const Picture& src, int sx, int sy, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set_pixel(dst, dx + i, dy + j, pixel_at(src, sx + i, sy + j));
}

// Works on a copy, so the picture itself is unchanged. Any pixel with some alpha and an RGB of
// exactly zero is written with 4 added to each channel, so no visible pixel is stored as pure
// black.
std::string png_file(const Picture& picture) {
  std::vector<std::uint32_t> px = picture.pixels;
  for (std::uint32_t& c : px)
    if ((c >> 24) != 0 && (c & 0xFFFFFFu) == 0) c |= 0x040404u;
  return support::png_bytes(support::PngKind::Rgba, picture.width, picture.height, px);
}

}  // namespace sample
