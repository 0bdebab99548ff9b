// The pictures of the title screen, the message and choice windows and the menu
// windows ("system_graphic/"), drawn in code.  Sizes and the rectangles the game
// cuts from each picture are noted at each one.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample_data/sample_data.h"

namespace sample {

namespace {

constexpr std::uint32_t kPanel = argb(212, 16, 12, 24);
constexpr std::uint32_t kPanelEdge = rgb(168, 132, 92);
constexpr std::uint32_t kPanelInner = argb(150, 92, 70, 56);
// Transparent columns at the left of the choice panel: wider than the 4 pixels
// the window shows when it rests at x 636.
constexpr int kChoiceMargin = 8;

// The coverage (0..1) of a rounded rectangle at pixel (x, y).
double rounded_cover(int x, int y, int w, int h, double radius) {
  const double px = x + 0.5, py = y + 0.5;
  const double cx = std::clamp(px, radius, w - radius);
  const double cy = std::clamp(py, radius, h - radius);
  const double d = std::hypot(px - cx, py - cy);
  return std::clamp(radius + 0.5 - d, 0.0, 1.0);
}

// A window panel: dark fill, an outer edge and an inner line, rounded corners,
// drawn into the rectangle (x, y, w, h).
void panel(Picture& p, int x, int y, int w, int h, std::uint32_t fill, std::uint32_t edge,
           std::uint32_t inner, double radius = 8) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const double outer = rounded_cover(i, j, w, h, radius);
      if (outer <= 0) continue;
      const double core = rounded_cover(i - 2, j - 2, w - 4, h - 4, radius - 2);
      const double line = rounded_cover(i - 5, j - 5, w - 10, h - 10, radius - 4) -
                          rounded_cover(i - 6, j - 6, w - 12, h - 12, radius - 5);
      // Slightly lighter towards the top.
      const std::uint32_t shade = mix(fill, with_alpha(rgb(40, 30, 44), fill >> 24), 0.25 * (1.0 - double(j) / h));
      blend_pixel(p, x + i, y + j, edge, outer);
      if (core > 0) set_pixel(p, x + i, y + j, mix(pixel_at(p, x + i, y + j), shade, core));
      if (line > 0) blend_pixel(p, x + i, y + j, inner, line);
    }
}

// A window cut into three pieces: top (w x 16), a middle row (w x 28) that the
// game repeats downwards, and bottom (w x 16) at y 48; rows 44-47 stay empty.
Picture window_pieces(int w) {
  Picture whole = blank_picture(w, 60);
  panel(whole, 0, 0, w, 60, kPanel, kPanelEdge, kPanelInner, 8);
  Picture pieces = blank_picture(w, 64);
  copy_rect(pieces, 0, 0, whole, 0, 0, w, 16);
  for (int row = 16; row < 44; ++row) copy_rect(pieces, 0, row, whole, 0, 30, w, 1);
  copy_rect(pieces, 0, 48, whole, 0, 44, w, 16);
  return pieces;
}

// A bar with round caps across the whole 32x16 picture: left cap (0,0) 8x16,
// middle (8,0) 16x16 (stretched by the game), right cap (24,0) 8x16.
Picture select_bar(std::uint32_t top, std::uint32_t bottom) {
  Picture p = blank_picture(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const double cover = rounded_cover(x, y, 32, 16, 7.5);
      if (cover <= 0) continue;
      std::uint32_t c = mix(top, bottom, y / 15.0);
      if (y == 2) c = mix(c, rgb(255, 255, 255), 0.35);
      blend_pixel(p, x, y, c, cover);
    }
  return p;
}

