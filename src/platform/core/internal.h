// Hooks between the pieces of the platform layer (not for game code).
//
// Ownership: window/life cycle/input/clock (backend_*.cpp, sdl/, headless/),
// pictures (raster*, image*, present*), sound (mixer*, sound*, audio*).
#pragma once

#include <cstdint>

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
// Headless runs: the virtual clock moved on by ms (the headless clock calls it on
// every advance).  Other runs ignore it: the device pulls the mixer, or, without a
// device, the sound operations follow ReadMillisecondClock themselves.
void audio_advance_ms(std::int32_t ms);
// headless::Reset: frees every sound, clears the sound log and capture, closes the
// device, and starts the mixer's clock at 0.
void audio_reset();

}  // namespace plat_internal
