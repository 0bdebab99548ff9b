// Field-renderer fixtures.
#include "support/field_picture.h"

#include <algorithm>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/sprites.h"
#include "state/runtime_state.h"
#include "support/image_files.h"

namespace support {

namespace {

// Alpha is always 0xFF.
std::uint32_t rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

constexpr int kChip = 16;

}  // namespace

std::uint32_t chip_colour(int sheet, int chip) {
  // Red carries the sheet, green the chip's column (chip & 15) and blue its row (chip >> 4), each
  // in the middle of a 16-wide band. Chip 0x35 of sheet 1 is 0xFF305838.
  return rgb(0x20 + sheet * 0x10, (chip & 15) * 16 + 8, (chip >> 4) * 16 + 8);
}

std::uint32_t anim_colour(int sheet, int phase, int row) { return rgb(0x90 + sheet * 0x08, phase * 16 + 8, row * 16 + 8); }

// Column 5, row 1 gives green 5 * 40 + 20 = 220 and blue 120 + 60 = 180.
std::uint32_t chara_colour(int graphic, int column, int row) {
  return rgb(0xC0 + graphic * 4, column * 40 + 20, row * 120 + 60);
}

void load_cell_sheet(const TempDir& dir, const std::string& name, int slot, int columns, int rows, int cell_w,
                     int cell_h, const std::function<std::uint32_t(int, int)>& colour, int height) {
  // Rows below rows x cell_h fall in cell row `rows`, so colour is asked for that extra row. The
  // large character sheet's rows 96-127 get row 2.
  const int w = columns * cell_w, h = std::max(rows * cell_h, height);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = colour(x / cell_w, y / cell_h);
  // The path is widened one char at a time, so only ASCII names keep their meaning when passed to
  // graph_load.
  dir.write(name, png_bytes(PngKind::Rgba, w, h, px));
  const std::wstring path(name.begin(), name.end());
  graph_load(slot, path.c_str());
}

void load_chip_sheets(const TempDir& dir, int parts) {
  for (int s = 0; s < parts; ++s) {
    // Part s + 1 goes to slot 190 + s as 16 x 16 chips (256 x 256), and its "_nami" image goes to
    // slot 7 + s as 16 x 8 cells (256 x 128).
    load_cell_sheet(dir, "chips/part" + std::to_string(s + 1) + ".png", 190 + s, 16, 16, kChip, kChip,
                    [s](int c, int r) { return chip_colour(s, r * 16 + c); });
    load_cell_sheet(dir, "chips/part" + std::to_string(s + 1) + "_nami.png", 7 + s, 16, 8, kChip, kChip,
                    [s](int c, int r) { return anim_colour(s, c, r); });
  }
}

void load_chara_sheet(const TempDir& dir, int graphic, bool large) {
  load_cell_sheet(dir, "chara/c" + std::to_string(graphic) + ".png", 64 + graphic, 6, 2, large ? 24 : 16,
                  large ? 48 : 32, [graphic](int c, int r) { return chara_colour(graphic, c, r); },
                  large ? 128 : 64);
}

std::vector<std::uint32_t> field_pixels() {
  // A zero handle means no field pass has created the picture yet, so the result is empty.
  if (offscreen_handle == 0) return {};
  int w = 0, h = 0;
  return headless::ReadGraphPixels(offscreen_handle, &w, &h);
}

// Each call reads the whole picture again. at() throws for a point outside it, including before
// the first pass.
std::uint32_t field_pixel(int x, int y) { return field_pixels().at(static_cast<std::size_t>(y) * 640 + x); }

}  // namespace support
