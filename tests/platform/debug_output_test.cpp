// Debug output is captured in the headless back end; the log follows the switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

TEST(DebugOutput, KeepsEveryPieceInOrder) {
  OutputDebugStringW(L"map_data_read(): Could not open file \"x\"");
  OutputDebugStringW(L"\n");
  OutputDebugStringW(nullptr);
  OutputDebugStringW(L"\u3042");
  EXPECT_EQ(headless::DebugLines(),
            (std::vector<std::wstring>{L"map_data_read(): Could not open file \"x\"", L"\n", L"",
                                       L"\u3042"}));
  EXPECT_EQ(headless::DebugText(), L"map_data_read(): Could not open file \"x\"\n\u3042");
}

TEST(DebugOutput, LogTextIsSilencedWhileLogOutputIsOff) {
  std::wstring before = headless::DebugText();
  AppendLogText(L"off until switched on\n");
  SetLogFileOutput(1);
  AppendLogText(L"on\n");
  SetLogFileOutput(0);
  AppendLogText(L"Exceeded maximum open file limit.\n");
  EXPECT_EQ(headless::DebugText(), before + L"on\n");
}

TEST(DebugOutput, ResetForgetsWhatWasCaptured) {
  OutputDebugStringW(L"old");
  headless::Reset();
  EXPECT_TRUE(headless::DebugLines().empty());
  OutputDebugStringW(L"new");
  EXPECT_EQ(headless::DebugText(), L"new");
}

}  // namespace

namespace {

// Debug lines reach the terminal only when NIGHTMOTH_DEBUG asks for them; a line
// for the player (no sound device, no window) always does in the program.  The
// headless back end keeps both and echoes them under the same variable.
TEST(DebugOutput, TheTerminalGetsDebugLinesOnlyWhenAsked) {
  struct Case {
    BackendKind backend;
    bool asked;
    bool for_player;
    bool written;
  };
  const Case cases[] = {
      {BackendKind::Sdl, false, false, false},     {BackendKind::Sdl, true, false, true},
      {BackendKind::Sdl, false, true, true},       {BackendKind::Sdl, true, true, true},
      {BackendKind::Headless, false, false, false}, {BackendKind::Headless, true, false, true},
      {BackendKind::Headless, false, true, false},  {BackendKind::Headless, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.backend == BackendKind::Sdl ? "program" : "headless")
                                    << " asked " << c.asked << " player " << c.for_player);
    if (c.asked) setenv("NIGHTMOTH_DEBUG", "1", 1); else unsetenv("NIGHTMOTH_DEBUG");
    headless::Reset();
    SelectBackend(c.backend);
    testing::internal::CaptureStderr();
    const wchar_t* line = L"load_chk_page(): \u3042\n";
    if (c.for_player) plat_internal::report_to_player(line); else OutputDebugStringW(line);
    const std::string err = testing::internal::GetCapturedStderr();
    SelectBackend(BackendKind::Headless);
    EXPECT_EQ(err, c.written ? "load_chk_page(): \xE3\x81\x82\n" : "");
    // Only the headless back end keeps the lines for inspection.
    EXPECT_EQ(headless::DebugText(), c.backend == BackendKind::Headless ? line : L"");
  }
  headless::Reset();
}

}  // namespace
