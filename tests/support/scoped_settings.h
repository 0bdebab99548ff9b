// A settings record with the built-in defaults, made the game's settings while it
// lives (the previous record comes back afterwards).
#pragma once

#include "runtime/settings.h"
#include "state/runtime_state.h"

namespace support {

class ScopedSettings {
 public:
  ScopedSettings() : previous_(settings) {
    settings_init(&record_);
    settings = &record_;
  }
  ~ScopedSettings() { settings = previous_; }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  Settings* operator->() { return &record_; }
  Settings& record() { return record_; }

 private:
  Settings record_{};
  Settings* previous_;
};

}  // namespace support
