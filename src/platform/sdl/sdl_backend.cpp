// The SDL back end's table of operations: a real window, keyboard and pads through
// SDL, the real clock, the renderer and the audio device.
#include "platform/sdl/sdl_backend.h"

#include "platform/core/backend.h"
#include "platform/core/internal.h"

namespace {

// headless::Reset: back to a process that never started SDL (a test that used
// the SDL back end leaves no window, device, renderer or subsystem behind).
void reset_sdl() {
  plat_sound::sdl_audio_close();
  present::sdl_graphics_shutdown();
  plat_life::sdl::close_window();
  plat_life::sdl::stop_input();
  plat_life::sdl::set_audio_from_clock(false);
  SDL_Quit();
}

const bool g_reset_registered = (plat_internal::add_headless_reset_hook(reset_sdl), true);

}  // namespace

namespace plat_backend {

using namespace plat_life;

extern const BackendOps kSdlBackend = {
    .kind = BackendKind::Sdl,
    .virtual_clock = false,
    .records_output = false,
    .exit_throws = false,

    .open_window = sdl::open_window,
    .pump = sdl::pump,
    .wait_while_inactive = sdl::wait_while_inactive,
    .apply_title = sdl::apply_title,
    .apply_icon = sdl::apply_icon,
    .apply_cursor = sdl::apply_cursor,
    .apply_resizable = sdl::apply_resizable,
    .set_clock_drives_audio = sdl::set_audio_from_clock,

    .clock_ms = sdl::clock_ms,
    .wait_ms = sdl::wait_ms,
    .unix_time = sdl::unix_time,

    .key_down = sdl::key_down,
    .read_xpad = sdl::read_xpad,
    .read_dpad = sdl::read_dpad,

    .graphics_init = present::sdl_graphics_init,
    .present = present::sdl_present,
    .display_mode_count = present::sdl_display_mode_count,
    .display_mode = present::sdl_display_mode,
    .gpu_back_buffer = present::sdl_gpu_back_buffer,
    .record_clear = present::sdl_record_clear,
    .record_stretch = present::sdl_record_stretch,
    .to_software = present::sdl_to_software,

    .open_audio_device = plat_sound::sdl_audio_open,
    .close_audio_device = plat_sound::sdl_audio_close,
};

}  // namespace plat_backend
