// Loading images from real PNG and JPEG files, with and without the colour key.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

// Black, near-black, colours, and (for alpha kinds) partly transparent pixels.
const std::vector<std::uint32_t> kOpaque = {0xFF000000u, 0xFF000001u, 0xFF102030u, 0xFFFFFFFFu,
                                            0xFF000000u, 0xFF808080u};
const std::vector<std::uint32_t> kWithAlpha = {0xFF000000u, 0x00000000u, 0x80FF0000u,
                                               0xFFFFFFFFu, 0x00FFFFFFu, 0xFF102030u};

std::vector<std::uint32_t> load_pixels(const std::wstring& path, int* w, int* h) {
  const GraphHandle g = LoadImageToGraph(path.c_str(), 0);
  EXPECT_GT(g, 0) << std::string(path.begin(), path.end());
  if (g <= 0) return {};
  auto px = headless::ReadGraphPixels(g, w, h);
  int qw = 0, qh = 0;
  EXPECT_EQ(QueryGraphSize(g, &qw, &qh), 0);
  EXPECT_EQ(qw, *w);
  EXPECT_EQ(qh, *h);
  return px;
}

// Keyed: pure black becomes transparent.
std::vector<std::uint32_t> keyed(std::vector<std::uint32_t> px) {
  for (auto& p : px)
    if ((p & 0x00FFFFFFu) == 0) p = 0;
  return px;
}

}  // namespace

TEST(PictureImages, ColourKeyAppliesOnlyToImagesWithoutAlpha) {
  support::TempDir dir;
  const auto grey = [] {
    std::vector<std::uint32_t> g;
    for (std::uint32_t p : kOpaque) {
      const std::uint32_t v = (p >> 8) & 255;
      g.push_back(0xFF000000u | v << 16 | v << 8 | v);
    }
    return g;
  }();
  const auto grey_alpha = [] {
    std::vector<std::uint32_t> g;
    for (std::uint32_t p : kWithAlpha) {
      const std::uint32_t v = (p >> 8) & 255;
      g.push_back((p & 0xFF000000u) | v << 16 | v << 8 | v);
    }
    return g;
  }();
  struct Case {
    const char* name;
    support::PngKind kind;
    const std::vector<std::uint32_t>* written;
    std::vector<std::uint32_t> without_key, with_key;
  };
  auto straight_alpha = [](const std::vector<std::uint32_t>& px) {
    std::vector<std::uint32_t> out;   // what a straight pixel reads back as
    for (std::uint32_t p : px) out.push_back((p >> 24) == 0 ? 0 : p);
    return out;
  };
  const Case cases[] = {
      {"rgb", support::PngKind::Rgb, &kOpaque, kOpaque, keyed(kOpaque)},
      {"palette", support::PngKind::Palette, &kOpaque, kOpaque, keyed(kOpaque)},
      {"grey", support::PngKind::Grey, &kOpaque, grey, keyed(grey)},
      {"rgba", support::PngKind::Rgba, &kWithAlpha, straight_alpha(kWithAlpha), straight_alpha(kWithAlpha)},
      {"rgba16", support::PngKind::Rgba16, &kWithAlpha, straight_alpha(kWithAlpha), straight_alpha(kWithAlpha)},
      {"palette+trns", support::PngKind::PaletteTrns, &kWithAlpha, straight_alpha(kWithAlpha),
       straight_alpha(kWithAlpha)},
      {"grey+alpha", support::PngKind::GreyAlpha, &kWithAlpha, straight_alpha(grey_alpha),
       straight_alpha(grey_alpha)},
  };
  for (bool key : {false, true}) {
    if (key) SetColorKey(0, 0, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (key ? " keyed" : ""));
      const std::string file = std::string("img_") + c.name + (key ? "_k" : "") + ".png";
      dir.write(file, support::png_bytes(c.kind, 3, 2, *c.written));
      int w = 0, h = 0;
      const auto px = load_pixels(std::wstring(file.begin(), file.end()), &w, &h);
      EXPECT_EQ(w, 3);
      EXPECT_EQ(h, 2);
      const auto& want = key ? c.with_key : c.without_key;
      ASSERT_EQ(px.size(), want.size());
      for (std::size_t i = 0; i < px.size(); ++i) {
        if ((want[i] >> 24) == 0x80) {   // partly transparent: colour within premultiplied rounding
          EXPECT_EQ(px[i] >> 24, 0x80u);
          EXPECT_NEAR(static_cast<int>((px[i] >> 16) & 255), static_cast<int>((want[i] >> 16) & 255), 1);
        } else {
          EXPECT_EQ(px[i], want[i]) << "pixel " << i;
        }
      }
    }
  }
}

