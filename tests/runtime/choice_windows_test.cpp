// The choice window, the item window and the vertical selector.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "runtime/choice_windows.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "support/ogg_writer.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

namespace {

// Enlarges the tables so frames up to 512 exist, then binds every frame the windows and the
// selector use to slot 40.
void window_frames() {
  support::enlarge_sprite_tables();
  for (int f : {40, 41, 42, 43, 44, 45, 58, 59, 7, 510, 511, 512}) frames[f].graph_slot = 40;
}

void keys(int direction, int accept_held = 0, int accept_pressed = 0, int cancel_pressed = 0) {
  // Starts from a fresh InputState each time so no key from the previous step carries over.
  input_state = InputState{};
  input_state.direction_bits = direction;
  input_state.accept_held = accept_held;
  input_state.accept_pressed = accept_pressed;
  input_state.cancel_pressed = cancel_pressed;
}

// The cursor, select, accept and cancel sounds loaded from real files, so that
// a test can see which slot each step started.
struct SystemSounds {
  support::TempDir dir;
  // Index of the first log event not yet returned by started(); it carries over between calls.
  std::size_t mark = 0;
  SystemSounds() {
    support::OggTone tone;
    tone.frames = 2205;
    dir.write("SYSSE/.keep", "");
    // Writes four short tones as MTH-SYS-SE001 to 004 in SYSSE, and sound_setup then loads them
    // into slots 1 to 4.
    for (int n = 1; n <= 4; ++n) {
      support::WriteOggTone(dir.path() + "/SYSSE/MTH-SYS-SE00" + std::to_string(n) + ".ogg", tone);
    }
    sound_setup();
  }
  // The slots started since the last call, in order.
  std::vector<int> started() {
    std::vector<int> slots;
    const auto& log = headless::SoundLog();
    // Only Start events count, and a handle that matches none of slots 1 to 4 adds nothing.
    for (; mark < log.size(); ++mark) {
      if (log[mark].op != headless::SoundEvent::Start) continue;
      for (int slot = 1; slot <= 4; ++slot)
        if (sound_slots[slot].handle == log[mark].handle) slots.push_back(slot);
    }
    return slots;
  }
};

}  // namespace

TEST(ChoiceWindow, PiecesCoverTheRows) {
  window_frames();
  menu_entries = {L"a", L"b", L"c", L"d", L"e"};
  keys(0);
  // With five rows of 28 pixels, the top piece is at y 50, the middle at 66 stretched by 5 (256 is
  // 1.0), and the bottom at 50 + 16 + 5*28 = 206. The bar's left cap is at x 110, its middle at
  // 118 stretched by 91/16, and its right cap at 209. The bar sits at y + bar_y 14 + 8.
  choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInteractive);
  ASSERT_TRUE(sprites[400] && sprites[401] && sprites[402]);
  EXPECT_EQ(sprites[400]->frame, 40);
  EXPECT_EQ(sprites[401]->frame, 41);
  EXPECT_EQ(sprites[401]->y, 66);
  EXPECT_EQ(sprites[401]->scale_x, 256);
  EXPECT_EQ(sprites[401]->scale_y, 5 * 256);
  EXPECT_EQ(sprites[402]->y, 50 + 156);
  EXPECT_EQ(sprites[403]->x, 110);
  EXPECT_EQ(sprites[404]->x, 118);
  EXPECT_EQ(sprites[404]->scale_x, 256 * 91 / 16);
  EXPECT_EQ(sprites[405]->x, 118 + 91);
  EXPECT_EQ(sprites[403]->y, 50 + 14 + 8);

  menu_entries.clear();
  // A wide information window with no rows still stretches its middle by 1, puts its bottom at 16
  // and makes no bar sprite.
  choice_window_update(0, 0, kChoiceStyleWide, 20, kChoiceInformation);
  EXPECT_EQ(sprites[20]->frame, 43);
  EXPECT_EQ(sprites[21]->scale_y, 256);
  EXPECT_EQ(sprites[22]->y, 16);
  EXPECT_FALSE(sprites[23]);
}

