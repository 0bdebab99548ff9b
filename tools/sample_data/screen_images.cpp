// The pictures of the screens (save and load, staff roll, game over, victims)
// and of the field's overlays (darkness, rain, haze, light effects, window
// patterns), drawn in code ("system_graphic/").
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample_data/sample_data.h"
#include "support/image_files.h"

namespace sample {

namespace {

constexpr double kPi = std::numbers::pi;

double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A candle 128x128, its body centred on x 50 with the wick's top at y 40 (the
// game draws it at twice its size from (0, 240)).
Picture candle(std::uint32_t wax, std::uint32_t holder) {
  Picture p = blank_picture(128, 128);
  fill_ellipse(p, 50, 118, 34, 7, holder);
  set_rect(p, 44, 104, 12, 12, holder);
  fill_ellipse(p, 50, 104, 24, 5, mix(holder, rgb(255, 240, 200), 0.3));
  for (int y = 48; y < 104; ++y)
    for (int x = 40; x < 61; ++x) {
      const double shade = 0.55 + 0.45 * std::sin((x - 40) / 20.0 * kPi);
      set_pixel(p, x, y, mix(rgb(60, 50, 40), wax, shade));
    }
  fill_ellipse(p, 50, 48, 10.5, 3, mix(wax, rgb(255, 255, 255), 0.3));
  fill_ellipse(p, 43, 60, 2, 6, mix(wax, rgb(255, 255, 255), 0.4));
  draw_line(p, 50, 40, 50, 48, 1.5, rgb(40, 30, 24));
  return p;
}

// A flame 64x256 around (32, 138), tip up; the game scales it by about 1.5 and
// draws it additively.
Picture flame(std::uint32_t outer, std::uint32_t core) {
  Picture p = blank_picture(64, 256);
  radial_glow(p, 32, 140, 30, with_alpha(outer, 90), 1.5);
  for (int i = 0; i < 24; ++i) {
    const double t = i / 23.0;
    fill_ellipse(p, 32, 160 - 60 * t, 12 * (1 - t * 0.85), 14 * (1 - t * 0.5), with_alpha(outer, 40));
  }
  fill_ellipse(p, 32, 150, 9, 18, mix(outer, core, 0.4));
  fill_ellipse(p, 32, 154, 5, 10, core);
  return p;
}

// A splash of blood 128x128: a blot with droplets and runs (the screens draw it
// additively, so it shows as a red bloom).
Picture blood_splash(std::uint32_t seed) {
  Picture p = blank_picture(128, 128);
  const std::uint32_t red = argb(230, 150, 8, 14);
  fill_ellipse(p, 64, 64, 26, 22, red);
  for (int k = 0; k < 40; ++k) {
    const double a = (hash32(k, seed) % 3600) / 3600.0 * 2 * kPi;
    const double r = 18 + hash32(k, seed, 1) % 40;
    const double s = 2 + hash32(k, seed, 2) % 7 * (1.0 - r / 70);
    fill_ellipse(p, 64 + r * std::cos(a), 64 + r * std::sin(a), s, s, red);
    if (k % 5 == 0) draw_line(p, 64, 64, 64 + (r + 6) * std::cos(a), 64 + (r + 6) * std::sin(a), 3, red);
  }
  fill_ellipse(p, 60, 58, 10, 7, argb(200, 200, 40, 40));
  return p;
}

// A hand print 256x256, fingers up.
Picture hand_print(int variant) {
  Picture p = blank_picture(256, 256);
  const std::uint32_t red = argb(220, 160, 10, 16);
  const double tilt = (variant - 2) * 0.08;
  fill_ellipse(p, 128, 160, 52, 58, red);
  const double fingers[5][3] = {{-46, 40, 62}, {-18, 28, 84}, {10, 26, 90}, {38, 32, 78}, {60, 96, 54}};
  for (int f = 0; f < 5; ++f) {
    const double bx = 128 + fingers[f][0], by = 160 - (f == 4 ? -10 : 30);
    const double len = fingers[f][2];
    const double a = -kPi / 2 + tilt + (f == 4 ? 0.9 : (f - 1.5) * 0.12);
    const double tx = bx + len * std::cos(a), ty = by + len * std::sin(a) - fingers[f][1] * 0.3;
    draw_line(p, bx, by, tx, ty, 22, red);
  }
  for (int k = 0; k < 30; ++k) {
    const double x = 70 + hash32(k, variant) % 120, y = 90 + hash32(k, variant, 3) % 150;
    fill_ellipse(p, x, y, 2 + k % 4, 2 + k % 3, argb(200, 120, 0, 8));
  }
  for (int k = 0; k < 4; ++k) {
    const double x = 100 + 18 * k + variant * 3;
    draw_line(p, x, 200, x + 2, 230 + 6 * k, 4, red);
  }
  return p;
}

// The staff-roll strips, 512x1024: (0,0) 512x108, (0,108) 512x54, five strips of
// 512x96 from y 160 in steps of 96, and the closing strip (0,864) 512x160.
Picture staff_strips() {
  Picture p = blank_picture(512, 1024);
  const std::uint32_t ink = rgb(240, 232, 222), red = argb(230, 110, 10, 18), faint = rgb(200, 150, 140);
  draw_text_outlined(p, 256, 64, L"Nightmoth", 58, ink, red, 2);
  draw_text_centred(p, 256, 96, L"A SAMPLE CHAPTER", 20, faint);
  draw_text_outlined(p, 256, 144, L"STAFF", 30, ink, red, 2);
  const wchar_t* roles[5][2] = {{L"Story and scripts", L"The Nightmoth developers"},
                                {L"Pictures", L"Drawn in code"},
                                {L"Lettering", L"The IPA Gothic font"},
                                {L"Music and sounds", L"Synthesised in code"},
                                {L"Special thanks", L"Everyone who plays"}};
  for (int k = 0; k < 5; ++k) {
    const int top = 160 + 96 * k;
    draw_text_centred(p, 256, top + 36, roles[k][0], 20, faint);
    draw_text_outlined(p, 256, top + 74, roles[k][1], 30, ink, red, 2);
  }
  draw_text_outlined(p, 256, 930, L"Thank you for playing", 36, ink, red, 2);
  draw_text_centred(p, 256, 984, L"- THE END -", 24, faint);
  return p;
}

// The cast, 512x646: 19 rows of 34 px, one line each.
Picture cast_rows() {
  Picture p = blank_picture(512, 19 * 34);
  const wchar_t* rows[19] = {L"CAST",
                             L"Ren  ...  the brother",
                             L"Mina  ...  the sister",
                             L"The keeper  ...  himself",
                             L"The thing in the cellar",
                             L"",
                             L"PLACES",
                             L"The courtyard",
                             L"The hall",
                             L"The attic",
                             L"The cellar",
                             L"",
                             L"MADE WITH",
                             L"FreeType and the IPA fonts",
                             L"libvorbis, libpng, zlib",
                             L"SDL2 and pixman",
                             L"",
                             L"and you",
                             L"Good night."};
  for (int k = 0; k < 19; ++k) {
    const bool head = k == 0 || k == 6 || k == 12;
    if (head) draw_text_outlined(p, 256, 34 * k + 25, rows[k], 22, rgb(250, 214, 200), argb(220, 110, 10, 18), 1);
    else draw_text_centred(p, 256, 34 * k + 25, rows[k], 20, rgb(232, 226, 216));
  }
  return p;
}

// The victims screen, 512x376: background (0,0) 320x240, header (0,248) 512x128,
// labelled tabs (321, 24k+1) 133x24, plain tab (321,193) 133x20, arrows
// (320,216) and (336,216) 16x32, "new" badge (352,216) 40x16, pointer (320,232)
// 32x16 (the arrows keep to the rows above it, which only they use).
Picture victims_sheet() {
  Picture p = blank_picture(512, 376);
  vignette(p, 0, 0, 320, 240, rgb(52, 14, 20), rgb(12, 6, 10), 160, 120, 0.2, 1.3);
  for (int k = 0; k < 14; ++k)
    draw_line(p, 0, 20 + 17 * k, 320, 10 + 17 * k + (k % 3) * 4, 1, argb(40, 200, 120, 120));
  add_grain(p, 0, 0, 320, 240, 6, 21);
  // Header.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 512; ++x) {
      const double a = smoothstep(0, 40, y) * (1 - smoothstep(90, 128, y));
      set_pixel(p, x, 248 + y, argb(int(180 * a), 20, 6, 10));
    }
  draw_text_outlined(p, 256, 248 + 54, L"VICTIMS", 40, rgb(240, 226, 216), argb(230, 130, 10, 20), 2);
  draw_line(p, 96, 248 + 68, 416, 248 + 68, 2, argb(220, 170, 30, 36));
  // Tabs.
  const wchar_t* labels[8] = {L"Ch.1", L"Ch.2", L"Ch.3", L"Ch.4", L"Ch.5", L"-", L"-", L"All"};
  for (int k = 0; k < 8; ++k) {
    const int top = 24 * k + 1;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 133; ++x) {
        const double c = std::clamp(std::min({x + 0.5, 132.5 - x, y + 0.5}) / 1.5, 0.0, 1.0);
        blend_pixel(p, 321 + x, top + y, mix(rgb(150, 30, 36), rgb(80, 12, 20), y / 23.0), c);
      }
    draw_text_centred(p, 321 + 66, top + 18, labels[k], 16, rgb(248, 236, 226));
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 133; ++x) {
      const double c = std::clamp(std::min({x + 0.5, 132.5 - x, y + 0.5}) / 1.5, 0.0, 1.0);
      blend_pixel(p, 321 + x, 193 + y, argb(200, 60, 30, 36), c);
    }
  fill_polygon(p, {{331, 218}, {323, 224}, {331, 230}}, rgb(240, 200, 190));
  fill_polygon(p, {{341, 218}, {349, 224}, {341, 230}}, rgb(240, 200, 190));
  fill_polygon(p, {{324, 234}, {348, 234}, {336, 246}}, rgb(250, 220, 120));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) {
      const double c = std::clamp(std::min({x + 0.5, 39.5 - x, y + 0.5, 15.5 - y}) / 1.2, 0.0, 1.0);
      blend_pixel(p, 352 + x, 216 + y, rgb(220, 40, 40), c);
    }
  draw_text_centred(p, 372, 229, L"NEW", 13, rgb(255, 246, 230));
  return p;
}

