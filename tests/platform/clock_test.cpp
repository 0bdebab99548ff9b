/*
 * Tests the headless back end's virtual millisecond clock, which moves only when code waits or a
 * test advances it, never goes backwards, and wraps like a 32-bit tick count. Wall-clock seconds
 * come from the same virtual time plus a Unix base that the test sets. Scripted key and close
 * events each have a due time. They take effect only at a pump point reached after that time, in
 * the order they were scripted.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {

TEST(VirtualClock, OnlyWaitingAndAdvanceMoveIt) {
  EXPECT_EQ(ReadMillisecondClock(), 0);
  EXPECT_EQ(WaitMilliseconds(16), 0);
  EXPECT_EQ(ReadMillisecondClock(), 16);
  PumpWindowMessages();
  IsKeyDown(28);
  EXPECT_EQ(ReadMillisecondClock(), 16);
  headless::Advance(25);
  EXPECT_EQ(headless::Now(), 41);
  WaitMilliseconds(0);
  WaitMilliseconds(-30);   // a late frame waits nothing
  // A negative advance is ignored too, so the clock still reads 41 after both calls.
  headless::Advance(-5);
  EXPECT_EQ(ReadMillisecondClock(), 41);
}

TEST(VirtualClock, FramePacingAbsorbsWorkButNeverMakesUpALateFrame) {
  // The frame steps of the game's loops: wait out the rest of 16 ms after the last tick.
  const std::int32_t frame_ms = 16;
  std::int32_t last_tick = ReadMillisecondClock();
  std::vector<std::int32_t> frame_starts;
  const std::int32_t work_ms[] = {3, 40, 0, 15, 16};
  for (std::int32_t work : work_ms) {
    frame_starts.push_back(ReadMillisecondClock());
    headless::Advance(work);
    std::int32_t wait_ms = frame_ms - (ReadMillisecondClock() - last_tick);
    if (wait_ms > 0) WaitMilliseconds(wait_ms);
    last_tick = ReadMillisecondClock();
  }
  // Trace: work 3 ends at 3 and waits 13, to 16. Work 40 ends at 56, past the frame, so there is
  // no wait. Work 0 waits a full 16, to 72. Work 15 waits 1, to 88. Work 16 ends at 104 with
  // nothing to wait.
  EXPECT_EQ(frame_starts, (std::vector<std::int32_t>{0, 16, 56, 72, 88}));
  EXPECT_EQ(ReadMillisecondClock(), 104);
}

TEST(VirtualClock, WrapsLikeA32BitTickCount) {
  headless::Advance(0x7FFFFFFF);
  EXPECT_EQ(ReadMillisecondClock(), 0x7FFFFFFF);
  WaitMilliseconds(2);
  std::int32_t after = ReadMillisecondClock();
  EXPECT_EQ(after, static_cast<std::int32_t>(0x80000001u));
  // Tick differences stay right across the wrap.
  EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(after) - 0x7FFFFFFFu), 2);
}

TEST(VirtualClock, WallClockFollowsTheVirtualClock) {
  EXPECT_EQ(CurrentTimeSeconds(), 0);
  headless::SetUnixTime(1461628800);
  EXPECT_EQ(CurrentTimeSeconds(), 1461628800);
  headless::Advance(2500);
  // The 2500 ms adds only two whole seconds; the half second is dropped.
  EXPECT_EQ(CurrentTimeSeconds(), 1461628802);
}

TEST(VirtualClock, EventsApplyAtThePumpPointAfterTheirTime) {
  headless::KeyAt(30, 57, true);
  headless::CloseRequestAt(30);
  headless::Advance(100);            // time passes in work: nothing pumped yet
  EXPECT_EQ(WasCloseRequested(0), 0);
  PumpWindowMessages();
  EXPECT_EQ(WasCloseRequested(0), 1);
  EXPECT_EQ(IsKeyDown(57), 1);
}

TEST(VirtualClock, EventsAtOneTimeApplyInScriptedOrder) {
  headless::KeyAt(10, 44, true);
  headless::KeyAt(10, 44, false);
  headless::KeyAt(10, 45, false);
  headless::KeyAt(10, 45, true);
  WaitMilliseconds(10);
  EXPECT_EQ(IsKeyDown(44), 0);
  EXPECT_EQ(IsKeyDown(45), 1);
}

}  // namespace
