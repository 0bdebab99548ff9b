// The drawing operations: draw state and draws into the selected target.
#include <algorithm>

#include "platform/core/backend.h"
#include "platform/core/internal.h"
#include "platform/core/raster.h"
#include "platform/platform.h"

namespace {

// Clamping every corner to ±2^24 keeps x2 - x1 at or below 2^25, and keeps x1 + 1 and y2 - 1 well
// inside int range, for any int the caller passes.
constexpr int kFarOutside = 1 << 24;

// The selected target as a surface; null when it is gone.  A software draw on a
// back buffer that the GPU draws first turns the frame over to software.
bool target_surface(raster::Surface* out, bool software_draw) {
  const raster::DrawState& st = raster::draw_state();
  if (st.target == kBackBuffer) {
    // The hand-over happens before the back buffer's surface is taken, and only for software
    // draws; passing false leaves the frame with the GPU.
    if (software_draw) plat_backend::backend().to_software();
    *out = raster::surface_of(raster::back_buffer());
    return true;
  }
  const raster::Graph* g = raster::find_graph(st.target);
  // A handle that is no longer in the graph table ends here; every caller then returns -1 without
  // drawing.
  if (!g) return false;
  *out = raster::surface_of(*g);
  return true;
}

// A false result makes every drawing caller return 0 without drawing, so an unusable blend mode is
// silent rather than an error.
bool current_blend(bool transparent, raster::BlendSpec* out) {
  const raster::DrawState& st = raster::draw_state();
  return raster::blend_spec(st.blend_mode, st.blend_param, transparent, out);
}

}  // namespace

int SelectDrawTarget(GraphHandle target) {
  // Only the back buffer or a graph made drawable is accepted; blank graphs and sub-graphs get -1
  // and the target stays as it was.
  if (target != kBackBuffer) {
    const raster::Graph* g = raster::find_graph(target);
    if (!g || !g->drawable) return -1;
  }
  raster::draw_state().target = target;
  return 0;
}

int SetClearColor(int r, int g, int b) {
  // Alpha is forced opaque over the clamped channels, e.g. (300, -5, 128) gives 0xFFFF0080.
  raster::draw_state().clear_colour = 0xFF000000u | PackColor(r, g, b);
  return 0;
}

int ClearDrawTarget() {
  plat_internal::wait_while_inactive();
  const std::uint32_t colour = raster::draw_state().clear_colour;
  // With a GPU back buffer the clear is recorded rather than painted, so clearing does not turn
  // the frame over to software.
  if (raster::draw_state().target == kBackBuffer && plat_backend::backend().gpu_back_buffer()) {
    plat_backend::backend().record_clear(colour);
    return 0;
  }
  raster::Surface s;
  if (!target_surface(&s, true)) return -1;
  raster::fill_all(s, colour);
  return 0;
}

int SetBlending(int mode, int param) {
  // Only the mode's range is checked; the param is judged later, when blend_spec builds the spec.
  if (mode < kBlendNone || mode > kBlendSub) return -1;
  raster::draw_state().blend_mode = mode;
  raster::draw_state().blend_param = param;
  return 0;
}

int SetSamplingFilter(int filter) {
  if (filter < kFilterNearest || filter > kFilterAnisotropic) return -1;
  raster::draw_state().filter = filter;
  return 0;
}

int GetSamplingFilter() { return raster::draw_state().filter; }

