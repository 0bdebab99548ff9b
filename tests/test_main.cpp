// Test entry: every test runs against the headless back end.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv) {
  SelectBackend(BackendKind::Headless);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
