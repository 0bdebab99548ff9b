// A small world for the movement tests: map 0 of an empty chapter, every cell
// floor, the state back at program start before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace support {

class MovementWorld : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override { reset_all(); }

  static void reset_all() {
    reset_field_state();
    reset_runtime_state();
    reset_screens_state();
  }
  // A wall of attribute `attribute` on the ground cell (column, row).
  static void cell(int column, int row, std::int32_t attribute) {
    const std::int32_t value = 100 + column + row * 7 % 1000;
    ground_layer.value[row][column] = value;
    chip_attributes[value] = attribute;
  }
  // Event e of the shown map (map 0) at tile (column, row), one tile large.
  static void place_event(int e, int column, int row, int trigger = kTriggerAction, int solid = 0) {
    event_enabled[e] = 1;
    event_enabled_snapshot[e] = 1;
    event_pos[e] = EventPosition{column * kTileSize, row * kTileSize};
    event_prev_pos[e] = event_pos[e];
    event_states[e].trigger = trigger;
    event_states[e].solid = solid;
    active_page[e] = -1;
  }
};

}  // namespace support
