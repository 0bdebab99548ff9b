// Input: fixed key rows, the XInput and DirectInput pads, and the press edges.
#include "runtime/input.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

// DirectInput key codes.
constexpr int kLeftKeys[] = {203, 30, 75};
constexpr int kUpKeys[] = {200, 17, 72};
constexpr int kRightKeys[] = {205, 32, 77};
constexpr int kDownKeys[] = {208, 31, 80};
constexpr int kAcceptKeys[] = {28, 44, 57, 156, 16};
constexpr int kCancelKeys[] = {1, 45, 14, 83, 18};

// The XInput stick's dead zone out of its 32767.
constexpr int kXStickThreshold = 10000;
// The same fraction of the DirectInput stick's -1000..1000 range.
constexpr int kDirectStickThreshold = kXStickThreshold * 1000 / 32767;
// The analog triggers count as buttons 11 and 12 once past 192.
constexpr int kTriggerThreshold = 192;
constexpr int kXButtonCount = 12;
constexpr int kDirectButtonCount = 32;
// The value a pad reports for a centred hat.
constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;

template <std::size_t N>
bool any_key_down(const int (&keys)[N]) {
  for (int key : keys)
    if (IsKeyDown(key)) return true;
  return false;
}

XPadState read_xpad(int pad) {
  XPadState state{};
  // A nonzero result is taken as a failed read and replaced by an all-released state, so an absent
  // pad holds nothing.
  if (ReadPadXInput(pad, &state) != 0) state = XPadState{};
  return state;
}

DirectPadState released_direct_pad() {
  DirectPadState state{};
  // A released pad needs centred hats rather than zeros, since hat_bits reads 0 as up.
  for (std::uint32_t& pov : state.pov) pov = kPovCentred;
  return state;
}

DirectPadState read_direct_pad(int pad) {
  DirectPadState state = released_direct_pad();
  if (ReadPadDirectInput(pad, &state) != 0) state = released_direct_pad();
  return state;
}

int hat_bits(std::uint32_t pov) {
  // Hat angles are hundredths of a degree clockwise from up; any value between the eight listed
  // angles gives no direction.
  switch (pov) {
    case 0: return kDirUp;
    case 4500: return kDirUp | kDirRight;
    case 9000: return kDirRight;
    case 13500: return kDirRight | kDirDown;
    case 18000: return kDirDown;
    case 22500: return kDirDown | kDirLeft;
    case 27000: return kDirLeft;
    case 31500: return kDirLeft | kDirUp;
    default: return 0;
  }
}

// Buttons 1-12 of the XInput numbering as bits 0-11.
std::uint32_t xpad_button_bits(const XPadState& s) {
  // Position i holds button number i + 1, so AcceptButtonX = 1 tests A and 12 the right trigger.
  const bool held[kXButtonCount] = {
      s.buttons[kXA] != 0,          s.buttons[kXB] != 0,
      s.buttons[kXX] != 0,          s.buttons[kXY] != 0,
      s.buttons[kXLeftShoulder] != 0, s.buttons[kXRightShoulder] != 0,
      s.buttons[kXBack] != 0,       s.buttons[kXStart] != 0,
      s.buttons[kXLeftThumb] != 0,  s.buttons[kXRightThumb] != 0,
      s.left_trigger > kTriggerThreshold, s.right_trigger > kTriggerThreshold,
  };
  std::uint32_t bits = 0;
  for (int i = 0; i < kXButtonCount; ++i)
    if (held[i]) bits |= 1u << i;
  return bits;
}

std::uint32_t direct_button_bits(const DirectPadState& s) {
  std::uint32_t bits = 0;
  for (int i = 0; i < kDirectButtonCount; ++i)
    if (s.buttons[i] & 0x80) bits |= 1u << i;
  return bits;
}

// A configured button number outside 1..count matches nothing.
bool button_in_set(std::uint32_t bits, int number, int count) {
  // Zero, negative or too large numbers never match, e.g. CancelButtonD = 33 against 32 buttons.
  return bits != 0 && number >= 1 && number <= count && (bits & (1u << (number - 1))) != 0;
}

}  // namespace

