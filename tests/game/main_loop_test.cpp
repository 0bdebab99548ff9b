// The main loop's frame, driven through the headless back end: the entry points
// still standing in report their calls; the others run.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/movement/movement.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/frame_regulator.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/ending_screens.h"
#include "support/field_data_builders.h"
#include "support/field_picture.h"
#include "support/image_files.h"
#include "support/ogg_writer.h"
#include "support/scoped_settings.h"
#include "support/script_runner.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"
#include "support/title_driver.h"

namespace {

using Calls = std::vector<std::string>;

constexpr int kKeyEscape = 1;
constexpr int kKeyRight = 205;

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    support::enlarge_sprite_tables();
    InitLibrary();
    SetRunWhileInactive(1);
    // Steady state after start-up: the map is initialised and loaded.
    map_init_state = 2;
    // The title offers only chapters with a data folder.
    std::filesystem::create_directories(dir.path() + "/chap1");
    watch_title();
  }
  void note(const std::string& call) {
    calls.push_back(call);
    auto action = actions.find(call);
    if (action != actions.end()) action->second();
  }
  // The title screen is played through to "New Game" of the chapter under its
  // cursor ("Yes" when the chapter has a suspend file); "title_screen" is noted
  // (and its action run) at its first picture.  A back end reset forgets this.
  void watch_title() {
    support::autopilot_title([this] { note("title_screen"); });
  }

  // Runs frames; returns the exit code when the process ended, else -1.
  int run(int frames, bool first = false) {
    try {
      for (int i = 0; i < frames; ++i) EXPECT_TRUE(main_loop_step(first && i == 0));
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return -1;
  }

  Calls frame_calls(bool first = false) {
    calls.clear();
    run(1, first);
    return calls;
  }

  support::TempDir dir;
  support::ScopedSettings scoped;
  Calls calls;
  std::map<std::string, std::function<void()>> actions;
};

}  // namespace

TEST_F(MainLoop, ANewGameForgetsThePageThatLedBackToTheTitle) {
  // The last game ended on a page that sent the player back to the title; its
  // line after "titlescreen" was never reached, and a page that took up where
  // the old one stopped would run it.
  chapter_name = L"chap1";
  support::use_script_file({{1, 0, {L"sethp:5", L"titlescreen", L"sethp:7"}}});
  support::start_page(1, 0);
  calls.clear();
  run(2);
  ASSERT_EQ(calls, (Calls{"title_screen"}));  // "New Game" of chapter 1
  ASSERT_EQ(hp, 30);
  run(1);  // the chapter's map 0 is set up

  // A floor trigger right of the player raises a page without lines of its own.
  constexpr std::int32_t kTriggerChip = 100;
  ground_layer.value[8][11] = kTriggerChip;
  chip_attributes[kTriggerChip] = kChipTrigger4;
  calls.clear();
  headless::KeyAt(headless::Now(), kKeyRight, true);
  int frames = 0;
  while (flag_value(kFloorTriggerFlagBase + kChipTrigger4) == 0 && frames < 20) {
    run(1);
    ++frames;
  }
  headless::KeyAt(headless::Now(), kKeyRight, false);
  EXPECT_EQ(frames, 11);  // the step onto the trigger
  // The page ran in the frame it was raised, and it ran none of the old page's
  // lines: no hp change, and no second title in the frames after.
  EXPECT_EQ(hp, 30);
  run(2);
  EXPECT_EQ(calls, Calls{});
  EXPECT_EQ(event_running, 0);
}

