// The SDL back end's real clock.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/platform.h"

namespace {

TEST(SdlClock, WaitingLetsAtLeastThatMuchRealTimePass) {
  SelectBackend(BackendKind::Sdl);
  std::int32_t before = ReadMillisecondClock();
  // A zero or negative wait must return without the clock going backwards, and 30 ms plus 1 ms
  // gives at least 31 in total.
  for (std::int32_t ms : {30, 1, 0, -5}) {
    std::int32_t start = ReadMillisecondClock();
    WaitMilliseconds(ms);
    EXPECT_GE(ReadMillisecondClock() - start, ms > 0 ? ms : 0) << ms;
  }
  EXPECT_GE(ReadMillisecondClock() - before, 31);
  std::int64_t wall = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_LE(std::abs(CurrentTimeSeconds() - wall), 2);
  // The headless back end is restored for the tests that follow.
  SelectBackend(BackendKind::Headless);
}

}  // namespace