std::vector<std::pair<double, double>> star(double cx, double cy, double outer, double inner) {
  std::vector<std::pair<double, double>> pts;
  for (int k = 0; k < 10; ++k) {
    const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const double r = k % 2 ? inner : outer;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return pts;
}

// Three 32x32 markers: chapter cleared, ending seen, not yet seen.
Picture markers(std::uint32_t cleared, std::uint32_t seen) {
  Picture p = blank_picture(96, 32);
  radial_glow(p, 16, 16, 16, with_alpha(cleared, 110));
  fill_polygon(p, star(16, 16.5, 13, 5.5), cleared);
  fill_polygon(p, star(16, 15.5, 7, 3), mix(cleared, rgb(255, 255, 240), 0.6));
  fill_polygon(p, star(48, 16.5, 12, 5), seen);
  fill_polygon(p, star(80, 16.5, 12, 5), argb(210, 70, 66, 80));
  fill_polygon(p, star(80, 16.5, 9, 3.8), argb(220, 24, 20, 30));
  return p;
}

// The maker's logo, 256x256: a moth over the name.
Picture logo() {
  Picture p = blank_picture(256, 256);
  radial_glow(p, 128, 110, 110, argb(120, 200, 110, 40), 2.0);
  const std::vector<std::pair<double, double>> upper = {
      {126, 100}, {104, 70}, {78, 50}, {50, 46}, {34, 62}, {38, 88}, {60, 110}, {92, 120}, {126, 114}};
  const std::vector<std::pair<double, double>> lower = {
      {126, 116}, {100, 126}, {78, 142}, {70, 166}, {84, 176}, {106, 162}, {126, 134}};
  for (int side = 0; side < 2; ++side) {
    auto flip = [&](std::vector<std::pair<double, double>> pts) {
      if (side)
        for (auto& pt : pts) pt.first = 256 - pt.first;
      return pts;
    };
    fill_polygon(p, flip(upper), rgb(196, 112, 38));
    fill_polygon(p, flip(lower), rgb(170, 84, 30));
    const double ex = side ? 256 - 70 : 70;
    fill_ellipse(p, ex, 80, 15, 13, rgb(250, 214, 150));
    fill_ellipse(p, ex, 80, 9, 8, rgb(90, 20, 24));
    fill_ellipse(p, ex - 2, 77, 3, 3, rgb(255, 240, 220));
    draw_line(p, side ? 256 - 124 : 124, 104, side ? 256 - 60 : 60, 104, 1.5, argb(160, 110, 50, 20));
  }
  fill_ellipse(p, 128, 116, 7, 32, rgb(70, 40, 26));
  fill_ellipse(p, 128, 84, 8, 8, rgb(84, 50, 30));
  draw_line(p, 125, 80, 104, 44, 2, rgb(90, 56, 32));
  draw_line(p, 131, 80, 152, 44, 2, rgb(90, 56, 32));
  draw_text_outlined(p, 128, 222, L"EMBERLYN", 34, rgb(250, 206, 140), argb(230, 60, 20, 10), 2);
  draw_text_centred(p, 128, 244, L"sample data", 14, rgb(200, 170, 130));
  return p;
}

// The title background, 512x240: a mansion against a stormy sky in x 0-399 (the
// sky lets the row tints through), then the eight tints, one 8-px band each.
Picture title_background() {
  Picture p = blank_picture(512, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 400; ++x)
      set_pixel(p, x, y, mix(argb(150, 18, 20, 44), argb(205, 46, 30, 52), y / 239.0));
  // The moon stands in the top-left corner, above the title's lettering.
  radial_glow(p, 44, 22, 40, argb(110, 220, 220, 255), 1.5);
  fill_ellipse(p, 44, 22, 13, 13, rgb(236, 232, 208));
  fill_ellipse(p, 40, 19, 3, 3, argb(90, 180, 176, 160));
  for (int k = 0; k < 9; ++k)
    fill_ellipse(p, 30 + 45 * k, 30 + 12 * (k % 3), 50, 10, argb(70, 120, 118, 140));
  const std::uint32_t house = rgb(14, 12, 20);
  fill_polygon(p, {{20, 240}, {20, 150}, {60, 120}, {100, 150}, {100, 240}}, house);
  fill_polygon(p, {{90, 240}, {90, 130}, {150, 130}, {150, 240}}, house);
  fill_polygon(p, {{82, 134}, {120, 80}, {158, 134}}, house);
  fill_polygon(p, {{150, 240}, {150, 160}, {260, 160}, {260, 240}}, house);
  fill_polygon(p, {{140, 164}, {205, 118}, {270, 164}}, house);
  fill_polygon(p, {{255, 240}, {255, 140}, {300, 100}, {345, 140}, {345, 240}}, house);
  fill_polygon(p, {{316, 122}, {316, 96}, {326, 96}, {326, 130}}, house);
  for (auto [wx, wy] : {std::pair{110, 150}, {130, 150}, {170, 180}, {200, 180}, {230, 180},
                        {280, 160}, {310, 190}, {50, 170}, {70, 200}})
    fill_rect(p, wx, wy, 8, 12, argb(230, 220, 170, 80));
  set_rect(p, 0, 228, 400, 12, rgb(10, 10, 14));
  add_grain(p, 0, 0, 400, 240, 4, 11);
  const std::uint32_t tints[8] = {rgb(110, 20, 28), rgb(104, 60, 20), rgb(30, 76, 46), rgb(26, 46, 100),
                                  rgb(76, 26, 90),  rgb(90, 88, 30),  rgb(100, 12, 12), rgb(50, 52, 64)};
  for (int k = 0; k < 8; ++k) set_rect(p, 400 + 8 * k, 0, 8, 240, tints[k]);
  return p;
}

// The title picture, 1024x264: the lettering in (0,0)-(652,234), the "press"
// prompt at (654,0) 248x30, the glow at (750,190) 253x57 and the bottom line at
// (0,235) 452x22 (its text below y 240, which the title rows never show).
Picture title_lettering() {
  Picture p = blank_picture(1024, 264);
  draw_text_outlined(p, 326, 140, L"Nightmoth", 124, rgb(236, 226, 214), argb(240, 120, 10, 18), 3);
  draw_line(p, 120, 166, 532, 166, 2, argb(200, 170, 30, 36));
  draw_text_outlined(p, 326, 206, L"A SAMPLE CHAPTER", 30, rgb(214, 200, 186), argb(220, 40, 8, 12), 2);
  draw_text_outlined(p, 778, 23, L"PRESS ENTER", 22, rgb(246, 240, 230), argb(200, 90, 10, 16), 1);
  for (int y = 0; y < 57; ++y)
    for (int x = 0; x < 253; ++x) {
      const double dx = (x + 0.5 - 126.5) / 126.5, dy = (y + 0.5 - 28.5) / 28.5;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d < 1) set_pixel(p, 750 + x, 190 + y, argb(int(190 * std::pow(1 - d, 1.6)), 255, 214, 196));
    }
  draw_text_centred(p, 226, 253, L"Pictures, sounds and text made in code - free to share", 13,
                    rgb(180, 170, 160));
  return p;
}

}  // namespace

