// The title screen's menus as a state machine, played with scripted keys: each
// main-menu row that starts a chapter, the sub-menus, barred rows and cancels.
#include <filesystem>
#include <functional>
#include <string>

#include "title_fixture.h"

using namespace title_test;

namespace {

using support::kKeyAccept;
using support::kKeyCancel;
using support::kKeyDown;
using support::kKeyUp;
using support::TitleMove;
using States = std::vector<std::int32_t>;
using Moves = std::vector<TitleMove>;

// Builds `times` copies of one state-and-key pair, so a run of identical presses reads as one
// term; with `times` 0 the list is empty.
Moves repeat(std::int32_t state, int key, int times) { return Moves(times, TitleMove{state, key}); }

// `a` is taken by value, so the left operand is never changed; this lets a script be built as
// `repeat(...) + Moves{...} + repeat(...)`.
Moves operator+(Moves a, const Moves& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The states every case passes through before its first key is read in the main menu; intro_then
// puts them in front of each expected list.
constexpr std::int32_t kIntro[] = {kTitleBlackPause, kTitleFadeIn, kTitlePrompt, kTitleSlideUp, kTitleMainMenu};

// Expected `visited` list: the five intro states followed by `rest`, e.g.
// `intro_then({kTitleNewOrContinue, kTitleLeaveNewGame})` gives seven states ending in the
// new-game hand-over.
States intro_then(std::initializer_list<std::int32_t> rest) {
  States s(std::begin(kIntro), std::end(kIntro));
  s.insert(s.end(), rest);
  return s;
}

// One scripted run. `setup` changes the case's folder before the platform starts, `moves` are fed
// to the title, and the last three fields are compared with the globals once run_title has
// returned.
struct Case {
  const char* name;
  std::function<void(const support::TempDir&)> setup;
  Moves moves;
  States visited;
  const wchar_t* chapter;       // chapter_name after the hand-over
  std::int32_t scene, suspend;  // after the hand-over
};

// Writes each named file (content "x") into the case's folder; with an empty list the folder stays
// as prepare_folder left it. `names` is captured by copy so the lambda outlives the argument.
std::function<void(const support::TempDir&)> with_files(std::vector<std::string> names) {
  return [names](const support::TempDir& d) {
    for (const std::string& n : names) d.write(n, "x");
  };
}

// Takes away the data folder of a chapter; with_archive puts its archive beside
// the folder's place instead.
std::function<void(const support::TempDir&)> without_folder(std::string chapter, bool with_archive = false) {
  // Both arguments are captured by copy, since the lambda runs later inside run_cases.
  return [chapter, with_archive](const support::TempDir& d) {
    std::filesystem::remove_all(d.path() + "/" + chapter);
    if (with_archive) d.write(chapter + ".bcx", "x");
  };
}

// Puts a plain file where the data folder of a chapter was: it is not the folder.
std::function<void(const support::TempDir&)> file_for_folder(std::string chapter) {
  // The folder and everything in it are removed first, so the plain file takes the very path the
  // folder had.
  return [chapter](const support::TempDir& d) {
    std::filesystem::remove_all(d.path() + "/" + chapter);
    d.write(chapter, "x");
  };
}

}  // namespace

// Plays each case from a fresh start in a folder of its own.
class TitleMenus : public TitleTest {
 protected:
  // Each case gets fresh(), a TempDir of its own and a new platform, so files and state from one
  // case never reach the next. prepare_folder comes before setup so setup can remove or replace
  // what it made, and start_platform comes after setup so the platform sees the finished folder.
  void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      fresh();
      support::TempDir case_dir;
      prepare_folder(case_dir);
      c.setup(case_dir);
      start_platform();
      unlock_notices[0] = unlock_notices[3] = 1;  // extra chapters 1 and 4 are open
      // `states` gathers `title_run.state` each time the each_present hook runs; it is cleared so
      // entries from the previous case do not count.
      states.clear();
      support::each_present([this] {
        states.push_back(title_run.state);
        return true;
      });
      // The scripted moves are queued before run_title starts reading keys.
      support::drive_title(c.moves);
      const TitleEnd end = run_title();
      // Every case must end with run_title returning and handing over a chapter; the four checks
      // below compare the recorded states and the hand-over globals.
      EXPECT_TRUE(end.returned);
      EXPECT_EQ(visited(), c.visited);
      EXPECT_EQ(chapter_name, c.chapter);
      EXPECT_EQ(scene, c.scene);
      EXPECT_EQ(suspend_load_request, c.suspend);
    }
  }
};

