// The application icon: a pale moth on a night-blue disc, drawn once in code.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

constexpr int kIconSize = 32;
constexpr std::uint32_t kTransparent = 0x00000000u;
constexpr std::uint32_t kNight = 0xFF1B1733u;
constexpr std::uint32_t kWing = 0xFFD6CDB0u;
constexpr std::uint32_t kBody = 0xFFF2ECD8u;

// Inside the ellipse centred on (cx, cy) with radii rx, ry, turned by `turn`
// radians (pixel centres, y down).
bool in_ellipse(int x, int y, double cx, double cy, double rx, double ry, double turn = 0) {
  // The pixel centre is measured from the centre, then rotated into the ellipse's own axes and
  // scaled by its radii.
  double px = x + 0.5 - cx;
  double py = y + 0.5 - cy;
  double u = (px * std::cos(turn) + py * std::sin(turn)) / rx;
  double v = (-px * std::sin(turn) + py * std::cos(turn)) / ry;
  return u * u + v * v <= 1.0;
}

// Near the segment from (x1, y1) to (x2, y2).
bool on_line(int x, int y, double x1, double y1, double x2, double y2) {
  double px = x + 0.5 - x1, py = y + 0.5 - y1;
  double dx = x2 - x1, dy = y2 - y1;
  // t is the nearest point's place along the segment, clamped to the ends. A pixel counts when it
  // lies within 0.6 of the segment (0.6 squared is 0.36).
  double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  double ex = px - t * dx, ey = py - t * dy;
  return ex * ex + ey * ey <= 0.36;
}

std::array<std::uint32_t, kIconSize * kIconSize> draw_icon() {
  // Pixels are stored row by row, y * kIconSize + x.
  std::array<std::uint32_t, kIconSize * kIconSize> pixels{};
  const double c = kIconSize / 2.0;
  const double tilt = 0.45;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      std::uint32_t p = kTransparent;
      // Pixels outside the disc of radius 15.5 stay transparent.
      if (in_ellipse(x, y, c, c, 15.5, 15.5)) p = kNight;
      // Four tilted ellipses, mirrored about the centre column, make the upper and lower wings.
      bool wing = in_ellipse(x, y, c - 7, c - 2.5, 7.5, 4.5, tilt) ||
                  in_ellipse(x, y, c + 7, c - 2.5, 7.5, 4.5, -tilt) ||
                  in_ellipse(x, y, c - 4.5, c + 5, 4.5, 3, -tilt) ||
                  in_ellipse(x, y, c + 4.5, c + 5, 4.5, 3, tilt);
      if (wing) p = kWing;
      // The body, the head and two antenna lines are tested last, so they draw over the wings.
      bool body = in_ellipse(x, y, c, c + 1, 1.6, 7) || in_ellipse(x, y, c, c - 6.5, 2, 2) ||
                  on_line(x, y, c - 0.5, c - 8, c - 4, c - 12) ||
                  on_line(x, y, c + 0.5, c - 8, c + 4, c - 12);
      if (body) p = kBody;
      pixels[static_cast<std::size_t>(y * kIconSize + x)] = p;
    }
  }
  return pixels;
}

}  // namespace

const AppIcon* LoadAppIcon() {
  // The function-local statics draw the icon on the first call only, and the returned pointer
  // stays valid for the life of the program.
  static const std::array<std::uint32_t, kIconSize * kIconSize> pixels = draw_icon();
  static const AppIcon icon{kIconSize, kIconSize, pixels.data()};
  return &icon;
}
