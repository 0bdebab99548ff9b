// Frame pacing and the measured rate on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/frame_regulator.h"
#include "state/runtime_state.h"

// A frame with 4 ms of work lasts as long as the rate allows: at program start 16 ms
// (sixty frames a second, truncated), after fps_init the new rate's frame.
TEST(FrameRegulator, PacesSixtyFramesASecondUntilTheRateChanges) {
  struct Case {
    float fps;                // 0: the rate at program start
    std::int32_t frame_ms;
  } cases[] = {{0.0f, 16}, {30.0f, 33}, {60.0f, 16}, {24.0f, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    if (c.fps > 0.0f) fps_init(c.fps);
    const std::int32_t origin = ReadMillisecondClock();
    frame_regulator.last_tick = origin;
    std::vector<std::int32_t> starts;
    for (int i = 0; i < 3; ++i) {
      starts.push_back(ReadMillisecondClock() - origin);
      headless::Advance(4);
      fps_wait();
    }
    EXPECT_EQ(starts, (std::vector<std::int32_t>{0, c.frame_ms, 2 * c.frame_ms}));
  }
}

TEST(FrameRegulator, WaitsOutTheFrameAndMeasuresTheRate) {
  std::vector<std::int32_t> waits;
  for (int i = 0; i < 60; ++i) {
    headless::Advance(i == 10 ? 20 : 4);
    fps_wait();
    waits.push_back(frame_regulator.wait_ms);
  }
  EXPECT_EQ(waits[0], 12);
  EXPECT_EQ(waits[10], -4);  // a late frame waits nothing and is not made up
  EXPECT_EQ(waits[11], 12);
  EXPECT_EQ(headless::Now(), 59 * 16 + 20);
  // Measured once more than 800 ms had passed: 51 frames in 804 ms.
  EXPECT_NEAR(fps_count(), 51 / 804.0f * 1000.0f, 0.01f);
}

TEST(FrameRegulator, PacingHoldsAcrossTheClockWrap) {
  headless::Advance(0x7FFFFFF0);
  frame_regulator.last_tick = ReadMillisecondClock();
  std::vector<std::int32_t> waits;
  for (int i = 0; i < 4; ++i) {
    headless::Advance(6);
    fps_wait();
    waits.push_back(frame_regulator.wait_ms);
  }
  EXPECT_EQ(waits, (std::vector<std::int32_t>{10, 10, 10, 10}));
  EXPECT_EQ(static_cast<std::uint32_t>(ReadMillisecondClock()), 0x7FFFFFF0u + 64u);
}