TEST(ChoiceWindow, HeldKeysMoveOncePerPressAndStopAtTheEdges) {
  window_frames();
  SystemSounds sounds;
  menu_entries = {L"a", L"b", L"c"};
  struct Step {
    int direction;
    int cursor;
    std::vector<int> sounds;
  };
  // A move needs the direction bits to change since the last call: 8 moves down and 2 moves up.
  // Holding repeats nothing, and trying to move past the last row is silent. In these steps 9 and
  // 6 move nothing but re-arm, so the 2 after 6 moves again.
  const std::vector<Step> steps = {
      {8, 1, {1}}, {8, 1, {}}, {0, 1, {}}, {8, 2, {1}}, {0, 2, {}},
      {8, 2, {}},                                          // held down moves once; last row is silent
      {9, 2, {}}, {2, 1, {1}}, {6, 1, {}}, {2, 0, {1}},    // any change of bits counts
      {2, 0, {}}, {0, 0, {}}, {2, 0, {}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    keys(steps[i].direction);
    choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInteractive);
    EXPECT_EQ(choice_window_cursor[400], steps[i].cursor) << "step " << i;
    EXPECT_EQ(sounds.started(), steps[i].sounds) << "step " << i;
  }
  // Information windows neither move nor remember the keys.
  keys(8);
  choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInformation);
  EXPECT_EQ(choice_window_cursor[400], 0);
}

TEST(ChoiceWindow, AcceptEdgeCancelAndTheBarredSuspendRow) {
  window_frames();
  SystemSounds sounds;
  menu_entries = {L"Items", L"Suspend", L"Close"};
  struct Step {
    int direction, accept_held, cancel_pressed, barred;
    int result;
    std::vector<int> sounds;
  };
  const std::vector<Step> steps = {
      {0, 1, 0, 0, 0, {3}},     // accept on row 0
      {0, 1, 0, 0, -1, {}},     // still held: no new choice
      {0, 0, 0, 0, -1, {}},
      {8, 0, 0, 1, -1, {1}},    // to "Suspend"
      {0, 1, 0, 1, -1, {}},     // barred: nothing, silently
      {0, 0, 0, 0, -1, {}},
      {0, 1, 0, 0, 1, {3}},     // no longer barred
      {0, 0, 1, 0, 2, {4}},     // cancel chooses the last row
      {0, 1, 1, 0, 1, {3}},     // an accept edge wins over cancel
      {0, 1, 1, 0, 2, {4}},     // accept still held is no edge: cancel counts
      {8, 0, 0, 0, -1, {1}},
      {0, 1, 0, 0, 2, {4}},     // accept on the last row sounds like cancel
  };
  // The first call sets the window up, and started() then drops whatever was logged before the
  // steps.
  choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInteractive);
  sounds.started();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    keys(steps[i].direction, steps[i].accept_held, 0, steps[i].cancel_pressed);
    suspend_barred = steps[i].barred;
    // Cleared before each call so that an old choice cannot pass for a new one.
    choice_window_result = -1;
    choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInteractive);
    EXPECT_EQ(choice_window_result, steps[i].result) << "step " << i;
    EXPECT_EQ(sounds.started(), steps[i].sounds) << "step " << i;
  }
}

TEST(ChoiceWindow, BarEasesTowardTheCursorAndJumpsAfterAChoice) {
  window_frames();
  menu_entries = {L"a", L"b", L"c", L"d", L"e", L"f"};
  keys(0);
  choice_window_update(0, 0, kChoiceStyleNarrow, 400, kChoiceInteractive);
  EXPECT_EQ(choice_window_state.bar_y, 14);   // the first call sets it at once
  choice_window_cursor[400] = 5;                // target 14 + 5 * 28 = 154
  std::vector<int> bars;
  // The expected bars fit a step of (target - bar) / 5 + 1 each frame until the target is reached:
  // 14 + 140/5 + 1 = 43, then 43 + 111/5 + 1 = 66, and so on down to 153 + 1/5 + 1 = 154, where it
  // stays.
  for (int frame = 0; frame < 18; ++frame) {
    choice_window_update(0, 0, kChoiceStyleNarrow, 400, kChoiceInteractive);
    bars.push_back(choice_window_state.bar_y);
  }
  EXPECT_EQ(bars, (std::vector<int>{43, 66, 84, 99, 111, 120, 127, 133, 138, 142, 145, 147, 149,
                                    151, 152, 153, 154, 154}));
  EXPECT_EQ(sprites[403]->y, 154 + 8);
  // A choice makes the bar jump to its next target.
  keys(0, 1);
  // Accept chooses row 5. The next call moves up to row 4, and the bar lands on 14 + 4*28 = 126 at
  // once instead of easing.
  choice_window_update(0, 0, kChoiceStyleNarrow, 400, kChoiceInteractive);
  keys(2);
  choice_window_update(0, 0, kChoiceStyleNarrow, 400, kChoiceInteractive);
  EXPECT_EQ(choice_window_state.bar_y, 14 + 4 * 28);
}

