// Mapped draws: every scaled, turned or mirrored picture goes through draw_mapped.
// Axis-aligned nearest draws (and exact whole-pixel draws under any filter) copy
// source rows directly; the others let pixman sample the source into a scratch
// area, which is then blended like any row.
#include <pixman.h>

#include <algorithm>
#include <vector>

#include "platform/core/raster.h"

namespace raster {
namespace {

struct Range {
  int first = 0, last = -1;   // inclusive, relative to the map origin
  bool empty() const { return last < first; }
};

// The destination columns (row 0 of the map) or rows (row 1) whose centre samples
// inside [0, limit) along one axis, for a map on which that axis depends on
// `along_x` only.  The sample index is monotonic, so the range is contiguous.
Range covered(const FixedAffine& t, int row, bool along_x, int count, int limit) {
  Range r;
  for (int k = 0; k < count; ++k) {
    const std::int64_t i =
        nearest_index(along_x ? fixed_coord(t, row, k, 0) : fixed_coord(t, row, 0, k));
    if (i >= 0 && i < limit) {
      if (r.empty()) r.first = k;
      r.last = k;
    }
  }
  return r;
}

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

// Rows to rows, columns to columns, nearest samples: gather each row.
void draw_gathered(const Surface& dst, const Surface& src, const FixedAffine& t, Range cols,
                   Range rows, const BlendSpec& b) {
  const int n = cols.last - cols.first + 1;
  thread_local std::vector<int> ix;
  ix.resize(static_cast<std::size_t>(n));
  bool contiguous = true;
  for (int k = 0; k < n; ++k) {
    ix[k] = static_cast<int>(nearest_index(fixed_coord(t, 0, cols.first + k, 0)));
    if (k > 0 && ix[k] != ix[k - 1] + 1) contiguous = false;
  }
  auto& row = scratch_row();
  if (!contiguous) row.resize(static_cast<std::size_t>(n));
  int gathered_y = -1;
  for (int k = rows.first; k <= rows.last; ++k) {
    const int sy = static_cast<int>(nearest_index(fixed_coord(t, 1, 0, k)));
    const std::uint32_t* srow = src.row(sy);
    std::uint32_t* drow = dst.row(t.origin_y + k) + t.origin_x + cols.first;
    if (contiguous) {
      blend_span(drow, srow + ix[0], n, b);
      continue;
    }
    if (sy != gathered_y) {
      for (int c = 0; c < n; ++c) row[c] = srow[ix[c]];
      gathered_y = sy;
    }
    blend_span(drow, row.data(), n, b);
  }
}

// Any map: pixman samples [x0, x0 + w) x [y0, y0 + h) of the destination into a
// scratch area, then the rows are blended.
void draw_sampled(const Surface& dst, const Surface& src, const DrawGeometry& g, int x0, int y0,
                  int w, int h, bool pad, int filter, const BlendSpec& b) {
  FixedAffine t;
  if (!make_inverse_affine(g, x0, y0, &t)) return;
  auto& area = scratch_area();
  area.assign(static_cast<std::size_t>(w) * h, 0);
  pixman_image_t* source = pixman_image_create_bits(
      b.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, src.width, src.height, src.px,
      src.stride * 4);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, area.data(), w * 4);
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
    for (int y = 0; y < h; ++y)
      blend_span(dst.row(y0 + y) + x0, area.data() + static_cast<std::size_t>(y) * w, w,
                 sampled);
  }
  if (source) pixman_image_unref(source);
  if (target) pixman_image_unref(target);
}

}  // namespace

void draw_mapped(const Surface& dst, const Surface& src, const DrawGeometry& g, int filter,
                 const BlendSpec& b) {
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
  draw_sampled(dst, src, g, x0 + cols.first, y0 + rows.first, cols.last - cols.first + 1,
               rows.last - rows.first + 1, true, filter, b);
}

}  // namespace raster
