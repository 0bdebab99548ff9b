// Text drawn with the font and kanji sheets into a 640x480 picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "platform/headless.h"
#include "runtime/bitmap_text.h"
#include "runtime/sprites.h"
#include "support/image_files.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

namespace {

// A pixel still at this colour after a draw was never written, which is how the tests check that a
// glyph ends where it should and that skipped text leaves the picture alone.
constexpr std::uint32_t kBackground = support::SpritePicture::kBackground;
// The two tags differ, so coded_colour gives the font sheet and the kanji sheet distinct pixels,
// and a wrong pixel shows which sheet it came from.
constexpr std::uint32_t kFontTag = 0xFF800000u;
constexpr std::uint32_t kKanjiTag = 0xFF400000u;

// Every pixel of a sheet names its sheet and its own position, so each drawn
// pixel shows which source pixel it came from.
std::uint32_t sheet_colour(std::uint32_t tag, int x, int y) { return support::coded_colour(tag, x, y); }

// Puts a 512x560 coded image in the font sheet slot and a 1008x1008 one in the kanji sheet slot;
// either can be left out to see how drawing copes without that sheet.
struct TextPicture : support::SpritePicture {
  explicit TextPicture(bool font_sheet = true, bool kanji_sheet = true) {
    if (font_sheet) support::coded_image_in_slot(kFontSheetSlot, kFontTag, 512, 560);
    if (kanji_sheet) support::coded_image_in_slot(kKanjiSheetSlot, kKanjiTag, 1008, 1008);
  }
  // The glyph of the given sheet and source rectangle lies at (x, y) exactly.
  void expect_glyph(int x, int y, std::uint32_t tag, int sx, int sy, int gw, int gh) const {
    // The picture is row-major and 640 wide, so pixel (x+u, y+v) is at (y+v)*640 + x+u. The ASSERT
    // returns from this helper at the first wrong pixel, so a bad glyph is reported once, not once
    // per pixel.
    const std::vector<std::uint32_t> px = pixels();
    for (int v = 0; v < gh; ++v)
      for (int u = 0; u < gw; ++u)
        ASSERT_EQ(px[static_cast<std::size_t>(y + v) * 640 + x + u], sheet_colour(tag, sx + u, sy + v))
            << "glyph pixel " << u << "," << v << " at " << x << "," << y;
  }
};

// text_draw starts from pen_x and pen_y, so they are set after text_set and before the draw.
void draw(const std::wstring& text, int x, int y, int transparency = 0) {
  text_set(text);
  pen_x = x;
  pen_y = y;
  text_draw(transparency);
}

}  // namespace

TEST(TextDrawPicture, EachGlyphRowComesFromItsSourceRectangle) {
  TextPicture picture;
  // On the 1008-wide kanji sheet with 21-pixel cells there are 48 cells per row. Entry 100 = 2*48
  // + 4, so the glyph is at (4*21, 2*21) = (84, 42).
  kanji_glyphs[0x88 * 256 + 0x9F] = 100;   // 亜
  struct Case {
    std::wstring text;
    std::uint32_t tag;
    int sx, sy, gw, gh;
  };
  // Half-width cells are 12 by 24 from x 320, 16 per row, counted from 0x20, and 10x23 of each is
  // drawn. 'A' is 0x41 - 0x20 = 33, which is row 2, column 1, so (332, 48). '~' is 94, which is
  // row 5, column 14. Full-width glyphs are 20x20.
  const std::vector<Case> cases = {
      {L"A", kFontTag, 332, 48, 10, 23},
      {L"~", kFontTag, 320 + 14 * 12, 120, 10, 23},
      {L"０", kFontTag, 0, 0, 20, 20},          // 0x82 0x4F
      {L"ぁ", kFontTag, 20, 120, 20, 20},       // 0x82 0x9F
      {L"ァ", kFontTag, 20, 264, 20, 20},       // 0x83 0x40
      {L"、", kFontTag, 40, 408, 20, 20},       // 0x81 0x41
      {L"亜", kKanjiTag, 84, 42, 21, 21},       // 0x88 0x9F, entry 100
  };
  for (const Case& c : cases) {
    picture.clear();
    draw(c.text, 100, 60);
    picture.expect_glyph(100, 60, c.tag, c.sx, c.sy, c.gw, c.gh);
    // The pixel just past the glyph is still background, so no more than gw columns were copied.
    // Whatever the start, the pen ends at (0, 24).
    EXPECT_EQ(picture.at(100 + c.gw, 60), kBackground);
    EXPECT_EQ(pen_x, 0);
    EXPECT_EQ(pen_y, 24);
  }
}

TEST(TextDrawPicture, PenAdvanceAndStateAfterDrawing) {
  TextPicture picture;
  draw(L"あA", 100, 200);
  // The source x of あ is (0xA0 - 158) % 16 * 20 = 40. It is full-width, so 'A' follows 21 pixels
  // on at 121, and the glyph sprite keeps that last position.
  picture.expect_glyph(100, 200, kFontTag, (0xA0 - 158) % 16 * 20, 120, 20, 20);
  picture.expect_glyph(121, 200, kFontTag, 332, 48, 10, 23);
  EXPECT_EQ(pen_x, 0);
  EXPECT_EQ(pen_y, 24);
  ASSERT_TRUE(sprites[kGlyphSprite]);
  EXPECT_EQ(sprites[kGlyphSprite]->x, 121);
  EXPECT_EQ(sprites[kGlyphSprite]->y, 200);
  const SpriteFrame& f = frames[kGlyphFrame];
  EXPECT_EQ(f.graph_slot, kFontSheetSlot);
  EXPECT_EQ(f.src_x, 0);
  EXPECT_EQ(f.src_y, 24);
  EXPECT_EQ(f.width, 20);
  EXPECT_EQ(f.height, 20);
}

