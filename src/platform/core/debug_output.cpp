// Debug output and the layer's log.
//
// OutputDebugStringW: the debug lines are for the people working on the game and
// its data (a file that did not open, a picture refused); the SDL program writes
// them to stderr (UTF-8) as they come only when NIGHTMOTH_DEBUG is set.  The
// headless back end keeps the texts, call by call, for the tests
// (headless::DebugLines) and echoes them to stderr under the same variable.
// plat_internal::report_to_player: a line the program always writes to stderr.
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

bool debug_lines_asked() { return std::getenv("NIGHTMOTH_DEBUG") != nullptr; }

void put_debug_text(const wchar_t* text, bool for_player) {
  std::wstring line = text ? text : L"";
  std::lock_guard<std::mutex> lock(g_debug_mutex);
  const bool keep = plat_backend::backend().records_output;
  if (keep) {
    static const bool hooked = (plat_internal::add_headless_reset_hook(forget_debug_lines), true);
    (void)hooked;
    g_debug_lines.push_back(line);
  }
  if (debug_lines_asked() || (for_player && !keep)) {
    std::string bytes = plat_internal::to_utf8(line);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
}
}  // namespace

void OutputDebugStringW(const wchar_t* text) { put_debug_text(text, false); }

void plat_internal::report_to_player(const wchar_t* text) { put_debug_text(text, true); }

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
