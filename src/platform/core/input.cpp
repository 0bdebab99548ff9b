// Keyboard and pads.  Every read waits while the window is inactive and the program
// must not run then; an inactive window otherwise reads as nothing held.
#include <algorithm>

#include "platform/core/backend.h"
#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/platform.h"

using namespace plat_life;

namespace plat_life {

XPadState released_xpad() { return XPadState{}; }

DirectPadState released_dpad() {
  DirectPadState state{};
  std::fill(std::begin(state.pov), std::end(state.pov), kPovCentred);
  return state;
}

}  // namespace plat_life

int IsKeyDown(int dik_code) {
  plat_internal::wait_while_inactive();
  if (!g_status.active) return 0;
  return plat_backend::backend().key_down(dik_code);
}

int ReadPadXInput(int pad, XPadState* out) {
  plat_internal::wait_while_inactive();
  XPadState state = released_xpad();
  int result = plat_backend::backend().read_xpad(pad, &state);
  if (!g_status.active) state = released_xpad();
  if (out) *out = state;
  return result;
}

int ReadPadDirectInput(int pad, DirectPadState* out) {
  plat_internal::wait_while_inactive();
  DirectPadState state = released_dpad();
  int result = plat_backend::backend().read_dpad(pad, &state);
  if (!g_status.active) state = released_dpad();
  if (out) *out = state;
  return result;
}
