// Placeholder bodies for the window, life-cycle, input and clock operations until
// they are written.  Replaced file by file.
#include <stdexcept>

#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

// Stored by SelectBackend and read back by CurrentBackend; nothing else in this file consults it.
static BackendKind g_backend = BackendKind::Headless;
// The virtual clock in milliseconds, starting at 0; ReadMillisecondClock and headless::Now read
// it, and only WaitMilliseconds and Advance move it.
static std::int32_t g_now = 0;
void SelectBackend(BackendKind kind) { g_backend = kind; }
BackendKind CurrentBackend() { return g_backend; }
// Throwing ProcessExit with the code lets a test catch the exit instead of the process ending, and
// the throw is what keeps the noreturn promise.
[[noreturn]] void ExitProcess(int code) { throw ProcessExit{code}; }
int ChangeWindowMode(int) { return 0; }
int SetMainWindowTitle(const wchar_t*) { return 0; }
int SetWindowTitle(const wchar_t*) { return 0; }
const AppIcon* LoadAppIcon() { return nullptr; }
int SetWindowClassIcon(const AppIcon*) { return 0; }
int SetWindowResizable(int, int) { return 0; }
int SetCursorVisible(int) { return 0; }
int SetRunWhileInactive(int) { return 0; }
int SetFlipVSyncWait(int) { return 0; }
int SetLogFileOutput(int) { return 0; }
int InitLibrary() { return 0; }
int PumpWindowMessages() { return 0; }
// Always reports active, so wait_while_inactive has nothing to wait for.
int IsWindowActive() { return 1; }
int WasCloseRequested(int) { return 0; }
int WasClosedByLibrary() { return 0; }
int IsKeyDown(int) { return 0; }
// The state is zeroed and -1 returned; out must point at a valid state.
int ReadPadXInput(int, XPadState* out) { *out = XPadState{}; return -1; }
int ReadPadDirectInput(int, DirectPadState* out) {
  *out = DirectPadState{};
  // After zeroing, every pov entry is set to all bits on rather than left at 0.
  for (auto& p : out->pov) p = 0xFFFFFFFFu;
  return -1;
}
std::int32_t ReadMillisecondClock() { return g_now; }
// Zero or negative waits leave the clock unchanged; WaitMilliseconds(16) with the clock at 0
// leaves it at 16.
int WaitMilliseconds(std::int32_t ms) { if (ms > 0) g_now += ms; return 0; }
std::int64_t CurrentTimeSeconds() { return 0; }

namespace plat_internal {
void wait_while_inactive() {}
void pump_events() {}
bool vsync_requested() { return false; }
bool window_mode_windowed() { return true; }
bool library_initialised() { return true; }
SDL_Window* sdl_window() { return nullptr; }
}  // namespace plat_internal

namespace headless {
void Reset() {}
std::int32_t Now() { return g_now; }
// Unlike WaitMilliseconds, adds any value, so a negative ms moves the clock back.
void Advance(std::int32_t ms) { g_now += ms; }
void SetUnixTime(std::int64_t) {}
void KeyAt(std::int32_t, int, bool) {}
void XPadAt(std::int32_t, int, const XPadState&) {}
void XPadRemovedAt(std::int32_t, int) {}
void DirectPadAt(std::int32_t, int, const DirectPadState&) {}
void DirectPadRemovedAt(std::int32_t, int) {}
void ActiveAt(std::int32_t, bool) {}
void CloseRequestAt(std::int32_t) {}
void QuitAt(std::int32_t) {}
void SetOtherInstanceRunning(bool) {}
void SetDisplayModes(const std::vector<DisplayMode>&) {}
std::int32_t BlockedMs() { return 0; }
}  // namespace headless
