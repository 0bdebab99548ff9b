// The title's chapter rows over the sample data, which holds chapter 1 alone: a
// chapter whose folder and archive are both missing has its row barred (drawn
// dimmed, Enter refused) and the title stays; once its folder exists the row is
// chosen as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "e2e/sample_game.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

using e2e::Shot;

// The "Chapter 2" row under the cursor, centred on the menu's row at y 310.
constexpr int kRowX = 260, kRowY = 294, kRowW = 120, kRowH = 32;

// The pixels of a rectangle that are near white: the row's letters drawn whole
// over the red bar (a dimmed row lets the bar through).
int white_pixels(const Shot& shot, int x, int y, int w, int h) {
  int count = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const std::uint32_t c = shot.pixels[std::size_t(j) * shot.width + i];
      if (std::min({c >> 16 & 255, c >> 8 & 255, c & 255}) >= 200) ++count;
    }
  return count;
}

// From the program's start: the cursor down onto "Chapter 2", the picture kept,
// then Enter on the row.
void chapter_2_row(e2e::Walkthrough& walk, Shot* row) {
  e2e::to_main_menu(walk);
  e2e::title_key(walk, kTitleMainMenu, e2e::kDown);
  walk.wait_frames(30).capture(row);
  e2e::title_key(walk, kTitleMainMenu, e2e::kEnter);
}

}  // namespace

TEST(SampleTitle, ChapterWithoutDataIsBarredUntilItsFolderExists) {
  e2e::SampleFolder folder;
  Shot barred, open;
  {
    e2e::Walkthrough walk;
    chapter_2_row(walk, &barred);
    walk.wait_frames(90).then([] {
      EXPECT_EQ(title_run.state, kTitleMainMenu) << "Enter on a chapter without data keeps the main menu";
      EXPECT_EQ(title_run.cover_alpha, 0);
      EXPECT_EQ(selector_last_index, 1);
      ASSERT_GE(selector_barred.size(), 5u);
      EXPECT_EQ(selector_barred[0], 0) << "chapter 1 has its data";
      for (int row = 1; row < 5; ++row) EXPECT_EQ(selector_barred[row], 1) << "chapter row " << row;
    });
    ASSERT_TRUE(walk.play());
  }

  // An empty folder is enough: the row is chosen as before.
  folder.restart_program();
  std::filesystem::create_directory(folder.path() + "/chap2");
  {
    e2e::Walkthrough walk;
    chapter_2_row(walk, &open);
    walk.until([] { return title_run.state == kTitleNewOrContinue; }, "New Game / Continue of chapter 2", 60)
        .then([] { EXPECT_EQ(chapter_name, L"chap2"); });
    ASSERT_TRUE(walk.play());
  }

  // Both runs showed the same title frame but for the row under the cursor, which
  // is dimmed while barred.
  e2e::keep_shot(barred, "title_row_barred");
  e2e::keep_shot(open, "title_row_open");
  ASSERT_EQ(barred.pixels.size(), open.pixels.size());
  EXPECT_EQ(e2e::cells(barred, 0, 0, 640, 240, 8, 4), e2e::cells(open, 0, 0, 640, 240, 8, 4))
      << "the two runs show the same title frame";
  const int dim = white_pixels(barred, kRowX, kRowY, kRowW, kRowH);
  const int full = white_pixels(open, kRowX, kRowY, kRowW, kRowH);
  EXPECT_GT(full, 50) << "the row's letters drawn whole";
  EXPECT_LT(dim * 4, full) << "the barred row is drawn dimmed: " << dim << " white pixels against " << full;
}
