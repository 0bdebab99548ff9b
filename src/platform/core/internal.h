// Hooks between the pieces of the platform layer (not for game code).
//
// Ownership: window/life cycle/input/clock (backend, lifecycle, clock, input,
// instance_lock, app_icon, life_state.h; sdl/sdl_{window,input,keys,clock};
// headless/headless_{clock,events,input,window,state}),
// pictures (raster*, image*, present*), sound (mixer*, sound*, audio*), system services
// (codepage, text_utf8, disk_*, crt_*, wformat, debug_output, profile, local_store).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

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
// at the current virtual time (headless): the back end's pump.
void pump_events();
bool vsync_requested();
bool window_mode_windowed();
bool library_initialised();
// SetLogFileOutput's choice (off until it is called).
bool log_file_output_enabled();
// A line for the player, not only for the developers (the program runs without
// sound, the window could not open): the same debug output, but the program
// writes it to stderr whether NIGHTMOTH_DEBUG is set or not.
void report_to_player(const wchar_t* text);
// headless::Reset runs each registered hook after clearing the clock, input and
// window state; the pictures and sound pieces register theirs (once each).
void add_headless_reset_hook(void (*hook)());
void run_headless_reset_hooks();
// The display modes headless::SetDisplayModes installed (a small default list).
const std::vector<DisplayMode>& headless_display_modes();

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

// --- pictures piece ---
// Called by InitLibrary after the window part (even when no window opened: the
// back end's graphics_init must cope).
int graphics_init();
// Configured back buffer size (SetScreenResolution), 640x480 by default.
int screen_width();
int screen_height();
int screen_color_bits();

// --- sound piece ---
// Called by InitLibrary: opens the back end's audio device, if it has one.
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