// A nine-piece frame on 128x128: 32-px corners, 64-px edges and centre that the
// game stretches.
Picture red_frame() {
  Picture p = blank_picture(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Distance to the nearest outer edge, measured from the frame's own box
      // (the corners rounded within their 32-px pieces).
      const double ex = std::min(x + 0.5, 127.5 - x), ey = std::min(y + 0.5, 127.5 - y);
      double d = std::min(ex, ey);
      if (ex < 12 && ey < 12) d = 12 - std::hypot(12 - ex, 12 - ey);
      if (d < 0) continue;
      std::uint32_t c = argb(190, 26, 8, 12);
      if (d < 3) c = rgb(168, 30, 36);
      else if (d >= 6 && d < 7) c = argb(200, 200, 90, 80);
      blend_pixel(p, x, y, c, std::clamp(d + 0.5, 0.0, 1.0));
    }
  return p;
}

// A background 512x240 for waving screens: a gradient with grain and a vignette.
Picture waving_background(std::uint32_t top, std::uint32_t bottom, std::uint32_t seed) {
  Picture p = blank_picture(512, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 512; ++x) {
      const double v = std::hypot((x - 256) / 300.0, (y - 120) / 160.0);
      set_pixel(p, x, y, mix(mix(top, bottom, y / 239.0), rgb(8, 4, 6), smoothstep(0.5, 1.2, v)));
    }
  add_grain(p, 0, 0, 512, 240, 5, seed);
  return p;
}

