// Debug output and the layer's log.
//
// OutputDebugStringW: the SDL program writes every text to stderr (UTF-8) as it
// comes; the headless back end keeps the texts, call by call, for the tests
// (headless::DebugLines) and echoes them to stderr when NIGHTMOTH_DEBUG is set.
// AppendLogText: the layer's log goes to the same debug output while log output
// is on (the default); SetLogFileOutput(0) silences it.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {
std::mutex g_debug_mutex;
std::vector<std::wstring> g_debug_lines;
bool g_log_output = true;
}  // namespace

void OutputDebugStringW(const wchar_t* text) {
  std::wstring line = text ? text : L"";
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  bool headless = CurrentBackend() == BackendKind::Headless;
  if (headless) g_debug_lines.push_back(line);
  if (!headless || std::getenv("NIGHTMOTH_DEBUG")) {
    std::string bytes = plat_internal::to_utf8(line);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
}

void AppendLogText(const wchar_t* text) {
  if (g_log_output) OutputDebugStringW(text);
}

namespace plat_internal {
void set_log_file_output(bool enabled) { g_log_output = enabled; }
}  // namespace plat_internal

namespace headless {

const std::vector<std::wstring>& DebugLines() { return g_debug_lines; }

std::wstring DebugText() {
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  std::wstring all;
  for (const auto& line : g_debug_lines) all += line;
  return all;
}

}  // namespace headless
