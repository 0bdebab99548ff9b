// Span blending: the per-pixel arithmetic of the blend modes, four pixels at a
// time with SSE2 where available, with the same results as the scalar form.
#include <algorithm>
#include <cstring>

#include "platform/core/raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Defined only for GCC-compatible compilers on x86-64, where the target attribute lets the AVX2
// functions below be built without enabling AVX2 for the whole file; they are called only after
// cpu_has_avx2 returns true.
#define NIGHTMOTH_HAVE_AVX2_KERNELS 1
#endif

namespace raster {
namespace {

// Adds four 8-bit channels independently, clamping each at 255 instead of carrying into the next
// byte; for example 200 and 100 in one channel give 255.
inline std::uint32_t add_sat4(std::uint32_t a, std::uint32_t b) {
  std::uint32_t r = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    std::uint32_t v = ((a >> sh) & 255) + ((b >> sh) & 255);
    r |= (v > 255 ? 255u : v) << sh;
  }
  return r;
}

// Subtracts only the three low colour channels, clamping each at 0, and keeps the destination's
// top (alpha) byte as it is; the SIMD Sub paths match this by masking the source with 0x00FFFFFF
// before a saturating byte subtract.
inline std::uint32_t sub_sat3(std::uint32_t d, std::uint32_t s) {
  std::uint32_t r = d & 0xFF000000u;
  for (int sh = 0; sh < 24; sh += 8) {
    int v = static_cast<int>((d >> sh) & 255) - static_cast<int>((s >> sh) & 255);
    r |= static_cast<std::uint32_t>(v < 0 ? 0 : v) << sh;
  }
  return r;
}

// Scalar form for one pixel: the source is first made opaque when the spec asks, then scaled by
// param, and only then blended, so with opaque set and param 128 an Over source ends with alpha
// 128, not 255; the vector loops keep the same order.
inline std::uint32_t blend_one(std::uint32_t d, std::uint32_t s, const BlendSpec& b) {
  if (b.opaque) s |= 0xFF000000u;
  if (b.param != 255) s = mul_un8x4(s, b.param);
  switch (b.op) {
    case SpanOp::Over: {
      const std::uint32_t a = s >> 24;
      // A fully opaque source replaces the destination outright.
      if (a == 255) return s;
      // An all-zero source pixel contributes nothing, so the destination comes back unchanged
      // without a multiply.
      if (s == 0) return d;
      // Source-over on premultiplied pixels: the destination is weakened by 255 minus the source
      // alpha, then the source is added with per-channel saturation.
      return add_sat4(s, mul_un8x4(d, 255 - a));
    }
    case SpanOp::Add:
      return add_sat4(d, s);
    case SpanOp::Sub:
      return sub_sat3(d, s);
  }
  // Reached only if op holds none of the three handled values; the destination is then left
  // unchanged.
  return d;
}

#if defined(__SSE2__)
// Multiplies 16-bit lanes holding 0..255 and divides by 255 with rounding, as (x + 128) * 257 >>
// 16: for 128 * 128 = 16384, adding 128 gives 16512, times 257 gives 4243584, and the high half is
// 64, the rounded 64.25. The sum is at most 65153, so it stays in the unsigned 16-bit range.
inline __m128i mul_epu8_lanes(__m128i v16, __m128i m16) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v16, m16), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// Four pixels multiplied by a constant 0..255.
inline __m128i mul_const4(__m128i v, __m128i m16) {
  const __m128i zero = _mm_setzero_si128();
  // Each byte is widened to a 16-bit lane, two pixels per half; packus narrows them back and never
  // clamps here, since every rounded product is at most 255.
  const __m128i lo = mul_epu8_lanes(_mm_unpacklo_epi8(v, zero), m16);
  const __m128i hi = mul_epu8_lanes(_mm_unpackhi_epi8(v, zero), m16);
  return _mm_packus_epi16(lo, hi);
}

// Copies 16-bit lane 3 of each widened pixel, its top (alpha) byte, into all four of that pixel's
// lanes; XOR with 0xFF then turns it into 255 minus alpha for every channel.
inline __m128i alpha_lanes(__m128i v16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v16, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}

