// The sample chapter played from the title, as tests/e2e/walkthrough.md tells:
// every scene to the staff roll and back to the title, the same with the chapter
// packed into archives, and the bad end.  The pictures are checked where a scene
// shows something of its own, against the sample's own picture files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/sample_game.h"
#include "platform/headless.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/test_state.h"

namespace {

using e2e::Shot;

// Mean colour of a whole picture file, scaled or not (nearest scaling keeps it).
std::uint32_t file_mean(const std::wstring& path) {
  const Shot picture = e2e::picture_file(path);
  return e2e::mean_colour(picture, 0, 0, picture.width, picture.height);
}

// The checks a shot of a scene must pass; each says why it should hold.
void expect_region_like(const Shot& shot, int x, int y, int w, int h, std::uint32_t expected,
                        int tolerance, const char* why) {
  const std::uint32_t mean = e2e::mean_colour(shot, x, y, w, h);
  EXPECT_TRUE(e2e::near_colour(mean, expected, tolerance))
      << why << ": mean " << e2e::hex_colour(mean) << ", expected about " << e2e::hex_colour(expected);
}

bool reddish(std::uint32_t c) {
  const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
  return r > 2 * g && r > 2 * b && r > 60;
}

// The title's main menu, half a second after it shows.
const std::vector<std::uint32_t> kMenuThumbnail = {
    0x826F78, 0x422336, 0x3C1B2D, 0x402234, 0x3F2032, 0x3A192B, 0x3F2032, 0x412335,
    0x714D57, 0x7B575F, 0x855F66, 0x7E5861, 0x7C5762, 0x72505B, 0x6A4651, 0x6F4B55,
    0x3F1D2E, 0x4D2E3A, 0x5D3E45, 0x603B46, 0x5C3743, 0x5A3540, 0x412431, 0x3E202F,
    0x160E18, 0x130D16, 0x251D1C, 0x3F1E29, 0x30171F, 0x23131F, 0x0E0B14, 0x1B0F1B,
    0x191417, 0x0E0C14, 0x110E15, 0x1C171A, 0x1B1619, 0x191417, 0x191417, 0x171317,
    0x0E0C13, 0x181415, 0x110F16, 0x121117, 0x121017, 0x110F16, 0x0D0B12, 0x0E0C12};

// Every picture a full walkthrough keeps.
struct Shots {
  Shot menu, keeper, photo, attic, cut_in, staff_roll;
};

// The scenes from the title to the last message before the staff roll, with the
// checks of the game state on the way.
void play_to_the_ending(e2e::Walkthrough& walk, Shots& shots) {
  e2e::start_new_game(walk, &shots.menu);
  walk.then([] {
    EXPECT_EQ(shown_map, 0);
    EXPECT_EQ(hp, 30);
  });
  e2e::courtyard_intro(walk);
  walk.then([] {
    EXPECT_EQ(player_graphic, 1);  // "ren.png", line 1 of chara.lst
    EXPECT_EQ(party_names[0], L"Ren");
    EXPECT_EQ(party_set, 1);
    EXPECT_EQ(rain_on, 1);
    EXPECT_EQ(flags[1], 1);
  });
  e2e::courtyard_keeper(walk, &shots.keeper);
  walk.then([] {
    EXPECT_EQ(flags[10], 1);
    EXPECT_EQ(inventory.back(), L"Rusty Key");
  });
  e2e::courtyard_door_to_hall(walk);
  walk.then([] {
    EXPECT_EQ(flags[10], 0);  // the key was used on the door
    EXPECT_EQ(flags[12], 1);
    EXPECT_EQ(std::count(inventory.begin(), inventory.end(), L"Rusty Key"), 0);
    EXPECT_EQ(rain_on, 0);  // a new map stops the rain
  });
  e2e::hall_photo(walk, &shots.photo);
  walk.then([] {
    EXPECT_EQ(inventory.back(), L"Old Photo");
    EXPECT_EQ(flags[13], 1);
  });
  e2e::hall_to_candle(walk);
  e2e::hall_save(walk);
  walk.then([] { EXPECT_EQ(hp, 30); });
  e2e::hall_mirror_to_attic(walk);
  walk.then([] {
        EXPECT_EQ(shown_map, 2);
        EXPECT_EQ(player_graphic, 2);  // Mina
        EXPECT_EQ(party_names[0], L"Mina");
        EXPECT_EQ(zapping_active, 1);
        EXPECT_EQ(zap_target_map, 1);  // Ren waits in the hall
      })
      .wait_frames(30)  // the message window has slid away
      .capture(&shots.attic);
  e2e::attic(walk);
  walk.then([] {
    EXPECT_EQ(name_tags[1], 1);
    EXPECT_EQ(flags[21], 1);
    EXPECT_EQ(shown_map, 1);
    EXPECT_EQ(player_graphic, 1);
    EXPECT_EQ(player_x, 5 * 32);
    EXPECT_EQ(player_y, 3 * 32);
    EXPECT_EQ(zapping_active, 0);
    EXPECT_EQ(party[0], 2);  // Mina follows
    EXPECT_EQ(inventory.back(), L"Old Photo");
  });
  e2e::hall_to_cellar(walk, &shots.cut_in);
  walk.then([] {
    EXPECT_EQ(chaser.enabled, 1);
    EXPECT_EQ(chaser.present, 1);
    EXPECT_EQ(suspend_barred, 1);
  });
  e2e::cellar_escape(walk);
}

// The pictures of the scenes, each against what the scene draws.
void check_scene_pictures(const Shots& shots) {
  e2e::keep_shot(shots.menu, "menu");
  e2e::keep_shot(shots.keeper, "keeper");
  e2e::keep_shot(shots.photo, "photo");
  e2e::keep_shot(shots.attic, "attic");
  e2e::keep_shot(shots.cut_in, "cut_in");
  // The title's main menu: the waving background and its tint, the lettering, the
  // menu's rows and the bottom line, composed from several pictures (a golden
  // picture of 8 x 6 mean colours, printed when it differs).
  const std::vector<std::uint32_t> menu = e2e::thumbnail(shots.menu, 8, 6);
  bool menu_like = menu.size() == kMenuThumbnail.size();
  for (std::size_t k = 0; menu_like && k < menu.size(); ++k) menu_like = e2e::near_colour(menu[k], kMenuThumbnail[k], 12);
  std::string printed;
  for (std::uint32_t c : menu) printed += "0x" + e2e::hex_colour(c) + ", ";
  EXPECT_TRUE(menu_like) << "the title's main menu: " << printed;
  // The keeper's face, drawn twice its size in the face frame at (56 + 14, 246).
  expect_region_like(shots.keeper, 70, 246, 96, 96, file_mean(L"face/keeper.png"), 6,
                     "the keeper's face in the message window");
  // The photo, put at (180, 60) by setbmp and faded in by the time Ren speaks.
  expect_region_like(shots.photo, 180, 60, 280, 210, file_mean(L"chap1/bitmap/photo.png"), 6,
                     "the photo over the hall");
  // The attic is dark beyond Mina's light (setdark 700): the darkness' colour far
  // from her, the boards around her.
  expect_region_like(shots.attic, 0, 400, 80, 80, 0x030303, 8, "the attic's darkness far from Mina");
  const std::uint32_t around = e2e::mean_colour(shots.attic, 260, 200, 120, 80);
  EXPECT_GT(around >> 16 & 255, 40u) << "the attic lit around Mina: " << e2e::hex_colour(around);
  // The ghost's face covers the whole screen.
  const Shot face = e2e::picture_file(L"EVENT_GRAPHIC/ghost.png");
  const std::vector<std::uint32_t> want = e2e::thumbnail(face, 8, 6), got = e2e::thumbnail(shots.cut_in, 8, 6);
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_TRUE(e2e::near_colour(got[k], want[k], 6))
        << "the ghost's cut-in, cell " << k << ": " << e2e::hex_colour(got[k]) << " for " << e2e::hex_colour(want[k]);
}

}  // namespace

