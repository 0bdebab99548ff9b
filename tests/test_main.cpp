// Test entry: every test starts on the headless back end from the program's start
// state, and ExitProcess throws ProcessExit whatever back end a test picks.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/state_reset_listener.h"

int main(int argc, char** argv) {
  SelectBackend(BackendKind::Headless);
  SetExitThrows(true);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new support::StateResetListener);
  return RUN_ALL_TESTS();
}
