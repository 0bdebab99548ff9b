// The progress, waiting and screen-request commands, run from script files
// through whole frames of the main loop.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "field/script/main_loop_script_fixture.h"
#include "platform/headless.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/ending_screens.h"

namespace {

// A line that the interpreter skips, so that no test page is a single command
// line (such a page ends before running it).
const std::wstring kFiller = L"note:end of the test page";
constexpr int kKeyZ = 44;
// The read-page mark of the test page: map 0, event 1, page 0.
constexpr int kTestPageMark = 0 * 640 + 1 * 10 + 0;

class ProgressCommands : public MainLoopScriptTest {
 protected:
  void SetUp() override {
    MainLoopScriptTest::SetUp();
    support::write_ending_screen_images(dir);
  }
  // Runs one frame.  An ending screen that it opens is ended at its first
  // picture (they run for many seconds) and named by the images it loaded; ""
  // when none opened.
  std::string frame_ending_screen() {
    support::close_at_next_picture();
    std::string screen;
    try {
      frames(1);
    } catch (const ProcessExit&) {
      screen = support::ending_screen_in_slots();
    }
    support::restart_platform();
    watch_title();
    return screen;
  }
};
using Screens = std::vector<std::pair<std::string, int>>;  // screen and frame

std::vector<int> recorded_endings() {
  std::vector<int> out;
  for (int i = 0; i < kEndingCount; ++i)
    if (endings[i] != 0) out.push_back(i);
  return out;
}

TEST_F(ProgressCommands, EndingsAreRecordedAndTheirScreenRunsInTheSameFrame) {
  struct Case {
    const wchar_t* chapter;
    std::wstring line;
    std::int32_t mask_before;
    std::vector<int> endings_after;
    std::int32_t mask_after;
    int ending_after;          // ending_number; preset to 5
    std::string screen;
    int writes;                // progress-file writes
  };
  const std::vector<Case> cases = {
      {L"chap2", L"credits:0", 0, {10}, 0, 0, "staff_roll_screen(0)", 1},
      {L"chap2", L"スタッフロール:3", 0, {13}, 4, 3, "staff_roll_screen(1)", 1},
      {L"chap1", L"credits:1", 16, {1}, 17, 1, "staff_roll_screen(1)", 1},
      {L"extra003", L"badend:2", 0, {72}, 2, 2, "game_over_screen", 1},
      {L"extrapreview", L"バッドエンド:9", 0, {89}, 256, 9, "game_over_screen", 1},
      // Any other folder: row 0; the staff roll's two backgrounds are the same there.
      {L"title", L"credits:4", 0, {4}, 8, 4, "staff_roll_screen(0|1)", 1},
      {L"chap5", L"titlescreen:ON", 6, {40}, 6, 0, "title_screen", 1},
      {L"chap5", L"タイトルへ:on", 6, {40}, 6, 0, "title_screen", 1},
      {L"chap5", L"titlescreen:OFF", 6, {}, 6, 5, "title_screen", 0},
      {L"chap5", L"titlescreen", 6, {}, 6, 5, "title_screen", 0},
      // Numbers past the chapter's ten entries are not recorded; the mask still
      // takes them up to ending 32, wrapping into the sign bit.
      {L"chap1", L"credits:12", 0, {}, 2048, 12, "staff_roll_screen(1)", 1},
      {L"chap1", L"credits:32", 0x40000000, {}, static_cast<std::int32_t>(0xC0000000u), 32,
       "staff_roll_screen(1)", 1},
      {L"chap1", L"credits:33", 1, {}, 1, 33, "staff_roll_screen(1)", 1},
      {L"chap4", L"badend:-1", 1, {}, 1, -1, "game_over_screen", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()) + " in " +
                 std::string(c.chapter, c.chapter + std::wcslen(c.chapter)));
    chapter_name = c.chapter;
    for (auto& e : endings) e = 0;
    for (auto& v : viewed_pages) v = 0;
    endings_mask = c.mask_before;
    ending_number = 5;
    message_window_open = 1;
    message_window_y = 123;
    start_page({c.line, kFiller});
    const std::string ending_screen = frame_ending_screen();
    EXPECT_EQ(recorded_endings(), c.endings_after);
    EXPECT_EQ(endings_mask, c.mask_after);
    EXPECT_EQ(ending_number, c.ending_after);
    if (c.screen == "title_screen") {
      EXPECT_EQ(ending_screen, "");
      EXPECT_EQ(calls_among({"title_screen"}), (Screens{{"title_screen", 1}}));
    } else {
      EXPECT_EQ(ending_screen, c.screen);
      EXPECT_EQ(calls_among({"title_screen"}), Screens{});
    }
    const std::string progress = take_file("save_data/game_data.dat");
    EXPECT_EQ(progress.empty() ? 0 : 1, c.writes);
    for (int i : c.endings_after) EXPECT_EQ(file_word(progress, offsetof(GameData, endings), i), 1) << i;
    // The page counts as read at once, and the message window is put away.
    // (The title screen names itself the chapter while it runs.)
    const std::string marks = take_file(std::string("save_data/") + to_sjis_temp(c.chapter) + "_chk_page.dat");
    EXPECT_EQ(file_word(marks, 0, kTestPageMark), 1);
    EXPECT_EQ(viewed_pages[kTestPageMark], 1);
    EXPECT_EQ(message_window_open, 0);
    // Put at 480; the frame's field pass, which would ease it down, is not
    // reached by a frame ended inside its screen.
    EXPECT_EQ(message_window_y, 480);
    EXPECT_EQ(credits_request + bad_end_request + title_request, 0);
    run_page();
  }
}

