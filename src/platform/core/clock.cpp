// Millisecond clock, waiting and wall-clock time.
#include "platform/core/backend.h"
#include "platform/platform.h"

// Reads the selected back end's clock; with a virtual clock it moves only through waits or test
// advances.
std::int32_t ReadMillisecondClock() { return plat_backend::backend().clock_ms(); }

int WaitMilliseconds(std::int32_t ms) {
  plat_backend::backend().wait_ms(ms);
  // The back end's wait reports no failure, so this is always 0.
  return 0;
}

std::int64_t CurrentTimeSeconds() { return plat_backend::backend().unix_time(); }
