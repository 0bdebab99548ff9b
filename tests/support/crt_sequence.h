// The C runtime's random generator replayed in a test, to know what the game
// draws from crt_rand after crt_srand(seed).
#pragma once

#include <cstdint>

namespace support {

struct CrtSequence {
  std::uint32_t seed;
  int next() {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7fff);
  }
};

}  // namespace support
