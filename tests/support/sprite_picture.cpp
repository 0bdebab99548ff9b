// Sprite-layer fixtures.
#include "support/sprite_picture.h"

#include "platform/headless.h"
#include "runtime/sprites.h"

namespace support {

void enlarge_sprite_tables() {
  graph_table_resize(kGraphSlotCount);
  frame_table_resize(kFrameCount);
  sprite_table_resize(kSpriteCount);
}

std::uint32_t coded_colour(std::uint32_t tag, int x, int y) {
  return tag | (static_cast<std::uint32_t>(x) << 10) | static_cast<std::uint32_t>(y);
}

std::vector<std::uint32_t> coded_pixels(std::uint32_t tag, int width, int height) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<std::size_t>(y) * width + x] = coded_colour(tag, x, y);
  return px;
}

GraphHandle coded_image_in_slot(int slot, std::uint32_t tag, int width, int height) {
  const GraphHandle g = headless::MakeGraph(width, height, coded_pixels(tag, width, height));
  if (g > 0) graph_slots[slot] = GraphSlot{g, width, height};
  return g;
}

SpritePicture::SpritePicture() {
  enlarge_sprite_tables();
  handle_ = CreateDrawableGraph(640, 480, 1);
  SelectDrawTarget(handle_);
  clear();
}

void SpritePicture::clear() const {
  fill_colour = FillColour{(kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF, 255};
  fill_box(0, 0, 640, 480);
}

std::vector<std::uint32_t> SpritePicture::pixels() const {
  int w = 0, h = 0;
  return headless::ReadGraphPixels(handle_, &w, &h);
}

std::uint32_t SpritePicture::at(int x, int y) const {
  return pixels().at(static_cast<std::size_t>(y) * 640 + x);
}

}  // namespace support
