// Mapped draws: every scaled, turned or mirrored picture goes through draw_mapped.
// Axis-aligned nearest draws (and exact whole-pixel draws under any filter) copy
// source rows directly; axis-aligned smooth draws mix source rows in two steps;
// turned nearest draws walk the map themselves; the others (turned smooth draws,
// quarter turns) let pixman sample the source into a scratch area.  Whatever was
// sampled is then blended row by row (opaque copies go straight to the target).
#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "platform/core/raster.h"

namespace raster {
namespace {

constexpr int kPrefetchLines = 96;

struct Range {
  int first = 0, last = -1;   // inclusive, relative to the map origin
  bool empty() const { return last < first; }
};

bool on_pixel_centres(const FixedAffine& t, int row, int coef) {
  const std::int32_t step = t.m[row][coef];
  if (step != kFixedOne && step != -kFixedOne) return false;
  const std::int64_t c = fixed_coord(t, row, 0, 0) - kFixedOne / 2;
  return (c & 0xFFFF) == 0;
}

std::vector<std::uint32_t>& scratch_row() {
  thread_local std::vector<std::uint32_t> v;
  return v;
}
std::vector<std::uint32_t>& scratch_area() {
  thread_local std::vector<std::uint32_t> v;
  return v;
}

// out[c] = from[c / 2] for n pixels.
void double_pixels(std::uint32_t* out, const std::uint32_t* from, int n) {
  int c = 0;
#if defined(__SSE2__)
  for (; c + 8 <= n; c += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + c / 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_unpacklo_epi32(v, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c + 4), _mm_unpackhi_epi32(v, v));
  }
#endif
  for (; c < n; ++c) out[c] = from[c / 2];
}

// Rows to rows, columns to columns, nearest samples: gather each row.
void draw_gathered(const Surface& dst, const Surface& src, const FixedAffine& t, Range cols,
                   Range rows, const BlendSpec& b) {
  const int n = cols.last - cols.first + 1;
  thread_local std::vector<int> ix;
  ix.resize(static_cast<std::size_t>(n));
  bool contiguous = true, doubled = true;
  std::int64_t u = fixed_coord(t, 0, cols.first, 0);
  for (int k = 0; k < n; ++k, u += t.m[0][0]) {
    ix[k] = static_cast<int>(nearest_index(u));
    if (k > 0 && ix[k] != ix[k - 1] + 1) contiguous = false;
    if (ix[k] != ix[0] + k / 2) doubled = false;   // each source pixel twice
  }
  thread_local std::vector<int> iy;
  const int m = rows.last - rows.first + 1;
  iy.resize(static_cast<std::size_t>(m));
  std::int64_t v = fixed_coord(t, 1, 0, rows.first);
  for (int k = 0; k < m; ++k, v += t.m[1][1]) iy[k] = static_cast<int>(nearest_index(v));
  // Small draws (chips, glyphs) read a few short rows scattered over a sheet: ask
  // for all of them at once so that their cache misses overlap.
  const int lo = std::min(ix[0], ix[n - 1]), span_bytes = (std::abs(ix[n - 1] - ix[0]) + 1) * 4;
  if (m * ((span_bytes + 63) / 64) <= kPrefetchLines) {
    for (int k = 0; k < m; ++k) {
      const char* p = reinterpret_cast<const char*>(src.row(iy[k]) + lo);
      for (int off = 0; off < span_bytes; off += 64) __builtin_prefetch(p + off);
    }
  }
  auto& row = scratch_row();
  if (!contiguous) row.resize(static_cast<std::size_t>(n));
  std::uint32_t* dbase = dst.row(t.origin_y + rows.first) + t.origin_x + cols.first;
  for (int k = 0; k < m;) {
    // A run of rows showing the same source row, or (unscaled) successive ones.
    int same = 1, next = 1;
    while (k + same < m && iy[k + same] == iy[k]) ++same;
    while (contiguous && k + next < m && iy[k + next] == iy[k] + next) ++next;
    const std::uint32_t* srow = src.row(iy[k]);
    std::uint32_t* drow = dbase + static_cast<std::ptrdiff_t>(k) * dst.stride;
    if (contiguous && next > same) {
      blend_rows(drow, dst.stride, srow + ix[0], src.stride, n, next, b);
      k += next;
      continue;
    }
    const std::uint32_t* from = srow + ix[0];
    if (!contiguous && doubled && blend_rows_doubled(drow, dst.stride, from, 0, n, same, b)) {
      k += same;
      continue;
    }
    if (!contiguous) {
      if (doubled) {
        double_pixels(row.data(), from, n);
      } else {
        for (int c = 0; c < n; ++c) row[c] = srow[ix[c]];
      }
      from = row.data();
    }
    blend_rows(drow, dst.stride, from, 0, n, same, b);
    k += same;
  }
}

// Whether two views may share pixels (an image drawn into itself).
bool overlaps(const Surface& a, const Surface& b) {
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  auto end = [](const Surface& s) {
    return s.px + static_cast<std::ptrdiff_t>(s.height - 1) * s.stride + s.width;
  };
  return a.px < end(b) && b.px < end(a);
}

// Rows to rows, columns to columns, smooth samples: each source row is mixed
// across once into per-channel sums of two pixels weighted by 7-bit fractions
// (at most 255 * 128), and every destination row mixes two such rows by its own
// fraction and divides by 16384.  Those are the sums of the four-tap rule taken
// in two steps, so the result is the same to the last bit; taps beyond the edge
// repeat the edge pixel.
void draw_smooth_aligned(const Surface& dst, const Surface& src, const FixedAffine& t,
                         Range cols, Range rows, const BlendSpec& b) {
  constexpr int kOne = 1 << kBilinearBits;
  constexpr int kFractionShift = 16 - kBilinearBits;
  const int n = cols.last - cols.first + 1;
  auto split = [](std::int64_t coord, int limit, int* a, int* c, int* frac) {
    const std::int64_t p = coord - kFixedOne / 2;
    const std::int64_t i = p >> 16;
    *a = static_cast<int>(std::clamp<std::int64_t>(i, 0, limit - 1));
    *c = static_cast<int>(std::clamp<std::int64_t>(i + 1, 0, limit - 1));
    *frac = static_cast<int>((p & 0xFFFF) >> kFractionShift);
  };
  thread_local std::vector<int> xa, xb, fx;
  xa.resize(static_cast<std::size_t>(n));
  xb.resize(static_cast<std::size_t>(n));
  fx.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k)
    split(fixed_coord(t, 0, cols.first + k, 0), src.width, &xa[k], &xb[k], &fx[k]);
  // Two mixed source rows, with the source row each holds (-1: none).
  thread_local std::vector<std::uint16_t> mixed[2];
  int held[2] = {-1, -1};
  for (auto& m : mixed) m.resize(static_cast<std::size_t>(n) * 4);
  const std::uint16_t opaque_alpha = b.opaque ? 255 * kOne : 0;
  auto mix_row = [&](int y, int keep) -> const std::uint16_t* {
    for (int i = 0; i < 2; ++i)
      if (held[i] == y) return mixed[i].data();
    const int i = held[0] == keep ? 1 : 0;
    held[i] = y;
    std::uint16_t* out = mixed[i].data();
    const auto* row = reinterpret_cast<const std::uint8_t*>(src.row(y));
    int k = 0;
#if defined(__SSE2__)
    // Two columns at a time: each channel's pair of taps times its pair of weights.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha_bits = _mm_set1_epi32(b.opaque ? static_cast<int>(0xFF000000u) : 0);
    for (; k + 2 <= n; k += 2, out += 8) {
      auto tap = [&](int x) { return _mm_cvtsi32_si128(static_cast<int>(src.row(y)[x])); };
      const __m128i a = _mm_or_si128(_mm_unpacklo_epi32(tap(xa[k]), tap(xa[k + 1])), alpha_bits);
      const __m128i c = _mm_or_si128(_mm_unpacklo_epi32(tap(xb[k]), tap(xb[k + 1])), alpha_bits);
      const __m128i pairs = _mm_unpacklo_epi8(a, c);
      const __m128i w0 = _mm_set1_epi32((kOne - fx[k]) | (fx[k] << 16));
      const __m128i w1 = _mm_set1_epi32((kOne - fx[k + 1]) | (fx[k + 1] << 16));
      const __m128i s0 = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), w0);
      const __m128i s1 = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), w1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(s0, s1));
    }
