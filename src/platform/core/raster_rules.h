// The pixel rules of the picture layer, all in one place.
//
// Everything that decides the value of a drawn pixel is written down here; the
// rasteriser (raster_*.cpp) follows these rules and the tests check it against a
// slow per-pixel version written from this file alone.
//
// 1. Pixels.  Every image is 32-bit a8r8g8b8 (0xAARRGGBB in a uint32), colours
//    premultiplied by alpha.  A straight colour c with alpha a is stored as
//    mul_un8(c, a).  Reading pixels back (headless::ReadGraphPixels) undoes it with
//    unpremultiply(): exact for alpha 255 and 0 (a pixel of alpha 0 reads back as 0).
//
// 2. Blending (SetBlending).  The parameter p is clamped to 0..255 when drawing.
//    The source pixel s (premultiplied; with the transparency flag off its alpha
//    is taken as 255) is first multiplied by the parameter: s' = mul_un8(s, p) per
//    channel (p = 255 leaves it unchanged).  Then, per channel, with d the
//    destination:
//      mode 0 none:        the parameter is ignored (p = 255) and mode 1 applies; so
//                          with the transparency flag off it is a plain copy.
//      mode 1 alpha:       d = sat(s' + mul_un8(d, 255 - s'.alpha))   (all 4 channels)
//      mode 2 additive:    d = sat(d + s')                            (all 4 channels)
//      mode 3 subtractive: d = max(0, d - s')  for red, green, blue; alpha kept
//    where mul_un8(x, y) = round(x * y / 255) computed as t = x*y + 128,
//    (t + (t >> 8)) >> 8, and sat() limits to 255.  A pixel with alpha 0 adds and
//    subtracts nothing.
//
// 3. Geometry.  Pixel (i, j) covers [i, i+1) x [j, j+1).  A draw maps every
//    destination pixel centre (X + 0.5, Y + 0.5) back into the source with an
//    affine map whose coefficients are rounded to 16.16 fixed point
//    (make_inverse_affine); the map is evaluated exactly as fixed_coord() does.
//    - DrawGraphRotatedScaled: the source is first mirrored left to right when asked
//      (pixel i becomes w - 1 - i), then its pivot (cx, cy), in the mirrored image,
//      is put on the destination point (x, y); the image is scaled along its own
//      axes by (scale_x, scale_y) and turned by the angle, CLOCKWISE on screen for
//      a positive angle (y grows downwards).  Angles within kAngleSnap of a
//      multiple of a quarter turn are taken as that multiple exactly.  A scale of
//      0 or below (or not finite), or below kMinScale, draws nothing.
//    - DrawGraphStretched(l, t, r, b): the image fills [l, r) x [t, b): right and
//      bottom are exclusive; r <= l or b <= t draws nothing.
//    - DrawRectangle(x1, y1, x2, y2): covers [x1, x2) x [y1, y2); an inverted or
//      empty rectangle draws nothing; the outline form is the one-pixel border of
//      that area.  The colour is drawn with alpha 255 under the current blending.
//    - A drawable image drawn into itself samples its pixels as they were before
//      the draw.
//
// 4. Sampling (SetSamplingFilter), for a mapped point (u, v) in 16.16:
//    - nearest (0, the default): pixel (floor(u - e), floor(v - e)), e = 1/65536:
//      a point exactly on a pixel border takes the pixel before it.
//    - bilinear (1): the four pixels around (u - 0.5, v - 0.5); the fractions are
//      cut to 7 bits (weights in 1/128) and each channel is
//      floor(sum(pixel * wx * wy) / 16384).
//    - "anisotropic" (2) samples exactly as bilinear (the software rasteriser has no
//      mip levels); the SDL back end hands it to the GPU as its best filter.
//    Draws turned by a multiple of a quarter turn (stretched draws included) touch
//    exactly the destination pixels whose centre maps inside the source (nearest
//    sample inside [0, w) x [0, h)); their bilinear taps beyond the image edge
//    repeat the edge pixel.  Draws at any other angle sample every pixel near the
//    image, taps beyond the edge counting as transparent: nearest draws then show
//    the same coverage, bilinear ones get soft edges.  A sub-image is an image of
//    its own here: sampling never reads its parent's pixels outside it.
//
// 5. Images.  PNG and JPEG decode to 8 bits per channel with no gamma or colour
//    profile correction; 16-bit channels are scaled (round(v * 255 / 65535)).
//    An image "has an alpha channel" when its file carries one (RGBA, grey+alpha,
//    or any tRNS chunk) and SetNewGraphAlphaChannel is on (the default).  The
//    colour key (SetColorKey) applies only to images without an alpha channel:
//    their pixels of exactly the key colour become transparent (alpha 0).  An image
//    with its own alpha channel keeps it untouched, key or not.  With
//    SetNewGraphAlphaChannel(0) a file's alpha is dropped and the key applies.
//
// 6. Targets.  ClearDrawTarget writes the clear colour (default black) with alpha
//    255 over the whole target, ignoring blending.  CreateDrawableGraph starts
//    transparent (alpha 0) with an alpha channel, opaque black without one; the
//    back buffer starts opaque black.  BlendGraphRect(ratio 255, type 0) copies
//    the stored pixels unchanged (alpha included, no key, no blending), clipped to
//    both images.
#pragma once

