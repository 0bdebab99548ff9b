// Shared state of the window, life-cycle, input and clock piece, which both back
// ends read and write.  Only this piece includes it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct AppIcon;

namespace plat_life {

// ---- what the program asked for (set-up calls; recorded before InitLibrary,
// applied to an open window at once where that makes sense)
struct WindowRequest {
  std::wstring main_title;          // SetMainWindowTitle: title and instance key
  std::wstring title;               // shown title (SetMainWindowTitle or SetWindowTitle)
  bool windowed = true;
  bool resizable = false;
  bool cursor_visible = true;
  bool run_while_inactive = false;
  bool vsync_wait = false;
  bool log_file_output = false;
  const AppIcon* icon = nullptr;
};

// ---- what the window is doing
struct WindowStatus {
  bool initialised = false;         // InitLibrary ran
  bool window_open = false;
  bool active = true;
  bool close_requested = false;     // the user closed the window (latched)
  bool quit = false;                // the message pump reported the end (latched)
  bool closed_by_library = false;   // the layer gave the window up or never got one
  int init_result = 0;              // what InitLibrary returned
};

extern WindowRequest g_request;
extern WindowStatus g_status;

// The title used when the program set none.
inline constexpr const wchar_t* kDefaultWindowTitle = L"Nightmoth (Ver.Apr 26 2016)";

// Blocking while inactive applies now.
inline bool must_block() {
  return !g_status.active && !g_request.run_while_inactive && !g_status.close_requested &&
         !g_status.quit && !g_status.closed_by_library;
}

// A centred point-of-view hat.
inline constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;

// Released pads as the layer reports them.
XPadState released_xpad();
DirectPadState released_dpad();

}  // namespace plat_life