#endif
    for (; k < n; ++k, out += 4) {
      const std::uint8_t* pa = row + 4 * xa[k];
      const std::uint8_t* pb = row + 4 * xb[k];
      const int wb = fx[k], wa = kOne - wb;
      out[0] = static_cast<std::uint16_t>(pa[0] * wa + pb[0] * wb);
      out[1] = static_cast<std::uint16_t>(pa[1] * wa + pb[1] * wb);
      out[2] = static_cast<std::uint16_t>(pa[2] * wa + pb[2] * wb);
      out[3] = b.opaque ? opaque_alpha : static_cast<std::uint16_t>(pa[3] * wa + pb[3] * wb);
    }
    return mixed[i].data();
  };
  // An opaque copy is mixed straight into the target.
  const bool straight = b.op == SpanOp::Over && b.opaque && b.param == 255;
  auto& line = scratch_row();
  line.resize(static_cast<std::size_t>(n));
  for (int r = rows.first; r <= rows.last; ++r) {
    std::uint32_t* drow = dst.row(t.origin_y + r) + t.origin_x + cols.first;
    auto* bytes = reinterpret_cast<std::uint8_t*>(straight ? drow : line.data());
    int ya, yb, fy;
    split(fixed_coord(t, 1, 0, r), src.height, &ya, &yb, &fy);
    const std::uint16_t* top = mix_row(ya, yb);
    const std::uint16_t* bottom = mix_row(yb, ya);
    const std::uint32_t wb = static_cast<std::uint32_t>(fy), wa = kOne - wb;
    int i = 0;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi32(static_cast<int>(wa | (wb << 16)));
    for (; i + 16 <= 4 * n; i += 16) {
      __m128i half[2];
      for (int j = 0; j < 2; ++j) {
        const __m128i t8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i + 8 * j));
        const __m128i b8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i + 8 * j));
        const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t8, b8), w), 2 * kBilinearBits);
        const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t8, b8), w), 2 * kBilinearBits);
        half[j] = _mm_packs_epi32(lo, hi);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(half[0], half[1]));
    }
