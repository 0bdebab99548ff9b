// The title screen's timing and its roads out: the black pause and the logo, the
// held accept through the intro, the second song, the unlock notices, the victims
// screen and back, "Exit Game", the close box, and the ending markers and tints.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "runtime/sound.h"
#include "screens/title_parts.h"
#include "title_fixture.h"

using namespace title_test;

namespace {

using support::kKeyAccept;
using support::kKeyDown;
using support::kKeyUp;
using support::TitleMove;
using Moves = std::vector<TitleMove>;
using Runs = std::vector<std::pair<std::int32_t, int>>;  // state, presented frames

Moves repeat(std::int32_t state, int key, int times) { return Moves(times, TitleMove{state, key}); }

Moves operator+(Moves a, const Moves& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Runs runs_of(const std::vector<std::int32_t>& states) {
  Runs r;
  for (std::int32_t s : states) {
    if (r.empty() || r.back().first != s) r.push_back({s, 0});
    ++r.back().second;
  }
  return r;
}

// The times at which a song was started, with its play type.
std::vector<std::pair<std::int32_t, int>> starts_of(const std::wstring& name) {
  return sound_events(name, headless::SoundEvent::Start);
}

// Ends the title with the close box once `when` holds after a present.
void close_when(std::function<bool()> when) {
  support::each_present([when] {
    if (!when()) return true;
    headless::CloseRequestAt(headless::Now());
    return false;
  });
}

class TitleWithSongs : public TitleTest {
 protected:
  TitleWithSongs() { files.songs = true; }
};

}  // namespace

TEST_F(TitleWithSongs, FirstStartPausesOnBlackThenFadesTheLogoInWithTheFirstSong) {
  headless::KeepFramePixels(true);
  std::vector<bool> black;
  support::each_present([&black] {
    const headless::Frame& f = headless::LastFrame();
    black.push_back(std::all_of(f.pixels.begin(), f.pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; }));
    if (black.size() < 130) return true;
    headless::CloseRequestAt(headless::Now());
    return false;
  });
  EXPECT_EQ(run_title().exit_code, 0);
  // 65 black frames, the last with the logo at alpha 0; then the logo fades in.
  ASSERT_EQ(black.size(), 130u);
  EXPECT_EQ(std::find(black.begin(), black.end(), false) - black.begin(), 65);
  EXPECT_FALSE(black[127]);  // the logo at full strength
  // The first song starts with the logo.
  EXPECT_EQ(starts_of(L"MOTH-PC-OP01.ogg"), (std::vector<std::pair<std::int32_t, int>>{{64 * 16, kPlayOnce}}));
}

TEST_F(TitleWithSongs, LogoAndTitleRunTheirCourseAndTheSecondSongStartsOnce) {
  close_when([] { return headless::PresentCount() >= 900; });
  EXPECT_EQ(run_title().exit_code, 0);
  // The logo fades in over 64 frames, stays 256 and fades out over 64; the title
  // then fades in over 255 frames and waits on the prompt.  (Each run counts the
  // frames presented in the state; the frame that changes it shows the next one.)
  const Runs expected = {{kTitleBlackPause, 64}, {kTitleLogoIn, 63}, {kTitleLogoShown, 256},
                         {kTitleLogoOut, 64},    {kTitleFadeIn, 255}, {kTitlePrompt, 198}};
  EXPECT_EQ(runs_of(states), expected);
  // The first song plays once; the second starts after the 881st frame, looped,
  // once.
  EXPECT_EQ(starts_of(L"MOTH-PC-OP01.ogg").size(), 1u);
  EXPECT_EQ(starts_of(L"MOTH-PC-OP06.ogg"), (std::vector<std::pair<std::int32_t, int>>{{881 * 16, kPlayLoop}}));
  EXPECT_TRUE(title_run.title_music_switched);
}

TEST_F(TitleTest, HeldAcceptRunsThroughTheIntroToTheMainMenu) {
  headless::KeyAt(0, support::kKeyAccept, true);
  close_when([] { return title_run.state == kTitleMainMenu; });
  EXPECT_EQ(run_title().exit_code, 0);
  // The logo is skipped as soon as it starts; the title fades in and the prompt
  // are passed at once; the slide takes 41 frames.
  const Runs expected = {{kTitleBlackPause, 64}, {kTitleFadeIn, 1}, {kTitlePrompt, 1}, {kTitleSlideUp, 41},
                         {kTitleMainMenu, 1}};
  EXPECT_EQ(runs_of(states), expected);
  EXPECT_EQ(title_offset, 39);
}

