// The screen side of the picture layer: the configured mode, the back buffer's
// way to the display, and the SDL renderer.
#pragma once

#include <cstdint>

#include "platform/core/raster.h"

namespace present {

// SDL back end with a renderer: the back buffer is drawn by the GPU from a list
// of recorded operations (clear, stretched pictures) instead of in software.
bool gpu_back_buffer();
void record_clear(std::uint32_t argb);
// False when the draw cannot be recorded (the caller then draws in software).
bool record_stretch(const raster::Graph& src, int left, int top, int right, int bottom,
                    int filter, const raster::BlendSpec& blend);
// Any other draw on the back buffer: replays the recorded list in software so far;
// the frame is then shown from the software back buffer.
void to_software();

// SDL pieces (sdl_graphics.cpp).
int sdl_graphics_init();
int sdl_present();
int sdl_display_mode_count();
DisplayMode sdl_display_mode(int index);
void sdl_graphics_reset();

// Back to the state of a fresh process (headless::Reset).
void reset_pictures();
void reset_image_settings();

// Headless frame capture (headless_frames.cpp).
void headless_capture();
void headless_frames_reset();

}  // namespace present
