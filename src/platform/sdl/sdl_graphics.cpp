// The SDL renderer: display modes, and the back buffer drawn by the GPU.
//
// The game fills the back buffer with a clear and one stretched picture per
// frame.  Those are recorded (the picture uploaded once as a texture) and replayed
// by the GPU at present, so the stretch costs no CPU per window pixel.  Any other
// draw on the back buffer turns the frame over to the software back buffer, which
// is then uploaded whole.
#include <SDL2/SDL.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/raster.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct Op {
  bool clear = false;
  std::uint32_t colour = 0;
  raster::Graph source;     // keeps the pixels for a software replay
  int left = 0, top = 0, right = 0, bottom = 0;
  int filter = 0;
  raster::BlendSpec blend;
  SDL_Texture* texture = nullptr;
};

struct Texture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

struct Gpu {
  SDL_Renderer* renderer = nullptr;
  std::vector<Texture> pool;        // one per recorded picture of the frame
  Texture screen;                   // the software back buffer's texture
  std::vector<Op> ops;
  std::size_t pictures = 0;         // pool entries in use this frame
  bool software = false;
  bool modes_listed = false;
  std::vector<DisplayMode> modes;
};

Gpu& gpu() {
  static Gpu g;
  return g;
}

SDL_Texture* texture_of_size(Texture* t, int width, int height) {
  if (t->texture && t->width == width && t->height == height) return t->texture;
  if (t->texture) SDL_DestroyTexture(t->texture);
  t->texture = SDL_CreateTexture(gpu().renderer, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, width, height);
  t->width = t->texture ? width : 0;
  t->height = t->texture ? height : 0;
  return t->texture;
}

SDL_ScaleMode scale_mode(int filter) {
  switch (filter) {
    case kFilterBilinear: return SDL_ScaleModeLinear;
    case kFilterAnisotropic: return SDL_ScaleModeBest;
    default: return SDL_ScaleModeNearest;
  }
}

SDL_BlendMode premultiplied_over() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool video_ready() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void list_modes() {
  Gpu& g = gpu();
  if (g.modes_listed) return;
  g.modes_listed = true;
  if (!video_ready()) return;
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    const int bits = SDL_BITSPERPIXEL(m.format) >= 24 ? 32 : 16;
    g.modes.push_back(DisplayMode{m.w, m.h, bits, m.refresh_rate});
  }
  auto key = [](const DisplayMode& m) {
    return std::tie(m.width, m.height, m.refresh_hz, m.color_bits);
  };
  std::sort(g.modes.begin(), g.modes.end(),
            [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
  g.modes.erase(std::unique(g.modes.begin(), g.modes.end(),
                            [&](const DisplayMode& a, const DisplayMode& b) { return key(a) == key(b); }),
                g.modes.end());
}

}  // namespace

