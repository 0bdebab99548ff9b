// Sprite-layer fixtures: the tables at their start-up size, a 640x480 picture to
// draw into, and images whose every pixel names where it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace support {

// Graph slots, frames and sprites enlarged as start-up does.
void enlarge_sprite_tables();

// The colour of source pixel (x, y) of a coded image: tag | x << 10 | y, so a drawn
// pixel shows which image (tag) and which of its pixels it came from.
std::uint32_t coded_colour(std::uint32_t tag, int x, int y);
std::vector<std::uint32_t> coded_pixels(std::uint32_t tag, int width, int height);
// A coded image put into a graph slot as if graph_load had loaded it.
GraphHandle coded_image_in_slot(int slot, std::uint32_t tag, int width, int height);

// The text a line drawn with a coded font sheet (tag) shows on a 640-wide
// picture, read from the glyph whose top-left pixel is at (x, y): each glyph's
// top-left pixel names its place on the sheet, and the next glyph starts the
// glyph's advance further on.  Single-byte characters only; the reading stops at
// the first pixel that is no glyph's top-left.
std::wstring coded_text_at(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int x, int y);
// The same for a line drawn half transparent: with sprite alpha `alpha` (1-255)
// over an opaque `background` colour (0xAARRGGBB).  A glyph is read only when no
// other glyph of the sheet would blend to the same colour.
std::wstring coded_text_at(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int x, int y, int alpha,
                           std::uint32_t background);
// The first x at or after `from` on row y where such a line starts; -1 if none.
int coded_text_start(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int from, int y);
// Every such line on the picture, row by row, left to right.
struct CodedLine {
  int x, y;
  std::wstring text;
};
std::vector<CodedLine> coded_lines(const std::vector<std::uint32_t>& picture, std::uint32_t tag);

// A 640x480 drawable picture, selected as the draw target and filled with an
// opaque background (the sprite tables are enlarged first).
class SpritePicture {
 public:
  static constexpr std::uint32_t kBackground = 0xFF102030;
  SpritePicture();
  void clear() const;                                 // back to the background
  std::vector<std::uint32_t> pixels() const;          // row by row, 640 per row
  std::uint32_t at(int x, int y) const;
  GraphHandle handle() const { return handle_; }

 private:
  GraphHandle handle_;
};

}  // namespace support
