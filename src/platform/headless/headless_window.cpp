// Headless window: no window at all, but the same life cycle as the real one:
// focus, close and quit come from the script, and a scripted second copy of the
// program gets no window.
#include <stdexcept>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"

namespace plat_life::hl {

namespace {

// Set by SetOtherInstanceRunning and cleared by reset_window.
bool g_other_instance = false;

std::vector<DisplayMode> default_display_modes() {
  return {{640, 480, 32, 60},   {800, 600, 32, 60},   {1024, 768, 32, 60},
          {1280, 720, 32, 60},  {1280, 1024, 32, 60}, {1920, 1080, 32, 60}};
}

std::vector<DisplayMode> g_display_modes = default_display_modes();

}  // namespace

// With another copy scripted, the window is marked closed by the library and window_open stays
// false.
int open_window() {
  if (g_other_instance) {
    g_status.closed_by_library = true;
    return kInitOtherCopyRuns;
  }
  g_status.window_open = true;
  return 0;
}

// Blocks in virtual time: each pass jumps the clock to the next scripted activation, close or
// quit, adds that jump to g_blocked_ms and applies what is due, until must_block() no longer
// holds. Example: now 100, ActiveAt(350, true) gives blocked 250 and clock 350. With no such event
// left it throws rather than loop forever.
void wait_while_inactive() {
  apply_due_events();
  while (must_block()) {
    std::int64_t wake = 0;
    if (!next_wake_time(&wake)) {
      throw std::logic_error(
          "headless: the window is inactive and nothing scripted makes it active again");
    }
    std::int64_t blocked = wake - g_now_ms;
    // Only a positive gap moves the clock or counts as blocked time.
    if (blocked > 0) {
      g_blocked_ms += blocked;
      advance_clock(blocked);
    }
    apply_due_events();
  }
}

int display_mode_count() { return static_cast<int>(g_display_modes.size()); }

DisplayMode display_mode(int index) {
  // An out-of-range index yields an all-zero mode.
  if (index < 0 || index >= display_mode_count()) return DisplayMode{0, 0, 0, 0};
  return g_display_modes[static_cast<std::size_t>(index)];
}

void reset_window() {
  // Scripted events belong to the window's reset, so they are dropped here.
  clear_events();
  g_other_instance = false;
  g_display_modes = default_display_modes();
}

}  // namespace plat_life::hl

namespace plat_internal {
const std::vector<DisplayMode>& headless_display_modes() { return plat_life::hl::g_display_modes; }
}  // namespace plat_internal

namespace headless {

// Clears the request and status first, then clock, input and window, and last the registered hooks
// such as the frame counter.
void Reset() {
  using namespace plat_life;
  g_request = WindowRequest{};
  g_status = WindowStatus{};
  hl::reset_clock();
  hl::reset_input();
  hl::reset_window();
  plat_internal::run_headless_reset_hooks();
}

WindowSetup Window() {
  using plat_life::g_request;
  using plat_life::g_status;
  return WindowSetup{g_request.main_title,     g_request.title,          g_request.windowed,
                     g_request.resizable,      g_request.cursor_visible, g_request.run_while_inactive,
                     g_request.vsync_wait,     g_request.log_file_output, g_request.icon,
                     g_status.initialised,     g_status.window_open};
}

void SetOtherInstanceRunning(bool running) { plat_life::hl::g_other_instance = running; }

// Replaces the list wholesale; an empty list makes the mode count 0.
void SetDisplayModes(const std::vector<DisplayMode>& modes) { plat_life::hl::g_display_modes = modes; }

}  // namespace headless