TEST(PictureImages, AlphaChannelSwitchedOffDropsTheFilesAlpha) {
  support::TempDir dir;
  dir.write("a.png", support::png_bytes(support::PngKind::Rgba, 3, 2, kWithAlpha));
  SetNewGraphAlphaChannel(0);
  SetColorKey(0, 0, 0);
  int w, h;
  const auto px = load_pixels(L"a.png", &w, &h);
  // Every pixel opaque except the black ones, keyed.
  EXPECT_EQ(px, (std::vector<std::uint32_t>{0u, 0u, 0xFFFF0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF102030u}));
}

TEST(PictureImages, JpegLoadsWhateverItsName) {
  support::TempDir dir;
  const std::vector<std::uint32_t> flat(8 * 8, 0xFF3070B0u);
  dir.write("photo.png", support::jpeg_bytes(8, 8, flat));
  int w, h;
  const auto px = load_pixels(L"photo.png", &w, &h);
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 8);
  for (std::uint32_t p : px) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 0x30, 2);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 0x70, 2);
    EXPECT_NEAR(static_cast<int>(p & 255), 0xB0, 2);
  }
}

namespace {

// A file's bytes with a big-endian 16- or 32-bit number written at `at`.
std::string put_be(std::string bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * (size - 1 - i)));
  return bytes;
}

// A PNG file with the size in its header changed (and the header's CRC made good).
std::string png_declaring(std::string png, std::uint32_t width, std::uint32_t height) {
  png = put_be(put_be(std::move(png), 16, width, 4), 20, height, 4);
  const auto* ihdr = reinterpret_cast<const Bytef*>(png.data() + 12);   // type and data
  return put_be(png, 29, static_cast<std::uint32_t>(crc32(0, ihdr, 17)), 4);
}

// A JPEG file with the size in its frame header changed.
std::string jpeg_declaring(std::string jpeg, std::uint32_t width, std::uint32_t height) {
  const std::size_t sof = jpeg.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  return put_be(put_be(std::move(jpeg), sof + 5, height, 2), sof + 7, width, 2);
}

// Pixels with detail everywhere, so that a JPEG of them is not mostly empty.
std::vector<std::uint32_t> noisy_pixels(int width, int height) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
  std::uint32_t seed = 12345;
  for (auto& p : px) {
    seed = seed * 1103515245u + 12345u;
    p = 0xFF000000u | (seed >> 8);
  }
  return px;
}

}  // namespace

// Files that are no image fail without a word; damaged ones, truncated ones and
// ones declaring a size over the limits (4096 a side, 16 Mi pixels) fail with one
// debug line, checked on the header before the pixels are allocated.
TEST(PictureImages, BadAndOversizedFilesFailWithADebugLine) {
  support::TempDir dir;
  const std::string png = support::png_bytes(support::PngKind::Rgba, 3, 2, kWithAlpha);
  const std::string jpeg = support::jpeg_bytes(8, 8, std::vector<std::uint32_t>(64, 0xFF808080u));
  const std::string big_jpeg = support::jpeg_bytes(512, 512, noisy_pixels(512, 512), 90);
  const std::string cut_jpeg = big_jpeg.substr(0, big_jpeg.size() / 2);
  const std::string kEndsEarly = "damaged, or its data ends early";
  const struct {
    const char* name;
    std::string bytes;
    std::string line;   // what the debug line says; empty: no line
  } cases[] = {
      {"empty.png", "", ""},
      {"text.png", "not an image at all", ""},
      {"cut.png", png.substr(0, png.size() / 2), kEndsEarly},
      {"header.png", png.substr(0, 8), kEndsEarly},
      {"cut.jpg", jpeg.substr(0, 40), kEndsEarly},
      // Declared far over the limits, with a few bytes of data.
      {"huge.png", png_declaring(png, 16384, 16384), "16384x16384 is over the limits"},
      {"huge.jpg", jpeg_declaring(jpeg, 2053, 10222).substr(0, jpeg.find("\xFF\xDA") + 20),
       "2053x10222 is over the limits"},
      // Just over one side.
      {"wide.png", png_declaring(png, 4097, 1), "4097x1 is over the limits"},
      {"tall.png", png_declaring(png, 1, 4097), "1x4097 is over the limits"},
      {"wide.jpg", jpeg_declaring(jpeg, 4097, 8), "4097x8 is over the limits"},
      // Within the limits, but the data can't fill the declared size.
      {"short.png", png_declaring(png, 4096, 4096), kEndsEarly},
      {"short.jpg", jpeg_declaring(jpeg, 4096, 4096), kEndsEarly},
      // Data cut in the middle: the file just stops, or an end marker follows.
      {"half.jpg", cut_jpeg, kEndsEarly},
      {"half_end.jpg", cut_jpeg + "\xFF\xD9", kEndsEarly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.bytes);
    const std::string n = c.name;
    const std::size_t lines = headless::DebugLines().size();
    EXPECT_EQ(LoadImageToGraph(std::wstring(n.begin(), n.end()).c_str(), 0), -1);
    const auto& debug = headless::DebugLines();
    if (c.line.empty()) {
      EXPECT_EQ(debug.size(), lines);
      continue;
    }
    EXPECT_EQ(debug.size(), lines + 1);
    if (debug.size() != lines + 1) continue;
    const std::wstring want(c.line.begin(), c.line.end());
    EXPECT_NE(debug.back().find(L"\"" + std::wstring(n.begin(), n.end()) + L"\""), std::wstring::npos)
        << std::string(debug.back().begin(), debug.back().end());
    EXPECT_NE(debug.back().find(want), std::wstring::npos)
        << std::string(debug.back().begin(), debug.back().end());
  }
  EXPECT_EQ(LoadImageToGraph(L"missing.png", 0), -1);
  // Good files still load afterwards, the whole big JPEG among them.
  dir.write("good.png", png);
  EXPECT_GT(LoadImageToGraph(L"good.png", 0), 0);
  dir.write("whole.jpg", big_jpeg);
  int w = 0, h = 0;
  EXPECT_EQ(load_pixels(L"whole.jpg", &w, &h).size(), 512u * 512u);
}

