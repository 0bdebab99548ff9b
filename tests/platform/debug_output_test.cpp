// Debug output is captured in the headless back end; the log follows the switch.
#include <gtest/gtest.h>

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
  AppendLogText(L"on by default\n");
  plat_internal::set_log_file_output(false);
  AppendLogText(L"Exceeded maximum open file limit.\n");
  plat_internal::set_log_file_output(true);
  AppendLogText(L"again\n");
  EXPECT_EQ(headless::DebugText(), before + L"on by default\nagain\n");
}

}  // namespace