// The staff roll's background (chapter 1): the house at dawn.
Picture dawn_background() {
  Picture p = waving_background(rgb(200, 120, 90), rgb(70, 40, 70), 31);
  radial_glow(p, 330, 200, 120, argb(160, 255, 200, 130), 1.5);
  const std::uint32_t house = rgb(26, 18, 28);
  fill_polygon(p, {{60, 240}, {60, 150}, {110, 110}, {160, 150}, {160, 240}}, house);
  fill_polygon(p, {{150, 240}, {150, 160}, {300, 160}, {300, 240}}, house);
  fill_polygon(p, {{140, 166}, {225, 112}, {310, 166}}, house);
  fill_polygon(p, {{420, 240}, {430, 180}, {440, 240}}, house);
  fill_ellipse(p, 430, 170, 26, 30, house);
  for (auto [wx, wy] : {std::pair{180, 190}, {210, 190}, {250, 190}, {100, 170}})
    fill_rect(p, wx, wy, 8, 12, argb(220, 255, 210, 140));
  return p;
}

// Darkness, 128x128: clear in the middle, (3,3,3) and opaque at the edges.
Picture darkness() {
  Picture p = blank_picture(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64) / 64;
      set_pixel(p, x, y, argb(int(255 * smoothstep(0.22, 0.92, d)), 3, 3, 3));
    }
  return p;
}

