// Frame pacing and the measured rate on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/frame_regulator.h"
#include "state/runtime_state.h"

TEST(FrameRegulator, StartsAtSixtyFramesASecond) {
  EXPECT_EQ(frame_regulator.frame_ms, 16);
  EXPECT_EQ(frame_regulator.measure_ms, 800);
  fps_init(30.0f);
  EXPECT_EQ(frame_regulator.frame_ms, 33);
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