// Main-menu rows are counted from 0: new_game_moves(2) opens chap3 and new_game_moves(4) chap5. A
// refused row leaves no kTitleNewOrContinue in the list, and the cursor stays put: with chap2
// missing, one more Down reaches chap3. A lone chap1 save does not open Continue for chap2: two
// Accepts there stay in the sub-menu, and Up then Accept starts a new game.
TEST_F(TitleMenus, ChapterRowsLeadToNewGameOrContinue) {
  run_cases({
      {"chapter 1, new game", with_files({}), support::new_game_moves(0),
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap1", 0, 0},
      {"chapter 3 by the cursor", with_files({}), support::new_game_moves(2),
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap3", 0, 0},
      {"chapter 5 is the last chapter row", with_files({}), support::new_game_moves(4),
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap5", 0, 0},
      {"continue with a general save file", with_files({"save_data/chap2_save_data_general.dat"}),
       Moves{{kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyDown},
             {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleNewOrContinue, kTitleLeaveContinue}), L"chap2", 2, 0},
      {"continue barred without one, for as long as the menu shows", with_files({"save_data/chap1_save_data_general.dat"}),
       Moves{{kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyDown},
             {kTitleNewOrContinue, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}, {kTitleNewOrContinue, kKeyUp},
             {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap2", 0, 0},
      {"a chapter without folder or archive refuses, the title stays", without_folder("chap2"),
       Moves{{kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyAccept}, {kTitleMainMenu, kKeyDown},
             {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap3", 0, 0},
      {"a plain file named like the chapter's folder is no folder: the row refuses", file_for_folder("chap3"),
       Moves{{kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyAccept},
             {kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap4", 0, 0},
      {"a chapter with its archive alone is chosen", without_folder("chap2", true),
       Moves{{kTitleMainMenu, kKeyDown}, {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap2", 0, 0},
  });
}

// A chap1 suspend file sends the first row to kTitleSuspendQuestion instead of
// kTitleNewOrContinue; "yes" hands over with suspend 1. In the cancel case, a cancel in the main
// menu goes back through the prompt and the slide-up. The cursor stays on the second row
// throughout, so the final Accept starts chap2. Configuration is seven rows down, and seven Ups
// return to chap1.
TEST_F(TitleMenus, SuspendQuestionConfigurationAndCancels) {
  run_cases({
      {"suspend question, yes", with_files({"save_data/chap1_save_tyukan.dat"}),
       Moves{{kTitleMainMenu, kKeyAccept}, {kTitleSuspendQuestion, kKeyAccept}},
       intro_then({kTitleSuspendQuestion, kTitleLeaveSuspend}), L"chap1", 0, 1},
      {"suspend question, no, then new game", with_files({"save_data/chap1_save_tyukan.dat"}),
       Moves{{kTitleMainMenu, kKeyAccept}, {kTitleSuspendQuestion, kKeyDown}, {kTitleSuspendQuestion, kKeyAccept},
             {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleSuspendQuestion, kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap1", 0, 0},
      {"cancels lead back to the main menu and the prompt", with_files({"save_data/chap1_save_tyukan.dat"}),
       Moves{{kTitleMainMenu, kKeyAccept}, {kTitleSuspendQuestion, kKeyCancel}, {kTitleMainMenu, kKeyDown},
             {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyCancel}, {kTitleMainMenu, kKeyCancel},
             {kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleSuspendQuestion, kTitleMainMenu, kTitleNewOrContinue, kTitleMainMenu, kTitlePrompt,
                   kTitleSlideUp, kTitleMainMenu, kTitleNewOrContinue, kTitleLeaveNewGame}),
       L"chap2", 0, 0},
      {"configuration and back", with_files({}),
       repeat(kTitleMainMenu, kKeyDown, 7) + Moves{{kTitleMainMenu, kKeyAccept}, {kTitleConfiguration, kKeyCancel}} +
           repeat(kTitleMainMenu, kKeyUp, 7) +
           Moves{{kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleConfiguration, kTitleMainMenu, kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap1", 0, 0},
  });
}

// The extra menu is main-menu row 5. Its rows 0 to 3 are extra chapters, and row 4 leads back to
// the main menu. run_cases opens the extra chapters at notice indices 0 and 3 (extra001 and
// extrapreview). A refused extra row keeps the cursor, so three Downs from row 0 still reach
// extrapreview. Back from the extra menu keeps the main cursor on row 5, so five Ups reach chap1.
TEST_F(TitleMenus, ExtraMenuOpensOnlyUnlockedChapters) {
  run_cases({
      {"extra menu: an unlocked chapter", with_files({}),
       repeat(kTitleMainMenu, kKeyDown, 5) + Moves{{kTitleMainMenu, kKeyAccept}, {kTitleExtraMenu, kKeyAccept},
                                                   {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleExtraMenu, kTitleNewOrContinue, kTitleLeaveNewGame}), L"extra001", 0, 0},
      {"extra menu: locked rows refuse, back returns", with_files({}),
       repeat(kTitleMainMenu, kKeyDown, 5) +
           Moves{{kTitleMainMenu, kKeyAccept}, {kTitleExtraMenu, kKeyDown}, {kTitleExtraMenu, kKeyAccept}} +
           repeat(kTitleExtraMenu, kKeyDown, 3) + Moves{{kTitleExtraMenu, kKeyAccept}} +
           repeat(kTitleMainMenu, kKeyUp, 5) +
           Moves{{kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleExtraMenu, kTitleMainMenu, kTitleNewOrContinue, kTitleLeaveNewGame}), L"chap1", 0, 0},
      {"extra menu: the last extra chapter, with its suspend file", with_files({"save_data/extrapreview_save_tyukan.dat"}),
       repeat(kTitleMainMenu, kKeyDown, 5) + Moves{{kTitleMainMenu, kKeyAccept}} +
           repeat(kTitleExtraMenu, kKeyDown, 3) +
           Moves{{kTitleExtraMenu, kKeyAccept}, {kTitleSuspendQuestion, kKeyAccept}},
       intro_then({kTitleExtraMenu, kTitleSuspendQuestion, kTitleLeaveSuspend}), L"extrapreview", 0, 1},
      {"extra menu: an unlocked chapter without data refuses", without_folder("extra001"),
       repeat(kTitleMainMenu, kKeyDown, 5) + Moves{{kTitleMainMenu, kKeyAccept}, {kTitleExtraMenu, kKeyAccept}} +
           repeat(kTitleExtraMenu, kKeyDown, 3) +
           Moves{{kTitleExtraMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyAccept}},
       intro_then({kTitleExtraMenu, kTitleNewOrContinue, kTitleLeaveNewGame}), L"extrapreview", 0, 0},
  });
}
