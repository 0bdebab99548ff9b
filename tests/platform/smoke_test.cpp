// What the test runner sets up for every test: the headless back end, seen by
// what it does (virtual time, kept debug texts, no window), and a fresh start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

TEST(Backend, TestsRunHeadlessFromAFreshStart) {
  // Fresh: nothing presented, no debug text, the virtual clock at its start.
  EXPECT_EQ(headless::PresentCount(), 0u);
  EXPECT_EQ(headless::DebugLines(), std::vector<std::wstring>{});
  EXPECT_EQ(ReadMillisecondClock(), 0);
  // Waiting moves the virtual clock by exactly the time asked, at once.
  WaitMilliseconds(250);
  EXPECT_EQ(ReadMillisecondClock(), 250);
  EXPECT_EQ(headless::Now(), 250);
  // Debug texts are kept for the test rather than written out.
  OutputDebugStringW(L"seen by the test\n");
  EXPECT_EQ(headless::DebugLines(), std::vector<std::wstring>{L"seen by the test\n"});
  // Starting the layer opens no window anyone could see, yet runs its life cycle.
  EXPECT_EQ(InitLibrary(), 0);
  EXPECT_TRUE(headless::Window().window_open);
  PresentBackBuffer();
  EXPECT_EQ(headless::PresentCount(), 1u);
  headless::Reset();
}
