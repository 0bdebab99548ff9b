// Hooks between the pieces of the platform layer (not for game code).
//
// Ownership: window/life cycle/input/clock (backend, lifecycle, clock, input*,
// instance_lock, app_icon, life_state.h; sdl/sdl_{window,input,clock};
// headless/headless_{clock,events,input,window,state}),
// pictures (raster*, image*, present*), sound (mixer*, sound*, audio*), system services
// (codepage, text_utf8, disk_*, crt_*, wformat, debug_output, profile, local_store).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct SDL_Window;

// The icon the program ships (what LoadAppIcon returns): rows of 0xAARRGGBB pixels.
struct AppIcon {
  int width;
  int height;
  const std::uint32_t* pixels;
};

namespace plat_internal {

// --- life cycle (window/life-cycle piece) ---
// Blocks while the window is inactive and running-while-inactive is off; drawing,
// input, sound-start and image-load calls call it first.
void wait_while_inactive();
// Processes pending window and input events (SDL) or applies scripted events due
// at the current virtual time (headless).
void pump_events();
bool vsync_requested();
bool window_mode_windowed();
bool library_initialised();
// The SDL window once InitLibrary opened it, else null.  Null also after InitLibrary
// when another copy of the program holds the single-instance lock or the window
// could not be made: graphics_init and audio_init still run then, and must cope.
SDL_Window* sdl_window();
// SetLogFileOutput's choice (off until it is called).
bool log_file_output_enabled();
// headless::Reset runs each registered hook after clearing the clock, input and
// window state; the pictures and sound pieces register theirs (once each).
void add_headless_reset_hook(void (*hook)());
// The display modes headless::SetDisplayModes installed (a small default list).
const std::vector<DisplayMode>& headless_display_modes();

// SDL scancode of a DirectInput key code; 0 (SDL_SCANCODE_UNKNOWN) for a code
// that names no key.
int sdl_scancode_for_dik(int dik_code);

// Single-instance lock: a file in `dir` named from a hash of the title, held with
// flock for the life of the process.  Returns the descriptor (>= 0) when this
// process now holds it, kInstanceLockHeld when another holder has it, and
// kInstanceLockUnavailable when no lock file can be made (the program then runs).
inline constexpr int kInstanceLockHeld = -1;
inline constexpr int kInstanceLockUnavailable = -2;
int try_instance_lock(const std::wstring& title, const std::string& dir);
std::string instance_lock_path(const std::wstring& title, const std::string& dir);
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
std::string instance_lock_dir();

// SDL input values turned into the layer's pad fields.
std::uint8_t xpad_trigger_from_sdl(std::int16_t axis);      // 0..32767 -> 0..255
std::int16_t xpad_thumb_y_from_sdl(std::int16_t axis);      // SDL y grows down, XInput up
std::int32_t dpad_axis_from_sdl(std::int16_t axis);         // -> -1000..1000
std::uint32_t dpad_pov_from_sdl_hat(std::uint8_t hat);      // hundredths of a degree

// --- pictures piece ---
// Called by InitLibrary after the window exists (SDL) or at once (headless).
int graphics_init();
// Configured back buffer size (SetScreenResolution), 640x480 by default.
int screen_width();
int screen_height();
int screen_color_bits();

// --- sound piece ---
// Called by InitLibrary: opens the audio device (SDL), or nothing (headless).
// Returns 0 when an audio device now pulls the mixer, non-zero when there is none:
// the mixer then runs silent, pulled by the clock.
int audio_init();
// The clock moved on by ms: every advance of the headless virtual clock, and in
// the SDL back end the real time passed (at event pumps and waits) while
// audio_init reported no device.  Without a device the sound piece follows
// ReadMillisecondClock itself (also at each sound operation), so there a call only
// brings the mixer up to date.
void audio_advance_ms(std::int32_t ms);

// --- system services piece ---
// Host file names are UTF-8; bytes that are not UTF-8 travel as U+DC80..U+DCFF so
// that every name survives the trip to wide text and back.
std::string to_utf8(std::wstring_view text);
std::wstring from_utf8(std::string_view bytes);
// The upper-case form used to compare file names without regard to case.
wchar_t fold_case(wchar_t c);
std::wstring fold_case(std::wstring_view text);
// Windows-style wildcard match ("*", "?", "*.*", trailing "." and ".*"), case-blind.
bool wildcard_match(std::wstring_view pattern, std::wstring_view name);

}  // namespace plat_internal
