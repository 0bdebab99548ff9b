// Sprite-layer fixtures: the tables at their start-up size, a 640x480 picture to
// draw into, and images whose every pixel names where it came from.
#pragma once

#include <cstdint>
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