void add_system_images(DataFiles& files) {
  files["system_graphic/emberlyn.png"] = png_file(logo());
  files["system_graphic/title_back_mask.png"] = png_file(title_background());
  files["system_graphic/title_new.png"] = png_file(title_lettering());
  files["system_graphic/title_hosi.png"] = png_file(markers(rgb(250, 200, 70), rgb(206, 208, 226)));
  files["system_graphic/title_hosi_2.png"] = png_file(markers(rgb(240, 80, 70), rgb(230, 150, 150)));
  files["system_graphic/select_line_red.png"] =
      png_file(select_bar(argb(220, 214, 52, 52), argb(200, 110, 10, 22)));
  files["system_graphic/select_line.png"] =
      png_file(select_bar(argb(200, 150, 186, 236), argb(170, 60, 90, 150)));

  // Message window (0,0) 640x128 and the choice panel (700,0) 324x128.  The
  // choice window eases towards x 640 when it closes and stops a few pixels
  // short of it, so the panel keeps its left columns clear.
  Picture message = blank_picture(1024, 128);
  panel(message, 0, 0, 640, 128, kPanel, kPanelEdge, kPanelInner, 10);
  panel(message, 700 + kChoiceMargin, 0, 324 - kChoiceMargin, 128, kPanel, kPanelEdge, kPanelInner, 10);
  files["system_graphic/message_window.png"] = png_file(message);

  // The waiting arrow, pointing right (mirrored for the save screen's right cursor).
  Picture arrow = blank_picture(24, 24);
  radial_glow(arrow, 12, 12, 12, argb(90, 255, 200, 120));
  fill_polygon(arrow, {{5, 4}, {21, 12}, {5, 20}, {9, 12}}, rgb(246, 206, 130));
  files["system_graphic/message_yazirusi.png"] = png_file(arrow);

  // The speaker's name plate: the name is drawn from x 21, 23 px tall.
  Picture name = blank_picture(160, 32);
  panel(name, 0, 0, 160, 32, argb(228, 50, 18, 24), kPanelEdge, kPanelInner, 6);
  files["system_graphic/name_window.png"] = png_file(name);

  // The face frame: the face fills (14,17) 96x96.
  Picture face = blank_picture(128, 128);
  panel(face, 6, 9, 112, 112, argb(230, 30, 20, 26), kPanelEdge, kPanelInner, 8);
  set_rect(face, 14, 17, 96, 96, 0);
  frame_rect(face, 13, 16, 98, 98, rgb(200, 160, 100));
  files["system_graphic/face_waku.png"] = png_file(face);

  files["system_graphic/sub_menu_waku.png"] = png_file(window_pieces(128));
  files["system_graphic/item_menu_waku.png"] = png_file(window_pieces(480));

  // The skip mark shown while text is skipped.
  Picture skip = blank_picture(128, 32);
  panel(skip, 0, 0, 128, 32, argb(200, 20, 16, 30), kPanelEdge, kPanelInner, 6);
  draw_text_centred(skip, 64, 22, L"SKIP >>", 18, rgb(240, 232, 220));
  files["system_graphic/Window_skip.png"] = png_file(skip);
}

}  // namespace sample
