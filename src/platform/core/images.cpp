// Loading images: JPEG (tried first) and PNG, read only through the loader file
// access, decoded to premultiplied pixels, the colour key applied to images
// without an alpha channel.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/present.h"
#include "platform/core/raster.h"
#include "platform/platform.h"

namespace {

constexpr std::uint32_t kMaxImageSide = 16384;
constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;

struct KeySettings {
  bool alpha_channel = true;
  bool key_on = false;
  std::uint32_t key_rgb = 0;
};
KeySettings& key_settings() {
  static KeySettings k;
  return k;
}

// Straight 0xAARRGGBB pixels as decoded, and whether the file had alpha.
struct Decoded {
  int width = 0, height = 0;
  bool has_alpha = false;
  std::vector<std::uint32_t> pixels;
};

bool read_whole_file(const wchar_t* path, std::vector<unsigned char>* out) {
  const LoaderFileAccess& io = GetLoaderFileAccess();
  if (!io.open || !io.read || !io.close) return false;
  const std::intptr_t f = io.open(path);
  if (f == 0) return false;
  out->clear();
  unsigned char chunk[65536];
  for (;;) {
    const std::size_t n = io.read(chunk, 1, sizeof chunk, f);
    if (n == 0) break;
    if (out->size() + n > kMaxImageFileBytes) {
      io.close(f);
      return false;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  io.close(f);
  return true;
}

// ---- JPEG
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool truncated;
};

void jpeg_fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Warnings are quiet, but a file that ends early counts as broken.
void jpeg_warn(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// Plain C-style body: no objects with destructors live across setjmp.
bool decode_jpeg(const std::vector<unsigned char>& bytes, Decoded* out) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  err.mgr.emit_message = jpeg_warn;
  err.truncated = false;
  unsigned char* row = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width == 0 || cinfo.output_height == 0 ||
      cinfo.output_width > kMaxImageSide || cinfo.output_height > kMaxImageSide ||
      cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  out->width = w;
  out->height = h;
  out->has_alpha = false;
  out->pixels.resize(static_cast<std::size_t>(w) * h);
  row = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(w) * 3));
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&cinfo, rows, 1);
    std::uint32_t* dst = out->pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x)
      dst[x] = 0xFF000000u | (std::uint32_t{row[3 * x]} << 16) |
               (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x + 2];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::free(row);
  return !err.truncated;
}

// ---- PNG
struct PngSource {
  const unsigned char* data;
  std::size_t size, pos;
};

void png_read_mem(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}
void png_quiet(png_structp, png_const_charp) {}

bool decode_png(const std::vector<unsigned char>& bytes, Decoded* out) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet, png_quiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_bytep* rows = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::free(rows);
    return false;
  }
  PngSource src{bytes.data(), bytes.size(), 0};
  png_set_read_fn(png, &src, png_read_mem);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const png_byte colour_type = png_get_color_type(png, info);
  const bool has_alpha = (colour_type & PNG_COLOR_MASK_ALPHA) != 0 ||
                         png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);            // palette, low-bit grey and tRNS to 8-bit channels
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || png_get_rowbytes(png, info) != w * 4) png_error(png, "layout");
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->has_alpha = has_alpha;
  out->pixels.resize(static_cast<std::size_t>(w) * h);
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  for (png_uint_32 y = 0; y < h; ++y)
    rows[y] = reinterpret_cast<png_bytep>(out->pixels.data() + static_cast<std::size_t>(y) * w);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(rows);
  return true;
}

}  // namespace

int SetNewGraphAlphaChannel(int on) {
  key_settings().alpha_channel = on != 0;
  return 0;
}

int SetColorKey(int r, int g, int b) {
  key_settings().key_on = true;
  key_settings().key_rgb = PackColor(r, g, b);
  return 0;
}

GraphHandle LoadImageToGraph(const wchar_t* path, int) {
  plat_internal::wait_while_inactive();
  if (!path) return -1;
  std::vector<unsigned char> bytes;
  if (!read_whole_file(path, &bytes)) return -1;
  Decoded img;
  if (!decode_jpeg(bytes, &img) && !decode_png(bytes, &img)) return -1;
  const KeySettings& k = key_settings();
  const bool alpha = img.has_alpha && k.alpha_channel;
  raster::Graph g;
  g.pixels = raster::make_pixels(img.width, img.height, 0);
  std::uint32_t* dst = g.pixels->data.data();
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    std::uint32_t px = img.pixels[i];
    if (!alpha) {
      px |= 0xFF000000u;
      if (k.key_on && (px & 0x00FFFFFFu) == k.key_rgb) px = 0;
    }
    dst[i] = raster::premultiply(px);
  }
  g.width = img.width;
  g.height = img.height;
  g.alpha = alpha || k.key_on;
  return raster::add_graph(std::move(g));
}

void present::reset_image_settings() { key_settings() = KeySettings{}; }