#endif
    for (; i < 4 * n; ++i)
      bytes[i] = static_cast<std::uint8_t>((top[i] * wa + bottom[i] * wb) >> (2 * kBilinearBits));
    if (!straight) blend_span(drow, line.data(), n, b);
  }
}

// Any map: pixman samples [x0, x0 + w) x [y0, y0 + h) of the destination into a
// scratch area, then the rows are blended.
void draw_sampled(const Surface& dst, const Surface& src, const DrawGeometry& g, int x0, int y0,
                  int w, int h, bool pad, int filter, const BlendSpec& b) {
  FixedAffine t;
  if (!make_inverse_affine(g, x0, y0, &t)) return;
  // An opaque copy of an area that the source covers whole (every sample padded
  // inside it) is exactly what pixman samples: it writes straight into the
  // target.  Anything else is sampled into a scratch area and blended from there;
  // pixman writes every pixel of the area (a transformed source is not clipped),
  // so the scratch needs no clearing.
  const bool straight = pad && b.op == SpanOp::Over && b.opaque && b.param == 255;
  auto& area = scratch_area();
  if (!straight) area.resize(static_cast<std::size_t>(w) * h);
  pixman_image_t* source = pixman_image_create_bits(
      b.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, src.width, src.height, src.px,
      src.stride * 4);
  pixman_image_t* target =
      straight ? pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, dst.row(y0) + x0, dst.stride * 4)
               : pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, area.data(), w * 4);
  if (source && target) {
    pixman_transform_t m;
    pixman_transform_init_identity(&m);
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) m.matrix[r][c] = t.m[r][c];
    pixman_image_set_transform(source, &m);
    pixman_image_set_filter(source, filter == kFilterNearest ? PIXMAN_FILTER_NEAREST
                                                             : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    pixman_image_set_repeat(source, pad ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, w, h);
    BlendSpec sampled = b;
    sampled.opaque = false;   // the x8r8g8b8 view already made it opaque
    if (!straight) {
      for (int y = 0; y < h; ++y)
        blend_span(dst.row(y0 + y) + x0, area.data() + static_cast<std::size_t>(y) * w, w,
                   sampled);
    }
  }
  if (source) pixman_image_unref(source);
  if (target) pixman_image_unref(target);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {   // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// The x in [first, last] (inclusive, within [0, count)) for which
// 0 <= a + x * d < limit.
void linear_span(std::int64_t a, std::int64_t d, std::int64_t limit, int count, int* first,
                 int* last) {
  std::int64_t lo = 0, hi = count - 1;
  if (d == 0) {
    if (a < 0 || a >= limit) hi = -1;
  } else if (d > 0) {
    lo = std::max(lo, ceil_div(-a, d));
    hi = std::min(hi, floor_div(limit - 1 - a, d));
  } else {
    lo = std::max(lo, ceil_div(a - limit + 1, -d));
    hi = std::min(hi, floor_div(a, -d));
  }
  *first = static_cast<int>(std::max<std::int64_t>(lo, *first));
  *last = static_cast<int>(std::min<std::int64_t>(hi, *last));
}

// The destination columns (row 0 of the map) or rows (row 1) whose centre samples
// inside [0, limit) along one axis, for a map on which that axis depends on
// `along_x` only: the sample index is linear there, so the range is one run.
Range covered(const FixedAffine& t, int row, bool along_x, int count, int limit) {
  Range r{0, count - 1};
  linear_span(fixed_coord(t, row, 0, 0) - kFixedEpsilon, t.m[row][along_x ? 0 : 1],
              static_cast<std::int64_t>(limit) * kFixedOne, count, &r.first, &r.last);
  return r;
}

// Fetches n nearest samples starting at (u, v), stepping (du, dv); every sample
// lies inside the source.
void fetch_nearest(std::uint32_t* out, const Surface& src, std::int64_t u, std::int64_t v,
                   std::int64_t du, std::int64_t dv, int n, std::uint32_t alpha) {
  for (int x = 0; x < n; ++x, u += du, v += dv)
    out[x] = src.row(static_cast<int>(v >> 16))[u >> 16] | alpha;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define NIGHTMOTH_HAVE_AVX2_GATHER 1
// The same with AVX2 gathers, eight samples at a time; returns how many it did.
__attribute__((target("avx2"))) int fetch_nearest_avx2(std::uint32_t* out, const Surface& src,
                                                      std::int64_t u, std::int64_t v,
                                                      std::int64_t du, std::int64_t dv, int n,
                                                      std::uint32_t alpha) {
  if (n < 8 || du > INT32_MAX / 8 || du < INT32_MIN / 8 || dv > INT32_MAX / 8 || dv < INT32_MIN / 8)
    return 0;
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i uv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(du))));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(dv))));
  const __m256i du8 = _mm256_set1_epi32(static_cast<int>(du * 8));
  const __m256i dv8 = _mm256_set1_epi32(static_cast<int>(dv * 8));
  const __m256i stride = _mm256_set1_epi32(src.stride);
  const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(alpha));
  const int* base = reinterpret_cast<const int*>(src.px);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), stride),
                                         _mm256_srai_epi32(uv, 16));
    const __m256i px = _mm256_or_si256(_mm256_i32gather_epi32(base, idx, 4), alpha_bits);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), px);
    uv = _mm256_add_epi32(uv, du8);
    vv = _mm256_add_epi32(vv, dv8);
  }
  return x;
}
#endif

