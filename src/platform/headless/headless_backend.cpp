// The headless back end's table of operations: no window, the virtual clock,
// scripted input and window events, captured frames, no audio device (the virtual
// clock pulls the mixer), and the debug texts and sound operations kept for tests.
#include "platform/core/backend.h"
#include "platform/headless/headless_state.h"

namespace plat_backend {

namespace {

void nothing() {}
void ignore_flag(bool) {}
int no_graphics_setup() { return 0; }
bool no_gpu_back_buffer() { return false; }
void no_record_clear(std::uint32_t) {}
bool no_record_stretch(const raster::Graph&, int, int, int, int, int, const raster::BlendSpec&) {
  return false;
}
bool no_audio_device(int*) { return false; }

}  // namespace

using namespace plat_life;

extern const BackendOps kHeadlessBackend = {
    .kind = BackendKind::Headless,
    .virtual_clock = true,
    .records_output = true,
    .exit_throws = true,

    .open_window = hl::open_window,
    .pump = hl::apply_due_events,
    .wait_while_inactive = hl::wait_while_inactive,
    .apply_title = nothing,          // the title and the rest are read back through
    .apply_icon = nothing,           // headless::Window()
    .apply_cursor = nothing,
    .apply_resizable = nothing,
    .set_clock_drives_audio = ignore_flag,   // the virtual clock always does

    .clock_ms = hl::clock_ms,
    .wait_ms = hl::wait_ms,
    .unix_time = hl::unix_time,

    .key_down = hl::key_down,
    .read_xpad = hl::read_xpad,
    .read_dpad = hl::read_dpad,

    .graphics_init = no_graphics_setup,
    .present = hl::capture_frame,
    .display_mode_count = hl::display_mode_count,
    .display_mode = hl::display_mode,
    .gpu_back_buffer = no_gpu_back_buffer,
    .record_clear = no_record_clear,
    .record_stretch = no_record_stretch,
    .to_software = nothing,

    .open_audio_device = no_audio_device,
    .close_audio_device = nothing,
};

}  // namespace plat_backend