TEST(ChoiceWindow, CursorIsKeptOnTheRows) {
  window_frames();
  menu_entries = {L"a", L"b"};
  choice_window_cursor[300] = 7;
  keys(0);
  // A cursor beyond the rows is pulled back to the last row, and with no rows it goes to 0.
  choice_window_update(0, 0, kChoiceStyleNarrow, 300, kChoiceInteractive);
  EXPECT_EQ(choice_window_cursor[300], 1);
  menu_entries.clear();
  choice_window_update(0, 0, kChoiceStyleNarrow, 300, kChoiceInteractive);
  EXPECT_EQ(choice_window_cursor[300], 0);
}

TEST(ItemWindow, RowsAndDisappearingWhenEmpty) {
  window_frames();
  menu_entries = {L"one", L"two"};
  // Sprites 50 to 59 are made first so the empty case can show the window deleting all ten.
  for (int s = 50; s <= 59; ++s) sprite_create(s, 7);
  item_window_draw();
  // Two rows of 28 pixels put the middle at 366, stretched by 2 (512), and the bottom at 366 + 56.
  EXPECT_EQ(sprites[50]->x, 90);
  EXPECT_EQ(sprites[50]->y, 350);
  EXPECT_EQ(sprites[51]->y, 366);
  EXPECT_EQ(sprites[51]->scale_y, 512);
  EXPECT_EQ(sprites[52]->y, 366 + 56);
  EXPECT_TRUE(sprites[55]);
  menu_entries.clear();
  item_window_draw();
  for (int s = 50; s <= 59; ++s) EXPECT_FALSE(sprites[s]) << s;
}

