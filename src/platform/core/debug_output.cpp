// Debug output and the layer's log.
//
// OutputDebugStringW: the SDL program writes every text to stderr (UTF-8) as it
// comes; the headless back end keeps the texts, call by call, for the tests
// (headless::DebugLines) and echoes them to stderr when NIGHTMOTH_DEBUG is set.
// AppendLogText: the layer's log goes to the same debug output, and only while
// SetLogFileOutput has switched log output on (the game switches it off).
// headless::Reset forgets the captured texts.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {
std::mutex g_debug_mutex;
std::vector<std::wstring> g_debug_lines;

void forget_debug_lines() {
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  g_debug_lines.clear();
}
}  // namespace

void OutputDebugStringW(const wchar_t* text) {
  std::wstring line = text ? text : L"";
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  const bool keep = plat_backend::backend().records_output;
  if (keep) {
    static const bool hooked = (plat_internal::add_headless_reset_hook(forget_debug_lines), true);
    (void)hooked;
    g_debug_lines.push_back(line);
  }
  if (!keep || std::getenv("NIGHTMOTH_DEBUG")) {
    std::string bytes = plat_internal::to_utf8(line);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
}

void AppendLogText(const wchar_t* text) {
  if (plat_internal::log_file_output_enabled()) OutputDebugStringW(text);
}

namespace headless {

const std::vector<std::wstring>& DebugLines() { return g_debug_lines; }

std::wstring DebugText() {
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  std::wstring all;
  for (const auto& line : g_debug_lines) all += line;
  return all;
}

}  // namespace headless