// d * (255 - s.alpha) + s, four pixels.
inline __m128i over4(__m128i d, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ff = _mm_set1_epi16(0xFF);
  const __m128i ia_lo = _mm_xor_si128(alpha_lanes(_mm_unpacklo_epi8(s, zero)), ff);
  const __m128i ia_hi = _mm_xor_si128(alpha_lanes(_mm_unpackhi_epi8(s, zero)), ff);
  const __m128i lo = mul_epu8_lanes(_mm_unpacklo_epi8(d, zero), ia_lo);
  const __m128i hi = mul_epu8_lanes(_mm_unpackhi_epi8(d, zero), ia_hi);
  // The source is added with byte saturation, as add_sat4 does in the scalar path.
  return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}
#endif

#if defined(NIGHTMOTH_HAVE_AVX2_KERNELS)
// The same arithmetic eight pixels at a time, on processors that have AVX2.
__attribute__((target("avx2"))) inline __m256i mul_lanes8(__m256i v16, __m256i m16) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(v16, m16), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x0101));
}

__attribute__((target("avx2"))) inline __m256i mul_const8(__m256i v, __m256i m16) {
  const __m256i zero = _mm256_setzero_si256();
  // AVX2 unpack and pack both act within each 128-bit half, so using them together returns every
  // pixel to its own position.
  const __m256i lo = mul_lanes8(_mm256_unpacklo_epi8(v, zero), m16);
  const __m256i hi = mul_lanes8(_mm256_unpackhi_epi8(v, zero), m16);
  return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) inline __m256i alpha_lanes8(__m256i v16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v16, _MM_SHUFFLE(3, 3, 3, 3)),
                                _MM_SHUFFLE(3, 3, 3, 3));
}

// Eight-pixel form of over4, with the same rounding and saturation.
__attribute__((target("avx2"))) inline __m256i over8(__m256i d, __m256i s) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ff = _mm256_set1_epi16(0xFF);
  const __m256i ia_lo = _mm256_xor_si256(alpha_lanes8(_mm256_unpacklo_epi8(s, zero)), ff);
  const __m256i ia_hi = _mm256_xor_si256(alpha_lanes8(_mm256_unpackhi_epi8(s, zero)), ff);
  const __m256i lo = mul_lanes8(_mm256_unpacklo_epi8(d, zero), ia_lo);
  const __m256i hi = mul_lanes8(_mm256_unpackhi_epi8(d, zero), ia_hi);
  return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}

// Eight source pixels from s (the group's first pixel); a doubled source holds
// each pixel twice, so the group's eight come from four of s.
template <bool Doubled>
__attribute__((target("avx2"), always_inline)) inline __m256i load_source8(const std::uint32_t* s, __m256i or_mask) {
  if constexpr (Doubled) {
    // Reads only 16 bytes, four source pixels; the permute puts each into two adjacent lanes, so
    // p0 p1 p2 p3 become p0 p0 p1 p1 p2 p2 p3 p3 before the alpha mask is applied.
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m256i twice = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(four),
                                                      _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    return _mm256_or_si256(twice, or_mask);
  } else {
    return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)), or_mask);
  }
}