TEST(Selector, MovesChoosesAndCancels) {
  window_frames();
  SystemSounds sounds;
  selector_entries = {L"New Game", L"Continue", L"Extra", L"Exit Game"};
  selector_barred = {0, 1, 0, 0};
  struct Step {
    int direction, accept, cancel;
    int returned, result;
    std::vector<int> sounds;
  };
  // vertical_selector_update returns the row, or -2 after cancel. selector_result stays -1 until a
  // row is chosen or cancel gives -2. Unlike the choice window, accept here is a press, and a
  // barred row ignores it.
  const std::vector<Step> steps = {
      {2, 0, 0, 0, -1, {}},     // at row 0, up does nothing and is silent
      {0, 0, 0, 0, -1, {}},
      {8, 0, 0, 1, -1, {1}},
      {8, 0, 0, 1, -1, {}},     // held
      {0, 1, 0, 1, -1, {}},     // barred row: accept does nothing
      {8, 0, 0, 2, -1, {1}},
      {0, 1, 0, 2, 2, {2}},     // chosen
      {0, 0, 0, 3, -1, {}},     // afresh at the given first row
      {0, 0, 1, -2, -2, {4}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    keys(steps[i].direction, 0, steps[i].accept, steps[i].cancel);
    // The choice at step 6 ends the selection, so from step 7 the first row given is 3 and the
    // cursor opens there.
    const int first_row = i < 7 ? 0 : 3;
    EXPECT_EQ(vertical_selector_update(first_row, 300), steps[i].returned) << "step " << i;
    EXPECT_EQ(selector_result, steps[i].result) << "step " << i;
    EXPECT_EQ(sounds.started(), steps[i].sounds) << "step " << i;
  }
  // Cancel leaves the last index at the cursor's row and makes the selector inactive.
  EXPECT_EQ(selector_last_index, 3);
  EXPECT_EQ(selector_state.active, 0);
}

TEST(Selector, ScrollEasesAndTheBarFitsTheRow) {
  window_frames();
  selector_entries = {L"aa", L"bbbb", L"cccccc"};
  selector_barred.clear();
  keys(0);
  vertical_selector_update(0, 300);
  EXPECT_EQ(selector_state.scroll, 300);
  keys(8);
  vertical_selector_update(0, 300);
  // Target 260: (260 - 300) / 9 = -4, then a pixel per row: 293.
  EXPECT_EQ(selector_state.scroll, 293);
  ASSERT_TRUE(sprites[510] && sprites[511] && sprites[512]);
  // Row 1 is "bbbb", four characters. The centred middle is stretched by 4 at x 320, the right cap
  // sits 32 to the right, and the left cap sits 40 to the left (32 + 8).
  EXPECT_EQ(sprites[510]->x, 312 - 8 * 4);
  EXPECT_EQ(sprites[510]->y, 292);
  EXPECT_EQ(sprites[511]->x, 320);
  EXPECT_EQ(sprites[511]->flags, kSpriteCentred);
  EXPECT_EQ(sprites[511]->scale_x, 4 * 256);
  EXPECT_EQ(sprites[511]->scale_y, 256);
  EXPECT_EQ(sprites[512]->x, 320 + 32);
  keys(0);
  // With no keys the scroll keeps easing until it rests on the target 260.
  for (int frame = 0; frame < 40; ++frame) vertical_selector_update(0, 300);
  EXPECT_EQ(selector_state.scroll, 260);
}

TEST(Selector, TablesAtTheirFirstSizeMakeNoBar) {
  selector_entries = {L"New Game", L"Exit Game"};
  selector_barred.clear();
  keys(8);
  EXPECT_EQ(vertical_selector_update(0, 240), 1);   // sprites 510 to 512 lie beyond the table
  // The move still happens and returns row 1, but the sprite table is not grown to make room for
  // the bar.
  EXPECT_EQ(static_cast<int>(sprites.size()), kInitialSprites);
}

TEST(Selector, NoRowsDoesNothing) {
  window_frames();
  selector_entries.clear();
  keys(8, 0, 1, 0);
  // With no rows, even down plus accept returns -1, chooses nothing, leaves the selector inactive
  // and draws no bar.
  EXPECT_EQ(vertical_selector_update(0, 240), -1);
  EXPECT_EQ(selector_result, -1);
  EXPECT_EQ(selector_state.active, 0);
  EXPECT_FALSE(sprites[510]);
}

TEST(ChoiceWindow, RowsShowTheCursorAndTheBarredSuspendOnThePicture) {
  support::SpritePicture picture;
  window_frames();
  constexpr std::uint32_t kFontTag = 0xFF800000u;
  // The font sheet in slot 53 gives the row text real pixels to measure.
  support::coded_image_in_slot(53, kFontTag, 512, 560);
  menu_entries = {L"A", L"Suspend", L"A"};
  suspend_barred = 1;
  choice_window_cursor[400] = 0;
  keys(0);
  choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInteractive);
  const std::vector<std::uint32_t> px = picture.pixels();
  // The red channel of the first pixel of each row's first glyph, against the
  // background's 0x10 and the sheet's own value.
  auto red_at_row = [&](int row) {
    // Rows are 28 apart from y 70 (50 + 20), and x 125 is where each row's first glyph starts.
    return static_cast<int>((px[static_cast<std::size_t>(50 + 20 + 28 * row) * 640 + 125] >> 16) & 0xFF);
  };
  const int a_red = (support::coded_colour(kFontTag, 332, 48) >> 16) & 0xFF;     // "A"
  const int s_red = (support::coded_colour(kFontTag, 356, 72) >> 16) & 0xFF;     // "S"
  // Blends against the background's red of 0x10: a transparency of 200 leaves alpha 55, and 120
  // leaves alpha 135.
  auto blended = [](int src, int alpha) { return 0x10 + (src - 0x10) * alpha / 255; };
  EXPECT_EQ(red_at_row(0), a_red);                                   // the cursor's row, opaque
  EXPECT_NEAR(red_at_row(1), blended(s_red, 255 - 200), 3);          // barred "Suspend"
  EXPECT_NEAR(red_at_row(2), blended(a_red, 255 - 120), 3);          // other rows dim

  // An information window shows every row opaque (the barred row stays dim).
  picture.clear();
  // Row 2, at y 50 + 20 + 56, is opaque here although it is not the cursor's row.
  choice_window_update(100, 50, kChoiceStyleNarrow, 400, kChoiceInformation);
  const std::vector<std::uint32_t> info = picture.pixels();
  EXPECT_EQ((info[static_cast<std::size_t>(50 + 20 + 56) * 640 + 125] >> 16) & 0xFF,
            static_cast<std::uint32_t>(a_red));
}
