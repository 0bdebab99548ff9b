// The sample-data builder's parts: the files of the data folder are made in
// memory (path -> bytes), then written as a folder or packed into archives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sample {

// Every file of the data folder: "/"-separated path relative to the folder -> bytes.
using DataFiles = std::map<std::string, std::string>;

// ---- pictures (picture.cpp): straight-alpha 0xAARRGGBB pixels
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

constexpr std::uint32_t argb(int a, int r, int g, int b) {
  return (std::uint32_t(a & 255) << 24) | (std::uint32_t(r & 255) << 16) |
         (std::uint32_t(g & 255) << 8) | std::uint32_t(b & 255);
}
constexpr std::uint32_t rgb(int r, int g, int b) { return argb(255, r, g, b); }
// The colour with its alpha replaced.
constexpr std::uint32_t with_alpha(std::uint32_t colour, int a) {
  return (colour & 0xFFFFFFu) | (std::uint32_t(a & 255) << 24);
}
// a + (b - a) * t per channel, alpha included (t in 0..1).
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

Picture blank_picture(int width, int height, std::uint32_t colour = 0);
std::uint32_t pixel_at(const Picture& picture, int x, int y);
// Overwrites one pixel (outside the picture: nothing).
void set_pixel(Picture& picture, int x, int y, std::uint32_t colour);
// Draws colour over one pixel with its alpha times coverage (0..1).
void blend_pixel(Picture& picture, int x, int y, std::uint32_t colour, double coverage = 1.0);
void set_rect(Picture& picture, int x, int y, int w, int h, std::uint32_t colour);
void fill_rect(Picture& picture, int x, int y, int w, int h, std::uint32_t colour);
// A vertical gradient from top to bottom colour, overwriting.
void gradient_rect(Picture& picture, int x, int y, int w, int h, std::uint32_t top,
                   std::uint32_t bottom);
// Fills a rectangle with inner at its centre fading to outer: the distance from the
// centre over an ellipse of radii (rx, ry), eased from 0 at `from` to 1 at `to`.
void vignette(Picture& picture, int x, int y, int w, int h, std::uint32_t inner, std::uint32_t outer,
              double rx, double ry, double from, double to);
// The outline of a rectangle, thickness pixels inwards.
void frame_rect(Picture& picture, int x, int y, int w, int h, std::uint32_t colour,
                int thickness = 1);
// An anti-aliased filled ellipse.
void fill_ellipse(Picture& picture, double cx, double cy, double rx, double ry,
                  std::uint32_t colour);
// A glow: colour whose alpha falls from its own at the centre to 0 at radius.
void radial_glow(Picture& picture, double cx, double cy, double radius, std::uint32_t colour,
                 double power = 1.0);
// An anti-aliased line of the given width.
void draw_line(Picture& picture, double x0, double y0, double x1, double y1, double width,
               std::uint32_t colour);
// A filled polygon (even-odd rule, 4x4 supersampled).
void fill_polygon(Picture& picture, const std::vector<std::pair<double, double>>& points,
                  std::uint32_t colour);
// Varies the brightness of the opaque pixels of a rectangle by up to amount (0..255).
void add_grain(Picture& picture, int x, int y, int w, int h, int amount, std::uint32_t seed);
// Draws src over dst with its top-left corner at (x, y).
void draw_picture(Picture& dst, const Picture& src, int x, int y);
// Copies a rectangle of src into dst (overwriting).
void copy_rect(Picture& dst, int dx, int dy, const Picture& src, int sx, int sy, int w, int h);
// A PNG file of the picture.  Pure black is the game's transparent colour, so
// visible pixels of pure black are lifted to (4, 4, 4).
std::string png_file(const Picture& picture);
// A small deterministic hash of its inputs, 0..0xFFFFFFFF (grain, rain, blood).
std::uint32_t hash32(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// ---- lettering (lettering.cpp): text through FreeType with the free fonts
// The fixed-pitch font draws the font sheets; the proportional one (optional:
// "" or a missing file falls back to the fixed one) the words on the pictures.
// false when the fixed-pitch font cannot be opened.
bool lettering_open(const std::string& fixed_font, const std::string& proportional_font);
void lettering_close();
// Width in pixels of a text at a pixel size (sum of advances).
int text_width(const std::wstring& text, int pixel_size);
// Draws text with its baseline at y, starting at x; returns the x after it.
int draw_text(Picture& picture, int x, int baseline, const std::wstring& text, int pixel_size,
              std::uint32_t colour);
// The same centred on cx.
void draw_text_centred(Picture& picture, int cx, int baseline, const std::wstring& text,
                       int pixel_size, std::uint32_t colour);
// Centred text with an outline of the given radius drawn under it.
void draw_text_outlined(Picture& picture, int cx, int baseline, const std::wstring& text,
                        int pixel_size, std::uint32_t colour, std::uint32_t outline,
                        int radius = 1);
// One character of the fixed-pitch font drawn with its origin (pen, baseline) at
// (x, baseline), clipped to the rectangle (cx, cy, cw, ch); false when the font
// has no glyph.
bool draw_glyph_clipped(Picture& picture, int x, int baseline, char32_t c, int pixel_size,
                        std::uint32_t colour, int cx, int cy, int cw, int ch);
bool font_has_glyph(char32_t c);

// ---- the chip set "mansion.png" (16x16 chips, 16 to a row), shared by the
// pictures (chapter_images.cpp) and the maps (chapter_data.cpp)
enum Chip : int {
  kVoid, kStone, kWood, kGrass, kPath, kCarpet, kBoards, kCellarFloor,
  kWallFace, kWallTop, kWindowWall, kDoor, kStairsDown, kStairsUp, kWater, kHedge,
  kCanopyTopLeft, kCanopyTopRight, kCanopyBottomLeft, kCanopyBottomRight, kTrunkLeft,
  kTrunkRight, kLantern, kChest, kMirror, kTable, kPhotoTable, kBookshelf, kMusicBox, kGrate,
  kLever, kBeam,
  kCobweb, kCrate, kBarrel, kNameTag, kPillar, kFence, kFlowerbed, kPuddle,
  kChipCount
};
// Each chip's attribute: 0 floor, 1 wall, 9 animated wall (the water).
int chip_attribute(int chip);
// Row of a chip's strip in "mansion_nami.png" (animated chips only).
int chip_animation_row(int chip);

// ---- the builders, one per kind of file
void add_font_sheets(DataFiles& files);       // font_sheets.cpp
void add_system_images(DataFiles& files);     // system_images.cpp: title, windows, menus
void add_screen_images(DataFiles& files);     // screen_images.cpp: save, staff roll, game over,
                                              // victims, field effects
void add_chapter_images(DataFiles& files);    // chapter_images.cpp: chips, characters, faces
void add_sounds(DataFiles& files);            // sounds.cpp
void add_chapter_data(DataFiles& files);      // chapter_data.cpp: project, maps, lists
void add_chapter_maps(DataFiles& files);      // chapter_maps.cpp: map data and scripts

// ---- output (output.cpp)
// The files in the order of the game's folder listings: each folder's entries
// sorted by their upper-cased names (then by spelling), folders among them.
std::vector<std::string> listing_order(const DataFiles& files);
// Writes every file under folder (made when missing); false on a failure.
bool write_folder(const DataFiles& files, const std::string& folder);
// Writes the top-level folders listed in packed as "<folder>.bcx" archives in
// folder (the other files as plain files); false on a failure.
bool write_archives(const DataFiles& files, const std::string& folder,
                    const std::vector<std::string>& packed);

}  // namespace sample
