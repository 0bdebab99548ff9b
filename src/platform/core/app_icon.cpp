// The application icon: a pale moth on a night-blue disc, drawn once in code.
#include <array>
#include <cstdint>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

constexpr int kIconSize = 32;
constexpr std::uint32_t kTransparent = 0x00000000u;
constexpr std::uint32_t kNight = 0xFF1B1733u;
constexpr std::uint32_t kWing = 0xFFD6CDB0u;
constexpr std::uint32_t kBody = 0xFFF2ECD8u;

// Inside the ellipse centred on (cx, cy) with radii rx, ry (pixel centres).
bool in_ellipse(int x, int y, double cx, double cy, double rx, double ry) {
  double dx = (x + 0.5 - cx) / rx;
  double dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

std::array<std::uint32_t, kIconSize * kIconSize> draw_icon() {
  std::array<std::uint32_t, kIconSize * kIconSize> pixels{};
  const double c = kIconSize / 2.0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      std::uint32_t p = kTransparent;
      if (in_ellipse(x, y, c, c, 15.5, 15.5)) p = kNight;
      bool wing = in_ellipse(x, y, c - 6.5, c - 3, 6.5, 5) || in_ellipse(x, y, c + 6.5, c - 3, 6.5, 5) ||
                  in_ellipse(x, y, c - 4.5, c + 5, 4, 4) || in_ellipse(x, y, c + 4.5, c + 5, 4, 4);
      if (wing) p = kWing;
      if (in_ellipse(x, y, c, c, 1.5, 8)) p = kBody;
      pixels[static_cast<std::size_t>(y * kIconSize + x)] = p;
    }
  }
  return pixels;
}

}  // namespace

const AppIcon* LoadAppIcon() {
  static const std::array<std::uint32_t, kIconSize * kIconSize> pixels = draw_icon();
  static const AppIcon icon{kIconSize, kIconSize, pixels.data()};
  return &icon;
}
