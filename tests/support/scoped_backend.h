// Picks a back end for the life of a scope; afterwards the one picked before is
// back.  With reset_after, the platform layer is also reset on the way out, so
// that SDL lets go of a display whose server ends with the test.
#pragma once

#include "platform/headless.h"
#include "platform/platform.h"

namespace support {

class ScopedBackend {
 public:
  explicit ScopedBackend(BackendKind kind, bool reset_after = false)
      : previous_(CurrentBackend()), reset_after_(reset_after) {
    SelectBackend(kind);
  }
  ~ScopedBackend() {
    SelectBackend(previous_);
    if (reset_after_) headless::Reset();
  }
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;

 private:
  BackendKind previous_;
  bool reset_after_;
};

}  // namespace support
