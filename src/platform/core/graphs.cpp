// Making, cutting, measuring and freeing images.
#include <algorithm>

#include "platform/core/internal.h"
#include "platform/core/backend.h"
#include "platform/core/raster.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// Both sides must lie in 1..16384.
constexpr int kMaxGraphSide = 16384;

bool valid_size(int w, int h) { return w > 0 && h > 0 && w <= kMaxGraphSide && h <= kMaxGraphSide; }

GraphHandle new_graph(int width, int height, bool alpha, bool drawable) {
  if (!valid_size(width, height)) return -1;
  raster::Graph g;
  // Images with an alpha channel start fully transparent (0); those without start opaque black.
  g.pixels = raster::make_pixels(width, height, alpha ? 0u : 0xFF000000u);
  g.width = width;
  g.height = height;
  g.alpha = alpha;
  g.drawable = drawable;
  return raster::add_graph(std::move(g));
}

}  // namespace

GraphHandle CreateDrawableGraph(int width, int height, int alpha_channel) {
  return new_graph(width, height, alpha_channel != 0, true);
}

GraphHandle CreateBlankGraph(int width, int height, int alpha_channel) {
  return new_graph(width, height, alpha_channel != 0, false);
}

GraphHandle CreateSubGraph(int src_x, int src_y, int width, int height, GraphHandle parent) {
  const raster::Graph* p = raster::find_graph(parent);
  // The bound is written as src_x > width - w so no sum can overflow, e.g. parent 100 wide, src_x
  // 90, width 20: 90 > 80 gives -1.
  if (!p || width <= 0 || height <= 0 || src_x < 0 || src_y < 0 ||
      src_x > p->width - width || src_y > p->height - height)
    return -1;
  raster::Graph g = *p;
  // The offsets add to the parent's own x and y, so a sub-graph of a sub-graph still counts from
  // the parent's origin.
  g.x = p->x + src_x;
  g.y = p->y + src_y;
  g.width = width;
  g.height = height;
  // Sub-graphs can never be selected as a draw target.
  g.drawable = false;
  return raster::add_graph(std::move(g));
}

int FreeGraph(GraphHandle image) {
  // Handles 0 and -1 count as nothing to free and succeed.
  if (image == 0 || image == -1) return 0;
  // The selected target falls back to the back buffer before the graph goes, so later draws never
  // look up a freed handle.
  if (image == raster::draw_state().target) raster::draw_state().target = kBackBuffer;
  return raster::remove_graph(image) ? 0 : -1;
}

int QueryGraphSize(GraphHandle image, int* width, int* height) {
  const raster::Graph* g =
      image == kBackBuffer ? &raster::back_buffer() : raster::find_graph(image);
  if (!g) {
    // Both outputs may be null; any that are given read 0 on failure.
    if (width) *width = 0;
    if (height) *height = 0;
    return -1;
  }
  if (width) *width = g->width;
  if (height) *height = g->height;
  return 0;
}

namespace headless {

std::vector<std::uint32_t> ReadGraphPixels(GraphHandle graph, int* width, int* height) {
  const raster::Graph* g =
      graph == kBackBuffer ? &raster::back_buffer() : raster::find_graph(graph);
  if (!g) {
    *width = 0;
    *height = 0;
    return {};
  }
  // The back buffer is turned over to software before its pixels are read.
  if (graph == kBackBuffer) plat_backend::backend().to_software();
  const raster::Surface s = raster::surface_of(*g);
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) out.push_back(raster::unpremultiply(s.row(y)[x]));
  *width = s.width;
  *height = s.height;
  return out;
}

GraphHandle MakeGraph(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // The pixel count must equal width × height exactly, computed in size_t.
  if (!valid_size(width, height) ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return -1;
  raster::Graph g;
  g.pixels = raster::make_pixels(width, height, 0);
  // Every input pixel is premultiplied as it is stored, the reverse of ReadGraphPixels.
  std::transform(pixels.begin(), pixels.end(), g.pixels->data.begin(), raster::premultiply);
  g.width = width;
  g.height = height;
  g.alpha = true;
  return raster::add_graph(std::move(g));
}

}  // namespace headless
