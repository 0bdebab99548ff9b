// Text drawn from the free Japanese font through FreeType: the font sheets and
// every word written on the sample's pictures.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "sample_data/sample_data.h"

namespace sample {

namespace {

// Cached result of rendering one character at one pixel size. Coverage holds width*rows bytes, row
// by row, each from 0 to 255. Left is the offset from the pen position, top is the height above
// the baseline, and advance is in whole pixels. When present is false there is nothing to draw,
// and callers advance the pen by size/2 instead.
struct Glyph {
  bool present = false;
  int width = 0, rows = 0, left = 0, top = 0, advance = 0;
  std::vector<std::uint8_t> coverage;
};

// The fixed-pitch face draws the font sheets (half-width characters exactly half
// as wide as the others); the proportional face, when there is one, the words on
// the pictures.
enum FaceKind { kFixed, kProportional };

// State shared by every function below. It is set up by lettering_open and torn down by
// lettering_close.
FT_Library g_library = nullptr;
FT_Face g_faces[2] = {nullptr, nullptr};
// Keyed by face kind, character and pixel size. Failed lookups are stored too, as entries with
// present false, so a missing character is only looked up in FreeType once.
std::map<std::tuple<int, char32_t, int>, Glyph> g_glyphs;

// When no proportional face is open, the request is redirected to the fixed face before the key is
// built, so both kinds share the fixed entries. The returned reference stays valid while the map
// only grows, because std::map nodes do not move; lettering_close clears the map and ends that.
const Glyph& glyph(char32_t c, int size, FaceKind kind = kProportional) {
  if (!g_faces[kind]) kind = kFixed;
  auto key = std::make_tuple(int(kind), c, size);
  auto found = g_glyphs.find(key);
  if (found != g_glyphs.end()) return found->second;
  Glyph& g = g_glyphs[key];
  const FT_Face face = g_faces[kind];
  if (!face) return g;
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
  // A space without a mapping still goes on to load glyph index 0, so it gets a real advance
  // rather than the size/2 fallback.
  if (index == 0 && c != U' ') return g;
  // The size is set on every miss because one face serves all sizes.
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) return g;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  g.present = true;
  g.width = int(slot->bitmap.width);
  g.rows = int(slot->bitmap.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // FreeType gives the advance in 26.6 fixed point, and adding 32 before the shift rounds to the
  // nearest pixel. For example 671 (10.48 px) gives 703>>6 = 10, and 672 (10.5 px) gives 704>>6 =
  // 11.
  g.advance = int((slot->advance.x + 32) >> 6);
  // The bitmap is copied out because the face's slot is overwritten by the next FT_Load_Glyph.
  // Rows are read by pitch, which may be wider than width.
  g.coverage.resize(std::size_t(g.width) * g.rows);
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      g.coverage[std::size_t(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
  return g;
}

// Draws one glyph's coverage, clipped to a rectangle; returns its advance.
int put_glyph(Picture& p, int x, int baseline, char32_t c, int size, std::uint32_t colour,
              int cx, int cy, int cw, int ch, FaceKind kind = kProportional) {
  const Glyph& g = glyph(c, size, kind);
  // Same fallback as text_width, so measured and drawn widths agree.
  if (!g.present) return size / 2;
  for (int j = 0; j < g.rows; ++j)
    for (int i = 0; i < g.width; ++i) {
      const int px = x + g.left + i, py = baseline - g.top + j;
      // Pixels outside the clip rectangle are skipped, so a glyph cannot bleed into a neighbouring
      // sheet cell.
      if (px < cx || py < cy || px >= cx + cw || py >= cy + ch) continue;
      const int cover = g.coverage[std::size_t(j) * g.width + i];
      if (cover) blend_pixel(p, px, py, colour, cover / 255.0);
    }
  return g.advance;
}

}  // namespace

// Closes anything already open, so calling this again switches fonts and empties the glyph cache.
// The fixed face is required. A proportional face that fails to open is only dropped, and the call
// still succeeds with glyph falling back to the fixed face.
bool lettering_open(const std::string& fixed_font, const std::string& proportional_font) {
  lettering_close();
  if (FT_Init_FreeType(&g_library) != 0) return false;
  if (FT_New_Face(g_library, fixed_font.c_str(), 0, &g_faces[kFixed]) != 0) return false;
  if (!proportional_font.empty() &&
      FT_New_Face(g_library, proportional_font.c_str(), 0, &g_faces[kProportional]) != 0)
    g_faces[kProportional] = nullptr;
  return true;
}

// Faces are released before the library they were created from.
void lettering_close() {
  g_glyphs.clear();
  for (FT_Face& face : g_faces) {
    if (face) FT_Done_Face(face);
    face = nullptr;
  }
  if (g_library) FT_Done_FreeType(g_library);
  g_library = nullptr;
}

// Checks the fixed face's character map only; nothing is rendered or cached.
bool font_has_glyph(char32_t c) {
  return g_faces[kFixed] && FT_Get_Char_Index(g_faces[kFixed], FT_ULong(c)) != 0;
}

// Uses the proportional face, the same one draw_text uses, so centring in draw_text_centred lines
// up with what is drawn.
int text_width(const std::wstring& text, int size) {
  int w = 0;
  for (wchar_t c : text) {
    const Glyph& g = glyph(char32_t(c), size);
    w += g.present ? g.advance : size / 2;
  }
  return w;
}

int draw_text(Picture& p, int x, int baseline, const std::wstring& text, int size,
              std::uint32_t colour) {
  for (wchar_t c : text) x += put_glyph(p, x, baseline, char32_t(c), size, colour, 0, 0, p.width, p.height);
  return x;
}

void draw_text_centred(Picture& p, int cx, int baseline, const std::wstring& text, int size,
                       std::uint32_t colour) {
  draw_text(p, cx - text_width(text, size) / 2, baseline, text, size, colour);
}

void draw_text_outlined(Picture& p, int cx, int baseline, const std::wstring& text, int size,
                        std::uint32_t colour, std::uint32_t outline, int radius) {
  // The outline is the text drawn on a scratch picture, spread by radius and laid
  // under the text at once, so that overlapping offsets do not darken it.
  const int w = text_width(text, size) + 2 * radius + 4;
  // The scratch picture has room for radius on each side. The baseline sits at size+radius,
  // leaving size rows below it for descenders.
  const int h = size * 2 + 2 * radius;
  Picture scratch = blank_picture(w, h);
  const int ox = radius + 2, base = size + radius;
  draw_text(scratch, ox, base, text, size, rgb(255, 255, 255));
  Picture spread = blank_picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int best = 0;
      // The offsets form a disc slightly rounder than r*r. With radius 2 the limit is 6, so (1,2)
      // at 5 is included but the corner (2,2) at 8 is not.
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius + radius)
            best = std::max(best, int(pixel_at(scratch, x + dx, y + dy) >> 24));
      // The strongest nearby coverage scales the outline's own alpha. For example, full coverage
      // with an outline alpha of 200 gives 200.
      if (best) set_pixel(spread, x, y, with_alpha(outline, best * int(outline >> 24) / 255));
    }
  const int left = cx - text_width(text, size) / 2;
  // Offset so that the scratch picture's pen origin (ox, base) lands on the text's left edge and
  // baseline.
  draw_picture(p, spread, left - ox, baseline - base);
  draw_text(p, left, baseline, text, size, colour);
}

// Uses the fixed face only. A missing character draws nothing and reports false instead of
// advancing.
bool draw_glyph_clipped(Picture& p, int x, int baseline, char32_t c, int size,
                        std::uint32_t colour, int cx, int cy, int cw, int ch) {
  if (!glyph(c, size, kFixed).present) return false;
  put_glyph(p, x, baseline, c, size, colour, cx, cy, cw, ch, kFixed);
  return true;
}

}  // namespace sample
