// Hooks between the pieces of the platform layer (not for game code).
//
// Ownership: window/life cycle/input/clock (backend_*.cpp, sdl/, headless/),
// pictures (raster*, image*, present*), sound (mixer*, sound*), system services
// (codepage, text_utf8, disk_*, crt_*, wformat, debug_output, profile, local_store).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;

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
// The SDL window once InitLibrary opened it, else null.
SDL_Window* sdl_window();

// --- pictures piece ---
// Called by InitLibrary after the window exists (SDL) or at once (headless).
int graphics_init();
// Configured back buffer size (SetScreenResolution), 640x480 by default.
int screen_width();
int screen_height();
int screen_color_bits();

// --- sound piece ---
// Called by InitLibrary: opens the audio device (SDL), or nothing (headless).
// Without a device the mixer runs silent, pulled by the clock.
int audio_init();
// Headless and device-less runs: the virtual/real clock moved on by ms.
void audio_advance_ms(std::int32_t ms);

// --- system services piece ---
// AppendLogText writes only while this is on (SetLogFileOutput switches it).
void set_log_file_output(bool enabled);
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
