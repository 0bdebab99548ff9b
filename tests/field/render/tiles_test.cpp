// The map tiles of the field pass: the ground grid under the camera, animated
// chips, the thunder flash, the shade and the upper layer, on the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "field/render/field_render.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/field_data_builders.h"
#include "support/field_picture.h"
#include "field/render/field_pass_fixture.h"

namespace {

using support::anim_colour;
using support::chip_colour;

// Ground chip of a cell: its column and row (mod 16) on sheet 0.
int grid_chip(int col, int row) { return col % 16 + 16 * (row % 16); }

// Fixture whose ground layer is a grid in which each cell names its own place, so the colour read
// at a pixel tells which map cell was drawn there. Tests that need other ground call fill_ground
// first.
class Tiles : public FieldPassTest {
 protected:
  void SetUp() override {
    FieldPassTest::SetUp();
    // Two chip sheets are loaded. The tests read sheet 0 for ground chips and sheet 1 for upper
    // chips, which are written as 0x100 plus a chip number.
    support::load_chip_sheets(dir, 2);
    for (int row = 0; row < kMapSide; ++row)
      for (int col = 0; col < kMapSide; ++col) ground_layer.value[row][col] = grid_chip(col, row);
  }
  // Overwrites every ground cell with v and wipes the grid, so a test can set single cells and
  // know what surrounds them.
  void fill_ground(std::int32_t v) {
    for (auto& row : ground_layer.value)
      for (auto& cell : row) cell = v;
  }
};

}  // namespace