TEST_F(TitleTest, NewUnlockNoticesAreAllMarkedAndSavedButOnlyTheLastIsShown) {
  endings[0] = 1;   // chapter 1 cleared
  endings[20] = 1;  // chapter 3 cleared
  std::wstring first_line;
  LineList extra_rows;
  std::vector<std::int32_t> extra_barred;
  support::each_present([&] {
    if (title_run.state == kTitleNoticeWait && first_line.empty()) first_line = title_run.notice_lines[0];
    if (title_run.state != kTitleExtraMenu || selector_entries.size() != 5) return true;
    extra_rows = selector_entries;
    extra_barred.assign(selector_barred.begin(), selector_barred.begin() + 5);
    return false;
  });
  support::drive_title(Moves{{kTitleNoticeWait, kKeyAccept}} + repeat(kTitleMainMenu, kKeyDown, 5) +
                       Moves{{kTitleMainMenu, kKeyAccept}, {kTitleExtraMenu, kKeyDown},
                             {kTitleExtraMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}});
  ASSERT_TRUE(run_title().returned);

  EXPECT_EQ(first_line, L"Extra Chapter 2: 'Crossed Paths'");
  EXPECT_EQ(unlock_notices[0], 1);
  EXPECT_EQ(unlock_notices[1], 1);
  EXPECT_EQ(unlock_notices[2], 0);
  // Both marks are in the progress file.
  const std::string data = dir.read("save_data/game_data.dat");
  ASSERT_EQ(data.size(), static_cast<std::size_t>(kGameDataSize));
  EXPECT_EQ(data[2028], 1);
  EXPECT_EQ(data[2032], 1);
  EXPECT_EQ(data[2036], 0);
  // The plate fades in over 33 frames (the 33rd already waits), waits for accept,
  // fades out over 33 frames, and the logo sequence follows.
  const Runs runs = runs_of(states);
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], (std::pair<std::int32_t, int>{kTitleNoticeIn, 32}));
  EXPECT_EQ(runs[1].first, kTitleNoticeWait);
  EXPECT_EQ(runs[2], (std::pair<std::int32_t, int>{kTitleNoticeOut, 32}));
  EXPECT_EQ(runs[3].first, kTitleBlackPause);

  EXPECT_EQ(extra_rows, (LineList{L"A Quiet Visit", L"Crossed Paths", L"?????", L"?????", L"Back"}));
  EXPECT_EQ(extra_barred, (std::vector<std::int32_t>{0, 0, 1, 1, 0}));
  EXPECT_EQ(chapter_name, L"extra002");
}

TEST_F(TitleTest, VictimsRunsItsScreenThenTheIntroPlaysAgainWithTheCursorKept) {
  // The victims screen presents pictures of its own (the title's count stands
  // still); it is left with the cancel key.
  struct Watch {
    std::int32_t title_presents_seen = 0;
    int victims_pictures = 0;
    bool cancel_down = false;
    std::vector<std::int32_t> hover_on_menu;   // at the first menu frame of each intro
    bool intro = true;
  };
  auto w = std::make_shared<Watch>();
  support::each_present([w] {
    const bool title_picture = title_presents != w->title_presents_seen;
    w->title_presents_seen = title_presents;
    if (w->cancel_down) {
      headless::KeyAt(headless::Now(), support::kKeyCancel, false);
      w->cancel_down = false;
    } else if (!title_picture) {
      if (++w->victims_pictures == 5) {
        headless::KeyAt(headless::Now(), support::kKeyCancel, true);
        w->cancel_down = true;
      }
    }
    if (title_picture && title_run.state != kTitleMainMenu) w->intro = true;
    if (title_picture && title_run.state == kTitleMainMenu && w->intro) {
      w->intro = false;
      w->hover_on_menu.push_back(title_hover);
    }
    return true;
  });
  support::drive_title(repeat(kTitleMainMenu, kKeyDown, 6) + Moves{{kTitleMainMenu, kKeyAccept}} +
                       repeat(kTitleMainMenu, kKeyUp, 6) +
                       Moves{{kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}});
  ASSERT_TRUE(run_title().returned);
  EXPECT_GE(w->victims_pictures, 5);
  const std::vector<std::int32_t> expected = {kTitleBlackPause, kTitleFadeIn,  kTitlePrompt,
                                              kTitleSlideUp,    kTitleMainMenu, kTitleBlackPause,
                                              kTitleFadeIn,     kTitlePrompt,  kTitleSlideUp,
                                              kTitleMainMenu,   kTitleNewOrContinue, kTitleLeaveNewGame};
  EXPECT_EQ(visited(), expected);
  // The menu's cursor comes back on "Victims".
  EXPECT_EQ(w->hover_on_menu, (std::vector<std::int32_t>{0, 6}));
}

