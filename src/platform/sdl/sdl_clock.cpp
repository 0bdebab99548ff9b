// Real clock of the SDL back end.  Waiting sleeps in short slices and keeps
// handling window events, so the window stays responsive during long waits.
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/core/internal.h"
#include "platform/core/life_state.h"
#include "platform/sdl/sdl_backend.h"

namespace plat_life::sdl {

namespace {

using Clock = std::chrono::steady_clock;
// Waits are cut into slices of this length with a pump between them, so a 100 ms wait still
// handles window events about every 4 ms.
constexpr std::int32_t kWaitSliceMs = 4;
bool g_audio_from_clock = false;

// Fixed on the first call; every elapsed_ms and clock_ms value counts from this point.
Clock::time_point start_time() {
  static const Clock::time_point start = Clock::now();
  return start;
}

std::int64_t elapsed_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_time()).count();
}

}  // namespace

// Keeps the low 32 bits of the elapsed milliseconds, so the value wraps like a 32-bit tick counter
// instead of saturating.
std::int32_t clock_ms() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed_ms())); }

void wait_ms(std::int32_t ms) {
  // A zero or negative wait still pumps once below and then returns.
  const std::int64_t end = elapsed_ms() + (ms > 0 ? ms : 0);
  pump();
  // The last slice is cut to what is left: wait_ms(10) sleeps 4, 4, then 2.
  for (std::int64_t left = end - elapsed_ms(); left > 0; left = end - elapsed_ms()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(left < kWaitSliceMs ? left : kWaitSliceMs));
    pump();
  }
}

std::int64_t unix_time() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool audio_from_clock() { return g_audio_from_clock; }

void set_audio_from_clock(bool on) { g_audio_from_clock = on; }

void drive_audio_clock() {
  // The first call only records the time, so it advances nothing; last also moves while the clock
  // is not driving audio, so turning that on later does not replay the time it was off.
  static std::int64_t last = elapsed_ms();
  std::int64_t now = elapsed_ms();
  if (g_audio_from_clock && now > last) plat_internal::audio_advance_ms(static_cast<std::int32_t>(now - last));
  last = now;
}

}  // namespace plat_life::sdl
