// Sprite-layer fixtures.
#include "support/sprite_picture.h"

#include <utility>

#include "platform/headless.h"
#include "runtime/bitmap_text.h"
#include "runtime/sprites.h"
#include "support/reference_raster.h"

namespace support {

void enlarge_sprite_tables() {
  graph_table_resize(kGraphSlotCount);
  frame_table_resize(kFrameCount);
  sprite_table_resize(kSpriteCount);
}

std::uint32_t coded_colour(std::uint32_t tag, int x, int y) {
  // x is shifted past y's ten bits, so tag | (3 << 10) | 5 is tag | 0xC05. Decoding reads x from 9
  // bits and y from 10, so it expects x below 512, y below 1024 and a tag with bits 0..18 clear.
  return tag | (static_cast<std::uint32_t>(x) << 10) | static_cast<std::uint32_t>(y);
}

std::vector<std::uint32_t> coded_pixels(std::uint32_t tag, int width, int height) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<std::size_t>(y) * width + x] = coded_colour(tag, x, y);
  return px;
}

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr std::uint32_t kCodeBits = 0x7FFFFu;   // x << 10 | y of a coded pixel

// The single-byte character whose glyph starts at this pixel; 0 when none does.
wchar_t glyph_at(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int x, int y) {
  if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return 0;
  const std::size_t at = static_cast<std::size_t>(y) * kPictureWidth + x;
  // A pixel belongs to the image only when all of its bits outside the code bits equal tag.
  if (at >= picture.size() || (picture[at] & ~kCodeBits) != tag) return 0;
  const int src_x = static_cast<int>(picture[at] >> 10 & 0x1FF), src_y = static_cast<int>(picture[at] & 0x3FF);
  // Printable single-byte characters 32..126 are tried in order, and the first whose sheet place
  // is the decoded (src_x, src_y) is returned.
  for (int c = 32; c < 127; ++c) {
    const GlyphPlace place = glyph_place(0, static_cast<unsigned char>(c));
    if (place.src_x == src_x && place.src_y == src_y) return static_cast<wchar_t>(c);
  }
  return 0;
}

// The same for a glyph drawn at `alpha` over `background`: the character whose
// top-left pixel, blended so, gives this pixel; 0 when none or more than one does.
wchar_t blended_glyph_at(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int x, int y, int alpha,
                         std::uint32_t background) {
  if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return 0;
  const std::size_t at = static_cast<std::size_t>(y) * kPictureWidth + x;
  if (at >= picture.size()) return 0;
  wchar_t found = 0;
  for (int c = 32; c < 127; ++c) {
    const GlyphPlace place = glyph_place(0, static_cast<unsigned char>(c));
    // The top-left colour of each candidate is blended over background with ref_blend mode 1 at
    // alpha and compared exactly with the pixel.
    const std::uint32_t drawn = ref_blend(background, coded_colour(tag, place.src_x, place.src_y), 1, alpha);
    if (drawn != picture[at]) continue;
    // A second match makes the reading ambiguous, so 0 is returned instead of either character.
    if (found != 0) return 0;
    found = static_cast<wchar_t>(c);
  }
  return found;
}

}  // namespace

std::wstring coded_text_at(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int x, int y) {
  std::wstring text;
  for (wchar_t c = glyph_at(picture, tag, x, y); c != 0; c = glyph_at(picture, tag, x, y)) {
    text += c;
    x += glyph_place(0, static_cast<unsigned char>(c)).advance;
  }
  return text;
}

std::wstring coded_text_at(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int x, int y, int alpha,
                          std::uint32_t background) {
  std::wstring text;
  for (wchar_t c = blended_glyph_at(picture, tag, x, y, alpha, background); c != 0;
       c = blended_glyph_at(picture, tag, x, y, alpha, background)) {
    text += c;
    x += glyph_place(0, static_cast<unsigned char>(c)).advance;
  }
  return text;
}

int coded_text_start(const std::vector<std::uint32_t>& picture, std::uint32_t tag, int from, int y) {
  // A negative from is clamped to 0. Only glyph_at is used here, so it finds unblended lines only.
  for (int x = from < 0 ? 0 : from; x < kPictureWidth; ++x)
    if (glyph_at(picture, tag, x, y) != 0) return x;
  return -1;
}

std::vector<CodedLine> coded_lines(const std::vector<std::uint32_t>& picture, std::uint32_t tag) {
  std::vector<CodedLine> lines;
  for (int y = 0; y < kPictureHeight; ++y) {
    // After a line is read, x moves past the advances of all its glyphs, so the next search starts
    // after the line and no glyph is read twice.
    for (int x = coded_text_start(picture, tag, 0, y); x >= 0; x = coded_text_start(picture, tag, x, y)) {
      CodedLine line{x, y, coded_text_at(picture, tag, x, y)};
      for (wchar_t c : line.text) x += glyph_place(0, static_cast<unsigned char>(c)).advance;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

GraphHandle coded_image_in_slot(int slot, std::uint32_t tag, int width, int height) {
  const GraphHandle g = headless::MakeGraph(width, height, coded_pixels(tag, width, height));
  // The slot is written only for a positive handle; otherwise it keeps what it held, and the
  // handle is still returned.
  if (g > 0) graph_slots[slot] = GraphSlot{g, width, height};
  return g;
}

SpritePicture::SpritePicture() {
  // The tables are enlarged before any drawing, and then the 640x480 picture becomes the draw
  // target, so clear() fills it.
  enlarge_sprite_tables();
  handle_ = CreateDrawableGraph(640, 480, 1);
  SelectDrawTarget(handle_);
  clear();
}

void SpritePicture::clear() const {
  // kBackground is split into channels: 0xFF102030 gives red 0x10, green 0x20 and blue 0x30, with
  // alpha 255.
  fill_colour = FillColour{(kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF, 255};
  fill_box(0, 0, 640, 480);
}

std::vector<std::uint32_t> SpritePicture::pixels() const {
  int w = 0, h = 0;
  // The width and height read back are dropped; callers index the pixels at 640 per row.
  return headless::ReadGraphPixels(handle_, &w, &h);
}

std::uint32_t SpritePicture::at(int x, int y) const {
  // Each call reads back the whole picture, and vector::at throws std::out_of_range for a position
  // past its end.
  return pixels().at(static_cast<std::size_t>(y) * 640 + x);
}

}  // namespace support
