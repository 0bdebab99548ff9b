/*
 * Encodes test pictures into PNG and JPEG bytes in memory and makes deterministic pixel sets to
 * feed them. png_bytes turns 0xAARRGGBB pixels into per-row sample bytes for the chosen PngKind,
 * building a palette when needed. It then hands the rows to write_png, which drives libpng with a
 * callback that appends to a string. jpeg_bytes drops alpha and uses libjpeg's memory destination.
 * A wrong size, too many palette colours or a libpng error comes back as an empty string.
 */
#include "support/image_files.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include <jpeglib.h>
#include <png.h>

namespace support {
namespace {

// The io pointer is the std::string given to png_set_write_fn, so the encoded bytes collect there.
void append_bytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}
// Nothing to flush, since every byte goes straight into the string.
void flush_nothing(png_structp) {}

// Shift 16 gives red, 8 green, 0 blue and 24 alpha.
std::uint8_t ch(std::uint32_t px, int shift) { return static_cast<std::uint8_t>(px >> shift); }

// Declared here so png_bytes can call it before its definition.
std::string write_png(int width, int height, int depth, int colour_type,
                      std::vector<std::vector<std::uint8_t>>& rows,
                      std::vector<png_color>& palette, std::vector<png_byte>* trns);

}  // namespace

std::vector<std::uint32_t> noise_pixels(int width, int height, std::uint32_t seed, NoiseAlpha kind) {
  // With a fixed seed, the same seed, size and kind always give the same pixels.
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  for (auto& p : px) {
    const std::uint32_t rgb = rng() & 0x00FFFFFFu;
    std::uint32_t a = 0xFF;
    // Keyed makes r 0-1 transparent and r 2-3 opaque. Soft makes r 0 transparent, r 1 opaque and r
    // 2-3 a further random alpha.
    const std::uint32_t r = rng() % 4;
    if (kind == NoiseAlpha::Keyed) a = r < 2 ? 0 : 0xFF;
    if (kind == NoiseAlpha::Soft) a = r == 0 ? 0 : r == 1 ? 0xFF : rng() % 256;
    p = (a << 24) | rgb;
  }
  return px;
}

std::string png_bytes(PngKind kind, int width, int height,
                      const std::vector<std::uint32_t>& pixels) {
  // A non-positive size, or a pixel count other than width x height, gives an empty result.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
    return {};
  int colour_type = PNG_COLOR_TYPE_RGBA, depth = 8, channels = 4;
  switch (kind) {
    case PngKind::Rgba: break;
    case PngKind::Rgba16: depth = 16; break;
    case PngKind::Rgb: colour_type = PNG_COLOR_TYPE_RGB; channels = 3; break;
    case PngKind::Palette:
    case PngKind::PaletteTrns: colour_type = PNG_COLOR_TYPE_PALETTE; channels = 1; break;
    case PngKind::Grey: colour_type = PNG_COLOR_TYPE_GRAY; channels = 1; break;
    case PngKind::GreyAlpha: colour_type = PNG_COLOR_TYPE_GRAY_ALPHA; channels = 2; break;
  }
  // Rows of samples, built before libpng runs so nothing is lost to its longjmp.
  std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
  std::map<std::uint32_t, int> palette_index;
  std::vector<png_color> palette;
  std::vector<png_byte> trns;
  for (int y = 0; y < height; ++y) {
    auto& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const std::uint32_t px = pixels[static_cast<std::size_t>(y) * width + x];
      switch (kind) {
        case PngKind::Rgba:
          // PNG wants R, G, B, A, so the bytes are taken out of ARGB in that order.
          row.insert(row.end(), {ch(px, 16), ch(px, 8), ch(px, 0), ch(px, 24)});
          break;
        case PngKind::Rgba16:
          // Each byte is written as both high and low byte, which is v * 257, so 0x80 becomes
          // 0x8080.
          for (int s : {16, 8, 0, 24}) row.insert(row.end(), {ch(px, s), ch(px, s)});
          break;
        case PngKind::Rgb: row.insert(row.end(), {ch(px, 16), ch(px, 8), ch(px, 0)}); break;
        // Grey takes the green byte.
        case PngKind::Grey: row.push_back(ch(px, 8)); break;
        case PngKind::GreyAlpha: row.insert(row.end(), {ch(px, 8), ch(px, 24)}); break;
        case PngKind::Palette:
        case PngKind::PaletteTrns: {
          // Palette forces alpha to 0xFF in the key, so pixels differing only in alpha share one
          // entry. PaletteTrns keys on alpha too, so they get entries of their own.
          const std::uint32_t key = kind == PngKind::Palette ? (px | 0xFF000000u) : px;
          auto it = palette_index.find(key);
          if (it == palette_index.end()) {
            // A 257th distinct key makes the whole call return empty, before libpng is started.
            if (palette.size() >= 256) return {};
            it = palette_index.emplace(key, static_cast<int>(palette.size())).first;
            palette.push_back(png_color{ch(px, 16), ch(px, 8), ch(px, 0)});
            // trns is filled for both palette kinds but passed on only for PaletteTrns.
            trns.push_back(ch(key, 24));
          }
          row.push_back(static_cast<std::uint8_t>(it->second));
          break;
        }
      }
    }
  }
  (void)channels;
  return write_png(width, height, depth, colour_type, rows, palette,
                   kind == PngKind::PaletteTrns ? &trns : nullptr);
}

namespace {

std::string write_png(int width, int height, int depth, int colour_type,
                      std::vector<std::vector<std::uint8_t>>& rows,
                      std::vector<png_color>& palette, std::vector<png_byte>* trns) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns non-zero when libpng jumps back after an error. The structs are then destroyed
  // and the partial output dropped.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               depth, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (trns) png_set_tRNS(png, info, trns->data(), static_cast<int>(trns->size()), nullptr);
  }
  png_write_info(png, info);
  // Each row holds width x channels x depth / 8 bytes, matching the IHDR just written.
  for (auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::string jpeg_bytes(int width, int height, const std::vector<std::uint32_t>& pixels,
                       int quality) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
    return {};
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (std::uint32_t px : pixels) rgb.insert(rgb.end(), {ch(px, 16), ch(px, 8), ch(px, 0)});
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // With jpeg_std_error, a fatal libjpeg error ends the process instead of returning here.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates buffer itself and sets size once compression finishes. The buffer is
  // released with std::free after the copy.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE forces baseline-compatible quantisation tables.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows of the packed RGB copy are width * 3 bytes apart.
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(cinfo.next_scanline) * width * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

std::vector<std::uint32_t> unique_pixels(int width, int height, std::uint8_t seed) {
  std::vector<std::uint32_t> px;
  px.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      px.push_back(0xFF000000u | static_cast<std::uint32_t>((x + 1) & 255) << 16 |
                   static_cast<std::uint32_t>((y + 1) & 255) << 8 | seed);
  return px;
}

}  // namespace support
