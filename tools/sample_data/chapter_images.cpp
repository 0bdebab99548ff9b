// The chapter's pictures: the chip set "mansion.png" with its animated water,
// the character sheets (Ren, Mina, the keeper, the ghost and a cat), the faces, Mina's
// portrait, the photo shown by "setbmp" and the ghost's cut-in.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample_data/sample_data.h"

namespace sample {

namespace {

// Angles below are built as a fraction of a full turn times 2 * kPi, so an input of 16 sixteenths
// lands back where 0 started.
constexpr double kPi = std::numbers::pi;
// Edge of one map chip in pixels. The 256-pixel chip sheet therefore holds 16 chips per row, and
// all of the chip helpers paint exactly this square at (ox, oy).
constexpr int kChip = 16;

// ---- chips

void grain_fill(Picture& p, int ox, int oy, std::uint32_t colour, int amount, std::uint32_t seed) {
  // The solid colour goes down first and the grain is laid over the same 16x16 square, so every
  // chip that starts from grain_fill differs from a flat fill only by that noise.
  set_rect(p, ox, oy, kChip, kChip, colour);
  add_grain(p, ox, oy, kChip, kChip, amount, seed);
}

// Bricks in four courses of four pixels: mortar runs along y = 3, 7, 11 and 15, and the upright
// joints sit every 8 pixels. Odd courses are shifted by 4, so course 0 has joints at x = 0 and 8
// and course 1 at x = 4 and 12.
void bricks(Picture& p, int ox, int oy) {
  grain_fill(p, ox, oy, rgb(116, 56, 46), 10, 3);
  for (int row = 0; row < 4; ++row) {
    set_rect(p, ox, oy + row * 4 + 3, kChip, 1, rgb(70, 60, 58));
    const int shift = row % 2 ? 4 : 0;
    for (int x = shift; x < kChip; x += 8) set_rect(p, ox + x, oy + row * 4, 1, 3, rgb(70, 60, 58));
  }
}

// Boards four pixels wide with a seam on their last pixel, at offsets 3, 7, 11 and 15. The seams
// run along y when vertical is set and along x otherwise. The same seed always yields the same
// highlights.
void planks(Picture& p, int ox, int oy, std::uint32_t colour, bool vertical, std::uint32_t seed) {
  grain_fill(p, ox, oy, colour, 8, seed);
  // The seam colour lies halfway between the board colour and a dark brown, so light and dark
  // boards get seams that match them.
  const std::uint32_t seam = mix(colour, rgb(20, 12, 8), 0.5);
  for (int k = 0; k < 4; ++k) {
    if (vertical) set_rect(p, ox + 4 * k + 3, oy, 1, kChip, seam);
    else set_rect(p, ox, oy + 4 * k + 3, kChip, 1, seam);
  }
  for (int k = 0; k < 4; ++k) {
    // Each board gets one 3-pixel highlight. Its start, 0..15 along the board, comes from hashing
    // the board index with the seed.
    const int at = int(hash32(k, seed) % 16);
    if (vertical) set_rect(p, ox + 4 * k + 1, oy + at, 1, 3, mix(colour, rgb(255, 230, 200), 0.15));
    else set_rect(p, ox + at, oy + 4 * k + 1, 3, 1, mix(colour, rgb(255, 230, 200), 0.15));
  }
}

// Two rows of slabs: joints run along the top edge and along y = 8. The upright joint is at x = 0
// in the upper row and at x = 8 in the lower row, so the slabs are staggered like a running bond.
void stone(Picture& p, int ox, int oy, std::uint32_t colour, std::uint32_t seed) {
  grain_fill(p, ox, oy, colour, 9, seed);
  const std::uint32_t joint = mix(colour, rgb(10, 10, 14), 0.35);
  set_rect(p, ox, oy, kChip, 1, joint);
  set_rect(p, ox, oy + 8, kChip, 1, joint);
  set_rect(p, ox, oy, 1, 8, joint);
  set_rect(p, ox + 8, oy + 8, 1, 8, joint);
}

// Ten 2-pixel blades at hashed spots. y is taken modulo 15 so a blade starting on row 14 still
// ends on row 15 inside the chip.
void grass(Picture& p, int ox, int oy) {
  grain_fill(p, ox, oy, rgb(52, 92, 50), 12, 5);
  for (int k = 0; k < 10; ++k) {
    const int x = int(hash32(k, 77) % 16), y = int(hash32(k, 78) % 15);
    set_rect(p, ox + x, oy + y, 1, 2, rgb(86, 138, 70));
  }
}

// One frame of the water animation. phase 0..15 maps to t = 0 .. 15/16 of a turn, so phase 16
// would repeat phase 0 and the strip loops without a jump.
void water_frame(Picture& p, int ox, int oy, int phase) {
  const double t = phase / 16.0 * 2 * kPi;
  for (int y = 0; y < kChip; ++y)
    for (int x = 0; x < kChip; ++x) {
      // Two sines, one along x and one along the diagonal x + 2y, moving in opposite directions
      // with t. Their sum w lies in [-2, 2].
      const double w = std::sin(x / 16.0 * 2 * kPi + t) + std::sin((x + 2 * y) / 16.0 * 2 * kPi - t);
      // 0.5 + 0.25 * w maps w from [-2, 2] onto [0, 1]. For example, w = 0 gives the halfway blend
      // of the two blues.
      std::uint32_t c = mix(rgb(34, 62, 118), rgb(70, 110, 170), 0.5 + 0.25 * w);
      // Only near-crests above 1.55, close to the maximum of 2, become the pale highlight, which
      // leaves small glints.
      if (w > 1.55) c = rgb(170, 200, 235);
      set_pixel(p, ox + x, oy + y, c);
    }
}

// A 32x32 tree canopy, cut into four chips.
Picture canopy() {
  // The canopy is painted once at 32x32 and then cut into four quadrants. Each canopy chip drawn
  // in draw_chip builds its own copy.
  Picture c = blank_picture(32, 32);
  fill_ellipse(c, 16, 17, 15.5, 14.5, rgb(30, 66, 36));
  // Twelve leaf clumps, 30 degrees apart on an ellipse with radii 9 by 8 around the centre, give
  // the outline its bumps.
  for (int k = 0; k < 12; ++k) {
    const double a = k / 12.0 * 2 * kPi;
    fill_ellipse(c, 16 + 9 * std::cos(a), 16 + 8 * std::sin(a), 6, 5, rgb(40, 84, 44));
  }
  // The lighter clump up and to the left of centre reads as the lit side.
  fill_ellipse(c, 12, 11, 7, 5, rgb(62, 112, 58));
  add_grain(c, 0, 0, 32, 32, 10, 9);
  return c;
}

// Wall-mounted objects start from the same bricks as a plain wall face, so they blend into the
// wall row.
void wall_object(Picture& p, int ox, int oy) { bricks(p, ox, oy); }

// Paints one chip at (ox, oy), chosen by chip id. Ids with no case fall to default and leave the
// square as it was. Several chips first draw a floor or wall chip and then paint the object over
// it, so that floor shows around the object.
void draw_chip(Picture& p, int chip, int ox, int oy) {
  switch (chip) {
    case kVoid: set_rect(p, ox, oy, kChip, kChip, rgb(10, 9, 14)); break;
    case kStone: stone(p, ox, oy, rgb(96, 94, 100), 1); break;
    case kWood: planks(p, ox, oy, rgb(124, 80, 48), false, 2); break;
    case kGrass: grass(p, ox, oy); break;
    case kPath:
      stone(p, ox, oy, rgb(136, 118, 88), 4);
      set_rect(p, ox + 3, oy + 11, 4, 1, rgb(100, 86, 64));
      break;
    case kCarpet:
      grain_fill(p, ox, oy, rgb(124, 26, 36), 6, 6);
      set_rect(p, ox + 1, oy, 1, kChip, rgb(200, 160, 70));
      set_rect(p, ox + 14, oy, 1, kChip, rgb(200, 160, 70));
      fill_polygon(p, {{ox + 8.0, oy + 3.0}, {ox + 12.0, oy + 8.0}, {ox + 8.0, oy + 13.0}, {ox + 4.0, oy + 8.0}},
                   rgb(170, 60, 60));
      break;
    case kBoards: planks(p, ox, oy, rgb(86, 64, 46), true, 7); break;
    case kCellarFloor: stone(p, ox, oy, rgb(60, 66, 62), 8); break;
    case kWallFace: bricks(p, ox, oy); break;
    case kWallTop:
      grain_fill(p, ox, oy, rgb(42, 36, 46), 5, 9);
      set_rect(p, ox, oy + 13, kChip, 3, rgb(70, 56, 60));
      break;
    case kWindowWall:
      bricks(p, ox, oy);
      set_rect(p, ox + 3, oy + 2, 10, 11, rgb(200, 190, 170));
      gradient_rect(p, ox + 4, oy + 3, 8, 9, rgb(210, 160, 80), rgb(120, 70, 40));
      set_rect(p, ox + 7, oy + 3, 2, 9, rgb(200, 190, 170));
      break;
    case kDoor:
      bricks(p, ox, oy);
      set_rect(p, ox + 2, oy + 1, 12, 15, rgb(60, 36, 22));
      set_rect(p, ox + 3, oy + 2, 10, 14, rgb(104, 60, 34));
      frame_rect(p, ox + 4, oy + 3, 8, 5, rgb(80, 46, 26));
      frame_rect(p, ox + 4, oy + 9, 8, 6, rgb(80, 46, 26));
      fill_ellipse(p, ox + 11.5, oy + 9.5, 1.2, 1.2, rgb(220, 180, 80));
      break;
    case kStairsDown:
      for (int k = 0; k < 4; ++k) {
        set_rect(p, ox, oy + 4 * k, kChip, 4, mix(rgb(100, 96, 100), rgb(16, 14, 20), k / 3.0));
        set_rect(p, ox, oy + 4 * k, kChip, 1, mix(rgb(140, 136, 140), rgb(30, 28, 34), k / 3.0));
      }
      break;
    case kStairsUp:
      for (int k = 0; k < 4; ++k) {
        set_rect(p, ox, oy + 4 * k, kChip, 4, mix(rgb(150, 140, 130), rgb(86, 80, 76), k / 3.0));
        set_rect(p, ox, oy + 4 * k + 3, kChip, 1, rgb(60, 54, 50));
      }
      break;
    // The static chip shows phase 0. The moving frames live in the separate waves strip built in
    // add_chapter_images.
    case kWater: water_frame(p, ox, oy, 0); break;
    case kHedge:
      grass(p, ox, oy);
      for (int k = 0; k < 5; ++k)
        fill_ellipse(p, ox + 2 + 3 * k, oy + 8 + (k % 2), 4.5, 6, rgb(30 + 6 * (k % 2), 70, 36));
      break;
    case kCanopyTopLeft: case kCanopyTopRight: case kCanopyBottomLeft: case kCanopyBottomRight: {
      const Picture c = canopy();
      // This relies on the four canopy ids being consecutive in the order top-left, top-right,
      // bottom-left, bottom-right. q % 2 picks the column and q / 2 the row. For example,
      // kCanopyBottomLeft gives q = 2 and a source of (0, 16).
      const int q = chip - kCanopyTopLeft;
      copy_rect(p, ox, oy, c, 16 * (q % 2), 16 * (q / 2), kChip, kChip);
      break;
    }
    case kTrunkLeft: case kTrunkRight: {
      grass(p, ox, oy);
      // The shadow ellipse is centred on the seam between the two trunk chips: x = 16 in the left
      // chip and x = 0 in the right one. Each chip thus holds half of it.
      fill_ellipse(p, ox + (chip == kTrunkLeft ? 16 : 0), oy + 12, 10, 3, argb(110, 10, 20, 10));
      // The left chip paints x = 12..15 and the right chip x = 0..3, so side by side the trunk is
      // 8 pixels wide and straddles the tile border.
      const int x0 = chip == kTrunkLeft ? 12 : 0, w = 4;
      set_rect(p, ox + x0, oy, w, 13, rgb(92, 62, 38));
      set_rect(p, ox + (chip == kTrunkLeft ? 12 : 2), oy, 1, 13, rgb(60, 40, 26));
      break;
    }
    case kLantern:
      planks(p, ox, oy, rgb(124, 80, 48), false, 2);
      radial_glow(p, ox + 8, oy + 4, 8, argb(170, 255, 190, 90));
      set_rect(p, ox + 5, oy + 12, 6, 3, rgb(120, 96, 50));
      set_rect(p, ox + 7, oy + 6, 2, 7, rgb(230, 220, 190));
      fill_ellipse(p, ox + 8, oy + 4, 1.5, 2.5, rgb(255, 220, 120));
      break;
    case kChest:
      planks(p, ox, oy, rgb(124, 80, 48), false, 2);
      set_rect(p, ox + 2, oy + 5, 12, 10, rgb(110, 64, 30));
      set_rect(p, ox + 2, oy + 5, 12, 3, rgb(140, 86, 40));
      set_rect(p, ox + 7, oy + 8, 2, 3, rgb(220, 190, 90));
      break;
    case kMirror:
      wall_object(p, ox, oy);
      fill_ellipse(p, ox + 8, oy + 8, 6.5, 7.5, rgb(200, 180, 120));
      fill_ellipse(p, ox + 8, oy + 8, 5, 6, rgb(110, 130, 160));
      draw_line(p, ox + 5, oy + 5, ox + 8, oy + 3.5, 1, argb(200, 230, 240, 255));
      break;
    case kTable: case kPhotoTable: case kMusicBox:
      planks(p, ox, oy, rgb(124, 80, 48), false, 2);
      set_rect(p, ox + 1, oy + 4, 14, 8, rgb(96, 56, 30));
      set_rect(p, ox + 1, oy + 4, 14, 2, rgb(130, 80, 44));
      set_rect(p, ox + 2, oy + 12, 2, 3, rgb(70, 40, 22));
      set_rect(p, ox + 12, oy + 12, 2, 3, rgb(70, 40, 22));
      if (chip == kPhotoTable) {
        set_rect(p, ox + 5, oy + 1, 6, 6, rgb(220, 200, 150));
        set_rect(p, ox + 6, oy + 2, 4, 4, rgb(150, 120, 90));
      }
      if (chip == kMusicBox) {
        set_rect(p, ox + 4, oy + 2, 8, 5, rgb(60, 30, 60));
        set_rect(p, ox + 4, oy + 2, 8, 1, rgb(200, 170, 90));
        set_rect(p, ox + 12, oy + 4, 2, 1, rgb(200, 170, 90));
      }
      break;
    case kBookshelf:
      set_rect(p, ox, oy, kChip, kChip, rgb(70, 44, 26));
      for (int shelf = 0; shelf < 3; ++shelf) {
        set_rect(p, ox + 1, oy + 1 + 5 * shelf, 14, 4, rgb(30, 20, 14));
        for (int b = 0; b < 6; ++b) {
          // The book colour is one of three, chosen by hashing the book and shelf indexes. The
          // extra argument 1 in the next hash gives an independent 0-or-1 height offset.
          const std::uint32_t book = hash32(b, shelf) % 3 == 0   ? rgb(120, 30, 30)
                                     : hash32(b, shelf) % 3 == 1 ? rgb(40, 60, 100)
                                                                 : rgb(150, 130, 70);
          set_rect(p, ox + 2 + 2 * b, oy + 1 + 5 * shelf + int(hash32(b, shelf, 1) % 2), 2, 4, book);
        }
      }
      break;
    case kGrate: {
      // The grate starts as the stairs-down chip drawn through this same function, and the crossed
      // bars go on top.
      draw_chip(p, kStairsDown, ox, oy);
      for (int k = 0; k < 4; ++k) {
        set_rect(p, ox + 1 + 4 * k, oy, 2, kChip, rgb(70, 70, 80));
        set_rect(p, ox, oy + 1 + 4 * k, kChip, 2, rgb(80, 80, 92));
      }
      break;
    }
    case kLever:
      planks(p, ox, oy, rgb(86, 64, 46), true, 7);
      set_rect(p, ox + 4, oy + 10, 8, 4, rgb(80, 80, 90));
      draw_line(p, ox + 8, oy + 11, ox + 12, oy + 3, 2, rgb(150, 150, 160));
      fill_ellipse(p, ox + 12, oy + 3, 2, 2, rgb(200, 40, 40));
      break;
    case kBeam:
      set_rect(p, ox, oy + 4, kChip, 8, rgb(74, 52, 36));
      set_rect(p, ox, oy + 4, kChip, 1, rgb(110, 80, 56));
      set_rect(p, ox, oy + 11, kChip, 1, rgb(40, 28, 20));
      break;
    case kCobweb:
      // Five strands fan out from the chip's top-left corner. Their end points step 3.5 pixels
      // along a diagonal from (16, 2) to (2, 16).
      for (int k = 0; k < 5; ++k) draw_line(p, ox, oy, ox + 16 - 3.5 * k, oy + 3.5 * k + 2, 0.6, argb(140, 230, 230, 240));
      // Rings at radii 4, 8 and 12. Each ring is four chords covering the angles 0 to 1.6 radians,
      // roughly the quarter-turn spanned by the strands.
      for (int r = 4; r < 16; r += 4)
        for (int k = 0; k < 4; ++k)
          draw_line(p, ox + r * std::cos(k * 0.4), oy + r * std::sin(k * 0.4), ox + r * std::cos((k + 1) * 0.4),
                    oy + r * std::sin((k + 1) * 0.4), 0.6, argb(120, 230, 230, 240));
      break;
    case kCrate:
      stone(p, ox, oy, rgb(60, 66, 62), 8);
      set_rect(p, ox + 1, oy + 2, 14, 13, rgb(120, 84, 50));
      frame_rect(p, ox + 1, oy + 2, 14, 13, rgb(80, 54, 30));
      draw_line(p, ox + 2, oy + 3, ox + 14, oy + 14, 1.2, rgb(80, 54, 30));
      break;
    case kBarrel:
      stone(p, ox, oy, rgb(60, 66, 62), 8);
      fill_ellipse(p, ox + 8, oy + 9, 6.5, 6.5, rgb(110, 70, 40));
      fill_ellipse(p, ox + 8, oy + 8, 5, 5, rgb(130, 86, 50));
      draw_line(p, ox + 2, oy + 9, ox + 14, oy + 9, 1, rgb(70, 70, 76));
      break;
    case kNameTag:
      planks(p, ox, oy, rgb(86, 64, 46), true, 7);
      fill_polygon(p, {{ox + 4.0, oy + 6.0}, {ox + 13.0, oy + 5.0}, {ox + 13.0, oy + 11.0}, {ox + 4.0, oy + 12.0}},
                   rgb(230, 220, 190));
      draw_line(p, ox + 6, oy + 8, ox + 11, oy + 7.5, 0.8, rgb(60, 40, 40));
      draw_line(p, ox + 4, oy + 7, ox + 1, oy + 4, 0.8, rgb(180, 30, 30));
      break;
    case kPillar:
      stone(p, ox, oy, rgb(96, 94, 100), 1);
      set_rect(p, ox + 3, oy, 10, kChip, rgb(150, 146, 150));
      set_rect(p, ox + 3, oy, 2, kChip, rgb(180, 176, 180));
      set_rect(p, ox + 11, oy, 2, kChip, rgb(110, 106, 112));
      break;
    case kFence:
      grass(p, ox, oy);
      set_rect(p, ox, oy + 5, kChip, 2, rgb(120, 90, 60));
      set_rect(p, ox, oy + 10, kChip, 2, rgb(120, 90, 60));
      set_rect(p, ox + 2, oy + 2, 2, 13, rgb(140, 106, 70));
      set_rect(p, ox + 11, oy + 2, 2, 13, rgb(140, 106, 70));
      break;
    case kFlowerbed:
      grass(p, ox, oy);
      for (int k = 0; k < 7; ++k)
        fill_ellipse(p, ox + 2 + int(hash32(k, 31) % 12), oy + 2 + int(hash32(k, 32) % 12), 1.6, 1.6,
                     k % 2 ? rgb(220, 80, 90) : rgb(240, 220, 120));
      break;
    case kPuddle:
      stone(p, ox, oy, rgb(136, 118, 88), 4);
      fill_ellipse(p, ox + 8, oy + 9, 6, 3.5, rgb(70, 90, 120));
      break;
    default: break;
  }
}

// ---- characters: 96x64 sheets of 16x32 cells, cell = 3 x facing + frame

struct Look {
  // The five colours are set by position in the aggregate initialisers below, followed by the
  // flags in the declared order. kMina's trailing true, false, true therefore means long_hair, no
  // beard, dress.
  std::uint32_t skin, hair, coat, coat_dark, legs;
  bool long_hair = false;
  bool beard = false;
  bool dress = false;
  bool ghost = false;
  bool cat = false;
};

// Eye colour shared by every facing of the walking sprites.
constexpr std::uint32_t kEye = rgb(30, 22, 30);

// Draws one 16x32 cell. Facing 0 is the back view, 1 faces right, 2 is the front with eyes and 3
// faces left. The shapes go down back to front: shadow, legs, body, arms, the long hair that falls
// behind, the head, then the hair over it.
void person(Picture& p, int ox, int oy, int facing, int frame, const Look& k) {
  auto at = [&](double x, double y) { return std::pair<double, double>{ox + x, oy + y}; };
  // Frames 0 and 2 are the two strides and frame 1 stands still: swing is -1, 0 and +1.
  const int swing = frame == 0 ? -1 : frame == 2 ? 1 : 0;
  fill_ellipse(p, ox + 8, oy + 30.5, 5.5, 1.6, argb(90, 8, 8, 8));
  // Legs.
  if (facing == 0 || facing == 2) {
    // A step lifts one leg by two pixels.
    set_rect(p, ox + 5, oy + 24, 3, swing < 0 ? 4 : 6, k.legs);
    // Seen from the front or back, the leg on the side of the stride is drawn 4 pixels long
    // instead of 6.
    set_rect(p, ox + 9, oy + 24, 3, swing > 0 ? 4 : 6, k.legs);
  } else {
    set_rect(p, ox + 6 + 2 * swing, oy + 24, 3, 6, k.legs);
    // Seen from the side, the legs slide 2 pixels apart in opposite directions. The far leg is
    // darkened by a quarter.
    set_rect(p, ox + 7 - 2 * swing, oy + 24, 3, 6, mix(k.legs, rgb(0, 0, 0), 0.25));
  }
  // Body.
  if (k.dress)
    fill_polygon(p, {at(4.5, 14), at(11.5, 14), at(13.5, 27), at(2.5, 27)}, k.coat);
  else
    set_rect(p, ox + 3, oy + 14, 10, 11, k.coat);
  // A dark band across the body at y = 23, over either the coat or the dress.
  set_rect(p, ox + 3, oy + 23, 10, 1, k.coat_dark);
  // Arms.
  if (facing == 0 || facing == 2) {
    // The arms swing opposite to each other. The hand pixel at the bottom of each arm follows its
    // arm's offset.
    set_rect(p, ox + 2, oy + 15 + swing, 2, 8, k.coat_dark);
    set_rect(p, ox + 12, oy + 15 - swing, 2, 8, k.coat_dark);
    set_rect(p, ox + 2, oy + 23 + swing, 2, 1, k.skin);
    set_rect(p, ox + 12, oy + 23 - swing, 2, 1, k.skin);
  } else {
    // Seen from the side only one arm shows. It is a line from the shoulder whose end swings 2 *
    // swing pixels toward the facing.
    const int dir = facing == 1 ? 1 : -1;
    draw_line(p, ox + 8, oy + 16, ox + 8 + dir * 2 * swing, oy + 22, 2, k.coat_dark);
  }
  // Head and hair.
  if (k.long_hair && facing == 0) fill_ellipse(p, ox + 8, oy + 13, 6, 6.5, k.hair);
  // Side views put the long hair behind the head: it is shifted 2.5 pixels away from the direction
  // the figure faces.
  if (k.long_hair && (facing == 1 || facing == 3))
    fill_ellipse(p, ox + 8 - (facing == 1 ? 2.5 : -2.5), oy + 13, 3.6, 6, k.hair);
  // The front view shows long hair as two strands down the sides of the face rather than a mass
  // behind it.
  if (k.long_hair && facing == 2) {
    set_rect(p, ox + 2, oy + 8, 3, 10, k.hair);
    set_rect(p, ox + 11, oy + 8, 3, 10, k.hair);
  }
  // The head is painted over the hair that falls behind it. The hair shapes of each facing below
  // are painted over the head.
  fill_ellipse(p, ox + 8, oy + 9.5, 5.2, 5.5, k.skin);
  switch (facing) {
    // From the back the hair ellipse is larger than the head and hides it completely, so no eyes
    // are drawn.
    case 0: fill_ellipse(p, ox + 8, oy + 9, 5.6, 5.8, k.hair); break;
    case 2:
      fill_ellipse(p, ox + 8, oy + 6, 5.8, 3.6, k.hair);
      set_pixel(p, ox + 6, oy + 10, kEye);
      set_pixel(p, ox + 10, oy + 10, kEye);
      if (k.beard) fill_ellipse(p, ox + 8, oy + 13.5, 3.6, 2.2, k.hair);
      break;
    // Facings 1 and 3 share this branch. dir pushes the hair toward the back of the head and the
    // eye and beard toward the front.
    default: {
      const int dir = facing == 1 ? 1 : -1;
      fill_ellipse(p, ox + 8 - dir * 0.8, oy + 6.6, 5.4, 3.4, k.hair);
      fill_ellipse(p, ox + 8 - dir * 3.2, oy + 9.5, 2.6, 4.2, k.hair);
      set_pixel(p, ox + 8 + dir * 3, oy + 10, kEye);
      if (k.beard) fill_ellipse(p, ox + 8 + dir * 2, oy + 13.5, 2.6, 2, k.hair);
      break;
    }
  }
}

// Unlike person, the ghost bobs rather than steps: the whole body shifts by -1, 0 or +1 pixel with
// the frame.
void ghost(Picture& p, int ox, int oy, int facing, int frame) {
  const std::uint32_t body = argb(210, 214, 226, 250);
  const double bob = frame == 1 ? 0 : frame == 0 ? -1 : 1;
  fill_ellipse(p, ox + 8, oy + 30.5, 5, 1.4, argb(70, 8, 8, 16));
  // The outline runs across the shoulders, then back along the hem through seven points from x =
  // 14 to x = 2. Each point drops 2 pixels on alternate indexes, and adding frame moves the zigzag
  // along the hem from one frame to the next.
  std::vector<std::pair<double, double>> shape = {{ox + 2.5, oy + 12 + bob}, {ox + 13.5, oy + 12 + bob}};
  for (int k = 0; k <= 6; ++k)
    shape.emplace_back(ox + 14 - 2 * k, oy + 27 + bob + ((k + frame) % 2 ? 2 : 0));
  fill_polygon(p, shape, body);
  fill_ellipse(p, ox + 8, oy + 10 + bob, 6, 6.5, body);
  // The back view (facing 0) gets no face. Side views slide the eyes and mouth 2 pixels toward the
  // facing.
  if (facing != 0) {
    const double dx = facing == 1 ? 2 : facing == 3 ? -2 : 0;
    fill_ellipse(p, ox + 6 + dx, oy + 10 + bob, 1.4, 2, rgb(16, 12, 24));
    fill_ellipse(p, ox + 10 + dx, oy + 10 + bob, 1.4, 2, rgb(16, 12, 24));
    fill_ellipse(p, ox + 8 + dx, oy + 14 + bob, 1.2, 1.6, rgb(60, 10, 20));
  }
  // The drooping arms are drawn only in the front view.
  if (facing == 2) {
    draw_line(p, ox + 3, oy + 15 + bob, ox + 1, oy + 20 + bob, 1.6, body);
    draw_line(p, ox + 13, oy + 15 + bob, ox + 15, oy + 20 + bob, 1.6, body);
  }
}

// A black cat sitting in the rain: its tail swings with the frame.
void cat(Picture& p, int ox, int oy, int facing, int frame) {
  // The cat ignores the Look colours and uses its own fur and eye colours.
  const std::uint32_t fur = rgb(34, 30, 40), eye = rgb(230, 200, 60);
  // Frames 0, 1 and 2 give a tail offset of -2, 0 and +2 pixels.
  const double swing = (frame - 1) * 2.0;
  fill_ellipse(p, ox + 8, oy + 30.5, 5, 1.4, argb(90, 8, 8, 8));
  // The cat's front and back views share the body. The eyes show only from the front, and the tail
  // only from the back.
  if (facing == 0 || facing == 2) {
    fill_ellipse(p, ox + 8, oy + 25, 5, 5.5, fur);
    fill_ellipse(p, ox + 8, oy + 18, 4, 3.6, fur);
    fill_polygon(p, {{ox + 4.5, oy + 17.0}, {ox + 5.0, oy + 12.5}, {ox + 7.5, oy + 15.5}}, fur);
    fill_polygon(p, {{ox + 11.5, oy + 17.0}, {ox + 11.0, oy + 12.5}, {ox + 8.5, oy + 15.5}}, fur);
    if (facing == 2) {
      set_pixel(p, ox + 6, oy + 18, eye);
      set_pixel(p, ox + 10, oy + 18, eye);
    } else {
      // Seen from the back, the tail rises from the lower right, and its tip swings with the
      // frame.
      draw_line(p, ox + 9, oy + 28, ox + 13 + swing, oy + 22, 1.5, fur);
    }
  } else {
    // Side views move the head dir * 3 pixels toward the facing and the tail the other way.
    const int dir = facing == 1 ? 1 : -1;
    fill_ellipse(p, ox + 8 - dir, oy + 25, 5.5, 5, fur);
    fill_ellipse(p, ox + 8 + dir * 3, oy + 18, 3.8, 3.4, fur);
    fill_polygon(p, {{ox + 8.0 + dir * 1.5, oy + 16.5}, {ox + 8.0 + dir * 2, oy + 12.5}, {ox + 8.0 + dir * 4, oy + 15.5}},
                 fur);
    set_pixel(p, ox + 8 + dir * 5, oy + 18, eye);
    draw_line(p, ox + 8 - dir * 5, oy + 28, ox + 8 - dir * (7 + swing), oy + 21, 1.5, fur);
  }
}

// A 96x64 sheet of 12 cells in 6 columns and 2 rows. Cell 3 * facing + frame places each facing's
// three frames side by side. For example, facing 2 frame 1 is cell 7, at (16, 32).
Picture character_sheet(const Look& look) {
  Picture p = blank_picture(96, 64);
  for (int facing = 0; facing < 4; ++facing)
    for (int frame = 0; frame < 3; ++frame) {
      const int cell = 3 * facing + frame;
      const int ox = 16 * (cell % 6), oy = 32 * (cell / 6);
      // The ghost flag is checked before the cat flag. For either one the Look's colours are not
      // used.
      if (look.ghost) ghost(p, ox, oy, facing, frame);
      else if (look.cat) cat(p, ox, oy, facing, frame);
      else person(p, ox, oy, facing, frame, look);
    }
  return p;
}

// A face in a 48-unit square at (ox, oy), s pixels per unit.
void face(Picture& p, double ox, double oy, double s, const Look& k, bool backdrop) {
  // X and Y map face units to pixels. At s = 5, unit 24 lies 120 pixels from the origin.
  auto X = [&](double x) { return ox + x * s; };
  auto Y = [&](double y) { return oy + y * s; };
  // The optional backdrop is a radial gradient centred on unit (24, 20). The mix weight is the
  // distance divided by 34 units.
  if (backdrop)
    for (int y = 0; y < int(48 * s); ++y)
      for (int x = 0; x < int(48 * s); ++x)
        set_pixel(p, int(ox) + x, int(oy) + y,
                  mix(rgb(70, 52, 60), rgb(24, 16, 24), std::hypot(x - 24 * s, y - 20 * s) / (34 * s)));
  // Long hair goes down first so that the neck, head and fringe drawn next cover its middle.
  if (k.long_hair) fill_ellipse(p, X(24), Y(30), 17 * s, 19 * s, k.hair);
  fill_ellipse(p, X(24), Y(52), 20 * s, 12 * s, k.coat);
  set_rect(p, int(X(20)), int(Y(34)), int(8 * s), int(8 * s), k.skin);
  fill_ellipse(p, X(24), Y(24), 12.5 * s, 14.5 * s, k.skin);
  fill_ellipse(p, X(24), Y(13), 14 * s, 8 * s, k.hair);
  fill_ellipse(p, X(14), Y(20), 3.5 * s, 8 * s, k.hair);
  fill_ellipse(p, X(34), Y(20), 3.5 * s, 8 * s, k.hair);
  for (double ex : {18.5, 29.5}) {
    fill_ellipse(p, X(ex), Y(25), 2.6 * s, 2.2 * s, rgb(250, 246, 240));
    // A look with the ghost flag gets red pupils. All others get dark ones.
    fill_ellipse(p, X(ex), Y(25.3), 1.6 * s, 1.9 * s, k.ghost ? rgb(150, 20, 30) : rgb(56, 40, 46));
    draw_line(p, X(ex - 3), Y(21), X(ex + 3), Y(20.5), 0.9 * s, k.hair);
  }
  draw_line(p, X(24), Y(27), X(23), Y(31), 0.6 * s, mix(k.skin, rgb(90, 50, 40), 0.4));
  if (k.beard) fill_ellipse(p, X(24), Y(36), 8 * s, 5 * s, k.hair);
  draw_line(p, X(21), Y(34), X(27), Y(34), 0.9 * s, rgb(150, 70, 70));
}

// A face at scale 1 fills the 48x48 picture exactly, with the backdrop.
Picture face_picture(const Look& look) {
  Picture p = blank_picture(48, 48);
  face(p, 0, 0, 1, look, true);
  return p;
}

// Ren leaves every flag at its default: short hair, no beard, trousers.
const Look kRen = {rgb(238, 200, 170), rgb(40, 34, 40), rgb(46, 64, 110), rgb(30, 42, 78), rgb(40, 36, 44)};
const Look kMina = {rgb(244, 208, 184), rgb(110, 62, 36), rgb(170, 40, 52), rgb(120, 24, 36),
                    rgb(230, 220, 210), true, false, true};
const Look kKeeper = {rgb(226, 190, 160), rgb(180, 180, 176), rgb(100, 74, 46), rgb(70, 50, 30),
                      rgb(56, 50, 46), false, true};
const Look kGhost = {rgb(220, 228, 246), rgb(190, 200, 230), rgb(200, 210, 236), rgb(160, 170, 210),
                     rgb(200, 210, 236), true, false, false, true};
// Only the cat flag matters here. cat() never reads the zero colours.
const Look kCat = {0, 0, 0, 0, 0, false, false, false, false, true};

// Mina's portrait, 256x384: a bust on a transparent ground.
Picture portrait() {
  // Everything outside the glow, bust and face stays as blank_picture made it.
  Picture p = blank_picture(256, 384);
  radial_glow(p, 128, 200, 150, argb(90, 255, 220, 200), 1.5);
  fill_ellipse(p, 128, 384, 118, 110, kMina.coat);
  fill_polygon(p, {{96, 300}, {128, 330}, {160, 300}}, rgb(240, 230, 220));
  // At scale 5 the 48-unit face spans 240 pixels from x = 8, so its centre unit 24 lands at x =
  // 128, the middle of the 256-pixel picture.
  face(p, 8, 28, 5, kMina, false);
  return p;
}

// The photo on the hall's table, 280x210: two children before the house, sepia.
Picture photo() {
  // The picture starts filled with the paper colour, which stays as the 10-pixel border around the
  // print.
  Picture p = blank_picture(280, 210, rgb(236, 230, 214));
  for (int y = 10; y < 200; ++y)
    for (int x = 10; x < 270; ++x)
      set_pixel(p, x, y, mix(rgb(196, 170, 128), rgb(120, 92, 62), (y - 10) / 190.0));
  fill_polygon(p, {{40, 150}, {40, 80}, {90, 50}, {140, 80}, {140, 150}}, rgb(96, 72, 50));
  fill_polygon(p, {{140, 150}, {140, 90}, {240, 90}, {240, 150}}, rgb(104, 80, 56));
  set_rect(p, 10, 150, 260, 50, rgb(150, 126, 92));
  // The children are copies of Ren and Mina with shared sepia skin and hair. Each coat is moved
  // 70% of the way toward brown, so the two stay slightly different.
  Look boy = kRen, girl = kMina;
  for (Look* l : {&boy, &girl}) {
    l->skin = rgb(224, 200, 160);
    l->hair = rgb(80, 60, 40);
    l->coat = mix(l->coat, rgb(150, 120, 90), 0.7);
  }
  // At scales 1.3 and 1.2 the faces are about 62 and 58 pixels across, small enough to stand in
  // front of the house.
  face(p, 96, 96, 1.3, boy, false);
  face(p, 150, 100, 1.2, girl, false);
  add_grain(p, 10, 10, 260, 190, 9, 61);
  frame_rect(p, 10, 10, 260, 190, rgb(90, 70, 50));
  return p;
}

// The ghost's cut-in, 640x480.
Picture ghost_cut_in() {
  // A 640x480 full-screen picture, drawn from the background inward: vignette, glow, hair mass,
  // face, hanging strands, then the eyes and mouth.
  Picture p = blank_picture(640, 480);
  vignette(p, 0, 0, 640, 480, rgb(40, 20, 36), rgb(8, 6, 10), 360, 300, 0, 1);
  radial_glow(p, 320, 230, 260, argb(150, 170, 190, 230), 1.4);
  // Long black hair around the face, strands hanging over the forehead.
  fill_ellipse(p, 320, 270, 200, 250, rgb(16, 12, 18));
  fill_ellipse(p, 320, 250, 150, 190, rgb(206, 214, 232));
  for (int k = 0; k < 9; ++k)
    draw_line(p, 200 + 30 * k, 70, 190 + 32 * k + (k % 2) * 10, 150 + (k % 3) * 25, 7, rgb(16, 12, 18));
  // Mirrored pairs 62 pixels either side of centre: dark eye sockets, red pupils and a red streak
  // running down from each socket.
  for (int side : {-1, 1}) {
    fill_ellipse(p, 320 + side * 62, 214, 40, 54, rgb(12, 8, 14));
    fill_ellipse(p, 320 + side * 62, 222, 8, 8, rgb(200, 30, 40));
    draw_line(p, 320 + side * 62, 268, 320 + side * 70, 360, 5, argb(200, 150, 10, 20));
  }
  fill_ellipse(p, 320, 350, 34, 50, rgb(20, 8, 14));
  add_grain(p, 0, 0, 640, 480, 6, 71);
  return p;
}

}  // namespace

// Returns 1 for the listed chips, 9 for water and 0 for every other chip, the floors included.
// add_chapter_data writes one value per chip into mansion.png.ata in chip order.
int chip_attribute(int chip) {
  switch (chip) {
    case kVoid: case kWallFace: case kWallTop: case kWindowWall: case kHedge: case kTrunkLeft:
    case kTrunkRight: case kLantern: case kChest: case kMirror: case kTable: case kPhotoTable:
    case kBookshelf: case kMusicBox: case kLever: case kCrate: case kBarrel: case kPillar:
    case kFence: case kFlowerbed:
      return 1;
    case kWater: return 9;
    default: return 0;
  }
}

// The water is the only animated chip: its strip is row 0.
int chip_animation_row(int) { return 0; }

void add_chapter_images(DataFiles& files) {
  // The sheet is 16 chips wide, with as many rows as kChipCount needs, rounded up. For example, 40
  // chips would give 3 rows and a height of 48 pixels.
  Picture sheet = blank_picture(256, kChip * ((kChipCount + 15) / 16));
  // Chip n goes to column n % 16, row n / 16. This is the same numbering the map layers store.
  for (int chip = 0; chip < kChipCount; ++chip) draw_chip(sheet, chip, kChip * (chip % 16), kChip * (chip / 16));
  files["chap1/mapchip/mansion.png"] = png_file(sheet);
  // The waves strip holds all 16 water phases side by side, 16 * 16 = 256 pixels wide and one chip
  // high.
  Picture waves = blank_picture(256, kChip);
  for (int phase = 0; phase < 16; ++phase) water_frame(waves, kChip * phase, 0, phase);
  files["chap1/mapchip/mansion_nami.png"] = png_file(waves);

  // One sheet for each graphic file named in chara.lst.
  files["chap1/chara/ren.png"] = png_file(character_sheet(kRen));
  files["chap1/chara/mina.png"] = png_file(character_sheet(kMina));
  files["chap1/chara/keeper.png"] = png_file(character_sheet(kKeeper));
  files["chap1/chara/ghost.png"] = png_file(character_sheet(kGhost));
  files["chap1/chara/cat.png"] = png_file(character_sheet(kCat));
  // Only Ren, Mina and the keeper get faces. These are the faces the scripts show, keeper.png and
  // mina.png.
  files["face/ren.png"] = png_file(face_picture(kRen));
  files["face/mina.png"] = png_file(face_picture(kMina));
  files["face/keeper.png"] = png_file(face_picture(kKeeper));
  files["bs/mina.png"] = png_file(portrait());
  files["chap1/bitmap/photo.png"] = png_file(photo());
  files["EVENT_GRAPHIC/ghost.png"] = png_file(ghost_cut_in());
}

}  // namespace sample
