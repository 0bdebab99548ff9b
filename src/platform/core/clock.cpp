// Millisecond clock, waiting and wall-clock time.
#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/platform.h"

using namespace plat_life;

std::int32_t ReadMillisecondClock() {
  return CurrentBackend() == BackendKind::Sdl ? sdl::clock_ms() : hl::clock_ms();
}

int WaitMilliseconds(std::int32_t ms) {
  if (CurrentBackend() == BackendKind::Sdl) {
    sdl::wait_ms(ms);
  } else {
    hl::wait_ms(ms);
  }
  return 0;
}

std::int64_t CurrentTimeSeconds() {
  return CurrentBackend() == BackendKind::Sdl ? sdl::unix_time() : hl::unix_time();
}
