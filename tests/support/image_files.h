// Writers of real PNG and JPEG files for tests, benchmarks and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

enum class PngKind {
  Rgba,          // 8-bit RGBA
  Rgb,           // 8-bit RGB, alpha dropped
  Palette,       // palette of the image's colours, alpha dropped
  PaletteTrns,   // palette with a tRNS chunk carrying each entry's alpha
  Grey,          // 8-bit grey (the green channel), alpha dropped
  GreyAlpha,     // 8-bit grey + alpha
  Rgba16,        // 16 bits per channel (each 8-bit value v written as v * 257)
};

// The bytes of a PNG file of w x h straight 0xAARRGGBB pixels.  Palette kinds
// take at most 256 distinct colours.  Empty on failure.
std::string png_bytes(PngKind kind, int width, int height,
                      const std::vector<std::uint32_t>& pixels);
// The bytes of a baseline JPEG file (alpha ignored).
std::string jpeg_bytes(int width, int height, const std::vector<std::uint32_t>& pixels,
                       int quality = 100);

// Random pixels, as a benchmark's stand-in for real pictures: opaque, keyed
// (each pixel transparent or opaque, as colour-keyed sheets load) or soft
// (a quarter transparent, a quarter opaque, half partly transparent).
enum class NoiseAlpha { Opaque, Keyed, Soft };
std::vector<std::uint32_t> noise_pixels(int width, int height, std::uint32_t seed, NoiseAlpha kind);

// w x h pixels each of its own colour (opaque), handy to follow pixels through a
// draw: 0xFF000000 | (x + 1) << 16 | (y + 1) << 8 | seed.
std::vector<std::uint32_t> unique_pixels(int width, int height, std::uint8_t seed = 0x40);

}  // namespace support
