// Keyboard and pads of the SDL back end.  Game controllers serve the XInput-style
// reads, every joystick (controllers included) the DirectInput-style reads, so one
// physical pad shows through both, as it would on the original system.  A new pad
// takes the lowest free number (from 1); numbers stay put while pads come and go.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/sdl/sdl_backend.h"

namespace plat_internal {

// To the nearest step: SDL spreads a pad's own 0..255 over 0..32767 with
// truncation, and a plain division would turn many values into the one below
// (a 193 would read as 192, under the game's trigger threshold).
std::uint8_t xpad_trigger_from_sdl(std::int16_t axis) {
  // Zero and negative readings give 0, and 32767 gives 255; a reading of 24800 gives (24800*255 +
  // 16383) / 32767 = 193.
  if (axis <= 0) return 0;
  return static_cast<std::uint8_t>((axis * 255 + SDL_JOYSTICK_AXIS_MAX / 2) / SDL_JOYSTICK_AXIS_MAX);
}

std::int16_t xpad_thumb_y_from_sdl(std::int16_t axis) {
  // -32768 has no positive int16 counterpart, so it maps to the largest upward value, 32767.
  if (axis == SDL_JOYSTICK_AXIS_MIN) return SDL_JOYSTICK_AXIS_MAX;
  return static_cast<std::int16_t>(-axis);
}

std::int32_t dpad_axis_from_sdl(std::int16_t axis) {
  // Division truncates toward zero, so 32767 gives 1000 and -32768 gives -1000; the clamp keeps
  // the result in -1000..1000.
  std::int32_t value = axis * 1000 / SDL_JOYSTICK_AXIS_MAX;
  return std::clamp(value, -1000, 1000);
}

std::uint32_t dpad_pov_from_sdl_hat(std::uint8_t hat) {
  // Directions run clockwise from up in steps of 4500; a centred hat or any value not listed reads
  // as kPovCentred.
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return plat_life::kPovCentred;
  }
}

}  // namespace plat_internal

namespace plat_life::sdl {

namespace {

// Stored for a pressed button in the DirectInput-style state; a released button is 0.
constexpr std::uint8_t kDirectButtonDown = 0x80;

std::vector<SDL_GameController*> g_controllers;   // slot n-1 is pad n; null = free
// Numbered like g_controllers but on its own, so one physical pad's two numbers agree only when
// both lists filled in the same order.
std::vector<SDL_Joystick*> g_joysticks;

template <typename T>
void put_in_free_slot(std::vector<T*>& slots, T* device) {
  for (auto& slot : slots) {
    if (!slot) {
      slot = device;
      return;
    }
  }
  slots.push_back(device);
}

template <typename T>
T* slot_device(const std::vector<T*>& slots, int pad) {
  // Pads count from 1, so pad 1 is slot 0; a number out of range or a freed slot gives null.
  if (pad < 1 || static_cast<std::size_t>(pad) > slots.size()) return nullptr;
  return slots[static_cast<std::size_t>(pad - 1)];
}

bool holds_instance(SDL_Joystick* joystick, SDL_JoystickID id) {
  return joystick && SDL_JoystickInstanceID(joystick) == id;
}

void add_controller(int device_index) {
  // An added event for a device already open is ignored, so one pad never takes two slots.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  for (auto* c : g_controllers) {
    if (c && holds_instance(SDL_GameControllerGetJoystick(c), id)) return;
  }
  if (SDL_GameController* controller = SDL_GameControllerOpen(device_index)) {
    put_in_free_slot(g_controllers, controller);
  }
}

void add_joystick(int device_index) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  for (auto* j : g_joysticks) {
    if (holds_instance(j, id)) return;
  }
  if (SDL_Joystick* joystick = SDL_JoystickOpen(device_index)) put_in_free_slot(g_joysticks, joystick);
}

void remove_controller(SDL_JoystickID id) {
  // Every slot holding that instance is closed and marked free; the slot stays in place so later
  // pads do not shift.
  for (auto& c : g_controllers) {
    if (c && holds_instance(SDL_GameControllerGetJoystick(c), id)) {
      SDL_GameControllerClose(c);
      c = nullptr;
    }
  }
}

void remove_joystick(SDL_JoystickID id) {
  for (auto& j : g_joysticks) {
    if (holds_instance(j, id)) {
      SDL_JoystickClose(j);
      j = nullptr;
    }
  }
}

}  // namespace

void start_input() {
  // On failure no pad is ever opened, and every pad read returns -1.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) return;
  // Pads already plugged in are announced as device-added events.
}