TEST_F(MainLoop, AFollowerGivenOnTheFirstMapOfANewGameStandsAtThePlayer) {
  // Map 0 of chapter 1 has an automatic page that gives the player a follower
  // drawn in one colour from a sheet of the chapter's character list.
  constexpr int kEvent = 2;
  constexpr std::uint32_t kFollowerColour = 0xFF30C060;
  dir.write("chap1/chara.lst", support::sjis_lines({L"none", L"friend.png"}, "\r\n"));
  dir.write("chap1/chara/friend.png", support::png_bytes(support::PngKind::Rgba, 96, 64,
                                                         std::vector<std::uint32_t>(96 * 64, kFollowerColour)));
  support::MapDataBuilder map;
  map.place(kEvent, 3, 4, 1, 1).page_count(kEvent, 0).page_word(kEvent, 0, 3, kTriggerAutoRun);
  dir.write("chap1/mapdata/mapdata0.dat", map.bytes());
  dir.write("chap1/SCRIPT_MAP0.dat",
            support::script_map_file({{kEvent, 0, {L"editparty:friend.png", L"wait:0"}}}));

  title_request = 1;
  calls.clear();
  run(1);
  ASSERT_EQ(calls, (Calls{"title_screen"}));  // "New Game" of chapter 1
  ASSERT_EQ(shown_map, 0);
  int frames = 0;
  while (party[0] == 0 && frames < 10) {
    run(1);
    ++frames;
  }
  ASSERT_EQ(party[0], 1) << "the page gave no follower";
  // In the frame it is given and the next ones, the follower stands on the
  // player, not in the map's top-left corner.
  for (int next = 0; next < 3; ++next) {
    SCOPED_TRACE("frame " + std::to_string(frames + next));
    if (next > 0) run(1);
    ASSERT_EQ(player_x, 320);
    ASSERT_EQ(player_y, 256);
    EXPECT_EQ(follower_pos[0].x, 320);
    EXPECT_EQ(follower_pos[0].y, 256);
    const auto entry = std::find_if(std::begin(draw_list), std::end(draw_list),
                                    [](const DrawListEntry& e) { return e.index == kDrawFirstFollower; });
    ASSERT_NE(entry, std::end(draw_list));
    EXPECT_EQ(entry->x, 320);
    EXPECT_EQ(entry->y, 256);
    // The picture shows it where the player stands on the screen (characters
    // stand one tile above their position).
    const int screen_x = 320 - camera_x;
    const int screen_y = 256 - camera_y - 32;
    EXPECT_EQ(support::field_pixel(screen_x, screen_y), kFollowerColour) << screen_x << "," << screen_y;
  }
}

TEST_F(MainLoop, AResumeWithoutAUsableSuspendFileStartsTheChapterAsNewGameDoes) {
  struct Case {
    const char* name;
    bool vanishes;  // gone by the time the chapter starts, else refused as too short
  };
  const Case cases[] = {{"missing", true}, {"too short", false}};
  const std::string suspend_file = "save_data/chap1_save_tyukan.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last game's items and play time; the title offers to resume chapter 1.
    inventory = {L"Rusty Key"};
    play_seconds = 999;
    dir.write(suspend_file, "too short to resume");
    if (c.vanishes) {
      support::each_present([&] {
        if (title_run.state != kTitleLeaveSuspend) return true;
        std::filesystem::remove(dir.path() + "/" + suspend_file);
        return false;
      });
    }
    title_request = 1;
    calls.clear();
    run(1);
    EXPECT_EQ(calls, (Calls{"title_screen"}));
    EXPECT_EQ(suspend_load_request, 0);
    EXPECT_EQ(dir.exists(suspend_file + ".bad"), !c.vanishes);
    EXPECT_TRUE(inventory.empty());
    EXPECT_EQ(play_seconds, 0);
    std::filesystem::remove(dir.path() + "/" + suspend_file + ".bad");
  }
}

TEST_F(MainLoop, FirstFrameSkipsInputFieldLogicAndRequests) {
  map_init_state = 0;
  title_request = 1;
  EXPECT_EQ(frame_calls(true), (Calls{}));
  EXPECT_EQ(frame_drawn, 1);  // the field is drawn on the first frame too
  EXPECT_EQ(title_request, 1);
  EXPECT_EQ(map_init_state, 0);

  // The second frame initialises the map, serves the title request, then loads the
  // map of the chapter the title started.
  EXPECT_EQ(frame_calls(), (Calls{"title_screen"}));
  EXPECT_EQ(title_request, 0);
  EXPECT_EQ(map_init_state, -1);  // the chapter's events start at the next frame
  EXPECT_EQ(loaded_map, current_map);
}