TEST_F(TitleTest, ExitGameEndsTheProcessAndSavesNothing) {
  support::drive_title(repeat(kTitleMainMenu, kKeyDown, 8) + Moves{{kTitleMainMenu, kKeyAccept}});
  EXPECT_EQ(run_title().exit_code, 0);
  EXPECT_FALSE(dir.exists("save_data/game_data.dat"));
}

TEST_F(TitleTest, TheCloseBoxEndsTheProcessFromEveryState) {
  const std::int32_t targets[] = {kTitleBlackPause, kTitleMainMenu, kTitleNewOrContinue, kTitleLeaveNewGame,
                                  kTitleNoticeIn,   kTitleNoticeWait, kTitleNoticeOut};
  for (std::int32_t target : targets) {
    SCOPED_TRACE(target);
    fresh();
    std::filesystem::remove(dir.path() + "/save_data/game_data.dat");  // a notice is shown once
    start_platform();
    const bool notice = target >= kTitleNoticeIn;
    if (notice) endings[0] = 1;
    std::int32_t at_close = -1;
    support::each_present([&at_close, target] {
      if (title_run.state != target) return true;
      at_close = target;
      headless::CloseRequestAt(headless::Now());
      return false;
    });
    support::drive_title(notice ? Moves{{kTitleNoticeWait, kKeyAccept}} : support::new_game_moves());
    EXPECT_EQ(run_title().exit_code, 0);
    EXPECT_EQ(at_close, target);
    EXPECT_EQ(title_run.state, target);  // ended in the frame of the close
  }
}

TEST_F(TitleTest, EndingMarkersFollowTheHoveredChapterAndTintsTheRow) {
  for (int k = 0; k <= 5; ++k) endings[30 + k] = 1;  // chapter 4 cleared, endings 1 to 5 seen
  endings[10] = 1;                                     // chapter 2 cleared only
  unlock_notices[2] = unlock_notices[3] = 1;           // their notices were shown before
  struct Seen {
    std::vector<std::pair<int, int>> positions;        // sprites 514-523 that exist
    std::vector<int> frame_numbers;
  };
  auto markers = [] {
    Seen s;
    for (int n = kMarkerFirst; n <= kMarkerLast; ++n) {
      if (!sprites[n]) continue;
      s.positions.push_back({sprites[n]->x, sprites[n]->y});
      s.frame_numbers.push_back(sprites[n]->frame);
    }
    return s;
  };
  std::vector<Seen> seen(9);
  std::vector<bool> looked(9, false);
  std::vector<std::int32_t> tints_on_exit_row;
  support::each_present([&] {
    if (title_run.state != kTitleMainMenu || !selector_state.active) return true;
    const int row = selector_state.row;
    // The markers are made after the frame's sprites are drawn: look one frame on.
    if (row == marker_row && !looked[row]) {
      seen[row] = markers();
      looked[row] = true;
    }
    if (row == 8 && std::all_of(std::begin(title_run.tint_alpha), std::end(title_run.tint_alpha),
                                [](std::int32_t a) { return a == 0; })) {
      tints_on_exit_row.assign(std::begin(title_run.tint_alpha), std::end(title_run.tint_alpha));
      headless::CloseRequestAt(headless::Now());
      return false;
    }
    return true;
  });
  support::drive_title(Moves{{kTitleMainMenu, kKeyUp}} + repeat(kTitleMainMenu, kKeyDown, 8));
  EXPECT_EQ(run_title().exit_code, 0);
  EXPECT_EQ(title_run.state, kTitleMainMenu);

  using Positions = std::vector<std::pair<int, int>>;
  // Chapter 4: six markers centred on x 320, the fifth ending's from the second sheet.
  EXPECT_EQ(seen[3].positions, (Positions{{224, 400}, {256, 400}, {288, 400}, {320, 400}, {352, 400}, {384, 400}}));
  EXPECT_EQ(seen[3].frame_numbers, (std::vector<int>{504, 505, 505, 505, 505, 520}));
  // Chapter 2: cleared, no ending seen.
  EXPECT_EQ(seen[1].frame_numbers, (std::vector<int>{504, 506, 506, 506, 506}));
  EXPECT_EQ(seen[1].positions.front(), (std::pair<int, int>{240, 400}));
  // Chapter 5: ten markers, none earned.
  EXPECT_EQ(seen[4].frame_numbers, std::vector<int>(10, 506));
  EXPECT_EQ(seen[4].positions.front(), (std::pair<int, int>{160, 400}));
  // Extra, Victims, Configuration and Exit Game show none.
  for (int row = 5; row <= 8; ++row) EXPECT_TRUE(seen[row].positions.empty()) << row;
  // On "Exit Game" every tint fades out.
  EXPECT_EQ(tints_on_exit_row, std::vector<std::int32_t>(8, 0));
}