// Cells are 32 pixels. At the origin, pixel (639, 479) falls in column 19, row 14, which holds
// chip 3 + 16 * 14. With the camera at (15, 7), pixel (16, 24) reaches world (31, 31), still cell
// (0, 0), while (17, 25) reaches (32, 32), cell (1, 1). With the camera at (-40, -40), the first
// 40 rows and columns lie before the map and stay black, and (639, 479) lands on column 18, row
// 13.
TEST_F(Tiles, GroundGridFollowsTheCameraAndLeavesCellsOutsideTheMapBlack) {
  struct Point {
    int x, y;
    std::uint32_t colour;
  };
  struct Case {
    const char* name;
    int camera_x, camera_y;
    std::vector<Point> points;
  };
  const std::vector<Case> cases = {
      {"origin", 0, 0,
       {{0, 0, chip_colour(0, 0)}, {31, 31, chip_colour(0, 0)}, {32, 0, chip_colour(0, 1)},
        {639, 479, chip_colour(0, grid_chip(19, 14))}}},
      {"part cells", 15, 7,
       {{0, 0, chip_colour(0, 0)}, {16, 24, chip_colour(0, 0)}, {17, 25, chip_colour(0, grid_chip(1, 1))},
        {639, 479, chip_colour(0, grid_chip(20, 15))}}},
      {"above and left of the map", -40, -40,
       {{0, 0, kBlack}, {39, 39, kBlack}, {39, 100, kBlack}, {100, 39, kBlack}, {40, 40, chip_colour(0, 0)},
        {72, 40, chip_colour(0, 1)}, {639, 479, chip_colour(0, grid_chip(18, 13))}}},
  };
  // A sprite of another part of the game, beyond the tile rows: a row without a
  // cell on the map must not draw it.
  pen_x = pen_y = 0;
  // Sprite 990 is placed at pen position (0, 0), the corner the negative camera case expects to be
  // black. That case therefore also catches the sprite being drawn during the tile rows.
  frame_define(990, 190, -1, -1);
  sprite_place(990, 990, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera_x = c.camera_x;
    camera_y = c.camera_y;
    frames();
    for (const Point& p : c.points) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
}

TEST_F(Tiles, UpperLayerRepeatsTheMapEdgeOutsideTheMap) {
  // Upper value 0x100 + n draws chip n of sheet 1, as the chip_colour(1, n) checks show. Column 0
  // of row 0 holds chip 1 and column 1 holds chip 2. Other rows stay empty, so the ground shows
  // there.
  for (int col = 0; col < kMapSide; ++col) upper_layer.value[0][col] = 0x100 + col % 16 + 1;
  camera_x = camera_y = -40;
  frames();
  EXPECT_EQ(at(20, 20), chip_colour(1, 1));   // column -1, row -1: cell (0, 0)
  EXPECT_EQ(at(50, 20), chip_colour(1, 1));   // column 0, row -1
  EXPECT_EQ(at(80, 20), chip_colour(1, 2));   // column 1, row -1
  EXPECT_EQ(at(80, 50), chip_colour(1, 2));   // column 1, row 0
  EXPECT_EQ(at(80, 90), chip_colour(0, grid_chip(1, 1)));  // row 1 has no upper chip
}

TEST_F(Tiles, AnimatedGroundChipsAdvanceEverySevenCallsAndStandStillAbove) {
  constexpr int kChip = 5, kRow = 3;
  fill_ground(kChip);
  // Chip 5 is animated from row 3 of the animation image. The same chip is also put on the upper
  // layer at cell (2, 2), where it must stay unanimated.
  chip_attributes[kChip] = kChipAnimated;
  chip_anim_rows[kChip][0] = kRow;
  upper_layer.value[2][2] = kChip;
  struct Case {
    int call, phase;
  };
  // A drawn frame shows the phase the previous call left.
  const std::vector<Case> cases = {{1, 0}, {7, 0}, {8, 1}, {14, 1}, {15, 2}, {112, 15}, {113, 0}};
  // Calls are counted across cases by running only the difference. The phase drawn is (call - 1) /
  // 7 modulo 16: call 112 gives 111 / 7 = 15, and call 113 gives 16, which wraps to 0.
  int done = 0;
  for (const Case& c : cases) {
    frames(c.call - done);
    done = c.call;
    EXPECT_EQ(at(10, 10), anim_colour(0, c.phase, kRow)) << "call " << c.call;
    // Pixel (74, 74) lies in cell (2, 2), where the upper copy of chip 5 keeps its plain colour at
    // every phase.
    EXPECT_EQ(at(2 * 32 + 10, 2 * 32 + 10), chip_colour(0, kChip)) << "call " << c.call;
  }
  // The other animated attribute does the same.
  chip_attributes[kChip] = kChipAnimatedWall;
  // The phase is set by hand, so one call shows that the wall attribute draws from the same
  // counter.
  chip_anim_phase = 4;
  frames();
  EXPECT_EQ(at(10, 10), anim_colour(0, 4, kRow));
}

// The rows of a chip set's ".nam" file come from outside: a row outside the
// animation image draws nothing, however large.
TEST_F(Tiles, AnimationRowsOutsideTheImageDrawNothing) {
  struct Case {
    const char* name;
    std::int32_t row;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"a row inside the image", 3, true},
      {"its last row", 7, true},
      {"the first row past it", 8, false},
      {"a negative row", -1, false},
      {"a row whose pixel offset passes 32 bits", 1073741824, false},
      {"the largest row", INT32_MAX, false},
      {"the smallest row", INT32_MIN, false},
  };
  // Chip k + 1 of a one-part chip set is animated on row k's case; cell (k, 0)
  // of the map shows it.
  std::vector<std::int32_t> rows(1, 0), attributes(kChipAttributeCount, 0);
  // Column k of row 0 holds chip k + 1. Row 1 is left at chip 0, which the loop below checks under
  // each animated cell.
  support::MapDataBuilder map;
  map.chip_set("anim.png");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int chip = static_cast<int>(k) + 1;
    // rows starts with one entry for chip 0, so the row pushed for case k belongs to chip k + 1,
    // matching the attribute index.
    rows.push_back(cases[k].row);
    attributes[static_cast<std::size_t>(chip)] = kChipAnimated;
    map.layer(support::MapDataBuilder::kGround, static_cast<int>(k), 0, chip);
  }
  chapter_name = L"chapT";
  mapchip_names = {L"anim.png"};
  dir.write("chapT/mapdata/mapdata0.dat", map.bytes());
  dir.write("chapT/mapchip/anim.png.ata", support::chip_attribute_file(attributes, attributes.size()));
  dir.write("chapT/mapchip/anim.png.nam", support::chip_anim_file(rows));
  support::load_cell_sheet(dir, "chapT/mapchip/anim.png", 190, 16, 16, kChipSize, kChipSize,
                           [](int c, int r) { return chip_colour(0, r * 16 + c); });
  // The animation sheet has 16 phases across and 8 rows down. Rows 0 to 7 exist, and row 8 is the
  // first one past the image.
  support::load_cell_sheet(dir, "chapT/mapchip/anim_nami.png", 7, 16, 8, kChipSize, kChipSize,
                           [](int c, int r) { return anim_colour(0, c, r); });
  map_data_read();
  // Chip 5 is case index 4. Its large row must reach the table unchanged, so that this case tests
  // the drawing rather than the loading.
  ASSERT_EQ(chip_anim_rows[5][0], 1073741824);

  frames();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    // Five pixels into column k of row 0, where chip k + 1 stands.
    const int x = static_cast<int>(k) * kTileSize + 5;
    EXPECT_EQ(at(x, 5), cases[k].drawn ? anim_colour(0, 0, cases[k].row) : kBlack);
    EXPECT_EQ(at(x, kTileSize + 5), chip_colour(0, 0));   // the plain chip below it
  }
}

