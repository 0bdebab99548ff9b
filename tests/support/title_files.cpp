// The title screen's files.
#include "support/title_files.h"

#include <string>
#include <vector>

#include "support/image_files.h"
#include "support/ogg_writer.h"

namespace support {

namespace {

// A width by height RGBA picture in memory, one 0xAARRGGBB value a pixel in row-major order; it
// starts all zero, so every pixel left unfilled is fully transparent.
struct Canvas {
  int width, height;
  std::vector<std::uint32_t> px;
  Canvas(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h, 0) {}
  // Paints a rectangle; parts past the right or bottom edge are cut off, so fill(500, 0, 100, 10)
  // on a 512-wide canvas paints only x 500-511.
  void fill(int x, int y, int w, int h, std::uint32_t colour) {
    for (int yy = y; yy < y + h && yy < height; ++yy)
      for (int xx = x; xx < x + w && xx < width; ++xx) px[static_cast<std::size_t>(yy) * width + xx] = colour;
  }
  void write(const TempDir& dir, const std::string& path) const {
    dir.write(path, png_bytes(PngKind::Rgba, width, height, px));
  }
};

void write_wave_pictures(const TempDir& dir) {
  // Background: a band at the top (rows 0-19), transparent below so the tints of
  // the main menu show; eight tint strips at x 400-471.
  Canvas back(512, 240);
  back.fill(0, 0, 355, 20, kTitleBackColour);
  for (int k = 0; k < 8; ++k) back.fill(400 + 8 * k, 0, 8, 240, title_tint_colour(k));
  // Strip k covers x 400+8k to 407+8k (strip 7 is x 456-463); this fill carries tint 7 on over x
  // 464-479, so the last colour runs from x 456 to 479.
  back.fill(464, 0, 16, 240, title_tint_colour(7));
  back.write(dir, "system_graphic/title_back_mask.png");

  // Title: lettering in rows 0-79, the prompt, no glow (the overlay blinks), the
  // bottom line from row 240 (rows 235-239 are blank: the title rows reach them).
  Canvas title(1024, 264);
  // Ten bars five rows high, one every eight rows: y 0-4, 8-12 and so on up to 72-76.
  for (int y = 0; y < 80; y += 8) title.fill(40, y, 573, 5, kTitleArtColour);
  title.fill(654, 0, 248, 30, kTitlePromptColour);
  title.fill(0, 240, 452, 17, kTitleCreditColour);
  title.write(dir, "system_graphic/title_new.png");
}

void write_small_pictures(const TempDir& dir) {
  Canvas bar(32, 16);
  bar.fill(0, 0, 32, 16, kTitleBarColour);
  bar.fill(8, 4, 16, 8, 0xFFD04050);
  bar.write(dir, "system_graphic/select_line_red.png");

  Canvas logo(256, 256);
  logo.fill(32, 96, 192, 64, kTitleLogoColour);
  logo.write(dir, "system_graphic/emberlyn.png");

  Canvas markers(96, 32);
  for (int k = 0; k < 3; ++k) markers.fill(32 * k + 4, 4, 24, 24, kMarkerColours[k]);
  markers.write(dir, "system_graphic/title_hosi.png");
  Canvas markers2(96, 32);
  markers2.fill(4, 4, 24, 24, kMarkerAltColour);
  markers2.write(dir, "system_graphic/title_hosi_2.png");

  Canvas window(1024, 128);
  window.fill(0, 0, 640, 128, kPlateColour);
  window.fill(8, 8, 624, 2, 0xFF806040);
  window.fill(700, 0, 324, 128, kPlateColour);
  window.write(dir, "system_graphic/message_window.png");
}

}  // namespace

// Red rises by 0x18 and blue falls by 0x10 per strip while green stays 0x60: k 0 gives 0xFF2060B0
// and k 7 gives 0xFFC86040.
std::uint32_t title_tint_colour(int k) {
  return 0xFF000000u | static_cast<std::uint32_t>(0x20 + 0x18 * k) << 16 | static_cast<std::uint32_t>(0x60) << 8 |
         static_cast<std::uint32_t>(0xB0 - 0x10 * k);
}

void write_font_sheet(const TempDir& dir) {
  Canvas font(512, 528);
  for (int n = 1; n < 95; ++n) {
    // Sixteen 12 by 24 cells a row from x 320, each block's bottom on row 20 of its cell and its
    // height 6 to 18: n 17 sits at x 332, y 24, 10 rows high (rows 34-43).
    const int x = 320 + 12 * (n % 16), y = 24 * (n / 16);
    const int h = 6 + n % 13;
    font.fill(x + 1, y + 20 - h, 8, h, kGlyphColour);
  }
  font.write(dir, "system_graphic/font.png");
}

void write_title_files(const TempDir& dir, const TitleFileOptions& options) {
  write_font_sheet(dir);
  Canvas kanji(21, 21);
  kanji.write(dir, "chap1/kanji.png");
  dir.write("chap1/kanji.dat", std::string(262144, '\0'));
  if (options.wave_pictures) write_wave_pictures(dir);
  write_small_pictures(dir);
  if (options.songs) {
    OggTone tone;
    // The length in frames is the tone's rate times song_seconds, truncated; the second song keeps
    // that length and changes only the pitch, to 330 Hz.
    tone.frames = static_cast<std::int64_t>(tone.rate * options.song_seconds);
    dir.write("BGM/MOTH-PC-OP01.ogg", EncodeOggTone(tone));
    tone.frequency_hz = 330.0;
    dir.write("BGM/MOTH-PC-OP06.ogg", EncodeOggTone(tone));
  }
}

}  // namespace support