// Blends whole groups of eight; returns how many pixels it did.  With Doubled
// set, destination pixel i takes source pixel s[i / 2].
template <bool Doubled = false>
__attribute__((target("avx2"), always_inline)) inline int blend_span_avx2(std::uint32_t* d, const std::uint32_t* s,
                                                     int n, const BlendSpec& b) {
  // The source pixel of destination pixel i.
  auto src = [s](int i) { return Doubled ? s + i / 2 : s + i; };
  // The blend settings in locals, so that stores through d cannot be taken to change them.
  const SpanOp op = b.op;
  // A param of 255 means no scaling; any other value multiplies the source by param / 255 before
  // the op.
  const bool scale = b.param != 255;
  const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i m16 = _mm256_set1_epi16(static_cast<short>(b.param));
  // With opaque set, every source pixel's top byte is forced to 0xFF before any scaling.
  const __m256i or_mask = b.opaque ? alpha_bits : _mm256_setzero_si256();
  const __m256i zero = _mm256_setzero_si256();
  // i only moves in steps of eight, so the return value is the largest multiple of eight not above
  // n, and 0 when n is below 8; the caller blends the rest.
  int i = 0;
  // Scaled Over reads alpha from the scaled source, so every group takes the full blend with no
  // opaque or transparent shortcut.
  if (op == SpanOp::Over && scale) {
    // Weakened source: s' and the destination's share stay in 16-bit lanes; the
    // saturating pack gives the same sum as the 8-bit saturating add.
    const __m256i ff = _mm256_set1_epi16(0xFF);
    for (; i + 8 <= n; i += 8) {
      const __m256i sv = load_source8<Doubled>(src(i), or_mask);
      auto* dp = reinterpret_cast<__m256i*>(d + i);
      const __m256i dv = _mm256_loadu_si256(dp);
      const __m256i s_lo = mul_lanes8(_mm256_unpacklo_epi8(sv, zero), m16);
      const __m256i s_hi = mul_lanes8(_mm256_unpackhi_epi8(sv, zero), m16);
      const __m256i d_lo = mul_lanes8(_mm256_unpacklo_epi8(dv, zero), _mm256_xor_si256(alpha_lanes8(s_lo), ff));
      const __m256i d_hi = mul_lanes8(_mm256_unpackhi_epi8(dv, zero), _mm256_xor_si256(alpha_lanes8(s_hi), ff));
      // Each 16-bit sum is at most 510, and packus clamps it to 255, giving the same bytes as
      // adds_epu8.
      _mm256_storeu_si256(dp, _mm256_packus_epi16(_mm256_add_epi16(s_lo, d_lo),
                                                  _mm256_add_epi16(s_hi, d_hi)));
    }
    return i;
  }
  if (op == SpanOp::Over) {
    for (; i + 8 <= n; i += 8) {
      const __m256i sv = load_source8<Doubled>(src(i), or_mask);
      auto* dp = reinterpret_cast<__m256i*>(d + i);
      // Keeps only each pixel's alpha byte; comparing it with 0xFF000000 sets a pixel's whole
      // 32-bit lane when it is fully opaque.
      const __m256i a = _mm256_and_si256(sv, alpha_bits);
      const __m256i solid = _mm256_cmpeq_epi32(a, alpha_bits);
      // movemask is -1 only when all 32 bytes are set, that is all eight pixels opaque, and then
      // the source is stored without reading the destination.
      if (_mm256_movemask_epi8(solid) == -1) {
        _mm256_storeu_si256(dp, sv);
        continue;
      }
      const __m256i clear = _mm256_cmpeq_epi32(a, zero);
      if (_mm256_movemask_epi8(_mm256_or_si256(solid, clear)) == -1) {
        // Only opaque and transparent pixels (a transparent premultiplied pixel
        // is 0): each is either the source or the destination as it was.
        _mm256_storeu_si256(dp, _mm256_blendv_epi8(_mm256_loadu_si256(dp), sv, solid));
        continue;
      }
      // A mix that includes partly transparent pixels takes the full blend.
      _mm256_storeu_si256(dp, over8(_mm256_loadu_si256(dp), sv));
    }
    return i;
  }
  if (op == SpanOp::Add) {
    for (; i + 8 <= n; i += 8) {
      // Add scales the source when param is not 255, then adds every byte with saturation, the
      // alpha byte included.
      const __m256i sv = scale ? mul_const8(load_source8<Doubled>(src(i), or_mask), m16) : load_source8<Doubled>(src(i), or_mask);
      auto* dp = reinterpret_cast<__m256i*>(d + i);
      _mm256_storeu_si256(dp, _mm256_adds_epu8(_mm256_loadu_si256(dp), sv));
    }
    return i;
  }
  // Only Sub is left here: the source's alpha byte is cleared so the saturating subtract leaves
  // the destination's alpha as it was, as sub_sat3 does.
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = scale ? mul_const8(load_source8<Doubled>(src(i), or_mask), m16) : load_source8<Doubled>(src(i), or_mask);
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    _mm256_storeu_si256(dp, _mm256_subs_epu8(_mm256_loadu_si256(dp), _mm256_and_si256(sv, rgb)));
  }
  return i;
}

