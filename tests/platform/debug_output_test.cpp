// Debug output is captured in the headless back end; the log follows the switch.
#include <gtest/gtest.h>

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

TEST(DebugOutput, TheProgramWritesToStandardError) {
  std::size_t captured = headless::DebugLines().size();
  SelectBackend(BackendKind::Sdl);
  testing::internal::CaptureStderr();
  OutputDebugStringW(L"load_game(): \u3042");
  OutputDebugStringW(L"\n");
  std::string err = testing::internal::GetCapturedStderr();
  SelectBackend(BackendKind::Headless);
  EXPECT_EQ(err, "load_game(): \xE3\x81\x82\n");
  EXPECT_EQ(headless::DebugLines().size(), captured);
}

}  // namespace