// A turned draw with nearest samples: on each row the pixels whose sample lies
// inside the source form one run (the map is linear along the row); only that run
// is fetched and blended, the rest would sample transparent pixels.
void draw_turned_nearest(const Surface& dst, const Surface& src, const DrawGeometry& g, int x0,
                         int y0, int w, int h, const BlendSpec& b) {
  FixedAffine t;
  if (!make_inverse_affine(g, x0, y0, &t)) return;
  auto& row = scratch_row();
  row.resize(static_cast<std::size_t>(w));
  const std::int64_t lu = static_cast<std::int64_t>(src.width) * kFixedOne;
  const std::int64_t lv = static_cast<std::int64_t>(src.height) * kFixedOne;
  const std::int64_t du = t.m[0][0], dv = t.m[1][0];
  const std::uint32_t alpha = b.opaque ? 0xFF000000u : 0u;
#if defined(NIGHTMOTH_HAVE_AVX2_GATHER)
  const bool avx2 = wide_vectors();
#endif
  BlendSpec sampled = b;
  sampled.opaque = false;
  for (int y = 0; y < h; ++y) {
    const std::int64_t u = fixed_coord(t, 0, 0, y) - kFixedEpsilon;
    const std::int64_t v = fixed_coord(t, 1, 0, y) - kFixedEpsilon;
    int first = 0, last = w - 1;
    linear_span(u, du, lu, w, &first, &last);
    linear_span(v, dv, lv, w, &first, &last);
    if (last < first) continue;
    const int n = last - first + 1;
    const std::int64_t u1 = u + first * du, v1 = v + first * dv;
    int done = 0;
#if defined(NIGHTMOTH_HAVE_AVX2_GATHER)
    if (avx2) done = fetch_nearest_avx2(row.data(), src, u1, v1, du, dv, n, alpha);
#endif
    fetch_nearest(row.data() + done, src, u1 + done * du, v1 + done * dv, du, dv, n - done, alpha);
    blend_span(dst.row(y0 + y) + x0 + first, row.data(), n, sampled);
  }
}

}  // namespace

