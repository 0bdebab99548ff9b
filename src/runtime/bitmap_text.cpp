// The bitmap font renderer.
#include "runtime/bitmap_text.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "archive/file_ops.h"
#include "platform/platform.h"
#include "runtime/sprites.h"
#include "runtime/text.h"

namespace {

// The font sheet's layout: single-byte characters from x 320 in 12-pixel steps,
// the kana and symbol blocks from x 0 in 20-pixel steps, 24-pixel rows.
constexpr int kColumns = 16;
constexpr int kRowStep = 24;
constexpr int kSingleStep = 12;
constexpr int kSingleOriginX = 320;
constexpr int kKanaStep = 20;
constexpr int kKanaSize = 20;
constexpr int kSingleWidth = 10;
constexpr int kSingleHeight = 23;
constexpr int kKanjiCell = 21;
constexpr int kKanjiColumns = 48;
constexpr std::size_t kKanjiTableBytes = sizeof(kanji_glyphs);

bool sheet_ready(int slot) {
  return static_cast<int>(frames.size()) > kGlyphFrame && graph_count() > slot &&
         graph_slots[slot].handle != 0;
}

GlyphPlace kana_place(int n, int origin_y) {
  return GlyphPlace{kFontSheetSlot,    n % kColumns * kKanaStep, n / kColumns * kRowStep + origin_y,
                    kKanaSize,         kKanaSize,                kDoubleByteAdvance};
}

}  // namespace

GlyphPlace glyph_place(unsigned char lead, unsigned char trail) {
  if (lead == 0) {
    const int n = trail - 32;
    return GlyphPlace{kFontSheetSlot, n % kColumns * kSingleStep + kSingleOriginX,
                      n / kColumns * kRowStep, kSingleWidth, kSingleHeight, kSingleByteAdvance};
  }
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x9E) return kana_place(trail - 0x4F, 0);
  if (lead == 0x82 && trail >= 0x9F) return kana_place(trail - 158, 120);
  if (lead == 0x83) return kana_place(trail - 0x3F, 264);
  if (lead == 0x81 && trail >= 0x41 && trail <= 0x7F) return kana_place(trail - 0x3F, 408);
  const int g = kanji_glyphs[lead * 256 + trail];
  return GlyphPlace{kKanjiSheetSlot, g % kKanjiColumns * kKanjiCell, g / kKanjiColumns * kKanjiCell,
                    kKanjiCell,      kKanjiCell,                       kDoubleByteAdvance};
}

void text_set(const std::wstring& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), kTextBufferSize - 1);
  std::wmemcpy(text_buffer, text.data(), n);
  text_buffer[n] = L'\0';
}

void text_draw(int transparency) {
  // The buffer is read up to its zero, and never past its end.
  const std::wstring_view text(text_buffer, wcsnlen(text_buffer, kTextBufferSize));
  const std::string bytes = WideCharToMultiByte(kCodePageShiftJis, text);
  if (bytes.empty() || bytes == "0") return;

  int x = pen_x;
  const int y = pen_y;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char first = static_cast<unsigned char>(bytes[i]);
    GlyphPlace place;
    if (sjis_is_lead_byte(first)) {
      // A lead byte at the very end pairs with the terminating zero.
      const unsigned char trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
      place = glyph_place(first, trail);
      i += 2;
    } else {
      place = glyph_place(0, first);
      i += 1;
    }

    // A glyph whose sheet is missing is skipped rather than drawn with whatever
    // the scratch frame held before.
    if (sheet_ready(place.slot)) {
      pen_x = place.src_x;
      pen_y = place.src_y;
      frame_define(kGlyphFrame, place.slot, place.width, place.height);
      if (sprite_create(kGlyphSprite, kGlyphFrame) == 0) {
        Sprite& s = *sprites[kGlyphSprite];
        s.x = x;
        s.y = y;
        s.alpha = 255 - transparency;
        s.alpha_step = 0;
        s.alpha_target = 0;
        sprites_draw(kGlyphSprite, 1, kDrawOnly);
      }
    }

    pen_x = 0;
    pen_y = kRowStep;
    if (sheet_ready(kFontSheetSlot)) frame_define(kGlyphFrame, kFontSheetSlot, kKanaSize, kKanaSize);
    x += place.advance;
  }
}

void text_draw_at(const std::wstring& text, int x, int y, int transparency) {
  text_set(text);
  pen_x = x;
  pen_y = y;
  text_draw(transparency);
}

bool load_kanji_font() {
  // Without a chapter there is no kanji sheet to read.
  if (chapter_name.empty()) return false;
  const std::wstring sheet = wformat(L"%s/kanji.png", chapter_name.c_str());
  if (graph_count() > kKanjiSheetSlot) graph_load(kKanjiSheetSlot, sheet.c_str());

  const std::wstring table = wformat(L"%s/kanji.dat", chapter_name.c_str());
  const FileHandle file = file_open(table.c_str(), 0);
  if (file == 0) return false;
  file_read(kanji_glyphs, static_cast<std::uint32_t>(kKanjiTableBytes), file);
  file_close(file);
  return true;
}
