// Window set-up calls and the life cycle: they record the program's choices, which
// InitLibrary applies when it opens the window (and later calls apply at once).
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/platform.h"

using namespace plat_life;

namespace plat_life {

WindowRequest g_request;
WindowStatus g_status;

}  // namespace plat_life

namespace {

std::vector<void (*)()>& reset_hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

int ChangeWindowMode(int windowed) {
  // Takes effect when the window opens; the program never switches later.
  g_request.windowed = windowed != 0;
  return 0;
}

int SetMainWindowTitle(const wchar_t* title) {
  g_request.main_title = title ? title : L"";
  g_request.title = g_request.main_title;
  if (g_status.window_open) plat_backend::backend().apply_title();
  return 0;
}

int SetWindowTitle(const wchar_t* title) {
  g_request.title = title ? title : L"";
  if (g_status.window_open) plat_backend::backend().apply_title();
  return 0;
}

int SetWindowClassIcon(const AppIcon* icon) {
  g_request.icon = icon;
  if (g_status.window_open) plat_backend::backend().apply_icon();
  return 0;
}

int SetWindowResizable(int resizable, int) {
  g_request.resizable = resizable != 0;
  if (g_status.window_open) plat_backend::backend().apply_resizable();
  return 0;
}

int SetCursorVisible(int visible) {
  g_request.cursor_visible = visible != 0;
  if (g_status.window_open) plat_backend::backend().apply_cursor();
  return 0;
}

int SetRunWhileInactive(int run) {
  g_request.run_while_inactive = run != 0;
  return 0;
}

int SetFlipVSyncWait(int wait) {
  g_request.vsync_wait = wait != 0;
  return 0;
}

int SetLogFileOutput(int enabled) {
  g_request.log_file_output = enabled != 0;
  return 0;
}

int InitLibrary() {
  if (g_status.initialised) return g_status.init_result;
  g_status.initialised = true;
  const plat_backend::BackendOps& b = plat_backend::backend();
  int window = b.open_window();
  g_status.init_result = window;
  plat_internal::graphics_init();
  int audio = plat_internal::audio_init();
  b.set_clock_drives_audio(audio != 0);
  return window;
}

int PumpWindowMessages() {
  plat_internal::pump_events();
  return g_status.quit || g_status.closed_by_library ? -1 : 0;
}

int IsWindowActive() { return g_status.active ? 1 : 0; }

int WasCloseRequested(int) { return g_status.close_requested ? 1 : 0; }

int WasClosedByLibrary() { return g_status.closed_by_library ? 1 : 0; }

namespace plat_internal {

void wait_while_inactive() { plat_backend::backend().wait_while_inactive(); }

void pump_events() { plat_backend::backend().pump(); }

bool vsync_requested() { return g_request.vsync_wait; }
bool window_mode_windowed() { return g_request.windowed; }
bool library_initialised() { return g_status.initialised; }
bool log_file_output_enabled() { return g_request.log_file_output; }

void add_headless_reset_hook(void (*hook)()) {
  for (auto* existing : reset_hooks()) {
    if (existing == hook) return;
  }
  reset_hooks().push_back(hook);
}

void run_headless_reset_hooks() {
  for (auto* hook : reset_hooks()) hook();
}

}  // namespace plat_internal
