// Saved and suspended games of the sample chapter survive the end of the program:
// saved at the candle, the program ends, starts again and "Continue" loads the
// slot; suspended from the menu, the program ends, starts again and "Chapter 1"
// resumes it.  Either way the walkthrough goes on from where it was left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/sample_game.h"
#include "platform/headless.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// The in-game menu's "Suspend", then "Yes"; at_question runs while the question
// waits.  Ends on the title with the suspend files written.
void suspend_from_the_menu(e2e::Walkthrough& walk, std::function<void()> at_question = [] {}) {
  // The menu: "Tools", "Victims", "Suspend", "Quit", "Close".
  walk.tap(e2e::kEscape)
      .until([] { return game_menu_open == 1; }, "the menu")
      .wait_frames(3)
      .tap(e2e::kDown)
      .wait_frames(3)
      .tap(e2e::kDown)
      .wait_frames(3)
      .tap(e2e::kEnter)
      .until([] { return game_menu_state == kGameMenuSuspendQuestion; }, "the suspend question")
      .wait_frames(3)
      .then(std::move(at_question))
      .tap(e2e::kEnter)  // "Yes"
      .until([] { return chapter_name == L"title"; }, "the title after suspending", 300);
}

// After a restart of the program: "Chapter 1", "Yes" to the suspend question.
void resume_chapter_1(e2e::Walkthrough& walk) {
  e2e::to_main_menu(walk);
  e2e::title_key(walk, kTitleMainMenu, e2e::kEnter);         // "Chapter 1"
  e2e::title_key(walk, kTitleSuspendQuestion, e2e::kEnter);  // "Load suspend data ...": "Yes"
  e2e::until_chapter_started(walk);
}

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

// From the chapter's start on, in its field frames until a script first opens a
// window (at most 40 of them): every window stays out of sight (the message
// window below the screen, the choice window beyond its right edge, the face
// frame beyond its left edge), rather than sliding there across the picture.
void expect_no_window_in_the_first_frames(e2e::Walkthrough& walk, const char* start) {
  constexpr int kFrames = 40;
  auto seen = std::make_shared<int>(0);
  walk.watch([seen, start] {
    // The title has handed over (it names the chapter already in its menus).
    if (*seen >= kFrames || !title_run.title_leave || scene != 0 || chapter_name != L"chap1") return;
    if (message_window_open != 0 || choice_open != 0 || face_shown != 0) {
      *seen = kFrames;
      return;
    }
    ++*seen;
    EXPECT_GE(message_window_y, 480) << start << ", field frame " << *seen << ": the message window shows";
    EXPECT_GE(choice_window_x, 636) << start << ", field frame " << *seen << ": the choice window shows";
    EXPECT_LE(face_window_x, -146) << start << ", field frame " << *seen << ": the face frame shows";
  });
}

bool no_picture_shown() {
  for (const std::int32_t in_use : picture_slots.in_use)
    if (in_use != 0) return false;
  return true;
}

// A picture with the places of the shown map's events on it: for each enabled
// event, the 32 x 32 cell at its place, as far as it lies on the screen.
struct EventCell {
  int event, x, y, w, h;
};
struct FieldShot {
  e2e::Shot shot;
  std::vector<EventCell> cells;
};

void capture_with_events(e2e::Walkthrough& walk, FieldShot& out) {
  walk.capture(&out.shot).then([&out] {
    out.cells.clear();
    for (int k = 1; k < kEventsPerMap; ++k) {
      if (event_enabled[k] != 1) continue;
      const int x0 = std::max(event_pos[k].x - camera_x, 0), y0 = std::max(event_pos[k].y - camera_y, 0);
      const int x1 = std::min(event_pos[k].x - camera_x + 32, 640), y1 = std::min(event_pos[k].y - camera_y + 32, 480);
      if (x1 - x0 >= 8 && y1 - y0 >= 8) out.cells.push_back({k, x0, y0, x1 - x0, y1 - y0});
    }
  });
}

// Each event is drawn after the load (or the resume) as before the save (or the
// suspend), wherever the camera stands: opaque, not see-through over the floor.
void expect_the_events_as_before(const FieldShot& before, const FieldShot& after, int tolerance) {
  int compared = 0;
  for (const EventCell& b : before.cells)
    for (const EventCell& a : after.cells) {
      if (a.event != b.event || a.w != b.w || a.h != b.h) continue;
      ++compared;
      const std::uint32_t was = e2e::mean_colour(before.shot, b.x, b.y, b.w, b.h);
      const std::uint32_t is = e2e::mean_colour(after.shot, a.x, a.y, a.w, a.h);
      EXPECT_TRUE(e2e::near_colour(was, is, tolerance))
          << "event " << b.event << ": " << e2e::hex_colour(was) << " before, " << e2e::hex_colour(is) << " after";
    }
  EXPECT_GE(compared, 2) << "events seen in both pictures";
}

}  // namespace

