// Headless keyboard and pads: what the scripted events left.
#include "platform/core/life_state.h"
#include "platform/headless/headless_state.h"

namespace plat_life::hl {

InputState g_input;

// Codes outside 0..255 read as released instead of indexing past the key array.
int key_down(int dik_code) {
  if (dik_code < 0 || dik_code >= kKeyCount) return 0;
  return g_input.keys[dik_code] ? 1 : 0;
}

// Returns -1 and leaves out untouched when the pad number was never scripted or has been removed.
int read_xpad(int pad, XPadState* out) {
  auto found = g_input.xpads.find(pad);
  if (found == g_input.xpads.end()) return -1;
  *out = found->second;
  return 0;
}

int read_dpad(int pad, DirectPadState* out) {
  auto found = g_input.dpads.find(pad);
  if (found == g_input.dpads.end()) return -1;
  *out = found->second;
  return 0;
}

void reset_input() { g_input = InputState{}; }

}  // namespace plat_life::hl