// Sizes at the limits load.
TEST(PictureImages, ImagesAtTheSideLimitLoad) {
  support::TempDir dir;
  const struct { const char* name; int width, height; } cases[] = {
      {"row.png", 4096, 1},
      {"column.png", 1, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> px(static_cast<std::size_t>(c.width) * c.height, 0xFF204060u);
    dir.write(c.name, support::png_bytes(support::PngKind::Rgb, c.width, c.height, px));
    const std::string n = c.name;
    int w = 0, h = 0;
    EXPECT_EQ(load_pixels(std::wstring(n.begin(), n.end()), &w, &h), px);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

namespace {

// An installed file access serving one file from memory, as an archive would.
struct MemoryFile {
  std::string bytes;
  std::size_t pos = 0;
};
std::string g_served;
int g_opens = 0;

std::intptr_t memory_open(const wchar_t* path) {
  if (std::wstring(path) != L"chara\\face.png") return 0;
  ++g_opens;
  return reinterpret_cast<std::intptr_t>(new MemoryFile{g_served, 0});
}
std::uint64_t memory_tell(std::intptr_t f) { return reinterpret_cast<MemoryFile*>(f)->pos; }
int memory_seek(std::intptr_t, std::int64_t, int) { return -1; }
std::size_t memory_read(void* buffer, std::size_t size, std::size_t count, std::intptr_t f) {
  auto* m = reinterpret_cast<MemoryFile*>(f);
  // Short reads of at most 100 bytes, as a stream may give.
  const std::size_t n = std::min({size * count, m->bytes.size() - m->pos, std::size_t{100}}) / size;
  std::memcpy(buffer, m->bytes.data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}
int memory_eof(std::intptr_t f) {
  auto* m = reinterpret_cast<MemoryFile*>(f);
  return m->pos >= m->bytes.size() ? -1 : 0;
}
int memory_close(std::intptr_t f) {
  delete reinterpret_cast<MemoryFile*>(f);
  return 0;
}

}  // namespace

TEST(PictureImages, ReadsOnlyThroughTheInstalledFileAccess) {
  support::TempDir dir;
  const auto px = support::unique_pixels(40, 30);
  g_served = support::png_bytes(support::PngKind::Rgba, 40, 30, px);
  g_opens = 0;
  const LoaderFileAccess access{memory_open, memory_tell, memory_seek,
                                memory_read, memory_eof,  memory_close};
  SetLoaderFileAccess(&access);
  // A file on disk is not seen once something else is installed.
  dir.write("disk.png", g_served);
  EXPECT_EQ(LoadImageToGraph(L"disk.png", 0), -1);
  int w, h;
  EXPECT_EQ(load_pixels(L"chara\\face.png", &w, &h), px);
  EXPECT_EQ(g_opens, 1);
  SetLoaderFileAccess(nullptr);
  EXPECT_GT(LoadImageToGraph(L"disk.png", 0), 0);
}