namespace present {

bool sdl_gpu_back_buffer() { return gpu().renderer && !gpu().software; }

void sdl_record_clear(std::uint32_t argb) {
  Gpu& g = gpu();
  g.ops.clear();   // a clear hides everything drawn before it
  g.pictures = 0;  // so their textures are free again
  Op op;
  op.clear = true;
  op.colour = argb;
  g.ops.push_back(std::move(op));
}

bool sdl_record_stretch(const raster::Graph& src, int left, int top, int right, int bottom,
                        int filter, const raster::BlendSpec& blend) {
  Gpu& g = gpu();
  if (blend.op != raster::SpanOp::Over || blend.param != 255) return false;
  if (right <= left || bottom <= top) return true;   // draws nothing
  if (g.pool.size() <= g.pictures) g.pool.resize(g.pictures + 1);
  SDL_Texture* tex = texture_of_size(&g.pool[g.pictures], src.width, src.height);
  if (!tex) return false;
  const raster::Surface s = raster::surface_of(src);
  if (SDL_UpdateTexture(tex, nullptr, s.px, s.stride * 4) != 0) return false;
  SDL_SetTextureScaleMode(tex, scale_mode(filter));
  SDL_SetTextureBlendMode(tex, blend.opaque ? SDL_BLENDMODE_NONE : premultiplied_over());
  ++g.pictures;
  Op op;
  op.source = src;
  op.left = left;
  op.top = top;
  op.right = right;
  op.bottom = bottom;
  op.filter = filter;
  op.blend = blend;
  op.texture = tex;
  g.ops.push_back(std::move(op));
  return true;
}

void sdl_to_software() {
  if (!sdl_gpu_back_buffer()) return;
  Gpu& g = gpu();
  const raster::Surface back = raster::surface_of(raster::back_buffer());
  for (const Op& op : g.ops) {
    if (op.clear) {
      raster::fill_all(back, op.colour);
      continue;
    }
    raster::DrawGeometry geo;
    if (raster::stretched_geometry(op.left, op.top, op.right, op.bottom, op.source.width,
                                   op.source.height, &geo))
      raster::draw_mapped(back, raster::surface_of(op.source), geo, op.filter, op.blend);
  }
  g.ops.clear();
  g.software = true;
}

int sdl_graphics_init() {
  Gpu& g = gpu();
  SDL_Window* window = plat_life::sdl::window();
  if (!window) return -1;
  if (!g.renderer) {
    const Uint32 vsync = plat_internal::vsync_requested() ? SDL_RENDERER_PRESENTVSYNC : 0;
    // A window made without OpenGL (see open_window) takes SDL's software
    // renderer, drawing into the window's own framebuffer (which SDL would
    // otherwise back with an OpenGL texture on X11).
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) {
      g.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    } else {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!g.renderer) g.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.renderer) return -1;
  }
  SDL_RenderSetLogicalSize(g.renderer, plat_internal::screen_width(),
                           plat_internal::screen_height());
  return 0;
}

int sdl_present() {
  Gpu& g = gpu();
  if (!g.renderer) return -1;
  const bool from_software = g.software || g.ops.empty();
  if (from_software) {
    const raster::Surface back = raster::surface_of(raster::back_buffer());
    SDL_Texture* tex = texture_of_size(&g.screen, back.width, back.height);
    if (tex) {
      SDL_UpdateTexture(tex, nullptr, back.px, back.stride * 4);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
      SDL_RenderClear(g.renderer);
      SDL_RenderCopy(g.renderer, tex, nullptr, nullptr);
    }
  } else {
    for (const Op& op : g.ops) {
      if (op.clear) {
        SDL_SetRenderDrawColor(g.renderer, (op.colour >> 16) & 255, (op.colour >> 8) & 255,
                               op.colour & 255, 255);
        SDL_RenderClear(g.renderer);
        continue;
      }
      const SDL_Rect dst{op.left, op.top, op.right - op.left, op.bottom - op.top};
      SDL_RenderCopy(g.renderer, op.texture, nullptr, &dst);
    }
  }
  SDL_RenderPresent(g.renderer);
  g.software = false;
  g.pictures = 0;
  g.ops.clear();
  return 0;
}

int sdl_display_mode_count() {
  list_modes();
  return static_cast<int>(gpu().modes.size());
}

DisplayMode sdl_display_mode(int index) {
  list_modes();
  const auto& modes = gpu().modes;
  if (index < 0 || index >= static_cast<int>(modes.size())) return DisplayMode{0, 0, 0, 0};
  return modes[static_cast<std::size_t>(index)];
}

void sdl_graphics_shutdown() {
  Gpu& g = gpu();
  for (Texture& t : g.pool)
    if (t.texture) SDL_DestroyTexture(t.texture);
  if (g.screen.texture) SDL_DestroyTexture(g.screen.texture);
  if (g.renderer) SDL_DestroyRenderer(g.renderer);
  g = Gpu{};
}

}  // namespace present
