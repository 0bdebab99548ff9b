// The files the title screen reads, made for tests and benchmarks: its pictures in
// flat colours (so a drawn frame can be checked region by region), the font
// sheets, the glyph table and, when asked, its two songs.
#pragma once

#include <cstdint>

#include "support/temp_dir.h"

namespace support {

// Colours of the title pictures (opaque 0xAARRGGBB).
inline constexpr std::uint32_t kTitleBackColour = 0xFF203050;    // background band, rows 0-19
inline constexpr std::uint32_t kTitleArtColour = 0xFFC0A040;     // title lettering, rows 0-79
inline constexpr std::uint32_t kTitlePromptColour = 0xFF40C0C0;  // "press" prompt
inline constexpr std::uint32_t kTitleCreditColour = 0xFF808080;  // bottom line
inline constexpr std::uint32_t kTitleLogoColour = 0xFFE0E0F0;    // maker's logo
inline constexpr std::uint32_t kTitleBarColour = 0xFFA01020;     // selector bar
inline constexpr std::uint32_t kMarkerColours[3] = {0xFFF0D000, 0xFF30C030, 0xFF505050};  // cleared, seen, not seen
inline constexpr std::uint32_t kMarkerAltColour = 0xFF3070F0;    // title_hosi_2 frame 520
inline constexpr std::uint32_t kPlateColour = 0xFF302018;        // message window
inline constexpr std::uint32_t kGlyphColour = 0xFFF0F0E8;        // font glyphs
// Tint k of the main menu (row k): a distinct colour per strip.
std::uint32_t title_tint_colour(int k);

struct TitleFileOptions {
  // The background and the title picture.  Without them the title runs the same
  // but draws far less (tests of its states and timing leave them out).
  bool wave_pictures = true;
  bool songs = false;          // BGM/MOTH-PC-OP01.ogg and OP06.ogg
  double song_seconds = 1.0;
};

void write_title_files(const TempDir& dir, const TitleFileOptions& options = {});

// The system font sheet (512x528): each printable ASCII glyph is a block whose
// height follows the character, so different texts draw differently.
void write_font_sheet(const TempDir& dir);

}  // namespace support