TEST(SampleChapter, PlaysFromTheTitleThroughEverySceneToTheStaffRoll) {
  e2e::SampleFolder folder;
  e2e::Walkthrough walk;
  Shots shots;
  play_to_the_ending(walk, shots);
  // The staff roll: its own frame loop over chapter 1's background.
  walk.wait_frames(300)
      .capture(&shots.staff_roll)
      .until([] { return title_run.state == kTitleNoticeWait; }, "the title's unlock notice", 6000)
      .then([] {
        EXPECT_EQ(endings[0], 1);
        EXPECT_EQ(unlock_notices[0], 1);
        EXPECT_EQ(title_run.notice_lines[0], L"Extra Chapter 1: 'A Quiet Visit'");
      })
      .tap(e2e::kEnter);
  // The Victims screen from the title lists the name tag found in the attic.
  e2e::to_main_menu(walk);
  for (int row = 0; row < 6; ++row) e2e::title_key(walk, kTitleMainMenu, e2e::kDown);
  e2e::title_key(walk, kTitleMainMenu, e2e::kEnter);
  walk.until([] { return victims_list_valid == 1; }, "the victims screen", 600)
      .then([] {
        ASSERT_FALSE(victims_labels.empty());
        EXPECT_EQ(victims_labels[0], L"Elsa Moore");
        for (std::size_t k = 1; k < victims_labels.size(); ++k) EXPECT_EQ(victims_labels[k], L"???") << k;
      })
      .tap(e2e::kEscape)
      .until([] { return title_run.state == kTitleLogoIn; }, "the title after the victims screen", 600);
  ASSERT_TRUE(walk.play());
  check_scene_pictures(shots);
  e2e::keep_shot(shots.staff_roll, "staff_roll");
  // Chapter 1's staff roll waves title_back.png over the screen at twice its size.
  expect_region_like(shots.staff_roll, 0, 0, 640, 120,
                     e2e::mean_colour(e2e::picture_file(L"system_graphic/title_back.png"), 0, 0, 512, 60), 30,
                     "the staff roll's background");
}

