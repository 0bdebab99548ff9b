// Loading images: JPEG (tried first) and PNG, read only through the loader file
// access, decoded to premultiplied pixels, the colour key applied to images
// without an alpha channel.
#include <csetjmp>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/present.h"
#include "platform/core/raster.h"
#include "platform/platform.h"

namespace {

// Limits on what a file may ask for, checked on the size its header declares
// before anything is allocated for the pixels: at most 4096 pixels a side and
// 16 Mi pixels in all (64 MiB once decoded).
constexpr std::uint32_t kMaxImageSide = 4096;
constexpr std::uint64_t kMaxImagePixels = std::uint64_t{16} << 20;
// The largest file read: an image at the limits stored without compression (16-bit
// RGBA PNG, 128 MiB) with room to spare.
constexpr std::size_t kMaxImageFileBytes = std::size_t{160} << 20;
// Deflate turns 258 bytes into 2 bits at best, so compressed data can't hold more
// than this many times its size: a PNG whose declared rows need more ends early.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

bool size_allowed(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

struct KeySettings {
  bool alpha_channel = true;
  bool key_on = false;
  std::uint32_t key_rgb = 0;
};
KeySettings& key_settings() {
  static KeySettings k;
  return k;
}

// What a decoder made of the file.
enum class Decode {
  NotThisKind,   // not this decoder's format: the next one tries
  Ok,
  TooLarge,      // the declared size is over the limits (width, height say it)
  Broken,        // damaged, or the data ends early
};

// Straight 0xAARRGGBB pixels as decoded, and whether the file had alpha.
struct Decoded {
  int width = 0, height = 0;
  bool has_alpha = false;
  std::vector<std::uint32_t> pixels;
};

enum class Read { Ok, Failed, TooLarge };

Read read_whole_file(const wchar_t* path, std::vector<unsigned char>* out) {
  const LoaderFileAccess& io = GetLoaderFileAccess();
  if (!io.open || !io.read || !io.close) return Read::Failed;
  const std::intptr_t f = io.open(path);
  if (f == 0) return Read::Failed;
  out->clear();
  unsigned char chunk[65536];
  for (;;) {
    const std::size_t n = io.read(chunk, 1, sizeof chunk, f);
    if (n == 0) break;
    if (out->size() + n > kMaxImageFileBytes) {
      io.close(f);
      return Read::TooLarge;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  io.close(f);
  return Read::Ok;
}

// ---- JPEG
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Warnings are quiet, but data that ends early (the file runs out, or a marker
// comes where the picture's data should go on) stops the decoding at once: the
// library would otherwise pad a picture of the declared size out of nothing.
void jpeg_warn(j_common_ptr cinfo, int level) {
  if (level >= 0) return;   // trace messages
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jpeg_fail(cinfo);
}

// Plain C-style body: no objects with destructors live across setjmp.  The pixels
// grow row by row as they decode, so data that ends early is found before the
// whole picture is allocated.
Decode decode_jpeg(const std::vector<unsigned char>& bytes, Decoded* out) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
    return Decode::NotThisKind;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  err.mgr.emit_message = jpeg_warn;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out->pixels = {};
    return Decode::Broken;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  out->width = static_cast<int>(cinfo.image_width);   // at most 65535 in a JPEG header
  out->height = static_cast<int>(cinfo.image_height);
  out->has_alpha = false;
  if (!size_allowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return Decode::TooLarge;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return Decode::Broken;
  }
  const int w = out->width;
  // Freed with the decompressor, also when decoding stops early.
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(w) * 3, 1);
  out->pixels.clear();
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, row, 1);
    const std::size_t at = out->pixels.size();
    out->pixels.resize(at + static_cast<std::size_t>(w));
    std::uint32_t* dst = out->pixels.data() + at;
    const JSAMPLE* src = row[0];
    for (int x = 0; x < w; ++x)
      dst[x] = 0xFF000000u | (std::uint32_t{src[3 * x]} << 16) |
               (std::uint32_t{src[3 * x + 1]} << 8) | src[3 * x + 2];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return Decode::Ok;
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
[[noreturn]] void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Plain C-style body as for JPEG; the pixels grow row by row in the first pass.
Decode decode_png(const std::vector<unsigned char>& bytes, Decoded* out) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Decode::NotThisKind;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
  if (!png) return Decode::Broken;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    out->pixels = {};
    return Decode::Broken;
  }
  PngSource src{bytes.data(), bytes.size(), 0};
  png_set_read_fn(png, &src, png_read_mem);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  out->width = static_cast<int>(w);   // libpng keeps both within 31 bits
  out->height = static_cast<int>(h);
  if (!size_allowed(w, h)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Decode::TooLarge;
  }
  // The filtered rows as stored: one filter byte each (more when interlaced).
  const std::uint64_t stored = (std::uint64_t{png_get_rowbytes(png, info)} + 1) * h;
  if (stored > kMaxDeflateRatio * bytes.size()) png_error(png, "data ends early");
  const png_byte colour_type = png_get_color_type(png, info);
  const bool has_alpha = (colour_type & PNG_COLOR_MASK_ALPHA) != 0 ||
                         png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);            // palette, low-bit grey and tRNS to 8-bit channels
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != w * 4) png_error(png, "layout");
  out->has_alpha = has_alpha;
  out->pixels.clear();
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * w;
      if (pass == 0) out->pixels.resize(at + w);
      png_read_row(png, reinterpret_cast<png_bytep>(out->pixels.data() + at), nullptr);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return Decode::Ok;
}

// One debug line for a file that is refused.
void report_refused(const wchar_t* path, const std::wstring& why) {
  OutputDebugStringW(wformat(L"platform: image \"%s\" refused: %s\n", path, why.c_str()).c_str());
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
  const Read read = read_whole_file(path, &bytes);
  if (read == Read::TooLarge)
    report_refused(path, wformat(L"the file is over %d MiB", static_cast<int>(kMaxImageFileBytes >> 20)));
  if (read != Read::Ok) return -1;
  Decoded img;
  Decode result = decode_jpeg(bytes, &img);
  if (result == Decode::NotThisKind) result = decode_png(bytes, &img);
  switch (result) {
    case Decode::Ok: break;
    case Decode::NotThisKind: return -1;
    case Decode::TooLarge:
      report_refused(path, wformat(L"%dx%d is over the limits (%d a side, %d pixels)", img.width,
                                   img.height, static_cast<int>(kMaxImageSide),
                                   static_cast<int>(kMaxImagePixels)));
      return -1;
    case Decode::Broken:
      report_refused(path, L"damaged, or its data ends early");
      return -1;
  }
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