TEST(SampleChapterSaves, SavedAtTheCandleThenContinuedAfterARestartGoesOnFromThere) {
  e2e::SampleFolder folder;
  FieldShot saved, loaded;
  {
    e2e::Walkthrough walk;
    expect_no_window_in_the_first_frames(walk, "New Game");
    e2e::new_game_to_the_candle(walk);
    e2e::hall_save(walk);
    // The photo, held until a key, went with the candle's message.
    walk.until(no_picture_shown, "the photo to fade").wait_frames(10);
    capture_with_events(walk, saved);
    ASSERT_TRUE(walk.play());
  }
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_data_general.dat").size(), 154956u);
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_data_local0.dat").size(), 34132u);
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_zapping_local0.dat").size(), 808u);

  folder.restart_program();
  e2e::Walkthrough walk;
  expect_no_window_in_the_first_frames(walk, "Continue");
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
      })
      .wait_frames(30)
      .turn(e2e::kUp)  // to the candle again, as when he saved
      .wait_frames(10);
  capture_with_events(walk, loaded);
  go_on_through_the_attic(walk);
  ASSERT_TRUE(walk.play());
  e2e::keep_shot(saved.shot, "hall_saved");
  e2e::keep_shot(loaded.shot, "hall_loaded");
  expect_the_events_as_before(saved, loaded, 8);
}

TEST(SampleChapterSaves, SuspendedFromTheMenuThenResumedAfterARestartGoesOnFromThere) {
  e2e::SampleFolder folder;
  FieldShot suspended, resumed;
  {
    e2e::Walkthrough walk;
    e2e::new_game_to_the_candle(walk);
    // Saved first: the photo, held until a key, goes with the candle's message.
    e2e::hall_save(walk);
    walk.until(no_picture_shown, "the photo to fade").wait_frames(10);
    capture_with_events(walk, suspended);
    suspend_from_the_menu(walk);
    ASSERT_TRUE(walk.play());
  }
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_tyukan.dat").size(), 41620u);

  folder.restart_program();
  e2e::Walkthrough walk;
  expect_no_window_in_the_first_frames(walk, "resume");
  resume_chapter_1(walk);
  walk.wait_frames(2).then([&folder] {
    expect_ren_in_the_hall_with_the_photo();
    EXPECT_EQ(player_x, 16 * 32);
    EXPECT_EQ(player_y, 5 * 32);
    EXPECT_FALSE(folder.dir().exists("save_data/chap1_save_tyukan.dat"));  // read once, then gone
  });
  walk.wait_frames(30).turn(e2e::kUp).wait_frames(10);  // to the candle again
  capture_with_events(walk, resumed);
  go_on_through_the_attic(walk);
  ASSERT_TRUE(walk.play());
  e2e::keep_shot(suspended.shot, "hall_suspended");
  e2e::keep_shot(resumed.shot, "hall_resumed");
  expect_the_events_as_before(suspended, resumed, 8);
}

TEST(SampleChapterSaves, SuspendedInTheCourtyardResumesWithTheKeeperAndTheCatInSight) {
  e2e::SampleFolder folder;
  FieldShot suspended, resumed;
  {
    e2e::Walkthrough walk;
    e2e::start_new_game(walk);
    e2e::courtyard_intro(walk);
    walk.wait_frames(30);
    capture_with_events(walk, suspended);
    suspend_from_the_menu(walk);
    ASSERT_TRUE(walk.play());
  }
  folder.restart_program();
  e2e::Walkthrough walk;
  resume_chapter_1(walk);
  walk.wait_frames(32).then([] { EXPECT_EQ(shown_map, 0); });
  capture_with_events(walk, resumed);
  ASSERT_TRUE(walk.play());
  e2e::keep_shot(suspended.shot, "courtyard_suspended");
  e2e::keep_shot(resumed.shot, "courtyard_resumed");
  // The rain falls differently over the two pictures.
  expect_the_events_as_before(suspended, resumed, 16);
}

// ---- what a resume brings back: the darkness a script set, the names kept aside
// during the side episode, the music a jingle held silent

namespace {

// The attic's darkness (setdark 700 around Mina on (10, 9)): the walls in its
// lower corners, far from her, nearly black (about 242424 lit), the boards lit
// around her.
void expect_the_attic_dark_around_mina(const e2e::Shot& shot) {
  for (const int x : {136, 480}) {
    const std::uint32_t far = e2e::mean_colour(shot, x, 300, 48, 56);
    EXPECT_TRUE(e2e::near_colour(far, 0x0F0D0F, 6))
        << "the attic's darkness far from Mina at x " << x << ": " << e2e::hex_colour(far);
  }
  const std::uint32_t around = e2e::mean_colour(shot, 260, 200, 120, 80);
  EXPECT_GT(around >> 16 & 255, 40u) << "the attic lit around Mina: " << e2e::hex_colour(around);
}

// The number of pixels of a rectangle brighter than grey: the letters of a text.
int bright_pixels(const e2e::Shot& shot, int x, int y, int w, int h) {
  int count = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const std::uint32_t c = shot.pixels[std::size_t(j) * shot.width + i];
      if ((c >> 16 & 255) > 160 && (c >> 8 & 255) > 160 && (c & 255) > 160) ++count;
    }
  return count;
}

}  // namespace