TEST(SampleChapter, PackedIntoArchivesGivesTheSamePictures) {
  std::vector<std::uint64_t> hashes[2];
  for (int packed = 0; packed < 2; ++packed) {
    if (packed) support::reset_test_state();  // a second program run
    e2e::SampleFolder folder(packed == 1);
    e2e::Walkthrough walk;
    Shots shots;
    play_to_the_ending(walk, shots);
    ASSERT_TRUE(walk.play()) << (packed ? "packed" : "plain");
    for (const Shot* shot : {&shots.menu, &shots.keeper, &shots.photo, &shots.attic, &shots.cut_in})
      hashes[packed].push_back(shot->hash);
    if (packed == 0) check_scene_pictures(shots);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(SampleChapter, CaughtInTheCellarEndsOnTheGameOverScreenAndReturnsToTheTitle) {
  e2e::SampleFolder folder;
  e2e::Walkthrough walk;
  Shot game_over;
  e2e::new_game_to_the_candle(walk);
  e2e::hall_mirror_to_attic(walk);
  e2e::attic(walk);
  e2e::hall_to_cellar(walk);
  // Ren stands still; the ghost comes for him.
  walk.until([] { return flags[250] == 1; }, "the ghost to catch Ren", 900)
      .until([] { return ending_number == 1; }, "the bad end", 300)
      .wait_frames(400)
      .capture(&game_over)
      .until([] { return title_run.state == kTitleLogoIn; }, "the title after the game over", 1500)
      .then([] {
        EXPECT_EQ(endings[1], 1);
        EXPECT_EQ(endings[0], 0);
      });
  ASSERT_TRUE(walk.play());
  // The game-over screen: end_back.png (dark red), the plate and the hand print.
  const std::uint32_t mean = e2e::mean_colour(game_over, 0, 0, 640, 480);
  EXPECT_TRUE(reddish(mean)) << "the game-over screen is red: " << e2e::hex_colour(mean);
  EXPECT_TRUE(folder.dir().exists("save_data/game_data.dat"));
}

// The same chapter with a pad alone: the title's menus, walking, messages, the
// choice and the door, button A for Enter and the cross for the arrows.
TEST(SampleChapter, PlaysWithAPadFromTheTitleIntoTheHall) {
  e2e::SampleFolder folder;
  e2e::Walkthrough walk(e2e::Device::Pad);
  e2e::start_new_game(walk);
  e2e::courtyard_to_hall(walk);
  e2e::hall_photo(walk);
  walk.then([] {
    EXPECT_EQ(shown_map, 1);
    EXPECT_EQ(flags[12], 1);  // the door was unlocked with the keeper's key
    EXPECT_EQ(inventory.back(), L"Old Photo");
    EXPECT_EQ(player_x, 14 * 32);
    EXPECT_EQ(player_y, 6 * 32);
  });
  ASSERT_TRUE(walk.play());
}
