// The bitmap font: where each character's glyph lies and how far the pen moves.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bitmap_text.h"

TEST(GlyphPlace, EveryRowOfTheGlyphTable) {
  kanji_glyphs[0x88 * 256 + 0x9F] = 100;
  kanji_glyphs[0x82 * 256 + 0x40] = 49;
  kanji_glyphs[0x81 * 256 + 0x80] = 47;
  struct Case {
    unsigned char lead, trail;
    GlyphPlace place;
  };
  const std::vector<Case> cases = {
      {0, 0x41, {53, 332, 48, 10, 23, 10}},        // A
      {0, 0x20, {53, 320, 0, 10, 23, 10}},         // space
      {0, 0x7E, {53, 320 + 14 * 12, 120, 10, 23, 10}},
      {0, 0xB1, {53, 320 + 1 * 12, 216, 10, 23, 10}},  // half-width katakana
      {0, 0x0A, {53, 320 - 6 * 12, -24, 10, 23, 10}},  // control codes wrap later
      {0x82, 0x4F, {53, 0, 0, 20, 20, 21}},        // full-width 0
      {0x82, 0x9E, {53, 15 * 20, 96, 20, 20, 21}},
      {0x82, 0x9F, {53, 20, 120, 20, 20, 21}},     // small a
      {0x82, 0xF1, {53, 3 * 20, 120 + 5 * 24, 20, 20, 21}},
      {0x83, 0x40, {53, 20, 264, 20, 20, 21}},     // katakana small a
      {0x83, 0x96, {53, 7 * 20, 264 + 5 * 24, 20, 20, 21}},
      {0x81, 0x41, {53, 40, 408, 20, 20, 21}},     // ideographic comma
      {0x81, 0x7F, {53, 0, 408 + 4 * 24, 20, 20, 21}},
      {0x88, 0x9F, {54, 84, 42, 21, 21, 21}},      // a kanji with entry 100
      {0x82, 0x40, {54, 21, 21, 21, 21, 21}},      // 0x82 below 0x4F: kanji sheet
      {0x81, 0x80, {54, 47 * 21, 0, 21, 21, 21}},  // 0x81 beyond 0x7F: kanji sheet
  };
  for (const Case& c : cases) {
    const GlyphPlace p = glyph_place(c.lead, c.trail);
    EXPECT_EQ(p.slot, c.place.slot) << std::hex << int(c.lead) << " " << int(c.trail);
    EXPECT_EQ(p.src_x, c.place.src_x) << std::hex << int(c.lead) << " " << int(c.trail);
    EXPECT_EQ(p.src_y, c.place.src_y) << std::hex << int(c.lead) << " " << int(c.trail);
    EXPECT_EQ(p.width, c.place.width) << std::hex << int(c.lead) << " " << int(c.trail);
    EXPECT_EQ(p.height, c.place.height);
    EXPECT_EQ(p.advance, c.place.advance);
  }
}

TEST(TextBuffer, LongTextIsCutToTheBuffer) {
  text_set(std::wstring(1500, L'a'));
  EXPECT_EQ(std::wstring(text_buffer).size(), static_cast<std::size_t>(kTextBufferSize - 1));
  text_set(L"abc");
  EXPECT_EQ(std::wstring(text_buffer), L"abc");
}