// Rain, 256x256 and seamless: slanted streaks (drawn additively).
Picture rain() {
  Picture p = blank_picture(256, 256);
  for (int k = 0; k < 150; ++k) {
    const double x = hash32(k, 7) % 256, y = hash32(k, 8) % 256, len = 10 + hash32(k, 9) % 16;
    const int a = 70 + int(hash32(k, 10) % 90);
    for (int ox : {-256, 0, 256})
      for (int oy : {-256, 0, 256})
        draw_line(p, x + ox, y + oy, x + ox - len * 0.25, y + oy + len, 1.2, argb(a, 170, 190, 230));
  }
  return p;
}

// Haze, 320x127: soft banks, densest at the top (the game draws it at the top,
// or flipped at the bottom).
Picture haze(std::uint32_t colour, std::uint32_t seed) {
  Picture p = blank_picture(320, 127);
  for (int k = 0; k < 60; ++k) {
    const double x = double(hash32(k, seed) % 360) - 20, y = hash32(k, seed, 1) % 90;
    const double r = 24 + hash32(k, seed, 2) % 40;
    radial_glow(p, x, y, r, with_alpha(colour, int(60 + 40 * (1 - y / 90))), 1.2);
  }
  for (int y = 0; y < 127; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::uint32_t c = pixel_at(p, x, y);
      set_pixel(p, x, y, with_alpha(c, int((c >> 24) * (1 - smoothstep(60, 126, y)))));
    }
  return p;
}

// A seamless band of faint waves for the patterns under the message window.
Picture wave_band(int w, int h, int waves, std::uint32_t colour) {
  Picture p = blank_picture(w, h);
  for (int line = 0; line < 3; ++line)
    for (int x = 0; x < w; ++x) {
      const double t = double(x) / w * 2 * kPi * waves;
      const double y = h / 2.0 + (h / 3.0) * std::sin(t + line * 2.1) * (0.6 + 0.2 * line);
      fill_ellipse(p, x, y, 1.2, 1.2, colour);
    }
  return p;
}

// A light effect, 64x64, drawn additively at twice its size.
Picture light_effect(std::uint32_t glow, std::uint32_t core, bool face) {
  Picture p = blank_picture(64, 64);
  radial_glow(p, 32, 34, 24, with_alpha(glow, (glow >> 24) / 2), 2.0);
  radial_glow(p, 32, 36, 9, with_alpha(core, (core >> 24) * 2 / 3), 1.5);
  if (face) {
    fill_ellipse(p, 26, 30, 3, 4, argb(200, 10, 20, 40));
    fill_ellipse(p, 38, 30, 3, 4, argb(200, 10, 20, 40));
    fill_ellipse(p, 32, 42, 4, 3, argb(160, 10, 20, 40));
  }
  return p;
}

// A save-slot panel, 512x128: faces on the left (from x 16), texts from x 256.
Picture save_panel() {
  Picture p = blank_picture(512, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 512; ++x) {
      const double c = std::clamp(std::min({x + 0.5, 511.5 - x, y + 0.5, 127.5 - y}) / 2.0, 0.0, 1.0);
      std::uint32_t col = mix(argb(220, 36, 16, 20), argb(220, 16, 8, 12), y / 127.0);
      const double edge = std::min({x + 0.5, 511.5 - x, y + 0.5, 127.5 - y});
      if (edge < 3) col = rgb(150, 44, 40);
      blend_pixel(p, x, y, col, c);
    }
  set_rect(p, 12, 12, 238, 104, argb(170, 8, 4, 6));
  draw_line(p, 248, 16, 248, 112, 1, argb(160, 190, 120, 100));
  return p;
}

}  // namespace