TEST_F(Tiles, ThunderFlashReplacesGroundCellsWhereTheFlashLayerHasChips) {
  fill_ground(1);
  // Row 2, column 3 of the flash layer holds chip 7. While thunder_flash is set, that cell shows
  // chip 7 in place of ground chip 1, and the next column keeps chip 1.
  flash_layer.value[2][3] = 7;
  thunder_flash = 1;
  frames();
  EXPECT_EQ(at(3 * 32 + 5, 2 * 32 + 5), chip_colour(0, 7));
  EXPECT_EQ(at(4 * 32 + 5, 2 * 32 + 5), chip_colour(0, 1));
  thunder_flash = 0;
  frames();
  EXPECT_EQ(at(3 * 32 + 5, 2 * 32 + 5), chip_colour(0, 1));
}

TEST_F(Tiles, TileValuesWithoutAChipDrawNothing) {
  struct Case {
    const char* name;
    std::int32_t value;
    std::uint32_t colour;
  };
  // Chip 0x0A05 gets the animated attribute so that its case reaches the animation lookup for part
  // 0x0A instead of stopping at the attribute.
  chip_attributes[0x0A05] = kChipAnimated;
  const std::vector<Case> cases = {
      {"negative counts as chip 0", -5, chip_colour(0, 0)},
      {"beyond the attribute table", 4096, kBlack},
      {"far beyond it", 0x7FFFFFFF, kBlack},
      {"animated chip of a part beyond the animation table", 0x0A05, kBlack},
      {"part whose image is missing", 0x0305, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill_ground(1);
    ground_layer.value[1][1] = c.value;
    // The upper layer gets the same value at (3, 3). In every case, the negative one included,
    // ground chip 1 must still show there, so the upper layer draws nothing for any of these
    // values.
    upper_layer.value[3][3] = c.value;
    frames();
    EXPECT_EQ(at(32 + 5, 32 + 5), c.colour);
    EXPECT_EQ(at(3 * 32 + 5, 3 * 32 + 5), chip_colour(0, 1));
  }
}

TEST_F(Tiles, ShadeStepsTowardItsTargetAndDarkensTheGround) {
  struct Case {
    std::int32_t shade, step, target;
    std::int32_t shade_after, step_after;
  };
  // Traced rows: from 900 with step 300 the shade stops at the target 1000, not 1200, and from 100
  // with step -300 it stops at 0. From 25400 the step would pass 25500, so the shade stops there
  // and the step is cleared. A zero step sets the shade to the target at once, even when the
  // target is 30000, above that limit.
  const std::vector<Case> cases = {
      {0, 300, 1000, 300, 300},          {900, 300, 1000, 1000, 300},   {1000, -300, 0, 700, -300},
      {100, -300, 0, 0, -300},           {25400, 300, 30000, 25500, 0}, {500, 0, 700, 700, 0},
      {500, 0, 30000, 30000, 0},
  };
  for (const Case& c : cases) {
    map_shade = c.shade;
    map_shade_step = c.step;
    map_shade_target = c.target;
    frames();
    EXPECT_EQ(map_shade, c.shade_after) << c.shade << " by " << c.step << " to " << c.target;
    EXPECT_EQ(map_shade_step, c.step_after) << c.shade << " by " << c.step << " to " << c.target;
  }
  // A shade of 12800 is 128 after dividing by 100, so cell (1, 1) under pixel (40, 40) is drawn at
  // 255 - 128.
  map_shade = map_shade_target = 12800;
  map_shade_step = 0;
  frames();
  EXPECT_TRUE(near_colour(at(40, 40), scaled_colour(chip_colour(0, grid_chip(1, 1)), 255 - 128), 2));
}

TEST_F(Tiles, UpperChipsBlendByTheirAttribute) {
  fill_ground(0xFF);
  const std::uint32_t ground = chip_colour(0, 0xFF);
  const std::uint32_t upper = chip_colour(1, 0x11);
  upper_layer.value[1][1] = 0x111;
  // Expected additive or subtractive result: each channel of a plus or minus b, clamped to 0..255,
  // with alpha kept full.
  auto channels = [](std::uint32_t a, std::uint32_t b, int sign) {
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
      const int v = static_cast<int>(a >> shift & 0xFF) + sign * static_cast<int>(b >> shift & 0xFF);
      out |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
  };
  struct Case {
    const char* name;
    std::int32_t attribute, shade;
    std::uint32_t colour;
  };
  const std::vector<Case> cases = {
      {"plain", kChipFloor, 0, upper},
      {"additive", kChipTrigger6, 0, channels(ground, upper, 1)},
      {"subtractive", kChipShaded, 0, channels(ground, upper, -1)},
      // Under a shade: drawn, taken away again, and drawn at 255 - shade / 100.
      {"plain under a shade", kChipWall, 10000, scaled_colour(upper, 155)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The attribute is looked up by the whole value 0x111, sheet part included.
    chip_attributes[0x111] = c.attribute;
    map_shade = map_shade_target = c.shade;
    frames();
    EXPECT_TRUE(near_colour(at(32 + 5, 32 + 5), c.colour, 2));
  }
}
