// The back end as the platform core sees it: one table of operations, picked by
// SelectBackend.  The core calls through the table and never asks which back end
// runs; each back end fills its table in its own folder (sdl/, headless/).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace raster {
struct Graph;
struct BlendSpec;
}  // namespace raster

namespace plat_backend {

struct BackendOps {
  BackendKind kind;                 // what CurrentBackend reports

  // ---- how the back end behaves
  bool virtual_clock;               // time moves only as the program waits or a test advances it;
                                    // the mixer follows that clock
  bool records_output;              // debug texts and sound operations are kept for inspection
  bool exit_throws;                 // ExitProcess throws ProcessExit instead of ending the process

  // ---- window and life cycle
  int (*open_window)();             // InitLibrary's window part: 0, kInitOtherCopyRuns or -1
  void (*pump)();                   // window/input events, or the scripted ones now due
  void (*wait_while_inactive)();    // blocks while the inactive window must not run
  // A set-up call changed the request while the window is open: show it.
  void (*apply_title)();
  void (*apply_icon)();
  void (*apply_cursor)();
  void (*apply_resizable)();
  // After InitLibrary started the sound: true when no device pulls the mixer, so
  // the clock must.
  void (*set_clock_drives_audio)(bool on);

  // ---- clock
  std::int32_t (*clock_ms)();
  void (*wait_ms)(std::int32_t ms);
  std::int64_t (*unix_time)();

  // ---- input (the state as it stands; the core handles focus)
  int (*key_down)(int dik_code);
  int (*read_xpad)(int pad, XPadState* out);
  int (*read_dpad)(int pad, DirectPadState* out);

  // ---- pictures
  int (*graphics_init)();           // once the window exists; 0 ok
  int (*present)();                 // shows (or captures) the back buffer; 0 ok
  int (*display_mode_count)();
  DisplayMode (*display_mode)(int index);   // {0,0,0,0} out of range
  // The back buffer drawn by the GPU from recorded operations (see present.h).
  bool (*gpu_back_buffer)();
  void (*record_clear)(std::uint32_t argb);
  bool (*record_stretch)(const raster::Graph& src, int left, int top, int right, int bottom,
                         int filter, const raster::BlendSpec& blend);
  void (*to_software)();

  // ---- sound
  // Opens an audio device pulling the mixer; false when there is none.  *rate
  // receives the device's rate.
  bool (*open_audio_device)(int* rate);
  void (*close_audio_device)();
};

// The table SelectBackend picked (the headless one until then).
const BackendOps& backend();

// The two tables (sdl/sdl_backend.cpp, headless/headless_backend.cpp).
extern const BackendOps kSdlBackend;
extern const BackendOps kHeadlessBackend;

}  // namespace plat_backend
