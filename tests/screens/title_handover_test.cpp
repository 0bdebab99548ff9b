// The start of a chapter from the title screen: which chapter folder is loaded,
// and every value the play state is put back to, for New Game, Continue and the
// suspend load.
#include <functional>

#include "runtime/sound.h"
#include "title_fixture.h"

using namespace title_test;

namespace {

using support::kKeyAccept;
using support::kKeyDown;
using support::TitleMove;
using Moves = std::vector<TitleMove>;

// Leaves every value the chapter start puts back at something else.
void scramble_play_state() {
  // Each value below differs from the one the chapter start is expected to restore, so a field the
  // hand-over leaves alone fails a row of the New Game test instead of passing on a value it
  // already held.
  for (std::int32_t& f : flags) f = 7;
  player_x = player_y = 5;
  player_anim_speed = player_anim_timer = 9;
  player_moving = player_walking = 1;
  rain_visible = 1;
  current_map = loaded_map = 6;
  player_step_dir = 4;
  player_facing = 1;
  hp = 3;
  event_running = 1;
  script_line = 12;
  for (std::int32_t& d : event_done) d = 1;
  for (std::int32_t& p : previous_page) p = 4;
  camera_x = camera_y = 11;
  player_graphic = 3;
  map_shade = 900;
  map_shade_step = 30;
  quake1_on = quake2_on = 1;
  suspend_barred = 1;
  // One queued caption and one queued notice make both queues non-empty, so their sizes can read 0
  // afterwards only if the hand-over empties them.
  fadesub_queue.push_back(FadeSubtitle{L"caption", 1, 2, 3, 4, 5, 6, 1});
  nametag_notice_queue.push_back(4);
  choice_open = face_shown = 1;
  chaser.enabled = chaser.present = 1;
  chaser.x = 77;
  chaser_placed = 1;
  zapping_active = 1;
  zap_target_map = 2;
  zap_stored_party[0] = 1;
  map_shade_target = 12000;
  jingle_state = JingleState{1, 50, 80};
  nametag_notice_active = 1;
  after_wait = 1;
  quake1_amplitude = 30;
  message_window_y = choice_window_x = face_window_x = 4;
  // The hand-over is expected to set every entry back to 255000, so zero here tells a restored
  // entry from an untouched one.
  for (std::int32_t& alpha : event_alpha) alpha = 0;
  save_cursor = 3;
  // Two script lines stand in place of the single placeholder line the start is expected to put
  // back.
  script_lines = {L"showtext", L"END"};
  // An empty route list must come back with 64 entries, one per event, for the size row to pass.
  event_routes.clear();
  portrait_centre_alpha = 200;
  fade_colour = 3;
  endings_mask = 1;
  ending_number = 1;
  party_set = 2;
  layer_override[5] = 1;
  follower_pos[0] = EventPosition{64, 96};
  frame_counter = 59;
  game_menu_state = kGameMenuQuitQuestion;
  game_over_hand_scale = 400;  // kept for the whole run
  time_limit_on = 1;
  point_bgm.enabled = 1;
  fade_alpha = 200;
  for (std::int32_t& g : party_graphics) g = 2;
  for (std::int32_t& p : party) p = 2;
  inventory = {L"Rusty Key"};
  play_seconds = 999;
  for (std::int32_t& u : picture_slots.in_use) u = 1;
  music_channels[0].file_name = L"BGM/old.wav";
  // Every party's list gets an item, and the New Game test checks that list 4 is empty again.
  for (LineList& list : party_inventories) list = {L"Lamp"};
  text_revealing = 1;
  game_menu_open = 1;
  map_init_state = 2;
  for (std::int32_t& v : viewed_pages) v = 1;  // marks of the chapter played before
}

// True when the sound log holds a Halt for the sound last loaded from a path containing `name`; a
// Halt logged before any such load is not counted, because sound_events only matches handles from
// a load it has already seen.
bool halted(const std::wstring& name) { return !sound_events(name, headless::SoundEvent::Halt).empty(); }

// Reads exactly `n` entries from `v`, so `n` must not exceed the array's length; with `n` of 0 it
// returns true.
bool all_zero(const std::int32_t* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (v[i] != 0) return false;
  return true;
}

class TitleHandOver : public TitleTest {
 protected:
  // With the songs written, the title really loads and starts OP01 and OP06, so the tests can
  // check from the sound log whether the hand-over halted them.
  TitleHandOver() { files.songs = true; }
};

}  // namespace

