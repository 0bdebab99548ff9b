// Headless clock: virtual milliseconds that only waiting and Advance move; nothing
// sleeps.  The mixer moves with it.
#include <algorithm>
#include <limits>

#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"

namespace plat_life::hl {

namespace {
std::int64_t g_unix_base = 0;   // CurrentTimeSeconds at virtual time 0
}

std::int64_t g_now_ms = 0;
std::int64_t g_blocked_ms = 0;

void advance_clock(std::int64_t ms) {
  while (ms > 0) {
    auto step = static_cast<std::int32_t>(
        std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
    g_now_ms += step;
    ms -= step;
    plat_internal::audio_advance_ms(step);
  }
}

// The millisecond clock wraps like a 32-bit tick count.
std::int32_t clock_ms() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(g_now_ms)); }

void wait_ms(std::int32_t ms) {
  advance_clock(ms);
  apply_due_events();
}

std::int64_t unix_time() { return g_unix_base + g_now_ms / 1000; }

void reset_clock() {
  g_now_ms = 0;
  g_blocked_ms = 0;
  g_unix_base = 0;
}

}  // namespace plat_life::hl

namespace headless {

std::int32_t Now() { return plat_life::hl::clock_ms(); }

void Advance(std::int32_t ms) { plat_life::hl::advance_clock(ms); }

void SetUnixTime(std::int64_t seconds) {
  plat_life::hl::g_unix_base = seconds - plat_life::hl::g_now_ms / 1000;
}

std::int32_t BlockedMs() {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(plat_life::hl::g_blocked_ms, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace headless
