// The bitmap-font sheets: "system_graphic/font.png" (single-byte characters,
// kana and common symbols at fixed cells) and the chapter's "kanji.png" with its
// glyph table "kanji.dat" (every other double-byte character of code page 932
// that the font has, one 21x21 cell each, 48 to a row).
#include <map>
#include <string>

#include "platform/platform.h"
#include "sample_data/sample_data.h"
#include "support/field_data_builders.h"
#include "support/image_files.h"

namespace sample {

namespace {

// Grey ink and shadow, so that the sheets are stored as grey and alpha.
constexpr std::uint32_t kInk = rgb(236, 236, 236);
constexpr std::uint32_t kShadow = argb(200, 22, 22, 22);
constexpr int kWideSize = 19;    // pixel size of the double-byte glyphs
constexpr int kNarrowSize = 20;  // the single-byte glyphs: half of 20 wide
constexpr int kBaseline = 17;    // from the top of a cell
constexpr int kKanjiCell = 21;
constexpr int kKanjiColumns = 48;

// One character drawn into the cell (x, y, w, h) with its shadow.
void put_cell(Picture& sheet, char32_t c, int size, int x, int y, int w, int h, int pen_dx) {
  draw_glyph_clipped(sheet, x + pen_dx + 1, y + kBaseline + 1, c, size, kShadow, x, y, w, h);
  draw_glyph_clipped(sheet, x + pen_dx, y + kBaseline, c, size, kInk, x, y, w, h);
}

// A sheet of grey pixels as a grey-and-alpha PNG (a quarter of the size of RGBA).
std::string grey_png(const Picture& sheet) {
  return support::png_bytes(support::PngKind::GreyAlpha, sheet.width, sheet.height, sheet.pixels);
}

// The character of a double-byte code, or 0 when code page 932 leaves it undefined.
char32_t decode_pair(int lead, int trail) {
  const char bytes[2] = {char(lead), char(trail)};
  const std::wstring w = MultiByteToWideChar(932, bytes, 2);
  if (w.size() != 1) return 0;
  // Undefined pairs decode to the code page's default character, which is 0x8145.
  if (w[0] == L'\u30FB' && !(lead == 0x81 && trail == 0x45)) return 0;
  return char32_t(w[0]);
}

bool is_lead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The font sheet's cell of a double-byte character, when the sheet serves it.
bool font_sheet_cell(int lead, int trail, int* x, int* y) {
  int n = 0, top = 0;
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x9E) {
    n = trail - 0x4F;
  } else if (lead == 0x82 && trail >= 0x9F) {
    n = trail - 158, top = 120;
  } else if (lead == 0x83) {
    n = trail - 0x3F, top = 264;
  } else if (lead == 0x81 && trail >= 0x41 && trail <= 0x7F) {
    n = trail - 0x3F, top = 408;
  } else {
    return false;
  }
  *x = 20 * (n % 16);
  *y = 24 * (n / 16) + top;
  return true;
}

std::string font_sheet() {
  Picture sheet = blank_picture(512, 528);
  // Single bytes from 0x20: ASCII, then the half-width katakana 0xA1-0xDF.
  for (int c = 0x20; c <= 0xDF; ++c) {
    char32_t u = 0;
    if (c <= 0x7E) u = char32_t(c);
    else if (c >= 0xA1) u = char32_t(0xFF61 + (c - 0xA1));
    if (!u || u == U' ') continue;
    const int n = c - 0x20;
    put_cell(sheet, u, kNarrowSize, 320 + 12 * (n % 16), 24 * (n / 16), 10, 23, 0);
  }
  for (int lead : {0x81, 0x82, 0x83})
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      int x = 0, y = 0;
      if (!is_trail(trail) || !font_sheet_cell(lead, trail, &x, &y)) continue;
      // The Greek letters after the katakana (0x839F on) would land on the
      // symbol rows: the game cannot show them.
      if (lead == 0x83 && trail > 0x96) continue;
      const char32_t u = decode_pair(lead, trail);
      if (u && u != U'\u3000') put_cell(sheet, u, kWideSize, x, y, 20, 20, 0);
    }
  return grey_png(sheet);
}

void add_kanji(DataFiles& files) {
  // Glyph 0 is the blank cell: undefined codes, the ideographic space and every
  // character the font lacks draw it.
  std::vector<std::int32_t> table(65536, 0);
  std::map<char32_t, int> glyph_of;
  std::vector<char32_t> glyphs = {0};
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      int x = 0, y = 0;
      if (!is_trail(trail) || font_sheet_cell(lead, trail, &x, &y)) continue;
      const char32_t u = decode_pair(lead, trail);
      if (!u || u == U'\u3000' || !font_has_glyph(u)) continue;
      auto [it, added] = glyph_of.emplace(u, int(glyphs.size()));
      if (added) glyphs.push_back(u);
      table[std::size_t(lead) * 256 + trail] = it->second;
    }
  }
  const int rows = (int(glyphs.size()) + kKanjiColumns - 1) / kKanjiColumns;
  Picture sheet = blank_picture(kKanjiColumns * kKanjiCell, rows * kKanjiCell);
  for (std::size_t g = 1; g < glyphs.size(); ++g) {
    const int x = kKanjiCell * int(g % kKanjiColumns), y = kKanjiCell * int(g / kKanjiColumns);
    put_cell(sheet, glyphs[g], kWideSize, x, y, kKanjiCell, kKanjiCell, 1);
  }
  files["chap1/kanji.png"] = grey_png(sheet);
  files["chap1/kanji.dat"] = support::i32_bytes(table);
}

}  // namespace

void add_font_sheets(DataFiles& files) {
  files["system_graphic/font.png"] = font_sheet();
  add_kanji(files);
}

}  // namespace sample