// A non-inline entry carrying the avx2 target, through which blend_span, built without that
// target, reaches the always_inline kernel with an ordinary call.
__attribute__((target("avx2"))) int blend_span_avx2_call(std::uint32_t* d, const std::uint32_t* s,
                                                          int n, const BlendSpec& b) {
  return blend_span_avx2(d, s, n, b);
}

template <bool Doubled>
__attribute__((target("avx2"), always_inline)) inline void blend_rows_avx2_t(
    std::uint32_t* d, std::ptrdiff_t d_stride, const std::uint32_t* s, std::ptrdiff_t s_stride,
    int n, int rows, const BlendSpec& b) {
  for (int r = 0; r < rows; ++r, d += d_stride, s += s_stride) {
    const int i = blend_span_avx2<Doubled>(d, s, n, b);
    if (i == n) continue;
    // The last few pixels through one more group of eight, padded.
    alignas(32) std::uint32_t dt[8] = {}, st[8] = {};
    // For example n = 13 leaves count 5 after the group at 0..7; the zero-filled temporaries give
    // the three unused lanes defined values, and only count pixels are copied back.
    const std::size_t count = static_cast<std::size_t>(n - i);
    std::memcpy(dt, d + i, sizeof(std::uint32_t) * count);
    // A doubled source is expanded here, st[k] taking s[(i + k) / 2], so the padded group runs as
    // a plain one: with i = 8, st begins s[4], s[4], s[5].
    for (std::size_t k = 0; k < count; ++k) st[k] = Doubled ? s[(i + k) / 2] : s[i + k];
    blend_span_avx2(dt, st, 8, b);
    std::memcpy(d + i, dt, sizeof(std::uint32_t) * count);
  }
}

// Non-inline entry for a source with one pixel per destination pixel.
__attribute__((target("avx2"))) void blend_rows_avx2(std::uint32_t* d, std::ptrdiff_t d_stride,
                                                     const std::uint32_t* s, std::ptrdiff_t s_stride,
                                                     int n, int rows, const BlendSpec& b) {
  blend_rows_avx2_t<false>(d, d_stride, s, s_stride, n, rows, b);
}

// Non-inline entry for a source in which each pixel covers two destination pixels.
__attribute__((target("avx2"))) void blend_rows_doubled_avx2(std::uint32_t* d, std::ptrdiff_t d_stride,
                                                             const std::uint32_t* s, std::ptrdiff_t s_stride,
                                                             int n, int rows, const BlendSpec& b) {
  blend_rows_avx2_t<true>(d, d_stride, s, s_stride, n, rows, b);
}

// Read on every cpu_has_avx2 call; clearing it through allow_wide_vectors sends later spans to the
// narrower paths.
bool g_wide_allowed = true;

bool cpu_has_avx2() {
  // The processor is queried once, on the first call, and the static keeps the answer.
  static const bool has = __builtin_cpu_supports("avx2");
  return has && g_wide_allowed;
}
#endif

}  // namespace

// False when the AVX2 kernels are not built, as well as when the processor lacks AVX2 or wide
// vectors have been disallowed.
bool wide_vectors() {
#if defined(NIGHTMOTH_HAVE_AVX2_KERNELS)
  return cpu_has_avx2();
#else
  return false;
#endif
}

// Has no effect when the AVX2 kernels are not built.
void allow_wide_vectors(bool allow) {
#if defined(NIGHTMOTH_HAVE_AVX2_KERNELS)
  g_wide_allowed = allow;
#else
  (void)allow;
#endif
}

// Fills *out from a mode number: param is clamped into 0..255, transparent clears opaque, and any
// mode other than add, sub and alpha becomes an unscaled Over. Returns false only when param ends
// as 0, where the scaled source is 0 and every op leaves the destination unchanged: param -7
// clamps to 0 and gives false, while an unknown mode always gives true.
bool blend_spec(int mode, int param, bool transparent, BlendSpec* out) {
  BlendSpec b;
  b.opaque = !transparent;
  b.param = static_cast<std::uint32_t>(std::clamp(param, 0, 255));
  switch (mode) {
    case kBlendAdd: b.op = SpanOp::Add; break;
    case kBlendSub: b.op = SpanOp::Sub; break;
    case kBlendAlpha: b.op = SpanOp::Over; break;
    default: b.op = SpanOp::Over; b.param = 255; break;
  }
  *out = b;
  return b.param != 0;
}

