// Test entry: every test starts on the headless back end from a fresh platform
// state, and ExitProcess throws ProcessExit whatever back end a test picks.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// Before each test: the state a test run in its own process starts from, so that
// the whole executable also passes run as one process.
class FreshPlatform : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    SelectBackend(BackendKind::Headless);
    headless::Reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  SelectBackend(BackendKind::Headless);
  SetExitThrows(true);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatform);
  return RUN_ALL_TESTS();
}