TEST(TextDrawPicture, ZeroAloneDrawsNothingButTwoZerosDraw) {
  TextPicture picture;
  const std::vector<std::uint32_t> blank = picture.pixels();
  pen_x = 5;
  draw(L"0", 10, 10);
  EXPECT_EQ(picture.pixels(), blank);
  EXPECT_EQ(pen_x, 10);          // untouched by a text that draws nothing
  draw(L"", 10, 10);
  EXPECT_EQ(picture.pixels(), blank);
  // Unlike a lone '0', "00" draws both glyphs. '0' is 0x30, cell 16, which is row 1, column 0, so
  // (320, 24), and the second glyph follows 10 pixels on.
  draw(L"00", 10, 10);
  picture.expect_glyph(10, 10, kFontTag, 320, 24, 10, 23);   // '0' is cell 16
  picture.expect_glyph(20, 10, kFontTag, 320, 24, 10, 23);
}

TEST(TextDrawPicture, TransparencyRunsFromOpaqueToInvisible) {
  TextPicture picture;
  const std::vector<std::uint32_t> blank = picture.pixels();
  // A transparency of 255 leaves the picture as it was. 128 gives a colour that is neither
  // background nor source. 0 copies the sheet pixel exactly.
  draw(L"AAAA", 300, 300, 255);
  EXPECT_EQ(picture.pixels(), blank);
  draw(L"A", 300, 300, 128);
  const std::uint32_t half = picture.at(300, 300);
  EXPECT_NE(half, kBackground);
  EXPECT_NE(half, sheet_colour(kFontTag, 332, 48));
  draw(L"A", 300, 300, 0);
  EXPECT_EQ(picture.at(300, 300), sheet_colour(kFontTag, 332, 48));
}

TEST(TextDrawPicture, MissingKanjiSheetSkipsItsGlyphs) {
  TextPicture picture(true, false);
  kanji_glyphs[0x88 * 256 + 0x9F] = 100;
  draw(L"A", 50, 50);                 // frame 1000 now holds a font cell
  picture.clear();
  const std::vector<std::uint32_t> blank = picture.pixels();
  draw(L"亜", 50, 50);
  EXPECT_EQ(picture.pixels(), blank);
  // With no kanji sheet the kanji glyph is skipped, yet it still moves the pen by 21: 'A' lands at
  // 71 and (50, 50) stays background.
  draw(L"亜A", 50, 50);
  picture.expect_glyph(71, 50, kFontTag, 332, 48, 10, 23);
  EXPECT_EQ(picture.at(50, 50), kBackground);
}

TEST(TextDrawPicture, WithoutAnySheetNothingIsDrawn) {
  TextPicture picture(false, false);
  const std::vector<std::uint32_t> blank = picture.pixels();
  // Nothing is drawn at all, but the pen still ends at (0, 24).
  draw(L"Aあ亜", 50, 50);
  EXPECT_EQ(picture.pixels(), blank);
  EXPECT_EQ(pen_x, 0);
  EXPECT_EQ(pen_y, 24);
}

TEST(TextDrawPicture, FullBufferWithoutItsZeroStopsAtTheEnd) {
  TextPicture picture;
  std::fill(text_buffer, text_buffer + kTextBufferSize, L'A');
  // A buffer full of 'A' has no terminator to stop at. Starting at -9990 puts glyph 999 at -9990 +
  // 999*10 = 0, where its pixels are checked.
  pen_x = -9990;
  pen_y = 40;
  text_draw(0);
  ASSERT_TRUE(sprites[kGlyphSprite]);
  EXPECT_EQ(sprites[kGlyphSprite]->x, -9990 + (kTextBufferSize - 1) * 10);   // the last glyph
  picture.expect_glyph(0, 40, kFontTag, 332, 48, 10, 23);
  // Restores a terminated buffer so later tests do not read the filled one.
  text_set(L"");
}

TEST(KanjiFont, SheetAndTableFromTheChapterFolder) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  // The table holds 65536 four-byte entries, indexed by lead*256 + trail.
  std::string table(262144, '\0');
  const int entry = 0x88 * 256 + 0x9F;
  table[entry * 4] = 100;
  table[entry * 4 + 1] = 1;          // 356, little-endian
  dir.write("chap2/kanji.dat", table);
  dir.write("chap2/kanji.png",
            support::png_bytes(support::PngKind::Rgba, 42, 21, support::coded_pixels(kKanjiTag, 42, 21)));
  chapter_name = L"chap2";
  EXPECT_TRUE(load_kanji_font());
  EXPECT_EQ(kanji_glyphs[entry], 356);
  EXPECT_GT(graph_slots[kKanjiSheetSlot].handle, 0);
  EXPECT_EQ(graph_slots[kKanjiSheetSlot].width, 42);

  // A short table fills only the start; a missing one keeps the table.
  dir.write("chap3/kanji.dat", std::string("\x07\x00\x00\x00", 4));
  chapter_name = L"chap3";
  // A table without a sheet still loads and returns true, but the sheet slot is emptied.
  EXPECT_TRUE(load_kanji_font());
  EXPECT_EQ(kanji_glyphs[0], 7);
  EXPECT_EQ(kanji_glyphs[entry], 356);
  EXPECT_EQ(graph_slots[kKanjiSheetSlot].handle, 0);   // no sheet there
  chapter_name = L"chap4";
  // With neither file, and again with no chapter at all, loading fails and the table keeps its
  // values.
  EXPECT_FALSE(load_kanji_font());
  EXPECT_EQ(kanji_glyphs[0], 7);
  chapter_name.clear();
  EXPECT_FALSE(load_kanji_font());
}