void draw_mapped(const Surface& dst, const Surface& source, const DrawGeometry& g, int filter,
                 const BlendSpec& b) {
  // An image drawn into itself samples its pixels as they were before the draw.
  Surface src = source;
  if (overlaps(dst, source)) {
    thread_local std::vector<std::uint32_t> before;
    before.resize(static_cast<std::size_t>(source.width) * source.height);
    for (int y = 0; y < source.height; ++y)
      std::copy_n(source.row(y), source.width, before.data() + static_cast<std::size_t>(y) * source.width);
    src.px = before.data();
    src.stride = source.width;
  }
  int x0, y0, x1, y1;
  geometry_bounds(g, &x0, &y0, &x1, &y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, dst.width);
  y1 = std::min(y1, dst.height);
  if (x0 >= x1 || y0 >= y1 || src.width <= 0 || src.height <= 0) return;
  FixedAffine t;
  if (!make_inverse_affine(g, x0, y0, &t)) return;
  const int w = x1 - x0, h = y1 - y0;
  if (!is_axis_aligned(t)) {
    if (filter == kFilterNearest)
      draw_turned_nearest(dst, src, g, x0, y0, w, h, b);
    else
      draw_sampled(dst, src, g, x0, y0, w, h, false, filter, b);
    return;
  }
  const bool swapped = t.m[0][0] == 0 && t.m[1][1] == 0 && (t.m[0][1] != 0 || t.m[1][0] != 0);
  // Columns are decided by the source axis that depends on x, rows by the other.
  const Range cols = swapped ? covered(t, 1, true, w, src.height) : covered(t, 0, true, w, src.width);
  const Range rows = swapped ? covered(t, 0, false, h, src.width) : covered(t, 1, false, h, src.height);
  if (cols.empty() || rows.empty()) return;
  if (!swapped && (filter == kFilterNearest ||
                   (on_pixel_centres(t, 0, 0) && on_pixel_centres(t, 1, 1)))) {
    draw_gathered(dst, src, t, cols, rows, b);
    return;
  }
  if (!swapped) {
    draw_smooth_aligned(dst, src, t, cols, rows, b);
    return;
  }
  draw_sampled(dst, src, g, x0 + cols.first, y0 + rows.first, cols.last - cols.first + 1,
               rows.last - rows.first + 1, true, filter, b);
}

}  // namespace raster
