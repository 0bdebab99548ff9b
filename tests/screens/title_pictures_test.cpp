// Pictures of the title screen checked against small golden images kept beside
// this file (golden/README.md says why each must look as it does).  Set
// NIGHTMOTH_UPDATE_GOLDEN=1 to write them again from the current drawing.
#include <png.h>

#include <array>
#include <cstdlib>
#include <memory>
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

// The extra menu shows one marker under its rows, on the cleared-chapter record of
// the extra chapter under the cursor (endings 50, 60, 70 and 80): the cleared
// marker when it is set, else the unseen one; "Back" shows none.  The chapters'
// own records and the extra chapters' ending records beside them play no part.
TEST_F(TitlePictures, ExtraMenuMarksTheClearedExtraChapterUnderTheCursor) {
  struct Case {
    const char* name;
    std::vector<int> records;       // endings set to 1
    std::array<bool, 4> cleared;    // the marker of each extra row
  };
  const std::vector<Case> cases = {
      {"none cleared; the chapters cleared and the extra endings seen",
       {0, 10, 20, 30, 40, 51, 61, 71, 81, 59, 69, 79}, {false, false, false, false}},
      {"extra chapters 1 and 3 cleared", {50, 70}, {true, false, true, false}},
      {"extra chapters 2 and 4 cleared", {60, 80}, {false, true, false, true}},
  };
  // Pixels of a marker colour where the extra menu's marker lies (304, 400, 32x32).
  auto count_colour = [](const std::vector<std::uint32_t>& frame, std::uint32_t colour) {
    int n = 0;
    for (int y = 400; y < 432; ++y)
      for (int x = 304; x < 336; ++x) n += (frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start_platform();
    headless::KeepFramePixels(true);
    for (int n = 0; n < 4; ++n) unlock_notices[n] = 1;   // every extra chapter open, no notice to show
    for (int r : c.records) endings[r] = 1;
    // On each row of the extra menu, from the top, once the cursor has settled
    // there and the marker has been drawn: the picture, then one row down.
    auto frames = std::make_shared<std::vector<std::vector<std::uint32_t>>>();
    auto held = std::make_shared<int>(0);
    auto key_down = std::make_shared<bool>(false);
    support::each_present([frames, held, key_down] {
      if (*key_down) {
        headless::KeyAt(headless::Now(), support::kKeyDown, false);
        *key_down = false;
        return true;
      }
      const int row = static_cast<int>(frames->size());
      const bool settled = title_run.state == kTitleExtraMenu && selector_state.active && selector_state.row == row &&
                           extra_marker_row == row && selector_state.scroll == 310 - 40 * row;
      *held = settled ? *held + 1 : 0;
      if (*held < 2) return true;
      *held = 0;
      frames->push_back(headless::LastFrame().pixels);
      if (frames->size() == 5) {
        headless::CloseRequestAt(headless::Now());
        return false;
      }
      headless::KeyAt(headless::Now(), support::kKeyDown, true);
      *key_down = true;
      return true;
    });
    std::vector<support::TitleMove> to_extra(5, {kTitleMainMenu, support::kKeyDown});   // "Extra"
    to_extra.push_back({kTitleMainMenu, support::kKeyAccept});
    support::drive_title(to_extra);
    EXPECT_EQ(run_title().exit_code, 0);
    ASSERT_EQ(frames->size(), 5u);
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      const std::vector<std::uint32_t>& frame = (*frames)[static_cast<std::size_t>(row)];
      ASSERT_EQ(frame.size(), 640u * 480u);
      const int cleared = count_colour(frame, support::kMarkerColours[0]);
      const int unseen = count_colour(frame, support::kMarkerColours[2]);
      const bool want_cleared = row < 4 && c.cleared[static_cast<std::size_t>(row)];
      const bool want_unseen = row < 4 && !c.cleared[static_cast<std::size_t>(row)];
      EXPECT_EQ(cleared > 0, want_cleared) << cleared << " pixels of the cleared marker";
      EXPECT_EQ(unseen > 0, want_unseen) << unseen << " pixels of the unseen marker";
    }
  }
}
