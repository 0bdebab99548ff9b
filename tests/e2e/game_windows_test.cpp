// The sample chapter's windows on the picture: the in-game menu's party panel in
// the side episode, and the message, face and choice windows at rest after use,
// which leave nothing at the screen's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/sample_game.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

using e2e::Shot;

std::vector<std::uint32_t> region(const Shot& shot, int x, int y, int w, int h) {
  std::vector<std::uint32_t> out;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) out.push_back(shot.pixels[std::size_t(j) * shot.width + i] & 0xFFFFFFu);
  return out;
}

// The frame drawn round the sample's windows.
constexpr std::uint32_t kWindowEdge = 0xA8845C;

}  // namespace

// In the attic Mina alone is in the party: the menu's party panel has one member,
// her name and HP, and closes below them.
TEST(SampleChapterWindows, SideEpisodePartyShowsOneMemberInTheMenu) {
  e2e::SampleFolder folder;
  e2e::Walkthrough walk;
  Shot menu;
  e2e::new_game_to_the_candle(walk);
  e2e::hall_mirror_to_attic(walk);
  walk.tap(e2e::kEscape)
      .until([] { return game_menu_open == 1; }, "the menu")
      .wait_frames(30)
      .capture(&menu)
      .then([] {
        EXPECT_EQ(party_names[0], L"Mina");
        EXPECT_EQ(party_graphics[1], 0);
        EXPECT_EQ(party_graphics[2], 0);
        // The party panel's rows are the last the menu drew.
        const auto hp_rows = std::count_if(menu_entries.begin(), menu_entries.end(), [](const std::wstring& row) {
          return row.find(L"HP") != std::wstring::npos;
        });
        EXPECT_EQ(hp_rows, 1) << "HP rows in the party panel";
      });
  ASSERT_TRUE(walk.play());
  e2e::keep_shot(menu, "attic_menu");
  // The panel (144, 16) with four rows of one member: its bottom piece at y 144,
  // whose frame line runs along y 158-159.  With more members the panel's
  // middle goes on there.
  const std::uint32_t bottom = e2e::mean_colour(menu, 200, 158, 360, 2);
  EXPECT_TRUE(e2e::near_colour(bottom, kWindowEdge, 16))
      << "the party panel closes below one member: " << e2e::hex_colour(bottom);
}

// After the keeper's choice and the hall's messages the windows rest where their
// easing stops, a few pixels short of their hidden places: the choice window at
// x 636, the message window at y 496 (its name plate 15 pixels above it), the
// face frame at x -146.  The save point puts them exactly at their hidden places;
// at the same spot the screen's edges look the same both ways.
TEST(SampleChapterWindows, WindowsAtRestShowNothingAtTheScreensEdges) {
  e2e::SampleFolder folder;
  e2e::Walkthrough walk;
  Shot at_rest, pushed_off;
  e2e::new_game_to_the_candle(walk);
  walk.wait_frames(60)
      .then([] {
        EXPECT_EQ(choice_window_x, 636);
        EXPECT_EQ(message_window_y, 496);
        EXPECT_EQ(face_window_x, -146);
      })
      .capture(&at_rest);
  e2e::hall_save(walk);
  walk.wait_frames(60)
      .then([] {
        EXPECT_EQ(choice_window_x, 640);
        EXPECT_EQ(message_window_y, 500);
        EXPECT_EQ(face_window_x, -150);
        EXPECT_EQ(player_x, 16 * 32);
        EXPECT_EQ(player_y, 5 * 32);
      })
      .capture(&pushed_off);
  ASSERT_TRUE(walk.play());
  e2e::keep_shot(at_rest, "windows_at_rest");
  e2e::keep_shot(pushed_off, "windows_pushed_off");

  struct Edge {
    const char* what;
    int x, y, w, h;
  };
  const Edge edges[] = {
      {"the hall left of the choice window (both pictures show the same scene)", 560, 160, 72, 128},
      {"the right edge beside the choice window at rest", 632, 160, 8, 128},
      {"the bottom edge above the message window and its name plate", 0, 464, 640, 16},
      {"the left edge beside the face frame", 0, 229, 8, 128},
  };
  for (const Edge& e : edges) {
    EXPECT_TRUE(region(at_rest, e.x, e.y, e.w, e.h) == region(pushed_off, e.x, e.y, e.w, e.h))
        << e.what << ": mean " << e2e::hex_colour(e2e::mean_colour(at_rest, e.x, e.y, e.w, e.h)) << " at rest, "
        << e2e::hex_colour(e2e::mean_colour(pushed_off, e.x, e.y, e.w, e.h)) << " pushed off";
  }
}