#include <cstdint>

namespace raster {

inline constexpr int kFixedOne = 65536;            // 16.16 fixed point
inline constexpr int kFixedEpsilon = 1;
inline constexpr int kBilinearBits = 7;
inline constexpr double kAngleSnap = 1e-6;         // radians
inline constexpr double kMinScale = 1.0 / 4096.0;
inline constexpr int kDefaultFilter = 0;           // nearest

// round(x * y / 255) for 0..255 operands.
inline std::uint32_t mul_un8(std::uint32_t x, std::uint32_t y) {
  std::uint32_t t = x * y + 128u;
  return (t + (t >> 8)) >> 8;
}

// The four channels of a premultiplied pixel each multiplied by y (0..255).
inline std::uint32_t mul_un8x4(std::uint32_t px, std::uint32_t y) {
  std::uint32_t rb = (px & 0x00ff00ffu) * y + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t ag = ((px >> 8) & 0x00ff00ffu) * y + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

inline std::uint32_t premultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  return (a << 24) | (mul_un8((argb >> 16) & 255, a) << 16) |
         (mul_un8((argb >> 8) & 255, a) << 8) | mul_un8(argb & 255, a);
}

inline std::uint32_t unpremultiply(std::uint32_t px) {
  std::uint32_t a = px >> 24;
  if (a == 255) return px;
  if (a == 0) return 0;
  auto un = [a](std::uint32_t c) {
    std::uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255u : v;
  };
  return (a << 24) | (un((px >> 16) & 255) << 16) | (un((px >> 8) & 255) << 8) |
         un(px & 255);
}

// An affine map from destination pixel centres to source coordinates, in 16.16:
// u = m[0][0]*X + m[0][1]*Y + m[0][2] for X, Y the centre (also 16.16) measured
// from the map's origin (origin_x, origin_y) on the destination.
struct FixedAffine {
  std::int32_t m[2][3];
  int origin_x, origin_y;
};

// Evaluates row `row` of the map at the centre of destination pixel (x, y), the
// pixel given relative to the map's origin.  Products are 48.16-exact with the
// low part rounded half up.
inline std::int64_t fixed_coord(const FixedAffine& t, int row, int x, int y) {
  const std::int64_t vx = static_cast<std::int64_t>(x) * kFixedOne + kFixedOne / 2;
  const std::int64_t vy = static_cast<std::int64_t>(y) * kFixedOne + kFixedOne / 2;
  const std::int64_t vz = kFixedOne;
  std::int64_t hi = static_cast<std::int64_t>(t.m[row][0]) * (vx >> 16) +
                    static_cast<std::int64_t>(t.m[row][1]) * (vy >> 16) +
                    static_cast<std::int64_t>(t.m[row][2]) * (vz >> 16);
  std::int64_t lo = static_cast<std::int64_t>(t.m[row][0]) * (vx & 0xFFFF) +
                    static_cast<std::int64_t>(t.m[row][1]) * (vy & 0xFFFF) +
                    static_cast<std::int64_t>(t.m[row][2]) * (vz & 0xFFFF);
  return hi + ((lo + 0x8000) >> 16);
}

// The nearest-sample index of a 16.16 coordinate.
inline std::int64_t nearest_index(std::int64_t coord) {
  return (coord - kFixedEpsilon) >> 16;
}

// How a draw maps the destination back into the source (see rule 3).
struct DrawGeometry {
  // Inverse linear part (source units per destination pixel), before mirroring.
  double inv00, inv01, inv10, inv11;
  // Forward linear part (destination pixels per source unit), for the bounds.
  double fwd00, fwd01, fwd10, fwd11;
  int dest_x, dest_y;      // where the pivot lands
  int pivot_x, pivot_y;    // in the (mirrored) source
  bool mirror;
  int src_w, src_h;
};

// Geometry of DrawGraphRotatedScaled; false when nothing is to be drawn.
bool rotated_geometry(int x, int y, int pivot_x, int pivot_y, double scale_x, double scale_y,
                      double angle, bool mirror, int src_w, int src_h, DrawGeometry* out);
// Geometry of DrawGraphStretched; false when nothing is to be drawn.
bool stretched_geometry(int left, int top, int right, int bottom, int src_w, int src_h,
                        DrawGeometry* out);
// The fixed-point map of a geometry measured from (origin_x, origin_y); false when a
// coefficient does not fit 16.16.
bool make_inverse_affine(const DrawGeometry& g, int origin_x, int origin_y, FixedAffine* out);
// Destination pixels that may be touched: the forward image of the source
// rectangle grown by half a source pixel, widened by one pixel, as
// [x0, x1) x [y0, y1) (not clipped).
void geometry_bounds(const DrawGeometry& g, int* x0, int* y0, int* x1, int* y1);
// True when the map sends rows to rows and columns to columns (or swaps them: a
// quarter turn), so that the drawn area is a rectangle.
inline bool is_axis_aligned(const FixedAffine& t) {
  return (t.m[0][1] == 0 && t.m[1][0] == 0) || (t.m[0][0] == 0 && t.m[1][1] == 0);
}

}  // namespace raster
