// Field-renderer fixtures: chip-set, animation and character sheets whose cells
// are solid colours of their own (written as PNG files and loaded into their
// graph slots), so that each pixel of a drawn field tells which cell it shows;
// and the off-screen picture the field pass draws into.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace support {

// Cell colours (opaque, never black).
// Chip `chip` (0-255) of chip-set part sheet + 1 (sheet 0-9).
std::uint32_t chip_colour(int sheet, int chip);
// Animation column `phase` (0-15) of row `row` of the "_nami" image of part sheet + 1.
std::uint32_t anim_colour(int sheet, int phase, int row);
// Cell (column 0-5, row 0-1) of character graphic `graphic`.
std::uint32_t chara_colour(int graphic, int column, int row);

// Writes a PNG of columns x rows cells, each cell_w x cell_h of colour(column,
// row), under dir as `name`, and loads it into the graph slot.  A height above
// rows x cell_h adds a part row of cells at the bottom.
void load_cell_sheet(const TempDir& dir, const std::string& name, int slot, int columns, int rows,
                     int cell_w, int cell_h, const std::function<std::uint32_t(int, int)>& colour,
                     int height = 0);
// The chip-set parts 1..parts (slots 190..) and their "_nami" images (slots 7..,
// 16 phases x 8 rows).
void load_chip_sheets(const TempDir& dir, int parts);
// Character graphic g in slot 64 + g: 16 x 32 frames (a 96 x 64 sheet), or
// 24 x 48 frames when large (a 144 x 128 sheet whose last 32 rows are unused).
void load_chara_sheet(const TempDir& dir, int graphic, bool large);

// The field pass's off-screen picture, 640 per row (empty before the first pass).
std::vector<std::uint32_t> field_pixels();
std::uint32_t field_pixel(int x, int y);

}  // namespace support