TEST_F(TitleHandOver, NewGamePutsThePlayStateBackForTheChapter) {
  // The list's second line names the chapter's first character; its picture is a copy of
  // title_hosi.png, so the width of 96 checked for slot 65 rests on that picture's size.
  dir.write("chap2/chara.lst", "none\nhero.png\n");
  dir.write("chap2/chara/hero.png", dir.read("system_graphic/title_hosi.png"));
  scramble_play_state();
  // Argument 1 leads to chap2 here, while argument 0 leads to chap1 in the viewed-page test.
  support::drive_title(support::new_game_moves(1));
  ASSERT_TRUE(run_title().returned);

  // Every value is widened to long long, so ints, container sizes and bools share one table, and
  // the name is printed beside any mismatch.
  struct Row {
    const char* name;
    long long value, expected;
  };
  // The table is built only after run_title has returned, so each entry holds the value the
  // hand-over left.
  const Row rows[] = {
      {"current_map", current_map, 0},
      {"loaded_map", loaded_map, -2},
      {"map_init_state", map_init_state, -1},
      {"hp", hp, 30},
      {"flags all 0", all_zero(flags, kFlagCount), 1},
      {"player_x", player_x, 320},
      {"player_y", player_y, 256},
      {"player_anim_speed", player_anim_speed, 8},
      {"player_anim_timer", player_anim_timer, 0},
      {"player_moving", player_moving, 0},
      {"player_walking", player_walking, 0},
      {"rain_visible", rain_visible, 0},
      {"player_step_dir", player_step_dir, 0},
      {"player_facing", player_facing, 2},
      {"event_running", event_running, 0},
      {"script_line", script_line, 0},
      {"event_done all 0", all_zero(event_done, kEventsPerMap), 1},
      {"camera_x", camera_x, 320},
      {"camera_y", camera_y, 256},
      {"player_graphic", player_graphic, 0},
      {"map_shade", map_shade, 0},
      {"map_shade_step", map_shade_step, 0},
      {"quake1_on", quake1_on, 0},
      {"quake2_on", quake2_on, 0},
      {"suspend_barred", suspend_barred, 0},
      {"fadesub_queue size", static_cast<long long>(fadesub_queue.size()), 0},
      {"nametag_notice_queue size", static_cast<long long>(nametag_notice_queue.size()), 0},
      {"choice_open", choice_open, 0},
      {"face_shown", face_shown, 0},
      {"chaser.enabled", chaser.enabled, 0},
      {"chaser.present", chaser.present, 0},
      {"chaser.x", chaser.x, 0},
      {"chaser_placed", chaser_placed, 0},
      {"zapping_active", zapping_active, 0},
      {"zap_target_map", zap_target_map, -1},
      {"zap_stored_party[0]", zap_stored_party[0], 0},
      {"map_shade_target", map_shade_target, 0},
      {"jingle active", jingle_state.active, 0},
      {"jingle timer", jingle_state.timer, 0},
      {"nametag_notice_active", nametag_notice_active, 0},
      {"after_wait", after_wait, 0},
      {"quake1_amplitude", quake1_amplitude, 0},
      // Out of sight, as when the program has just started.
      {"message_window_y", message_window_y, 480},
      {"choice_window_x", choice_window_x, 640},
      {"face_window_x", face_window_x, -150},
      {"event_alpha[0]", event_alpha[0], 255000},
      {"event_alpha[63]", event_alpha[63], 255000},
      {"save_cursor", save_cursor, 1},
      {"script_lines the placeholder", script_lines == LineList{L"\u25CF"}, 1},
      {"event_routes size", static_cast<long long>(event_routes.size()), 64},
      {"portrait_centre_alpha", portrait_centre_alpha, 0},
      {"fade_colour", fade_colour, 0},
      {"endings_mask", endings_mask, 0},
      {"ending_number", ending_number, 0},
      {"party_set", party_set, 0},
      {"layer_override[5]", layer_override[5], 0},
      {"follower_pos[0].x", follower_pos[0].x, 0},
      {"frame_counter", frame_counter, 0},
      {"game_menu_state", game_menu_state, kGameMenuMain},
      {"game_over_hand_scale (kept)", game_over_hand_scale, 400},
      {"time_limit_on", time_limit_on, 0},
      {"point_bgm.enabled", point_bgm.enabled, 0},
      {"fade_alpha", fade_alpha, 0},
      {"party_graphics[0]", party_graphics[0], 0},
      {"party_graphics[1]", party_graphics[1], 0},
      {"party_graphics[2]", party_graphics[2], 0},
      {"party[2]", party[2], 0},
      {"party[3]", party[3], 0},
      {"inventory size", static_cast<long long>(inventory.size()), 0},
      {"play_seconds", play_seconds, 0},
      {"picture in_use all 0", all_zero(picture_slots.in_use, kPictureSlotCount), 1},
      {"music channel 0 file name empty", music_channels[0].file_name.empty(), 1},
      {"party_inventories[4] size", static_cast<long long>(party_inventories[4].size()), 0},
      {"text_revealing", text_revealing, 0},
      {"game_menu_open", game_menu_open, 0},
      {"scene", scene, 0},
      {"suspend_load_request", suspend_load_request, 0},
      {"no sprite left", sprites[500] == nullptr && sprites[712] == nullptr && sprites[241] == nullptr, 1},
      {"chapter's first character in slot 65", graph_slots[65].width, 96},
      {"message window back in slot 4", graph_slots[4].width, 1024},
      {"the title songs halted", halted(L"OP01") && halted(L"OP06"), 1},
  };
  // One EXPECT per row reports every wrong value at once instead of stopping at the first.
  for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.name;
  EXPECT_EQ(chapter_name, L"chap2");
  // The marks of the chapter played before do not carry over: chap2 has no
  // viewed-page file.
  EXPECT_TRUE(all_zero(viewed_pages, kViewedPageCount));
}