int read_direction_bits() {
  int bits = 0;
  if (any_key_down(kLeftKeys)) bits |= kDirLeft;
  if (any_key_down(kUpKeys)) bits |= kDirUp;
  if (any_key_down(kRightKeys)) bits |= kDirRight;
  if (any_key_down(kDownKeys)) bits |= kDirDown;

  if (settings->GamepadX > 0) {
    const XPadState s = read_xpad(settings->GamepadX);
    if (s.thumb_lx < -kXStickThreshold) bits |= kDirLeft;
    if (s.thumb_lx > kXStickThreshold) bits |= kDirRight;
    if (s.thumb_ly > kXStickThreshold) bits |= kDirUp;  // y grows upward
    if (s.thumb_ly < -kXStickThreshold) bits |= kDirDown;
    if (s.buttons[kXDpadUp]) bits |= kDirUp;
    if (s.buttons[kXDpadDown]) bits |= kDirDown;
    if (s.buttons[kXDpadLeft]) bits |= kDirLeft;
    if (s.buttons[kXDpadRight]) bits |= kDirRight;
  }

  if (settings->GamepadD > 0) {
    const DirectPadState s = read_direct_pad(settings->GamepadD);
    for (std::uint32_t pov : s.pov) {
      // Only the first hat that is not centred adds its direction.
      if (pov == kPovCentred) continue;
      bits |= hat_bits(pov);
      break;
    }
    // 10000 * 1000 / 32767 truncates to 305, so the DirectInput stick must pass 305 of its 1000.
    if (s.x < -kDirectStickThreshold) bits |= kDirLeft;
    if (s.x > kDirectStickThreshold) bits |= kDirRight;
    if (s.y < -kDirectStickThreshold) bits |= kDirUp;  // y grows downward
    if (s.y > kDirectStickThreshold) bits |= kDirDown;
  }
  return bits;
}

bool button_check(int code) {
  // Any code other than kButtonCancel is read as accept.
  const bool cancel = code == kButtonCancel;
  if (settings->GamepadX > 0) {
    const std::uint32_t bits = xpad_button_bits(read_xpad(settings->GamepadX));
    if (button_in_set(bits, cancel ? settings->CancelButtonX : settings->AcceptButtonX, kXButtonCount))
      return true;
  }
  if (settings->GamepadD > 0) {
    const std::uint32_t bits = direct_button_bits(read_direct_pad(settings->GamepadD));
    if (button_in_set(bits, cancel ? settings->CancelButtonD : settings->AcceptButtonD, kDirectButtonCount))
      return true;
  }
  // The keyboard is read last, only when no configured pad button matched.
  return cancel ? any_key_down(kCancelKeys) : any_key_down(kAcceptKeys);
}

int system_query(int code) {
  if (code != 0) return -1;
  // Only code 0 is answered: 0 while the window is active, -1 otherwise.
  return IsWindowActive() != 0 ? 0 : -1;
}

namespace {
// pressed is 1 for one poll only, the first held poll after a released one: held 0,1,1,0,1 gives
// pressed 0,1,0,0,1.
void update_edge(int held, std::int32_t& latch, std::int32_t& pressed) {
  if (!held) {
    latch = 1;
    pressed = 0;
  } else if (latch == 1) {
    pressed = 1;
    latch = 0;
  } else {
    pressed = 0;
  }
}
}  // namespace

void input_poll() {
  int raw = read_direction_bits();
  int accept = button_check(kButtonAccept) ? 1 : 0;
  int cancel = button_check(kButtonCancel) ? 1 : 0;
  // While the window is inactive all input reads as released, which also re-arms both latches.
  if (system_query(0) != 0) raw = accept = cancel = 0;
  input_state.accept_held = accept;
  input_state.cancel_held = cancel;
  update_edge(cancel, input_state.cancel_latch, input_state.cancel_pressed);
  update_edge(accept, input_state.accept_latch, input_state.accept_pressed);
  // Only the four direction bits are kept.
  input_state.direction_bits = raw & 0xF;
}
