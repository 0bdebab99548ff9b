// The software rasteriser of the picture layer: the image table, the draw state
// and the drawing primitives every back end shares.  The pixel rules are in
// raster_rules.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/raster_rules.h"
#include "platform/platform.h"

namespace raster {

// Pixel storage of an image; sub-images share it.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> data;   // premultiplied a8r8g8b8, stride = width
};

// A view of pixels: what the primitives read and write.
struct Surface {
  std::uint32_t* px = nullptr;       // the view's top-left pixel
  int width = 0, height = 0;
  int stride = 0;                    // in pixels
  std::uint32_t* row(int y) const { return px + static_cast<std::ptrdiff_t>(y) * stride; }
};

struct Graph {
  std::shared_ptr<Pixels> pixels;
  int x = 0, y = 0, width = 0, height = 0;   // the view inside `pixels`
  bool alpha = false;                        // has an alpha channel
  bool drawable = false;                     // may be a draw target
};

std::shared_ptr<Pixels> make_pixels(int width, int height, std::uint32_t fill);
Surface surface_of(const Graph& g);

// ---- image table: handles > 0, never 0 or -1
GraphHandle add_graph(Graph g);
Graph* find_graph(GraphHandle handle);      // null when not a live handle
bool remove_graph(GraphHandle handle);
void clear_graphs();

// ---- the back buffer: screen_width x screen_height, made on first use
Graph& back_buffer();
void drop_back_buffer();

// ---- draw state (global, not per target)
struct DrawState {
  int blend_mode = kBlendNone;
  int blend_param = 255;
  int filter = kDefaultFilter;
  std::uint32_t clear_colour = 0xFF000000u;
  GraphHandle target = kBackBuffer;
};
DrawState& draw_state();

// ---- primitives
// True when the AVX2 forms of the pixel loops run (the processor has AVX2 and
// they are allowed); tests switch them off to check the SSE2 and scalar forms.
bool wide_vectors();
void allow_wide_vectors(bool allow);

enum class SpanOp { Over, Add, Sub };
struct BlendSpec {
  SpanOp op = SpanOp::Over;
  std::uint32_t param = 255;   // 0..255; the source is multiplied by it
  bool opaque = false;         // the source's alpha is taken as 255
};
// The blend of mode and parameter for a draw with or without transparency; false
// when the draw cannot change any pixel (parameter 0).
bool blend_spec(int mode, int param, bool transparent, BlendSpec* out);

// d[i] = d[i] (op) s[i] for n pixels.
void blend_span(std::uint32_t* d, const std::uint32_t* s, int n, const BlendSpec& b);
// blend_span over `rows` rows, stepping each pointer by its stride (in pixels; a
// source stride of 0 blends the same source row into every row).
void blend_rows(std::uint32_t* d, std::ptrdiff_t d_stride, const std::uint32_t* s,
                std::ptrdiff_t s_stride, int n, int rows, const BlendSpec& b);

// blend_rows with a doubled source: destination pixel i of each row takes source
// pixel s[i / 2].  False (nothing done) when no fast form is at hand; the caller
// then doubles the row itself.
bool blend_rows_doubled(std::uint32_t* d, std::ptrdiff_t d_stride, const std::uint32_t* s,
                        std::ptrdiff_t s_stride, int n, int rows, const BlendSpec& b);

// Draws src into dst through the geometry with the sampling filter and blend.
void draw_mapped(const Surface& dst, const Surface& src, const DrawGeometry& g, int filter,
                 const BlendSpec& b);
// [x0, x1) x [y0, y1) of a straight colour 0x00RRGGBB at alpha 255 under the blend.
void fill_rect(const Surface& dst, int x0, int y0, int x1, int y1, std::uint32_t rgb,
               const BlendSpec& b);
void fill_all(const Surface& dst, std::uint32_t argb);
// Copies the stored pixels of [sx0, sx1) x [sy0, sy1) of src to (dx, dy) of dst.
void copy_rect(const Surface& dst, int dx, int dy, const Surface& src, int sx0, int sy0,
               int sx1, int sy1);

// A 64-bit hash of the view's pixels (FNV-1a steps in four lanes), row by row.
std::uint64_t hash_surface(const Surface& s);

}  // namespace raster