void blend_span(std::uint32_t* d, const std::uint32_t* s, int n, const BlendSpec& blend) {
  const BlendSpec b = blend;   // a local copy: stores through d cannot change it
  int i = 0;
  // Opaque, unscaled Over reduces to copying the source and forcing its alpha to 0xFF; max(n, 0)
  // keeps a negative n from becoming a huge byte count, and the loop then does nothing.
  if (b.op == SpanOp::Over && b.opaque && b.param == 255) {
    std::memcpy(d, s, sizeof(std::uint32_t) * static_cast<std::size_t>(std::max(n, 0)));
    for (; i < n; ++i) d[i] |= 0xFF000000u;
    return;
  }
#if defined(NIGHTMOTH_HAVE_AVX2_KERNELS)
  // AVX2 takes the whole groups of eight, and i marks where SSE2 groups of four and then the
  // scalar loop resume: n = 15 gives 8 pixels to AVX2, 4 to SSE2 and 3 to blend_one.
  if (n >= 8 && cpu_has_avx2()) i = blend_span_avx2_call(d, s, n, b);
#endif
#if defined(__SSE2__)
  const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i m16 = _mm_set1_epi16(static_cast<short>(b.param));
  const __m128i or_mask = b.opaque ? alpha_bits : _mm_setzero_si128();
  const bool scale = b.param != 255;
  switch (b.op) {
    case SpanOp::Over:
      for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), or_mask);
        // Scaling comes after the alpha bits are forced, so the opaque and zero tests below see
        // the scaled source.
        if (scale) sv = mul_const4(sv, m16);
        const __m128i a = _mm_and_si128(sv, alpha_bits);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha_bits));
        // All four source pixels opaque: they replace the destination.
        if (opaque == 0xFFFF) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
          continue;
        }
        // All four source pixels zero: the destination stays as it is and is not read.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, _mm_setzero_si128())) == 0xFFFF) continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(dv, sv));
      }
      break;
    case SpanOp::Add:
      for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), or_mask);
        if (scale) sv = mul_const4(sv, m16);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, sv));
      }
      break;
    case SpanOp::Sub: {
      const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
      for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), or_mask);
        if (scale) sv = mul_const4(sv, m16);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_subs_epu8(dv, _mm_and_si128(sv, rgb)));
      }
      break;
    }
  }
#endif
  // Finishes whatever the vector loops left, or the whole span when neither vector path is built
  // or n is too short for them.
  for (; i < n; ++i) d[i] = blend_one(d[i], s[i], b);
}

void blend_rows(std::uint32_t* d, std::ptrdiff_t d_stride, const std::uint32_t* s,
                std::ptrdiff_t s_stride, int n, int rows, const BlendSpec& b) {
#if defined(NIGHTMOTH_HAVE_AVX2_KERNELS)
  // The copy case goes through blend_span for its memcpy path, since the AVX2 row loop has no such
  // shortcut.
  const bool copy = b.op == SpanOp::Over && b.opaque && b.param == 255;
  if (!copy && cpu_has_avx2()) {
    blend_rows_avx2(d, d_stride, s, s_stride, n, rows, b);
    return;
  }
#endif
  // Used without AVX2 or for the copy case; the strides advance pointers to uint32_t, so they
  // count pixels, not bytes.
  for (int r = 0; r < rows; ++r, d += d_stride, s += s_stride) blend_span(d, s, n, b);
}

bool blend_rows_doubled(std::uint32_t* d, std::ptrdiff_t d_stride, const std::uint32_t* s,
                        std::ptrdiff_t s_stride, int n, int rows, const BlendSpec& b) {
#if defined(NIGHTMOTH_HAVE_AVX2_KERNELS)
  // Only AVX2 has a doubled kernel; a false return means no row was written.
  if (cpu_has_avx2()) {
    blend_rows_doubled_avx2(d, d_stride, s, s_stride, n, rows, b);
    return true;
  }
#endif
  (void)d, (void)d_stride, (void)s, (void)s_stride, (void)n, (void)rows, (void)b;
  return false;
}

