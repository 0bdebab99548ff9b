// Sound files are outside input: decoding any bytes must fail cleanly or give a
// well-formed sound, never crash or overrun.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/mixer.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};
Input g_input;

const LoaderFileAccess kInputAccess{
    [](const wchar_t*) -> std::intptr_t {
      g_input.at = 0;
      return reinterpret_cast<std::intptr_t>(&g_input);
    },
    [](std::intptr_t) -> std::uint64_t { return g_input.at; },
    [](std::intptr_t, std::int64_t offset, int origin) -> int {
      const std::int64_t base = origin == 0 ? 0 : origin == 1 ? std::int64_t(g_input.at)
                                                              : std::int64_t(g_input.size);
      if (base + offset < 0 || base + offset > std::int64_t(g_input.size)) return -1;
      g_input.at = std::size_t(base + offset);
      return 0;
    },
    [](void* buffer, std::size_t size, std::size_t count, std::intptr_t) -> std::size_t {
      if (size == 0) return 0;
      const std::size_t n = std::min(count, (g_input.size - g_input.at) / size);
      if (n) std::memcpy(buffer, g_input.data + g_input.at, n * size);
      g_input.at += n * size;
      return n;
    },
    [](std::intptr_t) -> int { return g_input.at >= g_input.size ? -1 : 0; },
    [](std::intptr_t) -> int { return 0; },
};

// Enough for any sound a small input can honestly hold; keeps each run quick.
constexpr std::int64_t kFuzzMaxFrames = 48000 * 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_input = Input{data, size, 0};
  plat_sound::DecodedSound sound;
  if (plat_sound::decode_ogg(kInputAccess, L"fuzz.ogg", &sound, kFuzzMaxFrames)) {
    if (sound.channels < 1 || sound.channels > 2 || sound.rate <= 0) __builtin_trap();
    if (sound.pcm.size() % std::size_t(sound.channels) != 0) __builtin_trap();
  }
  return 0;
}
