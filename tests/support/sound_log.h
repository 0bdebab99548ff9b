// Reading the headless back end's sound log in tests.
#pragma once

#include "platform/headless.h"

namespace support {

// The last volume given to a handle, or -999 when none was.
inline int last_volume(SoundHandle handle) {
  int v = -999;
  for (const auto& e : headless::SoundLog())
    if (e.op == headless::SoundEvent::Volume && e.handle == handle) v = e.a;
  return v;
}

}  // namespace support
