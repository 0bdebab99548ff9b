// The bitmap font: text drawn glyph by glyph from the font sheet (graph slot 53)
// and the chapter's kanji sheet (graph slot 54) through the sprite layer.
#pragma once

#include <string>

#include "state/runtime_state.h"

inline constexpr int kFontSheetSlot = 53;
inline constexpr int kKanjiSheetSlot = 54;
inline constexpr int kGlyphFrame = 1000;   // scratch frame and sprite of each glyph
inline constexpr int kGlyphSprite = 1000;

// Where a character's glyph lies: sheet slot, source position (before it is
// wrapped into the sheet) and size, and how far the pen moves after it.
struct GlyphPlace {
  int slot;
  int src_x, src_y;
  int width, height;
  int advance;
};
// lead is 0 for a single-byte character (then trail is the byte).
GlyphPlace glyph_place(unsigned char lead, unsigned char trail);

// Copies a text into text_buffer (cut to fit).
void text_set(const std::wstring& text);
// Draws text_buffer as one line at the pen; transparency 0 opaque .. 255 invisible.
void text_draw(int transparency);
// The text copied into text_buffer and drawn with the pen at (x, y).
void text_draw_at(const std::wstring& text, int x, int y, int transparency);
bool load_kanji_font();
