// Pads of the SDL back end: opened as SDL reports them, kept in numbered slots.
#pragma once

#include <SDL2/SDL.h>

namespace plat_life::sdl {

// Starts the controller and joystick subsystems (their device events then arrive
// through the event queue).
void start_input();
// Handles a device added/removed event; false when the event is not one.
bool handle_device_event(const SDL_Event& event);
// Real time since the last call, for driving a device-less mixer.
void drive_audio_clock();

}  // namespace plat_life::sdl