TEST_F(ProgressCommands, ScreenRequestsOfOnePageReachTheMainLoopInOrder) {
  start_page({L"credits:0", L"badend:2", L"titlescreen:OFF", L"credits:1", kFiller});
  std::vector<std::string> ending_screens;
  for (int i = 0; i < 4; ++i) ending_screens.push_back(frame_ending_screen());
  run_page();
  // (The title screen, ended here at its first picture, leaves its own name as the
  // chapter: the staff roll's two backgrounds are the same there.)
  EXPECT_EQ(ending_screens,
            (std::vector<std::string>{"staff_roll_screen(0)", "game_over_screen", "", "staff_roll_screen(0|1)"}));
  EXPECT_EQ(calls_among({"title_screen"}), (Screens{{"title_screen", 3}}));
}

TEST_F(ProgressCommands, WaitHoldsTheScriptAndClosesTheWindowUnlessOpen) {
  struct Case {
    std::wstring line;
    int next_frame;            // the frame in which the line after the wait runs
    int window_after;
  };
  // The wait itself runs in frame 2.
  const std::vector<Case> cases = {
      {L"wait:3", 5, 0},
      {L"時間待ち:3,OPEN", 5, 1},
      {L"wait:3,open", 5, 0},  // "OPEN" is compared exactly
      {L"wait:60,OPEN", 62, 1},
      {L"wait:1", 3, 0},
      {L"wait:0", 3, 0},
      {L"wait:-5", 3, 0},      // a negative count waits no frame
      {L"wait:-2147483648", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    hp = 0;
    after_wait = 0;
    start_page({L"sethp:1", c.line, L"sethp:2", kFiller});
    frames(1);
    message_window_open = 1;
    frames(1);
    EXPECT_EQ(message_window_open, c.window_after);
    EXPECT_EQ(after_wait, 1);
    while (hp != 2 && frame < c.next_frame + 5) frames(1);
    EXPECT_EQ(frame, c.next_frame);
    run_page();
  }
}

TEST_F(ProgressCommands, PromptHoldsTheScriptUntilTheActionKey) {
  hp = 0;
  start_page({L"prompt", L"sethp:2", kFiller});
  frames(5);
  EXPECT_EQ(prompt_waiting, 1);
  EXPECT_EQ(hp, 0);
  headless::KeyAt(headless::Now(), kKeyZ, true);
  frames(1);  // the key clears the wait
  EXPECT_EQ(prompt_waiting, 0);
  EXPECT_EQ(hp, 0);
  frames(1);
  EXPECT_EQ(hp, 2);
  headless::KeyAt(headless::Now(), kKeyZ, false);
  run_page();

  // A key pressed in the frame of the prompt clears it in the same frame.
  hp = 0;
  start_page({L"sethp:1", L"ボタン待ち", L"sethp:2", kFiller});
  frames(1);
  headless::KeyAt(headless::Now(), kKeyZ, true);
  frames(1);
  EXPECT_EQ(prompt_waiting, 0);
  frames(1);
  EXPECT_EQ(hp, 2);
  headless::KeyAt(headless::Now(), kKeyZ, false);
  run_page();
}

TEST_F(ProgressCommands, SavePointRestoresHpAndHandsTheFrameToTheSaveScreen) {
  for (const std::wstring word : {L"savepoint", L"セーブポイント"}) {
    SCOPED_TRACE(std::string(word.begin(), word.end()));
    hp = 3;
    scene = 0;
    save_screen_ready = 0;
    message_window_open = 1;
    message_window_y = choice_window_x = face_window_x = 0;
    start_page({word + L":Hall of mirrors", L"sethp:9", kFiller});
    frames(1);
    EXPECT_EQ(hp, 30);  // before the player saves or cancels
    EXPECT_EQ(scene, 1);
    EXPECT_EQ(save_point_name, L"Hall of mirrors");
    EXPECT_EQ(message_window_open, 0);
    EXPECT_EQ(message_window_y, 500);
    EXPECT_EQ(choice_window_x, 640);
    EXPECT_EQ(face_window_x, -150);
    // The save screen opened in this frame in place of the field.
    EXPECT_EQ(save_screen_ready, 1);
    EXPECT_EQ(count_calls("draw_field"), 0);
    // The script stands still until the save screen gives the field back.
    frames(3);
    EXPECT_EQ(hp, 30);
    scene = 0;
    frames(1);
    EXPECT_EQ(hp, 9);
    run_page();
  }
}

TEST_F(ProgressCommands, TimeCountStartsAndEndsTheTimeLimit) {
  struct Case {
    std::wstring line;
    int on_before, flag_before;
    int on_after, seconds_after, flag_after, visible_after;
  };
  const std::vector<Case> cases = {
      {L"timecount:90", 0, 0, 1, 90, 0, 1},
      {L"時間制限:90,OFF", 0, 0, 1, 90, 0, 0},
      {L"timecount:45,on", 0, 0, 1, 45, 0, 1},
      {L"timecount:abc", 0, 0, 1, 0, 1, 1},   // no seconds: the clock raises the time-up at once
      {L"timecount:30", 1, 1, 1, 30, 1, 1},  // only "OFF" clears the time-up flag
      {L"timecount:OFF", 1, 1, 0, 77, 0, 1},  // also after the limit has run out
      {L"timecount:off,off", 1, 1, 0, 77, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    time_limit_on = c.on_before;
    time_limit_seconds = 77;
    time_limit_visible = 7;
    flags[kTimeUpFlag] = c.flag_before;
    time_display_started = 0;  // the field's clock starts afresh for each case
    start_page({c.line, kFiller});
    frames(1);
    EXPECT_EQ(time_limit_on, c.on_after);
    EXPECT_EQ(time_limit_seconds, c.seconds_after);
    EXPECT_EQ(flags[kTimeUpFlag], c.flag_after);
    EXPECT_EQ(time_limit_visible, c.visible_after);
    time_limit_on = 0;  // a clock standing at 0 would raise the time-up on every frame
    run_page();
  }
}

TEST_F(ProgressCommands, SuspendLockBarsAndAllowsSuspend) {
  struct Case {
    std::wstring line;
    int before, after;
  };
  const std::vector<Case> cases = {
      {L"suspendlock:ON", 0, 1},
      {L"suspendlock:off", 1, 0},
      {L"suspendlock:yes", 1, 1},
      {L"suspendlock", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    suspend_barred = c.before;
    start_page({c.line, kFiller});
    run_page();
    EXPECT_EQ(suspend_barred, c.after);
  }
}

}  // namespace