TEST(SampleChapterSaves, SuspendedInTheAtticResumesDarkAndRenKeepsHisNameAfterTheEpisode) {
  e2e::SampleFolder folder;
  e2e::Shot suspended, resumed, menu;
  {
    e2e::Walkthrough walk;
    e2e::new_game_to_the_candle(walk);
    e2e::hall_mirror_to_attic(walk);
    walk.wait_frames(30)  // the message window has slid away
        .capture(&suspended)
        .then([] {
          EXPECT_EQ(darkness_mode, 2);  // the attic's script darkened it; its map is lit
          EXPECT_EQ(light_radius, 700);
          EXPECT_EQ(zap_stored_names[0], L"Ren");
        });
    suspend_from_the_menu(walk);
    ASSERT_TRUE(walk.play());
  }
  EXPECT_EQ(folder.dir().read("save_data/chap1_save_zapping_tyukan.dat").size(), 808u);

  folder.restart_program();
  e2e::Walkthrough walk;
  resume_chapter_1(walk);
  walk.wait_frames(30)
      .capture(&resumed)
      .then([] {
        EXPECT_EQ(shown_map, 2);
        EXPECT_EQ(darkness_mode, 2);
        EXPECT_EQ(light_radius, 700);
        EXPECT_EQ(zapping_active, 1);
      });
  // The lever ends the episode: Ren is back in the hall, and the menu shows him
  // by name.
  e2e::attic(walk);
  walk.then([] {
        EXPECT_EQ(shown_map, 1);
        EXPECT_EQ(zapping_active, 0);
      })
      .tap(e2e::kEscape)
      .until([] { return game_menu_open == 1; }, "the menu")
      .wait_frames(30)
      .capture(&menu)
      .then([] {
        EXPECT_EQ(party_names[0], L"Ren");
        ASSERT_FALSE(menu_entries.empty());
        EXPECT_EQ(menu_entries[0], L"          Ren");  // the party panel's first row
      })
      .tap(e2e::kEscape)
      .until([] { return game_menu_open == 0; }, "the menu to close");
  ASSERT_TRUE(walk.play());

  e2e::keep_shot(suspended, "attic_suspended");
  e2e::keep_shot(resumed, "attic_resumed");
  e2e::keep_shot(menu, "menu_after_the_episode");
  expect_the_attic_dark_around_mina(suspended);
  expect_the_attic_dark_around_mina(resumed);
  // The party panel's first row beside Ren's face: his name in light letters.
  const int letters = bright_pixels(menu, 262, 34, 120, 24);
  EXPECT_GT(letters, 20) << "Ren's name in the menu (" << letters << " light pixels)";
}

TEST(SampleChapterSaves, SuspendedWhileAJingleHoldsTheMusicResumesWithTheMusicPlaying) {
  e2e::SampleFolder folder;
  auto song = std::make_shared<std::wstring>();
  {
    e2e::Walkthrough walk;
    e2e::start_new_game(walk);
    e2e::courtyard_to_hall(walk);
    e2e::hall_photo(walk);  // the photo's jingle
    suspend_from_the_menu(walk, [song] {
      ASSERT_EQ(jingle_state.active, 1);  // the jingle still holds the music silent
      EXPECT_EQ(music_channels[0].volume, 0);
      *song = music_channels[0].base_name;
    });
    ASSERT_TRUE(walk.play());
  }
  ASSERT_FALSE(song->empty());

  folder.restart_program();
  e2e::Walkthrough walk;
  resume_chapter_1(walk);
  walk.wait_frames(300)  // the music fades in over 240 frames
      .then([song] {
        EXPECT_EQ(shown_map, 1);
        EXPECT_EQ(music_channels[0].base_name, *song);
        EXPECT_EQ(music_channels[0].file_name, L"BGM/" + *song);
        EXPECT_GT(music_channels[0].volume, 0);
        const SoundHandle music = sound_slots[kSoundMusic].handle;
        ASSERT_GT(music, 0) << "no music loaded";
        headless::SoundInfo info{};
        ASSERT_TRUE(headless::InspectSound(music, &info));
        EXPECT_TRUE(info.voices[info.current_voice].playing);
        EXPECT_GT(info.volume, 0);
      });
  ASSERT_TRUE(walk.play());
}
