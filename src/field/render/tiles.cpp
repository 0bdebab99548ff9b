// Map tiles: the ground grid with its animated chips and the thunder flash, the
// black shade over it, and the upper layer with its blended chips.
#include <algorithm>
#include <cstdint>

#include "field/data/map_data.h"
#include "field/render/field_render.h"
#include "runtime/display.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kChipsPerSheetRow = 16;
constexpr int kAnimFramesPerPhase = 7;
constexpr int kAnimPhases = 16;
constexpr std::int32_t kShadeMax = 25500;
constexpr std::int32_t kShadeUnit = 100;

// The tile grid over the view: the map cell at the view's top-left and the
// screen position of that cell.
struct TileGrid {
  int first_col, first_row;
  int x0, y0;
};

TileGrid tile_grid() {
  const int col = camera_x / kTileSize;
  const int row = camera_y / kTileSize;
  return TileGrid{col, row, -(camera_x - kTileSize * col), -(camera_y - kTileSize * row)};
}

bool on_map(int col, int row) { return col >= 0 && col < kMapSide && row >= 0 && row < kMapSide; }

// Points frame 200 + c at the 16 x 16 chip at cell (col, row) of a graph slot;
// false when the slot holds no image.
bool define_chip_frame(int c, int slot, int col, int row) {
  pen_x = col * kChipSize;
  pen_y = row * kChipSize;
  return frame_define(kTileFrame + c, slot, kChipSize, kChipSize) == 0;
}

// A tile sprite on frame 200 + c at (x, y), drawn at twice the chip's size.
void make_tile_sprite(int sprite, int c, int x, int y) {
  if (!sprite_place(sprite, kTileFrame + c, x, y)) return;
  sprite_set_scale(sprite, kDoubleScale, kDoubleScale);
}

// True when the animation row (from the chip set's table) starts inside the
// image of the graph slot.
bool anim_row_in_image(int slot, std::int32_t row) {
  if (slot >= graph_count()) return false;
  return row >= 0 && std::int64_t{row} * kChipSize < graph_slot_at(slot).height;
}

// Sets frame 200 + c up for a ground tile value; false when the value has no
// chip to show (outside the tables, an animation row outside its image, or the
// image is missing).
bool ground_chip_frame(int c, std::int32_t v) {
  if (v >= kChipAttributeCount) return false;
  const int chip = v & 0xFF;
  const int sheet = v >> 8;
  const std::int32_t attribute = chip_attributes[v];
  if (attribute == kChipAnimated || attribute == kChipAnimatedWall) {
    if (sheet >= kMaxChipParts) return false;
    const int slot = kChipAnimSlotBase + 1 + sheet;
    const std::int32_t row = chip_anim_row(chip, sheet);
    if (!anim_row_in_image(slot, row)) return false;
    return define_chip_frame(c, slot, chip_anim_phase, row);
  }
  return define_chip_frame(c, kChipPartSlotBase + 1 + sheet, chip % kChipsPerSheetRow, chip / kChipsPerSheetRow);
}

}  // namespace

void draw_ground_tiles() {
  const TileGrid grid = tile_grid();
  for (int r = 0; r < kTileRows; ++r) {
    const int row = grid.first_row + r;
    const int y = grid.y0 + kTileSize * r;
    int n = 0;
    for (int c = 0; c < kTileColumns; ++c) {
      const int col = grid.first_col + c;
      if (!on_map(col, row)) continue;
      std::int32_t v = map_cell(ground_layer, col, row);
      if (thunder_flash == 1) {
        const std::int32_t flash = map_cell(flash_layer, col, row);
        if (flash != 0) v = flash;
      }
      if (v < 0) v = 0;
      if (!ground_chip_frame(c, v)) continue;
      make_tile_sprite(kTileSprite + n, c, grid.x0 + kTileSize * c, y);
      ++n;
    }
    // A count of 0 would draw every sprite to the end of the table.
    if (n > 0) sprites_draw(kTileSprite, n, kDrawOnly);
  }
}

void step_chip_animation() {
  if (++chip_anim_counter >= kAnimFramesPerPhase) {
    chip_anim_counter = 0;
    if (++chip_anim_phase >= kAnimPhases) chip_anim_phase = 0;
  }
}

void update_shade() {
  if (map_shade_step != 0) {
    std::int64_t shade = static_cast<std::int64_t>(map_shade) + map_shade_step;
    if ((map_shade_step > 0 && shade > map_shade_target) || (map_shade_step < 0 && shade < map_shade_target))
      shade = map_shade_target;
    if (shade > kShadeMax) {
      shade = kShadeMax;
      map_shade_step = 0;
    }
    map_shade = static_cast<std::int32_t>(shade);
  } else {
    map_shade = map_shade_target;
  }
  const int a = std::clamp(map_shade / kShadeUnit, 0, 255);
  fill_colour = FillColour{0, 0, 0, static_cast<std::uint8_t>(a)};
  fill_box(0, 0, kScreenWidth, kScreenHeight);
}

void draw_upper_layer() {
  const TileGrid grid = tile_grid();
  const int shade_alpha = std::clamp(255 - map_shade / kShadeUnit, 0, 255);
  for (int r = 0; r < kTileRows; ++r) {
    const int row = std::clamp(grid.first_row + r, 0, kMapSide - 1);
    const int y = grid.y0 + kTileSize * r;
    for (int c = 0; c < kTileColumns; ++c) {
      const int col = std::clamp(grid.first_col + c, 0, kMapSide - 1);
      const int x = grid.x0 + kTileSize * c;
      const int tile = kTileSprite + c, sub = kUpperSubSprite + c, shaded = kUpperShadeSprite + c;
      sprite_delete(tile);
      sprite_delete(sub);
      sprite_delete(shaded);
      const std::int32_t v = map_cell(upper_layer, col, row);
      if (v <= 0 || v >= kChipAttributeCount) continue;
      const int chip = v & 0xFF;
      if (!define_chip_frame(c, kChipPartSlotBase + 1 + (v >> 8), chip % kChipsPerSheetRow,
                             chip / kChipsPerSheetRow))
        continue;
      make_tile_sprite(tile, c, x, y);
      const std::int32_t attribute = chip_attributes[v];
      if (!sprites[tile]) continue;
      if (attribute == kChipTrigger6) {
        sprites[tile]->blend = kSpriteBlendAdd;
      } else if (attribute == kChipShaded) {
        sprites[tile]->blend = kSpriteBlendSub;
      } else if (map_shade != 0) {
        make_tile_sprite(sub, c, x, y);
        if (sprites[sub]) sprites[sub]->blend = kSpriteBlendSub;
        make_tile_sprite(shaded, c, x, y);
        sprite_set_alpha(shaded, shade_alpha);
      }
    }
    sprites_draw(kTileSprite, kTileColumns, kDrawOnly);
    sprites_draw(kUpperSubSprite, kTileColumns, kDrawOnly);
    sprites_draw(kUpperShadeSprite, kTileColumns, kDrawOnly);
  }
}