TEST_F(MainLoop, AnEventStartedByTheTriggerRunsItsFirstCommandInTheSameFrame) {
  // Event 1 stands right of the player with an action trigger and a loaded page.
  constexpr int kKeyZ = 44;
  player_x = 320;
  player_y = 256;
  player_facing = 1;
  event_enabled[1] = 1;
  event_pos[1] = EventPosition{352, 256};
  event_states[1].trigger = kTriggerAction;
  active_page[1] = 0;
  trigger_scan.action_cooldown = -1;
  script_map_lines = {L"SCRIPT1,0", L"wait:0", L"wait:0", L"END_SCRIPT"};
  run(1);  // a press counts once the key has been seen released
  headless::KeyAt(headless::Now(), kKeyZ, true);
  run(1);
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(script_event, 1);
  EXPECT_EQ(script_line, 1);  // the first command ran in the frame that started the page
  // While it runs the player does not move.
  headless::KeyAt(headless::Now(), kKeyZ, false);
  constexpr int kKeyRight = 205;
  headless::KeyAt(headless::Now(), kKeyRight, true);
  run(1);
  EXPECT_EQ(player_x, 320);
  EXPECT_EQ(script_line, 2);
  run(1);
  EXPECT_EQ(event_running, 0);
}

TEST_F(MainLoop, FieldLogicDependsOnSceneMenuAndPendingSuspendLoad) {
  chapter_name = L"chap1";
  struct Case {
    const char* name;
    int scene, menu, running, suspend;
    std::function<bool()> screen_ran;
  };
  const std::vector<Case> cases = {
      {"save screen", 1, 0, 0, 0, [] { return save_screen_ready == 1 && scene == 1; }},
      {"load screen", 2, 0, 1, 0, [] { return save_screen_ready == 1 && scene == 2; }},
      {"menu open", 0, 1, 0, 0, [] { return player_moving == 0 && game_menu_state == kGameMenuMain; }},
      {"suspend load pending", 0, 0, 1, 1,
       [this] { return dir.exists("save_data/chap1_save_tyukan.dat.bad") && suspend_load_request == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_screens_state();
    map_init_state = 2;
    scene = c.scene;
    game_menu_open = c.menu;
    event_running = c.running;
    suspend_load_request = c.suspend;
    player_moving = 1;
    if (c.suspend) dir.write("save_data/chap1_save_tyukan.dat", "too short to resume");
    player_x = 320;
    player_y = 256;
    const int line = script_line;
    run(1);
    EXPECT_TRUE(c.screen_ran());
    // No field logic on the save screens or with the menu open, and no script
    // while a suspend load is pending.
    EXPECT_EQ(script_line, line);
  }
}

TEST_F(MainLoop, RequestsAreServedInOrderEachClearedBeforeItsScreen) {
  // The staff roll and the game over run for many seconds: each is ended at its
  // first picture by a window close, and the frame is run again from there.
  support::write_ending_screen_images(dir);
  chapter_name = L"chap1";
  std::vector<int> pending_at_call;
  auto note = [&] {
    pending_at_call.push_back(credits_request + bad_end_request + title_request + suspend_load_request);
  };
  actions["title_screen"] = note;
  credits_request = 2;
  bad_end_request = 1;
  title_request = 1;
  suspend_load_request = 1;
  std::vector<std::string> screens;
  for (int i = 0; i < 2; ++i) {
    support::close_at_next_picture(note);
    calls.clear();
    EXPECT_EQ(run(1), 0);
    screens.push_back(support::ending_screen_in_slots());
    EXPECT_EQ(calls, Calls{});
    support::restart_platform();
  }
  EXPECT_EQ(screens, (std::vector<std::string>{"staff_roll_screen(1)", "game_over_screen"}));
  // The title is left by "Yes" to the suspend question, which raises the request
  // once more.
  watch_title();
  dir.write("save_data/chap1_save_tyukan.dat", "suspended");
  EXPECT_EQ(frame_calls(), (Calls{"title_screen"}));
  EXPECT_EQ(pending_at_call, (std::vector<int>{3, 2, 1}));
  // The suspend load came last: it found the (too short) file and set it aside.
  EXPECT_EQ(suspend_load_request, 0);
  EXPECT_TRUE(dir.exists("save_data/chap1_save_tyukan.dat.bad"));

  credits_request = 1;
  support::close_at_next_picture();
  EXPECT_EQ(run(1), 0);
  EXPECT_EQ(support::ending_screen_in_slots(), "staff_roll_screen(0)");
  support::restart_platform();
  credits_request = 3;  // not a request
  EXPECT_EQ(run(1), -1);
  EXPECT_EQ(credits_request, 3);
  EXPECT_EQ(support::ending_screen_in_slots(), "");
}

TEST_F(MainLoop, AnEndingScreenRunsToItsEndAndAsksForTheTitle) {
  frame_regulator.last_tick = ReadMillisecondClock();
  bad_end_request = 1;
  const std::size_t before = headless::PresentCount();
  // The game over shows its 820 pictures; the title request it raises comes
  // after it in the order of the requests, so the title follows in this frame.
  EXPECT_EQ(frame_calls(), (Calls{"title_screen"}));
  EXPECT_GE(headless::PresentCount() - before, 820u);
  EXPECT_EQ(title_request, 0);
  EXPECT_EQ(sound_slots[kSoundMusic].handle, -1);   // the game-over song (missing here) took the music slot
}

TEST_F(MainLoop, TheOpeningRequestPlaysTheOpeningOnce) {
  movie_request = 1;
  // Without music the opening ends at once; it leaves none of the field's
  // sprites and reloads the chapter's fixed images.
  dir.write("system_graphic/null.png",
            support::png_bytes(support::PngKind::Rgba, 1, 3, std::vector<std::uint32_t>(3, 0xFF000000)));
  pen_x = pen_y = 0;
  graph_slots[2] = GraphSlot{};
  support::coded_image_in_slot(7, 0x01000000, 4, 4);
  frame_define(9, 7, -1, -1);
  sprite_create(9, 9);
  run(1);
  EXPECT_EQ(movie_request, 0);
  EXPECT_EQ(sprite_get(9), nullptr);
  EXPECT_EQ(graph_slots[2].height, 3);
}

TEST_F(MainLoop, AutoRunSearchCoversEvents0To62) {
  struct Case {
    const char* name;
    std::vector<int> auto_run;
    std::vector<int> disabled;
    int started;  // -1: none
  };
  const std::vector<Case> cases = {
      {"only event 63", {63}, {}, -1},
      {"lowest wins", {9, 5, 40}, {}, 5},
      {"disabled skipped", {5, 9}, {5}, 9},
      {"player slot", {0, 62}, {}, 0},
      {"event 62", {62, 63}, {}, 62},
      {"none", {}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A resumed state stands over the chosen pages, so the triggers can be staged.
    for (int e = 0; e < kEventsPerMap; ++e) {
      staged_event_states[e] = EventState{};
      event_enabled[e] = 1;
      project_event_enabled[e] = 1;
    }
    for (int e : c.auto_run) staged_event_states[e].trigger = kTriggerAutoRun;
    for (int e : c.disabled) event_enabled[e] = project_event_enabled[e] = 0;
    suspend_restore_count = 1;
    map_init_state = -1;
    event_running = 0;
    last_found_event = -7;
    run(1);
    if (c.started < 0) {
      EXPECT_EQ(event_running, 0);
      EXPECT_EQ(last_found_event, -7);
    } else {
      EXPECT_EQ(event_running, 1);
      EXPECT_EQ(last_found_event, c.started);
    }
    EXPECT_EQ(map_init_state, 2);
    EXPECT_EQ(suspend_restore_count, 0);  // the map load of the same frame counted down
  }
}

TEST_F(MainLoop, MapInitialisationRestoresStagedStatesOverTheChosenPages) {
  for (int e = 0; e < kEventsPerMap; ++e) {
    staged_event_states[e] = EventState{};
    staged_event_states[e].graphic = 100 + e;
    staged_event_states[e].reserved[8] = 500 + e;  // word 19 keeps what the page choice left
    staged_event_pos[e] = {e * 32, 64};
    event_states[e].graphic = 1;
    event_states[e].reserved[8] = 1;
    // No page of map 5 applies (its flag is off), so the choice clears each state.
    event_pages[5][e][0].cond_type = 1;
    event_pages[5][e][0].cond_flag = 300;
  }
  struct Seen {
    int graphic10, word19_10, pos_x10, done_any, running, loaded, current, teleport;
  } seen{};
  // The title screen runs after the map initialisation and before the map load.
  actions["title_screen"] = [&] {
    seen = {event_states[10].graphic, event_states[10].reserved[8], event_pos[10].x, 0, event_running,
            loaded_map, current_map, map_changed_by_teleport};
    for (int e = 0; e < kEventsPerMap; ++e) seen.done_any |= event_done[e];
  };
  suspend_restore_count = 1;
  map_init_state = -1;
  shown_map = 3;
  current_map = 5;
  loaded_map = 5;
  event_running = 1;
  title_request = 1;
  run(1);
  EXPECT_EQ(seen.graphic10, 110);
  EXPECT_EQ(seen.word19_10, 0);  // no page: the choice cleared it, the restore left it
  EXPECT_EQ(seen.pos_x10, 320);
  EXPECT_EQ(seen.done_any, 0);
  EXPECT_EQ(seen.running, 0);
  EXPECT_EQ(seen.loaded, -1);   // marked for loading in the same frame
  EXPECT_EQ(seen.current, 3);   // the shown map stands
  EXPECT_EQ(current_map, 0);    // ... until the chapter starts on map 0
  EXPECT_EQ(loaded_map, 0);
  EXPECT_EQ(seen.teleport, 1);
  EXPECT_EQ(suspend_restore_count, 0);

  // Without a resume the states start from zero.
  map_init_state = -1;
  title_request = 1;
  run(1);
  EXPECT_EQ(seen.graphic10, 0);
}

TEST_F(MainLoop, MapEntryAppliesMapSettings) {
  struct Case {
    const char* name;
    const wchar_t* chapter;
    int map, darkness, haze, shade, thunder, barred, restore, keep_shade;
    int dark_mode, radius, map_shade_after, rain_after, thunder_after, barred_after, point_bgm_after;
  };
  const std::vector<Case> cases = {
      {"plain", L"chap1", 2, 0, 3, 4, 1, 0, 0, 0, 0, 9, 400, 0, 1, 0, 0},
      {"dark", L"chap1", 2, 1, 0, 0, 0, 1, 0, 0, 1, 1450, 0, 0, 0, 1, 0},
      {"dark while resuming keeps its values", L"chap1", 2, 1, 0, 0, 0, 0, 2, 0, 7, 9, 0, 1, 0, 0, 1},
      // A script's darkness on a lit map comes back with a resume; the haze is the map's.
      {"lit while resuming keeps the restored darkness", L"chap1", 2, 0, 3, 0, 0, 0, 2, 0, 7, 9, 0, 1, 0, 0, 1},
      {"kept shade", L"chap1", 2, 0, 0, 4, 0, 0, 0, 1, 0, 9, 55, 0, 0, 0, 0},
      {"a damaged shade saturates", L"chap1", 2, 0, 0, 1515870760, 0, 0, 0, 0, 0, 9, INT32_MAX, 0, 0, 0, 0},
      {"a damaged negative shade saturates", L"chap1", 2, 0, 0, INT32_MIN, 0, 0, 0, 0, 0, 9, INT32_MIN, 0, 0, 0, 0},
      {"preview map 7 bars the chaser", L"extrapreview", 7, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0},
      {"preview other map", L"extrapreview", 6, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chapter_name = c.chapter;
    MapSettings& m = map_settings[c.map];
    m = MapSettings{};
    m.darkness = c.darkness;
    m.haze = c.haze;
    m.shade = c.shade;
    m.thunder = c.thunder;
    m.chaser_barred = c.barred;
    suspend_restore_count = c.restore;
    keep_shade_on_entry = c.keep_shade;
    darkness_mode = 7;
    light_radius = 9;
    map_shade = 55;
    rain_on = rain_visible = 1;
    point_bgm.enabled = 1;
    haze_alpha = 40;
    scene = 1;  // the field pass would go on moving the haze and the shade
    current_map = c.map;
    loaded_map = -2;
    title_request = 1;  // keeps the map data file out of it; served on the next frame
    run(1, true);
    EXPECT_EQ(shown_map, c.map);
    EXPECT_EQ(loaded_map, c.map);
    EXPECT_EQ(map_loaded, 1);
    EXPECT_EQ(darkness_mode, c.dark_mode);
    EXPECT_EQ(light_radius, c.radius);
    EXPECT_EQ(haze_mode, c.haze);
    EXPECT_EQ(haze_alpha, 0);
    EXPECT_EQ(map_shade, c.map_shade_after);
    EXPECT_EQ(rain_on, c.rain_after);
    EXPECT_EQ(rain_visible, c.rain_after);
    EXPECT_EQ(random_thunder, c.thunder_after);
    EXPECT_EQ(chaser_barred_here, c.barred_after);
    EXPECT_EQ(point_bgm.enabled, c.point_bgm_after);
    EXPECT_EQ(suspend_restore_count, c.restore > 0 ? c.restore - 1 : 0);
  }
}


TEST_F(MainLoop, MenuKeyOpensTheMenuOnlyOnTheFieldWhenNothingBlocks) {
  struct Case {
    const char* name;
    int scene, running, menu, step, limit;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"free", 0, 0, 0, 0, 0, true},       {"event running", 0, 1, 0, 0, 0, false},
      {"menu open", 0, 0, 1, 0, 0, false}, {"stepping", 0, 0, 0, 4, 0, false},
      {"time limit", 0, 0, 0, 0, 1, false}, {"load screen", 2, 0, 0, 0, 0, false},
      {"save screen", 1, 0, 0, 0, 0, false},
  };
  support::OggTone tone;
  tone.frames = 4410;
  ASSERT_TRUE(support::WriteOggTone(dir.path() + "/open.ogg", tone));
  ASSERT_GT(sound_load(L"open.wav", 3), 0);
  const SoundHandle menu_sound = sound_slots[3].handle;
  auto menu_sound_starts = [&] {
    int starts = 0;
    for (const headless::SoundEvent& e : headless::SoundLog())
      if (e.op == headless::SoundEvent::Start && e.handle == menu_sound) ++starts;
    return starts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh press: released for a frame, then pressed.
    headless::KeyAt(headless::Now(), kKeyEscape, false);
    run(1);
    scene = c.scene;
    event_running = c.running;
    // A running page that goes on past this frame.
    script_lines = {L"x", L"x", L"x", L"END"};
    script_line = 0;
    game_menu_open = c.menu;
    player_step_dir = c.step;
    time_limit_on = c.limit;
    headless::KeyAt(headless::Now(), kKeyEscape, true);
    const int starts_before = menu_sound_starts();
    run(1);
    EXPECT_EQ(input_state.cancel_pressed, 1);
    EXPECT_EQ(game_menu_open, c.opens ? 1 : c.menu);
    EXPECT_EQ(menu_sound_starts() - starts_before, c.opens ? 1 : 0);
    game_menu_open = 0;
    event_running = 0;
    script_lines.clear();
    script_line = 0;
  }
}

TEST_F(MainLoop, PlayTimeCountsSixtyFramesAsOneSecondInEveryScene) {
  run(59);
  EXPECT_EQ(play_seconds, 0);
  run(1);
  EXPECT_EQ(play_seconds, 1);
  EXPECT_EQ(frame_counter, 0);
  scene = 1;
  game_menu_open = 1;
  run(60);
  EXPECT_EQ(play_seconds, 2);
  scene = 2;
  run(30);
  EXPECT_EQ(play_seconds, 2);
  EXPECT_EQ(frame_counter, 30);
}

TEST_F(MainLoop, JingleHandsTheMusicBackAfter200Frames) {
  music_max_volume = music_volume_setting = 150000;
  music_channels[0].target = 150000;
  play_jingle(L"BGM/fanfare.ogg");
  ASSERT_EQ(jingle_state.active, 1);
  const int saved = jingle_state.saved_percent;
  EXPECT_EQ(saved, 100);
  run(200);
  EXPECT_EQ(jingle_state.active, 1);
  EXPECT_EQ(music_channels[0].target, 0);
  run(1);
  EXPECT_EQ(jingle_state.active, 0);
  EXPECT_EQ(music_channels[0].target, 150000);
  EXPECT_EQ(music_channels[0].step, 1500);  // back over 100 frames
}


TEST_F(MainLoop, PacingKeeps16MillisecondsAndNeverMakesUpALateFrame) {
  std::vector<std::int32_t> starts;
  const std::vector<std::int32_t> work = {5, 0, 40, 3, 16, 17, 0};
  frame_regulator.last_tick = ReadMillisecondClock();
  for (const std::int32_t ms : work) {
    starts.push_back(headless::Now());  // a frame starts where the previous one's wait ended
    headless::AtPresent(headless::PresentCount() + 1, [ms] { headless::Advance(ms); });
    run(1);
  }
  // Each frame starts 16 ms after the previous frame's start unless that frame's
  // work took longer; the time lost is not made up.
  EXPECT_EQ(starts, (std::vector<std::int32_t>{0, 16, 32, 72, 88, 104, 121}));
}

TEST_F(MainLoop, PresentsTwicePerDrawnFrameAndPumpsEveryFrame) {
  // With "fpsmode" on the field is drawn on every second frame, from the next one.
  fps_mode = 1;
  frame_parity = 1;
  std::vector<std::size_t> presents;
  for (int i = 0; i < 4; ++i) {
    const std::size_t before = headless::PresentCount();
    run(1);
    presents.push_back(headless::PresentCount() - before);
  }
  EXPECT_EQ(presents, (std::vector<std::size_t>{2, 0, 2, 0}));
}

TEST_F(MainLoop, WindowCloseEndsTheProcessAtTheNextCloseCheck) {
  struct Case {
    const char* name;
    bool drawn;  // the last frame is drawn
    bool quit;
    std::size_t presents_in_last_frame;
  };
  // A close that arrives with the first present ends the frame before the pump; in
  // a frame that draws nothing the pump brings it.
  const Case cases[] = {
      {"drawn frame, close at the present", true, false, 1},
      {"undrawn frame, close at the pump", false, false, 0},
      {"pump reports the end", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Reset();
    InitLibrary();
    frame_regulator.last_tick = ReadMillisecondClock();
    // Every frame drawn, or (every second frame drawn) the fourth not.
    fps_mode = c.drawn ? 0 : 1;
    frame_parity = 1;
    if (c.quit) {
      headless::QuitAt(40);
    } else {
      headless::CloseRequestAt(40);
    }
    std::size_t before = 0;
    int code = -1;
    for (int i = 0; i < 10 && code == -1; ++i) {
      before = headless::PresentCount();  // presents before the frame that ends the program
      code = run(1);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(headless::PresentCount() - before, c.presents_in_last_frame);
    EXPECT_EQ(headless::Now(), 48);
  }
  EXPECT_FALSE(dir.exists("nightmoth.ini"));
}

TEST_F(MainLoop, MapEntryReadsTheMapScriptOfTheChapter) {
  dir.write("chap2/SCRIPT_MAP4.dat", "SCRIPT0,0\r\nmessage\r\nEND_SCRIPT\r\n");
  dir.write("SCRIPT_MAP4.dat", "outside any chapter\n");
  chapter_name = L"chap2";
  current_map = 4;
  loaded_map = -1;
  title_request = 1;
  run(1, true);
  EXPECT_EQ(script_map_lines, (LineList{L"SCRIPT0,0", L"message", L"END_SCRIPT"}));

  // Without a chapter there is nothing to read.
  chapter_name.clear();
  loaded_map = -1;
  run(1, true);
  EXPECT_TRUE(script_map_lines.empty());

  // A chapter without the file leaves the list empty.
  chapter_name = L"chap3";
  script_map_lines = {L"stale"};
  loaded_map = -1;
  run(1, true);
  EXPECT_TRUE(script_map_lines.empty());
}

TEST_F(MainLoop, AResumedChapterKeepsEventStatesAndEffectsThroughBothMapLoads) {
  constexpr int kResumedMap = 4;
  // The world as suspended: written by the game's own suspend, then forgotten.
  // The file keeps the map by its name.
  const LineList names = {L"m0", L"m1", L"m2", L"m3", L"m4", L"m5"};
  map_names = names;
  chapter_name = L"chap1";
  current_map = shown_map = loaded_map = kResumedMap;
  for (int e = 0; e < kEventsPerMap; ++e) {
    event_states[e] = EventState{};
    event_states[e].graphic = 100 + e;
    event_states[e].facing = 3;
  }
  rain_on = rain_visible = 1;
  darkness_mode = 1;
  light_radius = 800;
  point_bgm.enabled = 1;
  point_bgm.file_name = L"BGM/wind.ogg";
  ensure_save_folder();
  ASSERT_TRUE(suspend_save());
  reset_field_state();
  map_names = names;
  point_bgm = PointBgm{};
  current_map = shown_map = loaded_map = 0;
  map_settings[kResumedMap].darkness = 1;
  title_request = 1;
  run(1);
  EXPECT_EQ(shown_map, kResumedMap);
  EXPECT_EQ(suspend_restore_count, 1);
  run(1);
  EXPECT_EQ(suspend_restore_count, 0);
  EXPECT_EQ(rain_on, 1);
  EXPECT_EQ(rain_visible, 1);
  EXPECT_EQ(darkness_mode, 1);
  EXPECT_EQ(light_radius, 800);
  EXPECT_EQ(point_bgm.enabled, 1);
  for (int e : {0, 1, 30, 63}) {
    EXPECT_EQ(event_states[e].graphic, 100 + e) << e;
    EXPECT_EQ(event_states[e].facing, 3) << e;
  }

  // The next map entered in the ordinary way switches rain and the positional
  // music off and takes darkness from its settings.
  current_map = 5;
  run(1);
  EXPECT_EQ(rain_on, 0);
  EXPECT_EQ(point_bgm.enabled, 0);
  EXPECT_EQ(darkness_mode, 0);
}

TEST_F(MainLoop, TheFieldIsDrawnAfterTheCameraMovesAndBeforeTheThunderSteps) {
  support::load_chip_sheets(dir, 1);
  for (int row = 0; row < kMapSide; ++row)
    for (int col = 0; col < kMapSide; ++col) {
      ground_layer.value[row][col] = col % 16;
      flash_layer.value[row][col] = 200;
    }
  auto top_left = [] { return support::field_pixels().at(0); };
  // The camera moves a tenth of the way to 1000 - 320 before this frame's picture.
  player_x = 1000;
  run(1);
  EXPECT_EQ(camera_x, 68);
  EXPECT_EQ(top_left(), support::chip_colour(0, 2));
  // The thunder steps after the picture: the flash it turns on in the third
  // frame shows in the fourth picture.
  thunder_now = 1;  // no thunder sound is loaded, so it runs silently
  run(3);
  EXPECT_EQ(thunder_flash, 1);
  EXPECT_NE(top_left(), support::chip_colour(0, 200));
  run(1);
  EXPECT_EQ(top_left(), support::chip_colour(0, 200));
}
