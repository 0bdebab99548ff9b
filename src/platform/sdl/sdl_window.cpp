// The real window: opened by InitLibrary at the configured size, windowed or full
// screen; its events (focus, close, quit, pads coming and going) are handled at
// every pump point.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <string>

#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace plat_life::sdl {

namespace {

SDL_Window* g_window = nullptr;
int g_instance_lock = -1;   // held for the life of the process
constexpr int kInactivePollMs = 100;

std::wstring shown_title() {
  return g_request.title.empty() ? std::wstring(kDefaultWindowTitle) : g_request.title;
}

std::wstring instance_key() {
  if (!g_request.main_title.empty()) return g_request.main_title;
  return shown_title();
}

void report(const char* what) {
  std::wstring line = L"platform: " + plat_internal::from_utf8(what) + L": " +
                      plat_internal::from_utf8(SDL_GetError()) + L"\n";
  plat_internal::report_to_player(line.c_str());
}

// With no display to reach, SDL falls back to drivers that draw into memory; a
// window there is seen by no one and can't be closed, so it counts as no window
// unless that driver was asked for by name (SDL_VIDEODRIVER).
bool only_an_invisible_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  if (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || !SDL_strcasestr(asked, driver);
}

void handle(const SDL_Event& event) {
  switch (event.type) {
    // SDL turns SIGINT and SIGTERM (Ctrl+C in the terminal, a session ending) into
    // a quit: every frame loop's close check ends the program, as when the
    // library closes the window.
    case SDL_QUIT:
      g_status.quit = true;
      g_status.closed_by_library = true;
      break;
    case SDL_WINDOWEVENT:
      if (!g_window || event.window.windowID != SDL_GetWindowID(g_window)) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: g_status.active = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: g_status.active = false; break;
        case SDL_WINDOWEVENT_CLOSE: g_status.close_requested = true; break;
        default: break;
      }
      break;
    default: handle_device_event(event); break;
  }
}

}  // namespace

int open_window() {
  int lock = plat_internal::try_instance_lock(instance_key(), plat_internal::instance_lock_dir());
  if (lock == plat_internal::kInstanceLockHeld) {
    // Another copy runs: no window; the first close check ends this one.
    g_status.closed_by_library = true;
    return kInitOtherCopyRuns;
  }
  g_instance_lock = lock;

  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    report("video start failed");
    g_status.closed_by_library = true;
    return -1;
  }
  if (only_an_invisible_driver()) {
    SDL_SetError("no display answered (the only video driver left draws off screen)");
    report("video start failed");
    g_status.closed_by_library = true;
    return -1;
  }
  start_input();

  Uint32 flags = SDL_WINDOW_SHOWN;
  if (g_request.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!g_request.windowed) flags |= SDL_WINDOW_FULLSCREEN;
  // The picture is composed in software; a window that shows it at its own size
  // without waiting for the vertical blank gains nothing from the GPU, and an
  // OpenGL driver costs tens of megabytes (about 85 with a software OpenGL such
  // as a virtual X server's), so that window stays on SDL's software renderer.
  // Full screen, a window the player may resize, and the vertical-blank wait get
  // a window made for OpenGL from the start: an accelerated renderer would
  // otherwise replace the window by a new one as it starts.
  const bool wants_gpu = !g_request.windowed || g_request.resizable || plat_internal::vsync_requested();
  const bool gl = wants_gpu && SDL_GL_LoadLibrary(nullptr) == 0;
  const std::string title = plat_internal::to_utf8(shown_title());
  if (gl) {
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                plat_internal::screen_width(), plat_internal::screen_height(),
                                flags | SDL_WINDOW_OPENGL);
  }
  if (!g_window) {
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                plat_internal::screen_width(), plat_internal::screen_height(), flags);
  }
  if (!g_window) {
    report("window creation failed");
    g_status.closed_by_library = true;
    return -1;
  }
  g_status.window_open = true;
  g_status.active = true;
  apply_icon();
  apply_cursor();
  return 0;
}

static bool events_running() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

void pump() {
  drive_audio_clock();
  if (!events_running()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

void wait_while_inactive() {
  while (events_running() && must_block()) {
    SDL_WaitEventTimeout(nullptr, kInactivePollMs);
    pump();
  }
}

void apply_title() {
  if (g_window) SDL_SetWindowTitle(g_window, plat_internal::to_utf8(shown_title()).c_str());
}

void apply_icon() {
  const AppIcon* icon = g_request.icon;
  if (!g_window || !icon || !icon->pixels) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(icon->pixels), icon->width, icon->height, 32, icon->width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(g_window, surface);
  SDL_FreeSurface(surface);
}

void apply_cursor() {
  if (g_window) SDL_ShowCursor(g_request.cursor_visible ? SDL_ENABLE : SDL_DISABLE);
}

void apply_resizable() {
  if (g_window) SDL_SetWindowResizable(g_window, g_request.resizable ? SDL_TRUE : SDL_FALSE);
}

SDL_Window* window() { return g_window; }

void close_window() {
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
  if (g_instance_lock >= 0) close(g_instance_lock);
  g_instance_lock = -1;
}

}  // namespace plat_life::sdl
