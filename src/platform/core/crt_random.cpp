// The C runtime's random generator: a linear congruence over 32 bits whose
// result is bits 16-30.  Seeded with 1 until crt_srand runs.
#include <cstdint>

#include "platform/platform.h"

namespace {
constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;
std::uint32_t g_seed = 1;
}  // namespace

void crt_srand(std::uint32_t seed) { g_seed = seed; }

int crt_rand() {
  g_seed = g_seed * kMultiplier + kIncrement;
  return static_cast<int>((g_seed >> 16) & 0x7fff);
}
