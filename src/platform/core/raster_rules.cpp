// Geometry of the draws: how a destination pixel maps back into the source.
#include "platform/core/raster_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace raster {
namespace {

// Every entry of a FixedAffine is an int32_t, so make_inverse_affine rejects any coefficient or
// translation outside that range rather than letting the narrowing cast wrap.
bool fits_fixed(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

// cos and sin of the angle, exact at multiples of a quarter turn (rule 3).
void snapped_cos_sin(double angle, double* c, double* s) {
  constexpr double kQuarter = std::numbers::pi / 2;
  // k counts whole quarter turns. The 1e15 bound keeps k small enough for the fmod and int
  // conversion to stay exact.
  const double k = std::nearbyint(angle / kQuarter);
  if (std::fabs(angle - k * kQuarter) < kAngleSnap && std::fabs(k) < 1e15) {
    static constexpr double kCos[4] = {1, 0, -1, 0};
    static constexpr double kSin[4] = {0, 1, 0, -1};
    // This folds negative k into 0..3. For example, -pi/2 gives k = -1, fmod = -1, and -1 + 4 = 3,
    // which yields cos 0, sin -1.
    const auto q = static_cast<int>(std::fmod(std::fmod(k, 4.0) + 4.0, 4.0));
    *c = kCos[q];
    *s = kSin[q];
    return;
  }
  *c = std::cos(angle);
  *s = std::sin(angle);
}

}  // namespace

bool rotated_geometry(int x, int y, int pivot_x, int pivot_y, double scale_x, double scale_y,
                      double angle, bool mirror, int src_w, int src_h, DrawGeometry* out) {
  if (src_w <= 0 || src_h <= 0) return false;
  // NaN or infinite input is rejected here, before the kMinScale comparison, which a NaN would
  // otherwise slip past.
  if (!std::isfinite(scale_x) || !std::isfinite(scale_y) || !std::isfinite(angle)) return false;
  if (scale_x < kMinScale || scale_y < kMinScale) return false;
  double c = 0, s = 0;
  snapped_cos_sin(angle, &c, &s);
  DrawGeometry g{};
  // The inverse is diag(1/sx, 1/sy) times the transposed rotation, and the forward part below is
  // the rotation times diag(sx, sy). The two products are exact inverses of each other.
  g.inv00 = c / scale_x;
  g.inv01 = s / scale_x;
  g.inv10 = -s / scale_y;
  g.inv11 = c / scale_y;
  g.fwd00 = c * scale_x;
  g.fwd01 = -s * scale_y;
  g.fwd10 = s * scale_x;
  g.fwd11 = c * scale_y;
  g.dest_x = x;
  g.dest_y = y;
  g.pivot_x = pivot_x;
  g.pivot_y = pivot_y;
  g.mirror = mirror;
  g.src_w = src_w;
  g.src_h = src_h;
  *out = g;
  return true;
}

bool stretched_geometry(int left, int top, int right, int bottom, int src_w, int src_h,
                        DrawGeometry* out) {
  if (src_w <= 0 || src_h <= 0 || right <= left || bottom <= top) return false;
  const double dw = static_cast<double>(right) - left;
  const double dh = static_cast<double>(bottom) - top;
  DrawGeometry g{};
  // Source pixels per destination pixel. A 32-wide image stretched over 64 pixels gives inv00 0.5
  // (32768 in 16.16) and fwd00 2. The pivot stays 0 from the value-initialised g, so the left/top
  // corner lands on (left, top).
  g.inv00 = src_w / dw;
  g.inv11 = src_h / dh;
  g.fwd00 = dw / src_w;
  g.fwd11 = dh / src_h;
  g.dest_x = left;
  g.dest_y = top;
  g.src_w = src_w;
  g.src_h = src_h;
  *out = g;
  return true;
}

bool make_inverse_affine(const DrawGeometry& g, int origin_x, int origin_y, FixedAffine* out) {
  const double coef[4] = {g.inv00, g.inv01, g.inv10, g.inv11};
  std::int64_t f[4];
  for (int i = 0; i < 4; ++i) {
    // Rounding to 16.16 here is the one rounding rule 3 allows. The negated test below also
    // rejects NaN.
    const double v = std::nearbyint(coef[i] * kFixedOne);
    if (!(std::fabs(v) < 2147483647.0)) return false;
    f[i] = static_cast<std::int64_t>(v);
  }
  const std::int64_t dx = static_cast<std::int64_t>(origin_x) - g.dest_x;
  const std::int64_t dy = static_cast<std::int64_t>(origin_y) - g.dest_y;
  // Source u at the map origin: the inverse linear part applied to the origin's offset from the
  // pivot's destination point, plus the pivot itself, all in 16.16.
  std::int64_t tu = f[0] * dx + f[1] * dy + static_cast<std::int64_t>(g.pivot_x) * kFixedOne;
  const std::int64_t tv = f[2] * dx + f[3] * dy + static_cast<std::int64_t>(g.pivot_y) * kFixedOne;
  std::int64_t a = f[0], b = f[1];
  // Mirroring turns u into src_w - u, so both u coefficients change sign along with the
  // translation.
  if (g.mirror) {
    a = -a;
    b = -b;
    tu = static_cast<std::int64_t>(g.src_w) * kFixedOne - tu;
  }
  if (!fits_fixed(a) || !fits_fixed(b) || !fits_fixed(tu) || !fits_fixed(tv)) return false;
  out->m[0][0] = static_cast<std::int32_t>(a);
  out->m[0][1] = static_cast<std::int32_t>(b);
  out->m[0][2] = static_cast<std::int32_t>(tu);
  out->m[1][0] = static_cast<std::int32_t>(f[2]);
  out->m[1][1] = static_cast<std::int32_t>(f[3]);
  out->m[1][2] = static_cast<std::int32_t>(tv);
  out->origin_x = origin_x;
  out->origin_y = origin_y;
  return true;
}

void geometry_bounds(const DrawGeometry& g, int* x0, int* y0, int* x1, int* y1) {
  double min_x = std::numeric_limits<double>::max(), max_x = -min_x;
  double min_y = min_x, max_y = -min_x;
  // Half a source pixel around the image: as far as a bilinear tap reaches.
  const double w = g.src_w + 0.5, h = g.src_h + 0.5;
  // The four corners of the source rectangle, grown by half a pixel on each side.
  const double cx[4] = {-0.5, w, -0.5, w};
  const double cy[4] = {-0.5, -0.5, h, h};
  for (int i = 0; i < 4; ++i) {
    // Corners are taken relative to the pivot and pushed through the forward map.
    const double px = cx[i] - g.pivot_x, py = cy[i] - g.pivot_y;
    const double qx = g.dest_x + g.fwd00 * px + g.fwd01 * py;
    const double qy = g.dest_y + g.fwd10 * px + g.fwd11 * py;
    min_x = std::min(min_x, qx);
    max_x = std::max(max_x, qx);
    min_y = std::min(min_y, qy);
    max_y = std::max(max_y, qy);
  }
  // Clamping to plus or minus 2^30 keeps the int conversions below defined even for extreme scales
  // or positions.
  static constexpr double kLimit = 1 << 30;
  auto clampd = [](double v) { return std::clamp(v, -kLimit, kLimit); };
  *x0 = static_cast<int>(clampd(std::floor(min_x) - 1));
  *y0 = static_cast<int>(clampd(std::floor(min_y) - 1));
  *x1 = static_cast<int>(clampd(std::ceil(max_x) + 1));
  *y1 = static_cast<int>(clampd(std::ceil(max_y) + 1));
}

}  // namespace raster
