// A GoogleTest listener that starts every test from the program's start state
// (see test_state.h), whatever the tests before it left behind.
#pragma once

#include <gtest/gtest.h>

#include "support/test_state.h"

namespace support {

class StateResetListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override { remember_start_state(); }
  void OnTestStart(const ::testing::TestInfo&) override { reset_test_state(); }
};

}  // namespace support
