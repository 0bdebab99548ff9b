// A field pass test: the game at its start state with the sprite tables
// enlarged, a temporary folder for the sheets, and the picture the pass draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "field/field.h"
#include "support/field_picture.h"
#include "support/image_files.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

inline constexpr std::uint32_t kBlack = 0xFF000000u;
// A font sheet whose pixels name their place (support::coded_pixels).
inline constexpr std::uint32_t kFontTag = 0xFF800000u;

// What a single-byte character's glyph shows at its top-left pixel.
inline std::uint32_t glyph_colour(char c) {
  const int n = static_cast<unsigned char>(c) - 32;
  return support::coded_colour(kFontTag, n % 16 * 12 + 320, n / 16 * 24);
}

class FieldPassTest : public ::testing::Test {
 protected:
  // The test listener starts every test from the program's start state.
  void SetUp() override { support::enlarge_sprite_tables(); }

  // Runs the pass n times and keeps the last picture.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) draw_field();
    picture = support::field_pixels();
  }
  std::uint32_t at(int x, int y) const { return picture.at(static_cast<std::size_t>(y) * 640 + x); }
  // A system image ("system_graphic/<name>") of the given pixels, for the chapter
  // resource loader.
  void system_image(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels) const {
    dir.write("system_graphic/" + name, support::png_bytes(support::PngKind::Rgba, w, h, pixels));
  }
  void system_image(const std::string& name, int w, int h, std::uint32_t colour) const {
    system_image(name, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, colour));
  }

  support::TempDir dir;
  std::vector<std::uint32_t> picture;
};

// Each colour channel of the pixel within `tolerance` of the expected one.
inline ::testing::AssertionResult near_colour(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int g = static_cast<int>(got >> shift & 0xFF), w = static_cast<int>(want >> shift & 0xFF);
    if (std::abs(g - w) > tolerance) {
      // Formatted here: the failure takes each streamed value on its own, so a
      // std::hex streamed into it would not reach the numbers.
      std::ostringstream text;
      text << std::hex << std::setfill('0') << "got 0x" << std::setw(8) << got << ", want 0x" << std::setw(8) << want;
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

// A colour with each channel scaled by n / 255 (what alpha n makes of it over black).
inline std::uint32_t scaled_colour(std::uint32_t c, int n) {
  std::uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) out |= static_cast<std::uint32_t>((c >> shift & 0xFF) * n / 255) << shift;
  return out;
}