void stop_input() {
  for (auto* c : g_controllers)
    if (c) SDL_GameControllerClose(c);
  for (auto* j : g_joysticks)
    if (j) SDL_JoystickClose(j);
  // Clearing the lists makes numbering start again from 1 on the next start_input.
  g_controllers.clear();
  g_joysticks.clear();
}

bool handle_device_event(const SDL_Event& event) {
  // SDL also reports a game controller as a joystick, so such a pad reaches both lists through two
  // separate events.
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: add_controller(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: remove_controller(event.cdevice.which); return true;
    case SDL_JOYDEVICEADDED: add_joystick(event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: remove_joystick(event.jdevice.which); return true;
    default: return false;
  }
}

int key_down(int dik_code) {
  int scancode = plat_internal::sdl_scancode_for_dik(dik_code);
  // A code with no SDL key, or a scancode past the keyboard state SDL returns, reads as not
  // pressed (0).
  if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  return keys && scancode < count && keys[scancode] ? 1 : 0;
}

int read_xpad(int pad, XPadState* out) {
  SDL_GameController* c = slot_device(g_controllers, pad);
  // An empty or unknown pad returns -1 and leaves *out unchanged.
  if (!c) return -1;
  auto button = [c](SDL_GameControllerButton b) {
    return static_cast<std::uint8_t>(SDL_GameControllerGetButton(c, b) ? 1 : 0);
  };
  auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
  XPadState state{};
  state.buttons[kXDpadUp] = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
  state.buttons[kXDpadDown] = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  state.buttons[kXDpadLeft] = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  state.buttons[kXDpadRight] = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  state.buttons[kXStart] = button(SDL_CONTROLLER_BUTTON_START);
  state.buttons[kXBack] = button(SDL_CONTROLLER_BUTTON_BACK);
  state.buttons[kXLeftThumb] = button(SDL_CONTROLLER_BUTTON_LEFTSTICK);
  state.buttons[kXRightThumb] = button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
  state.buttons[kXLeftShoulder] = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  state.buttons[kXRightShoulder] = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  state.buttons[kXA] = button(SDL_CONTROLLER_BUTTON_A);
  state.buttons[kXB] = button(SDL_CONTROLLER_BUTTON_B);
  state.buttons[kXX] = button(SDL_CONTROLLER_BUTTON_X);
  state.buttons[kXY] = button(SDL_CONTROLLER_BUTTON_Y);
  state.left_trigger = plat_internal::xpad_trigger_from_sdl(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  state.right_trigger = plat_internal::xpad_trigger_from_sdl(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  state.thumb_lx = axis(SDL_CONTROLLER_AXIS_LEFTX);
  // Both stick y axes are flipped so that up is positive, as in XInput.
  state.thumb_ly = plat_internal::xpad_thumb_y_from_sdl(axis(SDL_CONTROLLER_AXIS_LEFTY));
  state.thumb_rx = axis(SDL_CONTROLLER_AXIS_RIGHTX);
  state.thumb_ry = plat_internal::xpad_thumb_y_from_sdl(axis(SDL_CONTROLLER_AXIS_RIGHTY));
  *out = state;
  return 0;
}

int read_dpad(int pad, DirectPadState* out) {
  SDL_Joystick* j = slot_device(g_joysticks, pad);
  if (!j) return -1;
  // Starting from the released state means axes, hats and buttons the device lacks keep their
  // released values.
  DirectPadState state = released_dpad();
  std::int32_t* axes[] = {&state.x,  &state.y,  &state.z,         &state.rx,
                          &state.ry, &state.rz, &state.slider[0], &state.slider[1]};
  // At most eight axes are read, in the order x, y, z, rx, ry, rz and the two sliders; further
  // axes are ignored, as are hats and buttons past the state's arrays.
  const int axis_count = std::min<int>(SDL_JoystickNumAxes(j), static_cast<int>(std::size(axes)));
  for (int i = 0; i < axis_count; ++i) *axes[i] = plat_internal::dpad_axis_from_sdl(SDL_JoystickGetAxis(j, i));
  const int hat_count = std::min<int>(SDL_JoystickNumHats(j), static_cast<int>(std::size(state.pov)));
  for (int i = 0; i < hat_count; ++i) state.pov[i] = plat_internal::dpad_pov_from_sdl_hat(SDL_JoystickGetHat(j, i));
  const int button_count = std::min<int>(SDL_JoystickNumButtons(j), static_cast<int>(std::size(state.buttons)));
  for (int i = 0; i < button_count; ++i) {
    state.buttons[i] = SDL_JoystickGetButton(j, i) ? kDirectButtonDown : 0;
  }
  *out = state;
  return 0;
}

}  // namespace plat_life::sdl
