// Pictures of the title screen checked against small golden images kept beside
// this file (golden/README.md says why each must look as it does).  Set
// NIGHTMOTH_UPDATE_GOLDEN=1 to write them again from the current drawing.
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "title_fixture.h"

using namespace title_test;

namespace {

struct Region {
  int x, y, width, height;
};

std::string golden_path(const std::string& name) {
  return std::string(NIGHTMOTH_SOURCE_DIR) + "/tests/screens/golden/" + name;
}

std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& frame, const Region& r) {
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(r.width) * r.height);
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) out.push_back(frame[static_cast<std::size_t>(y) * 640 + x] | 0xFF000000u);
  return out;
}

bool read_png(const std::string& path, int width, int height, std::vector<std::uint32_t>* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
    png_image_free(&image);
    return false;
  }
  pixels->assign(static_cast<std::size_t>(width) * height, 0);
  const bool ok = png_image_finish_read(&image, nullptr, pixels->data(), width * 4, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Compares a region of the frame with the golden image, or writes the image.
void expect_golden(const std::vector<std::uint32_t>& frame, const Region& r, const std::string& name) {
  ASSERT_EQ(frame.size(), 640u * 480u);
  const std::vector<std::uint32_t> got = crop(frame, r);
  const char* update = std::getenv("NIGHTMOTH_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(headless::WritePng(got, r.width, r.height, golden_path(name)));
    return;
  }
  std::vector<std::uint32_t> want;
  ASSERT_TRUE(read_png(golden_path(name), r.width, r.height, &want)) << name;
  int differing = 0, first = -1;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    ++differing;
  }
  EXPECT_EQ(differing, 0) << name << ": first at (" << (first < 0 ? 0 : r.x + first % r.width) << ", "
                          << (first < 0 ? 0 : r.y + first / r.width) << ")";
}

class TitlePictures : public TitleTest {
 protected:
  TitlePictures() { files.wave_pictures = true; }
};

}  // namespace

TEST_F(TitlePictures, MainMenuOnChapter4ShowsItsTintRowsBarAndMarkers) {
  for (int k = 0; k <= 5; ++k) endings[30 + k] = 1;
  unlock_notices[2] = unlock_notices[3] = 1;
  std::vector<std::uint32_t> frame;
  int held = 0;
  headless::KeepFramePixels(true);
  support::each_present([&] {
    const bool settled = title_run.state == kTitleMainMenu && selector_state.active && selector_state.row == 3 &&
                         selector_state.scroll == 310 - 40 * 3 && marker_row == 3 &&
                         title_run.tint_alpha[3] == 255 && title_run.tint_alpha[0] == 0;
    held = settled ? held + 1 : 0;
    if (held < 2) return true;
    frame = headless::LastFrame().pixels;
    headless::CloseRequestAt(headless::Now());
    return false;
  });
  support::drive_title({{kTitleMainMenu, support::kKeyDown},
                        {kTitleMainMenu, support::kKeyDown},
                        {kTitleMainMenu, support::kKeyDown}});
  EXPECT_EQ(run_title().exit_code, 0);
  // Rows 1 to 5 of the menu, the red bar behind "Chapter 4", the six markers.
  expect_golden(frame, Region{0, 250, 640, 190}, "title_main_menu.png");
}

TEST_F(TitlePictures, UnlockNoticeShowsThePlateAndItsTwoLines) {
  endings[0] = 1;
  std::vector<std::uint32_t> frame;
  int waiting = 0;
  headless::KeepFramePixels(true);
  support::each_present([&] {
    waiting = title_run.state == kTitleNoticeWait ? waiting + 1 : 0;
    if (waiting < 2) return true;
    frame = headless::LastFrame().pixels;
    headless::CloseRequestAt(headless::Now());
    return false;
  });
  EXPECT_EQ(run_title().exit_code, 0);
  // Only the plate and its lines: the rest of the picture stays black.
  expect_golden(frame, Region{0, 160, 640, 160}, "title_notice.png");
  ASSERT_EQ(frame.size(), 640u * 480u);
  for (int y : {0, 100, 159, 330, 479}) EXPECT_EQ(frame[static_cast<std::size_t>(y) * 640 + 320] & 0xFFFFFF, 0u) << y;
}