std::uint32_t PackColor(int r, int g, int b) {
  // Each channel is clamped to 0..255 before packing into 0x00RRGGBB, e.g. (255, 128, 0) gives
  // 0x00FF8000.
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

int DrawRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled) {
  plat_internal::wait_while_inactive();
  raster::Surface s;
  if (!target_surface(&s, true)) return -1;
  raster::BlendSpec b;
  // Right and bottom are exclusive, so an empty or inverted rectangle draws nothing and still
  // returns 0.
  if (x1 >= x2 || y1 >= y2 || !current_blend(false, &b)) return 0;
  // Far outside any target an edge is as good as anywhere further out; bringing
  // the numbers in keeps the sums below from overflowing.
  auto bring_in = [](int v) { return std::clamp(v, -kFarOutside, kFarOutside); };
  x1 = bring_in(x1);
  y1 = bring_in(y1);
  x2 = bring_in(x2);
  y2 = bring_in(y2);
  // A box two pixels wide or tall has no interior, e.g. x1 = 0, x2 = 2: both edge columns cover it
  // all, so one fill does it.
  if (filled || x2 - x1 <= 2 || y2 - y1 <= 2) {
    raster::fill_rect(s, x1, y1, x2, y2, colour, b);
    return 0;
  }
  // Top and bottom rows span the full width, and the sides only y1 + 1 .. y2 - 1, so no corner
  // pixel is blended twice. For (0,0)-(10,5) that is rows 0 and 4 plus columns 0 and 9 over rows
  // 1..3.
  raster::fill_rect(s, x1, y1, x2, y1 + 1, colour, b);
  raster::fill_rect(s, x1, y2 - 1, x2, y2, colour, b);
  raster::fill_rect(s, x1, y1 + 1, x1 + 1, y2 - 1, colour, b);
  raster::fill_rect(s, x2 - 1, y1 + 1, x2, y2 - 1, colour, b);
  return 0;
}

int DrawGraphStretched(int left, int top, int right, int bottom, GraphHandle image,
                       int transparent) {
  plat_internal::wait_while_inactive();
  const raster::Graph* src = raster::find_graph(image);
  if (!src) return -1;
  raster::BlendSpec b;
  if (!current_blend(transparent != 0, &b)) return 0;
  const int filter = raster::draw_state().filter;
  // If recording on the GPU fails, the draw falls through to the software path, which turns the
  // frame over to software.
  if (raster::draw_state().target == kBackBuffer && plat_backend::backend().gpu_back_buffer() &&
      plat_backend::backend().record_stretch(*src, left, top, right, bottom, filter, b))
    return 0;
  raster::Surface dst;
  if (!target_surface(&dst, true)) return -1;
  raster::DrawGeometry g;
  // A geometry that yields nothing to draw returns 0, not an error.
  if (!raster::stretched_geometry(left, top, right, bottom, src->width, src->height, &g)) return 0;
  raster::draw_mapped(dst, raster::surface_of(*src), g, filter, b);
  return 0;
}

int DrawGraphRotatedScaled(int x, int y, int pivot_x, int pivot_y, double scale_x,
                           double scale_y, double angle, GraphHandle image, int transparent,
                           int mirror) {
  plat_internal::wait_while_inactive();
  const raster::Graph* src = raster::find_graph(image);
  if (!src) return -1;
  raster::Surface dst;
  if (!target_surface(&dst, true)) return -1;
  raster::BlendSpec b;
  if (!current_blend(transparent != 0, &b)) return 0;
  raster::DrawGeometry g;
  // There is no GPU path here, so a draw on the back buffer always goes through software.
  if (!raster::rotated_geometry(x, y, pivot_x, pivot_y, scale_x, scale_y, angle, mirror != 0,
                                src->width, src->height, &g))
    return 0;
  raster::draw_mapped(dst, raster::surface_of(*src), g, raster::draw_state().filter, b);
  return 0;
}

int BlendGraphRect(GraphHandle dst, int dst_x, int dst_y, GraphHandle src, int src_x1,
                   int src_y1, int src_x2, int src_y2, int ratio, int type) {
  plat_internal::wait_while_inactive();
  // Only the raw copy (ratio 255, type 0) is offered.
  if (ratio != 255 || type != 0) return -1;
  const raster::Graph* s = raster::find_graph(src);
  if (!s) return -1;
  raster::Surface d;
  // The destination is not checked for being drawable, and a back-buffer destination always turns
  // the frame over to software, whether or not it is the selected target.
  if (dst == kBackBuffer) {
    plat_backend::backend().to_software();
    d = raster::surface_of(raster::back_buffer());
  } else {
    const raster::Graph* g = raster::find_graph(dst);
    if (!g) return -1;
    d = raster::surface_of(*g);
  }
  raster::copy_rect(d, dst_x, dst_y, raster::surface_of(*s), src_x1, src_y1, src_x2, src_y2);
  return 0;
}