void add_screen_images(DataFiles& files) {
  auto put = [&](const std::string& name, const Picture& p) {
    files["system_graphic/" + name] = png_file(p);
  };
  // Save and load screens.
  put("save_window.png", save_panel());
  put("save_rousoku.png", candle(rgb(236, 226, 196), rgb(150, 110, 50)));
  put("load_rousoku.png", candle(rgb(206, 214, 232), rgb(100, 104, 120)));
  Picture light = blank_picture(128, 128);
  radial_glow(light, 64, 64, 64, argb(255, 255, 170, 80), 2.2);
  put("save_rousoku_light.png", light);
  Picture light_blue = blank_picture(128, 128);
  radial_glow(light_blue, 64, 64, 64, argb(255, 110, 150, 255), 2.2);
  put("load_rousoku_light.png", light_blue);
  put("save_rousoku_fire.png", flame(rgb(255, 130, 30), rgb(255, 240, 190)));
  put("load_rousoku_fire.png", flame(rgb(60, 110, 255), rgb(210, 230, 255)));
  Picture arrows = blank_picture(32, 64);
  fill_polygon(arrows, {{16, 4}, {28, 24}, {4, 24}}, rgb(240, 200, 130));
  fill_polygon(arrows, {{16, 60}, {28, 40}, {4, 40}}, rgb(240, 200, 130));
  put("save_yazirusi.png", arrows);
  put("save_blood1.png", blood_splash(5));
  Picture drop = blank_picture(32, 32);
  fill_ellipse(drop, 16, 18, 9, 10, argb(230, 150, 8, 14));
  fill_polygon(drop, {{16, 2}, {22, 14}, {10, 14}}, argb(230, 150, 8, 14));
  fill_ellipse(drop, 13, 15, 3, 3, argb(200, 210, 60, 60));
  put("save_blood2.png", drop);

  // Staff roll and game over.
  put("title_back.png", dawn_background());
  put("staff_chap12.png", staff_strips());
  put("cast_chap12.png", cast_rows());
  put("end_back.png", waving_background(rgb(110, 10, 16), rgb(40, 2, 6), 41));
  Picture plate = blank_picture(512, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 512; ++x)
      set_pixel(plate, x, y,
                argb(int(170 * smoothstep(0, 30, y) * (1 - smoothstep(98, 128, y)) *
                         (1 - smoothstep(200, 256, std::abs(x - 256)))),
                     10, 2, 4));
  draw_text_outlined(plate, 256, 86, L"GAME OVER", 64, rgb(230, 30, 36), argb(240, 30, 0, 2), 3);
  put("badend.png", plate);
  for (int n = 0; n < 5; ++n) put("hand" + std::to_string(n) + ".png", hand_print(n));

  // Victims screen.
  put("dead_list.png", victims_sheet());
  put("face_waku_red.png", red_frame());

  // Chapter resources the field draws.
  put("null.png", blank_picture(1, 1));
  // Pure black: under the colour key it draws nothing (the save screen's "no face").
  files["system_graphic/black.png"] =
      support::png_bytes(support::PngKind::Rgb, 640, 480, std::vector<std::uint32_t>(640 * 480, 0xFF000000u));
  put("dark.png", darkness());
  put("rain.png", rain());
  put("fog.png", haze(rgb(226, 230, 240), 51));
  put("fog_orange.png", haze(rgb(255, 150, 60), 52));
  put("waku_moyou1.png", wave_band(960, 128, 6, argb(70, 170, 60, 60)));
  put("waku_moyou2.png", wave_band(480, 32, 3, argb(80, 200, 120, 90)));
  put("effect_rousoku.png", light_effect(argb(200, 255, 160, 60), argb(230, 255, 230, 170), false));
  put("effect_onryou_blue.png", light_effect(argb(190, 80, 120, 255), argb(220, 200, 220, 255), true));
  put("effect_hinotama_blue.png", light_effect(argb(220, 60, 110, 255), argb(250, 190, 220, 255), false));
  put("effect_hinotama_red.png", light_effect(argb(220, 255, 70, 40), argb(250, 255, 210, 160), false));
}

}  // namespace sample