TEST_F(TitleHandOver, AChaptersOwnViewedPageFileIsLoaded) {
  // A zero-filled page-mark file of the full size, so any mark other than the one set below would
  // read as 0.
  std::string marks(kChkPageFileSize, '\0');
  // At four bytes per mark, byte 2580 becomes entry 645 of viewed_pages.
  marks[4 * 645] = 1;  // map 1, event 0, page 5
  dir.write("save_data/chap1_chk_page.dat", marks);
  scramble_play_state();
  support::drive_title(support::new_game_moves(0));
  ASSERT_TRUE(run_title().returned);
  EXPECT_EQ(viewed_pages[645], 1);
  // Clearing the one expected mark lets the all-zero check prove that nothing else survived,
  // including the 1s that scramble_play_state wrote.
  viewed_pages[645] = 0;
  EXPECT_TRUE(all_zero(viewed_pages, kViewedPageCount));
}

TEST_F(TitleHandOver, ContinueKeepsTheSongsAndOpensTheLoadScreen) {
  // A one-byte general save for chap1 exists before the title starts; the moves then take the
  // second row of the new-or-continue choice.
  dir.write("save_data/chap1_save_data_general.dat", "x");
  scramble_play_state();
  // Accept on the main menu's first row, one row down, then accept.
  support::drive_title(Moves{{kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyDown},
                             {kTitleNewOrContinue, kKeyAccept}});
  ASSERT_TRUE(run_title().returned);
  EXPECT_EQ(scene, 2);
  EXPECT_EQ(suspend_load_request, 0);
  EXPECT_FALSE(halted(L"OP01"));
  EXPECT_FALSE(halted(L"OP06"));
  EXPECT_EQ(point_bgm.enabled, 0);  // the songs are the title's, not the game's
  EXPECT_EQ(inventory.size(), 0u);
  EXPECT_EQ(game_menu_open, 0);
  // The fade to the load screen is four times as quick.
  int fade = 0;
  // Frames presented in the leave-for-Continue state are counted across the whole run; 16 here
  // against 64 for the suspend fade is the fourfold speed.
  for (std::int32_t s : states) fade += s == kTitleLeaveContinue ? 1 : 0;
  EXPECT_EQ(fade, 16);  // the frame of the choice and 15 steps; the 16th is not drawn
}

TEST_F(TitleHandOver, SuspendLoadStartsFromNothingAndLeavesTheRestToTheSuspendFile) {
  // With this suspend file present, accept on the main menu leads to the suspend question rather
  // than to new-or-continue, as the moves below expect.
  dir.write("save_data/chap1_save_tyukan.dat", "x");
  scramble_play_state();
  support::drive_title(Moves{{kTitleMainMenu, kKeyAccept}, {kTitleSuspendQuestion, kKeyAccept}});
  ASSERT_TRUE(run_title().returned);
  EXPECT_EQ(suspend_load_request, 1);
  // The suspend file brings its own; until it is read the items are those of a
  // program that has just started: 64 empty entries, nothing of the game before.
  EXPECT_EQ(inventory, LineList(64));
  // Play time, zapping and hp read as at program start, not as the values scramble_play_state
  // left.
  EXPECT_EQ(play_seconds, 0);
  EXPECT_EQ(zapping_active, 0);
  EXPECT_EQ(hp, 30);
  EXPECT_EQ(scene, 0);
  int fade = 0;
  // Counted the same way as the Continue fade: 64 frames in the leave-for-suspend state, four
  // times the 16 of Continue.
  for (std::int32_t s : states) fade += s == kTitleLeaveSuspend ? 1 : 0;
  EXPECT_EQ(fade, 64);  // the frame of the choice and 63 steps; the 64th is not drawn
}
