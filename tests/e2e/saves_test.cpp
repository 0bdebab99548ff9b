// Saved and suspended games of the sample chapter survive the end of the program:
// saved at the candle, the program ends, starts again and "Continue" loads the
// slot; suspended from the menu, the program ends, starts again and "Chapter 1"
// resumes it.  Either way the walkthrough goes on from where it was left.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/sample_game.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// After a load or a resume: Ren in the hall with what he had.
void expect_ren_in_the_hall_with_the_photo() {
  EXPECT_EQ(chapter_name, L"chap1");
  EXPECT_EQ(shown_map, 1);
  EXPECT_EQ(player_graphic, 1);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[12], 1);  // the front door stays unlocked
  EXPECT_EQ(flags[13], 1);  // the photo was taken
  EXPECT_EQ(flags[10], 0);  // the key was used
  EXPECT_NE(std::find(inventory.begin(), inventory.end(), L"Old Photo"), inventory.end());
  EXPECT_EQ(party_names[0], L"Ren");
  EXPECT_EQ(party_set, 1);
}

// From the hall on to the attic and back: the side episode still works.
void go_on_through_the_attic(e2e::Walkthrough& walk) {
  e2e::hall_mirror_to_attic(walk);
  walk.then([] { EXPECT_EQ(shown_map, 2); });
  e2e::attic(walk);
  walk.then([] {
    EXPECT_EQ(shown_map, 1);
    EXPECT_EQ(name_tags[1], 1);
    EXPECT_EQ(party[0], 2);
  });
}

}  // namespace

TEST(SampleChapterSaves, SavedAtTheCandleThenContinuedAfterARestartGoesOnFromThere) {
  e2e::SampleFolder folder;
  {
    e2e::Walkthrough walk;
    e2e::new_game_to_the_candle(walk);
    e2e::hall_save(walk);
    ASSERT_TRUE(walk.play());
  }
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_data_general.dat").size(), 154956u);
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_data_local0.dat").size(), 34132u);
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_zapping_local0.dat").size(), 808u);

  folder.restart_program();
  e2e::Walkthrough walk;
  e2e::to_main_menu(walk);
  e2e::title_key(walk, kTitleMainMenu, e2e::kEnter);      // "Chapter 1"
  e2e::title_key(walk, kTitleNewOrContinue, e2e::kDown);
  e2e::title_key(walk, kTitleNewOrContinue, e2e::kEnter);  // "Continue"
  walk.until([] { return scene == 2; }, "the load screen")
      .wait_frames(45)  // the screen takes keys after 40 frames
      .tap(e2e::kEnter)  // slot 1, under the cursor
      .until([] { return scene == 0; }, "the load screen to close", 400)
      .wait_frames(2)
      .then([] {
        expect_ren_in_the_hall_with_the_photo();
        EXPECT_EQ(player_x, 16 * 32);
        EXPECT_EQ(player_y, 5 * 32);
        EXPECT_EQ(hp, 30);  // the save point healed him
      });
  go_on_through_the_attic(walk);
  ASSERT_TRUE(walk.play());
}

TEST(SampleChapterSaves, SuspendedFromTheMenuThenResumedAfterARestartGoesOnFromThere) {
  e2e::SampleFolder folder;
  {
    e2e::Walkthrough walk;
    e2e::new_game_to_the_candle(walk);
    // The menu: "Tools", "Victims", "Suspend", "Quit", "Close".
    walk.tap(e2e::kEscape)
        .until([] { return game_menu_open == 1; }, "the menu")
        .wait_frames(3)
        .tap(e2e::kDown)
        .wait_frames(3)
        .tap(e2e::kDown)
        .wait_frames(3)
        .tap(e2e::kEnter)
        .until([] { return game_menu_state == 11; }, "the suspend question")
        .wait_frames(3)
        .tap(e2e::kEnter)  // "Yes"
        .until([] { return chapter_name == L"title"; }, "the title after suspending", 300);
    ASSERT_TRUE(walk.play());
  }
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_tyukan.dat").size(), 41620u);

  folder.restart_program();
  e2e::Walkthrough walk;
  e2e::to_main_menu(walk);
  e2e::title_key(walk, kTitleMainMenu, e2e::kEnter);         // "Chapter 1"
  e2e::title_key(walk, kTitleSuspendQuestion, e2e::kEnter);  // "Load suspend data ...": "Yes"
  e2e::until_chapter_started(walk);
  walk.wait_frames(2).then([&folder] {
    expect_ren_in_the_hall_with_the_photo();
    EXPECT_EQ(player_x, 16 * 32);
    EXPECT_EQ(player_y, 5 * 32);
    EXPECT_FALSE(folder.dir().exists("save_data/chap1_save_tyukan.dat"));  // read once, then gone
  });
  go_on_through_the_attic(walk);
  ASSERT_TRUE(walk.play());
}
