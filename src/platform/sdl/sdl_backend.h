// The pieces of the SDL back end, which sdl_backend.cpp gathers into its table of
// operations.  Only the SDL back end (and its tests) include this header; the
// platform core reaches it through the table (core/backend.h).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/platform.h"

namespace raster {
struct Graph;
struct BlendSpec;
}  // namespace raster

// ---- window, life cycle, input and clock (sdl_window, sdl_input, sdl_clock)
namespace plat_life::sdl {

int open_window();                  // InitLibrary's window part; 0 ok, -1 none
void pump();
void wait_while_inactive();
void apply_title();
void apply_icon();
void apply_cursor();
void apply_resizable();
// The SDL window once InitLibrary opened it, else null (also when another copy of
// the program holds the single-instance lock or the window could not be made).
SDL_Window* window();
// Destroys the window and gives up the single-instance lock.
void close_window();

bool audio_from_clock();            // no device: the clock drives the mixer
void set_audio_from_clock(bool on);
std::int32_t clock_ms();
void wait_ms(std::int32_t ms);
std::int64_t unix_time();
// Real time since the last call, for driving a device-less mixer.
void drive_audio_clock();

int key_down(int dik_code);
int read_xpad(int pad, XPadState* out);
int read_dpad(int pad, DirectPadState* out);
// Starts the controller and joystick subsystems (their device events then arrive
// through the event queue).
void start_input();
// Handles a device added/removed event; false when the event is not one.
bool handle_device_event(const SDL_Event& event);
// Closes every pad.
void stop_input();

}  // namespace plat_life::sdl

// ---- SDL values turned into the layer's (sdl_keys, sdl_input)
namespace plat_internal {

// SDL scancode of a DirectInput key code; SDL_SCANCODE_UNKNOWN for a code that
// names no key.
int sdl_scancode_for_dik(int dik_code);

std::uint8_t xpad_trigger_from_sdl(std::int16_t axis);      // 0..32767 -> 0..255
std::int16_t xpad_thumb_y_from_sdl(std::int16_t axis);      // SDL y grows down, XInput up
std::int32_t dpad_axis_from_sdl(std::int16_t axis);         // -> -1000..1000
std::uint32_t dpad_pov_from_sdl_hat(std::uint8_t hat);      // hundredths of a degree

}  // namespace plat_internal

// ---- the renderer (sdl_graphics)
namespace present {

int sdl_graphics_init();
int sdl_present();
int sdl_display_mode_count();
DisplayMode sdl_display_mode(int index);
// The back buffer drawn by the GPU from a list of recorded operations (clear,
// stretched pictures) instead of in software.
bool sdl_gpu_back_buffer();
void sdl_record_clear(std::uint32_t argb);
// False when the draw cannot be recorded (the caller then draws in software).
bool sdl_record_stretch(const raster::Graph& src, int left, int top, int right, int bottom,
                        int filter, const raster::BlendSpec& blend);
// Any other draw on the back buffer: replays the recorded list in software so far;
// the frame is then shown from the software back buffer.
void sdl_to_software();
// Frees the textures and the renderer and forgets the listed display modes.
void sdl_graphics_shutdown();

}  // namespace present

// ---- the audio device (audio_sdl)
namespace plat_sound {

// Opens the default device, pulling the mixer from its callback; false when there is
// none.  *rate receives the device's rate before the device starts.
bool sdl_audio_open(int* rate);
void sdl_audio_close();

}  // namespace plat_sound
