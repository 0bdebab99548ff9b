// The checked reads and writes the movement, renderer and interpreter share.
#include <gtest/gtest.h>

#include <string>

#include "field/data/event_pages.h"
#include "field/data/map_data.h"
#include "runtime/text.h"
#include "state/field_state.h"

namespace {

// Each test also calls reset_field_state() at its start, and TearDown calls it again, so values
// poked into the shared tables never reach the next test.
class FieldHelpers : public ::testing::Test {
 protected:
  void TearDown() override { reset_field_state(); }
};

// map_cell takes the column first, while the layer is stored as value[row][column], so (7, 5)
// reads value[5][7] = 300 and the swapped (5, 7) reads an untouched 0 with a floor attribute. Any
// column or row outside 0-127 gives kOutsideMap and a wall.
TEST_F(FieldHelpers, MapCellReadsByColumnThenRowAndWallsOutside) {
  reset_field_state();
  ground_layer.value[5][7] = 300;   // row 5, column 7
  ground_layer.value[127][0] = 4095;
  // Cells whose value has no entry in the attribute table, such as 4096 here or the negative -3
  // below, still read back as stored, but their attribute is a wall.
  ground_layer.value[0][127] = 4096;  // past the attribute table
  ground_layer.value[1][1] = -3;
  chip_attributes[300] = kChipStairsLeft;
  chip_attributes[4095] = kChipAnimated;
  struct Case {
    int column, row;
    std::int32_t value, attribute;
  } cases[] = {
      {7, 5, 300, kChipStairsLeft}, {5, 7, 0, kChipFloor},       {0, 127, 4095, kChipAnimated},
      {127, 0, 4096, kChipWall},    {1, 1, -3, kChipWall},       {-1, 0, kOutsideMap, kChipWall},
      {0, -1, kOutsideMap, kChipWall}, {128, 0, kOutsideMap, kChipWall}, {0, 128, kOutsideMap, kChipWall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
    EXPECT_EQ(map_cell(ground_layer, c.column, c.row), c.value);
    EXPECT_EQ(map_cell_attribute(ground_layer, c.column, c.row), c.attribute);
  }
}

// The table covers chips 0-511 and parts 0-9. Both corners are set to show that the edges are
// inside, and each pair in the loop steps just one past an edge.
TEST_F(FieldHelpers, ChipAnimRowIsZeroOutsideItsTable) {
  reset_field_state();
  chip_anim_rows[511][9] = 7;
  chip_anim_rows[0][0] = 3;
  EXPECT_EQ(chip_anim_row(511, 9), 7);
  EXPECT_EQ(chip_anim_row(0, 0), 3);
  for (auto [chip, part] : {std::pair{-1, 0}, {512, 0}, {0, -1}, {0, 10}}) {
    EXPECT_EQ(chip_anim_row(chip, part), 0) << chip << "," << part;
  }
}

// flag_value and flag_set accept only 0 to kFlagCount - 1. The out-of-range writes of 9 must leave
// no trace, and reading those numbers gives 0.
TEST_F(FieldHelpers, FlagsOutsideTheTableReadZeroAndAreNeverWritten) {
  reset_field_state();
  flag_set(0, 1);
  flag_set(511, 5);
  flag_set(-1, 9);
  flag_set(512, 9);
  EXPECT_EQ(flag_value(0), 1);
  EXPECT_EQ(flag_value(511), 5);
  EXPECT_EQ(flag_value(-1), 0);
  EXPECT_EQ(flag_value(512), 0);
  EXPECT_TRUE(flag_is_on(0));
  // Flag 511 holds 5, which is non-zero, but flag_is_on tests for exactly 1.
  EXPECT_FALSE(flag_is_on(511));  // on means exactly 1
  int set = 0;
  // Counting every non-zero entry in the whole table shows that the two writes outside the range
  // landed nowhere inside it.
  for (int f = 0; f < kFlagCount; ++f) set += flags[f] != 0;
  EXPECT_EQ(set, 2);
}

// line_at returns an empty line rather than failing for a negative index, for an index equal to
// the size, and for an empty list.
TEST(LineAt, GivesAnEmptyLinePastEitherEnd) {
  const LineList list = {L"a", L"b"};
  EXPECT_EQ(line_at(list, 0), L"a");
  EXPECT_EQ(line_at(list, 1), L"b");
  EXPECT_EQ(line_at(list, 2), L"");
  EXPECT_EQ(line_at(list, -1), L"");
  EXPECT_EQ(line_at(LineList{}, 0), L"");
}

}  // namespace