void fill_all(const Surface& dst, std::uint32_t argb) {
  // Only width pixels of each row are written; any stride beyond them is left alone.
  for (int y = 0; y < dst.height; ++y) std::fill_n(dst.row(y), dst.width, argb);
}

void fill_rect(const Surface& dst, int x0, int y0, int x1, int y1, std::uint32_t rgb,
               const BlendSpec& b) {
  // Clips the half-open rectangle [x0, x1) by [y0, y1) to the surface; an empty or fully outside
  // rectangle returns before the row buffer is touched.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, dst.width);
  y1 = std::min(y1, dst.height);
  if (x0 >= x1 || y0 >= y1) return;
  // One row of the fill colour per thread, kept between calls so its storage is reused; the colour
  // is forced opaque before blend_span applies the spec's scale and op.
  thread_local std::vector<std::uint32_t> row;
  row.assign(static_cast<std::size_t>(x1 - x0), 0xFF000000u | (rgb & 0x00FFFFFFu));
  for (int y = y0; y < y1; ++y) blend_span(dst.row(y) + x0, row.data(), x1 - x0, b);
}

void copy_rect(const Surface& dst, int dx, int dy, const Surface& src, int sx0, int sy0,
               int sx1, int sy1) {
  // Clip in 64 bits: the source rectangle to the source, then to the destination.
  std::int64_t x0 = sx0, y0 = sy0, x1 = sx1, y1 = sy1, tx = dx, ty = dy;
  // A negative source origin moves the target by the same amount: sx0 = -3 with dx = 10 copies
  // source column 0 to destination column 13.
  if (x0 < 0) { tx -= x0; x0 = 0; }
  if (y0 < 0) { ty -= y0; y0 = 0; }
  x1 = std::min<std::int64_t>(x1, src.width);
  y1 = std::min<std::int64_t>(y1, src.height);
  // Likewise a negative target skips that many source pixels.
  if (tx < 0) { x0 -= tx; tx = 0; }
  if (ty < 0) { y0 -= ty; ty = 0; }
  // The width is then limited to what fits right of tx: with a destination 20 wide and tx = 13, at
  // most 7 columns are copied.
  x1 = std::min<std::int64_t>(x1, x0 + (dst.width - tx));
  y1 = std::min<std::int64_t>(y1, y0 + (dst.height - ty));
  if (x0 >= x1 || y0 >= y1) return;
  // memmove keeps the copy correct when source and destination rows overlap in one pixel buffer.
  for (std::int64_t y = y0; y < y1; ++y)
    std::memmove(dst.row(static_cast<int>(ty + y - y0)) + tx, src.row(static_cast<int>(y)) + x0,
                 sizeof(std::uint32_t) * static_cast<std::size_t>(x1 - x0));
}

std::uint64_t hash_surface(const Surface& s) {
  // FNV-1a steps over pairs of pixels in four independent lanes, folded together
  // at the end: a frame of full HD is hashed at every headless present.
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t lane[4] = {1469598103934665603ull, 1469598103934665603ull ^ 1,
                           1469598103934665603ull ^ 2, 1469598103934665603ull ^ 3};
  for (int y = 0; y < s.height; ++y) {
    const std::uint32_t* row = s.row(y);
    int x = 0;
    // Each group of eight pixels gives one 64-bit pair to each lane, so the four lanes never wait
    // on one another.
    for (; x + 8 <= s.width; x += 8) {
      for (int k = 0; k < 4; ++k) {
        const std::uint64_t pair = row[x + 2 * k] | static_cast<std::uint64_t>(row[x + 2 * k + 1]) << 32;
        lane[k] = (lane[k] ^ pair) * kPrime;
      }
    }
    // Pixels past the last full group of eight go one at a time into lane 0: a width of 13 sends 8
    // through the lanes and 5 here. Only width pixels per row are hashed, never the stride beyond
    // them.
    for (; x < s.width; ++x) lane[0] = (lane[0] ^ row[x]) * kPrime;
  }
  std::uint64_t h = lane[0];
  // The lanes are folded in a fixed order with the same FNV step, so the result depends on which
  // lane each pixel went to.
  for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * kPrime;
  return h;
}

}  // namespace raster
