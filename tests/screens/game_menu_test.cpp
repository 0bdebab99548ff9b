// The in-game menu driven frame by frame with keys of the headless back end: its
// rows, the item list and descriptions, the party panel, "Suspend" and "Quit" with
// their files, a suspend that cannot be written, and the menu key outside the
// field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/startup.h"
#include "runtime/bitmap_text.h"
#include "runtime/choice_windows.h"
#include "runtime/sprites.h"
#include "screens/screens.h"
#include "save_fixture.h"

namespace {

const std::string kSuspendFile = "save_data/chap1_save_tyukan.dat";
const std::string kZappingFile = "save_data/chap1_save_zapping_tyukan.dat";

enum Row { kTools, kVictims, kSuspendRow, kQuit, kClose };

class GameMenu : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    game_menu_open = 1;
    item_names.clear();
    for (int k = 0; k < 64; ++k) item_names.push_back(std::to_wstring(k) + L":");
    item_texts.assign(64, L"");
  }
  void frame(const std::set<int>& held = {}) {
    keys(held);
    game_menu();
  }
  void press(int key) {
    frame({key});
    frame();
  }
  // From the first row of a window, moves to row `row` and accepts it.
  void choose(int row) {
    for (int i = 0; i < row; ++i) press(kKeyDown);
    press(kKeyAccept);
  }
  void item(int k, const std::wstring& name, const std::wstring& text) {
    item_names[static_cast<std::size_t>(k)] = std::to_wstring(k) + L":" + name;
    item_texts[static_cast<std::size_t>(k)] = text;
  }
  std::vector<std::string> save_files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "/save_data"))
      if (entry.path().filename() != ".keep") names.push_back(entry.path().filename().string());
    return names;
  }
};

}  // namespace

TEST_F(GameMenu, MainRowsLeadToTheirStates) {
  struct Case {
    Row row;
    std::int32_t state;
  };
  for (const Case c : {Case{kTools, kGameMenuItems}, Case{kSuspendRow, kGameMenuSuspendQuestion},
                       Case{kQuit, kGameMenuQuitQuestion}, Case{kClose, kGameMenuClosing}}) {
    SCOPED_TRACE(c.row);
    game_menu_state = kGameMenuMain;
    game_menu_open = 1;
    frame();
    for (int i = 0; i < c.row; ++i) press(kKeyDown);
    frame({kKeyAccept});
    EXPECT_EQ(game_menu_state, c.state);
    EXPECT_EQ(choice_window_cursor[40], 0);   // a sub-state comes back to the first row
    frame();
    if (c.state == kGameMenuClosing) {
      // "Close" ends the menu in the next frame, every cursor back at the top.
      EXPECT_EQ(game_menu_open, 0);
      EXPECT_EQ(game_menu_state, kGameMenuMain);
    } else {
      press(kKeyCancel);
      EXPECT_EQ(game_menu_state, kGameMenuMain);
    }
  }
}

// The play-time line as the menu shows it, read off the picture drawn with a
// coded font sheet.
TEST_F(GameMenu, PlayTimeIsShownInHoursMinutesAndSeconds) {
  constexpr std::uint32_t kFontTag = 0xFF800000u;
  support::coded_image_in_slot(kFontSheetSlot, kFontTag, 512, 560);
  struct Case {
    std::int32_t seconds;
    const wchar_t* text;
  };
  const Case cases[] = {
      {3725, L"Play Time: 1H 02M 05S"}, {0, L"Play Time: 0H 00M 00S"}, {359999, L"Play Time: 99H 59M 59S"}};
  for (const Case& c : cases) {
    support::SpritePicture picture;
    play_seconds = c.seconds;
    frame();
    std::vector<std::wstring> play_time;
    for (const support::CodedLine& line : support::coded_lines(picture.pixels(), kFontTag))
      if (line.text.starts_with(L"Play Time")) play_time.push_back(line.text);
    EXPECT_EQ(play_time, std::vector<std::wstring>{c.text}) << c.seconds;
  }
}

TEST_F(GameMenu, CancelClosesTheMenuInTheNextFrame) {
  frame();
  frame({kKeyCancel});
  EXPECT_EQ(game_menu_state, kGameMenuClosing);
  EXPECT_EQ(game_menu_open, 1);
  frame();
  EXPECT_EQ(game_menu_open, 0);
}

TEST_F(GameMenu, VictimsRunsItsScreenAndComesBackToTheMenu) {
  frame();
  press(kKeyDown);
  // The victims screen runs its own frames; cancel (pressed in its third frame)
  // leaves it.
  const std::size_t presents = headless::PresentCount();
  headless::AtPresent(presents + 3, [] { headless::KeyAt(headless::Now(), kKeyCancel, true); });
  headless::AtPresent(presents + 5, [] { headless::KeyAt(headless::Now(), kKeyCancel, false); });
  press(kKeyAccept);
  EXPECT_GT(headless::PresentCount(), presents + 5);
  EXPECT_EQ(game_menu_state, kGameMenuMain);
  EXPECT_EQ(game_menu_open, 1);
  EXPECT_EQ(title_request, 0);
}

TEST_F(GameMenu, ItemDescriptionsAreCutIntoThreeLines) {
  item(0, L"Key", L"Old brass key,Opens the cellar,Heavy,Rusty");
  item(1, L"Knife", L"Sharp");
  item(2, L"Map", L"Folded,Torn,");
  item(3, L"Note", L"");
  inventory = {L"Key", L"Knife", L"Map", L"Note"};
  frame();
  choose(kTools);
  const std::vector<LineList> want = {
      {L"Old brass key", L"Opens the cellar", L"Heavy"},
      {L"Sharp"},
      {L"Folded", L"Torn"},   // a separator at the very end ends the cutting
      {L""},                  // an empty description: one empty row
      {},                     // "Back": no description window
  };
  frame();
  for (std::size_t row = 0; row < want.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(game_menu_run.description, want[row]);
    EXPECT_EQ(menu_entries, want[row]);
    press(kKeyDown);
  }
  EXPECT_EQ(sprites[50], nullptr);
  // Cancel in the list goes back to the main menu, on "Tools".
  frame({kKeyCancel});
  EXPECT_EQ(game_menu_state, kGameMenuMain);
  EXPECT_EQ(choice_window_cursor[40], 0);
}

TEST_F(GameMenu, AnEmptyListShowsOnlyBack) {
  inventory.clear();
  frame();
  choose(kTools);
  frame();
  EXPECT_EQ(game_menu_run.description, LineList{});
  EXPECT_EQ(sprites[50], nullptr);
  press(kKeyAccept);
  EXPECT_EQ(game_menu_state, kGameMenuMain);
}

// Translated: the rows are the translated names of the items held (an item
// without a name in the list is left out) and the descriptions use "\".
TEST_F(GameMenu, TranslatedItemsAndTheActiveSetsList) {
  item(0, L"Key", L"untranslated");
  item(1, L"Knife", L"untranslated");
  translated_items_valid = 1;
  translated_item_keys = {L"0:Schlüssel", L"1:Messer"};
  translated_item_values = {L"Alt\\Rostig", L"Scharf"};
  party_set = 2;
  party_inventories[2] = {L"Key", L"Unknown", L"Knife"};
  inventory = {L"Lamp"};
  frame();
  choose(kTools);
  frame();
  EXPECT_EQ(game_menu_run.description, (LineList{L"Alt", L"Rostig"}));
  press(kKeyDown);
  EXPECT_EQ(game_menu_run.description, (LineList{L"Scharf"}));
  press(kKeyDown);
  EXPECT_EQ(game_menu_run.description, LineList{});   // "Back" comes third
}

TEST_F(GameMenu, PartyPanelRowsAndFaces) {
  write_face(3);
  write_face(4);
  party_graphics[0] = 3;
  party_names[0] = L"Mina";
  hp = 12;
  frame();
  EXPECT_EQ(menu_entries, (LineList{L"          Mina", L"          HP \x3000" L"12/30", L"", L""}));
  ASSERT_NE(sprites[60], nullptr);
  EXPECT_EQ(sprites[60]->x, 160);
  EXPECT_EQ(sprites[60]->y, 36);
  EXPECT_EQ(sprites[60]->scale_x, 512);
  EXPECT_EQ(sprites[61], nullptr);
  EXPECT_GT(graph_slots[186].handle, 0);

  // A second member shows with a name or a face; a face outside the list shows nothing.
  party_names[1] = L"Ren";
  party_graphics[2] = 4;
  frame();
  EXPECT_EQ(menu_entries.size(), 12u);
  EXPECT_EQ(menu_entries[4], L"          Ren");
  EXPECT_EQ(sprites[61], nullptr);
  ASSERT_NE(sprites[62], nullptr);
  EXPECT_EQ(sprites[62]->y, 260);
  party_graphics[0] = 9999;
  frame();
  EXPECT_EQ(graph_slots[186].handle, 0);
}

TEST_F(GameMenu, QuitGoesToTheTitleWithoutWritingAFile) {
  point_bgm.enabled = 1;
  frame();
  choose(kQuit);
  frame();
  press(kKeyAccept);   // "Yes"
  EXPECT_EQ(title_request, 1);
  EXPECT_EQ(game_menu_open, 0);
  EXPECT_EQ(point_bgm.enabled, 0);
  EXPECT_EQ(save_files(), std::vector<std::string>{});
}

TEST_F(GameMenu, SuspendWritesTheSuspendFilesThenGoesToTheTitle) {
  frame();
  choose(kSuspendRow);
  frame();
  press(kKeyAccept);   // "Yes"
  EXPECT_EQ(title_request, 1);
  EXPECT_EQ(game_menu_open, 0);
  EXPECT_EQ(file(kSuspendFile).size(), 41620u);
  EXPECT_EQ(file(kZappingFile).size(), 808u);
}

TEST_F(GameMenu, NoToAQuestionGoesBackToTheMenu) {
  for (Row row : {kSuspendRow, kQuit}) {
    for (int key : {kKeyCancel, kKeyDown}) {
      SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(key));
      game_menu_state = kGameMenuMain;
      frame();
      choose(row);
      frame();
      if (key == kKeyDown) {
        choose(1);   // "No"
      } else {
        press(kKeyCancel);
      }
      EXPECT_EQ(game_menu_state, kGameMenuMain);
      EXPECT_EQ(game_menu_open, 1);
      EXPECT_EQ(title_request, 0);
    }
  }
  EXPECT_EQ(save_files(), std::vector<std::string>{});
}

// A suspend that cannot be written keeps the player in the menu, says so, and
// leaves the suspend file that was there.
TEST_F(GameMenu, AFailedSuspendStaysInTheMenu) {
  dir_.write(kSuspendFile, "an older suspend");
  std::filesystem::create_directories(dir_.path() + "/" + kSuspendFile + ".new.tmp");
  frame();
  choose(kSuspendRow);
  frame();
  press(kKeyAccept);   // "Yes"
  EXPECT_EQ(game_menu_open, 1);
  EXPECT_EQ(title_request, 0);
  EXPECT_EQ(game_menu_state, kGameMenuMain);
  EXPECT_EQ(game_menu_run.suspend_failed, 1);
  EXPECT_EQ(file(kSuspendFile), "an older suspend");
  EXPECT_FALSE(exists(kZappingFile));
  // The line goes once another row is chosen.
  choose(kTools);
  EXPECT_EQ(game_menu_run.suspend_failed, 0);
}

TEST_F(GameMenu, SuspendBarredCannotBeChosen) {
  suspend_barred = 1;
  frame();
  choose(kSuspendRow);
  EXPECT_EQ(game_menu_state, kGameMenuMain);
  suspend_barred = 0;
}

// The cancel key opens the menu on the field only: on the save and load screens
// it belongs to the screen.
TEST_F(GameMenu, TheMenuKeyOpensTheMenuOnlyOnTheField) {
  game_menu_open = 0;
  map_init_state = 2;
  for (int s : {1, 2, 0}) {
    SCOPED_TRACE(s);
    scene = s;
    title_request = 0;
    event_running = 0;
    headless::KeyAt(headless::Now(), kKeyCancel, true);
    main_loop_step(false);
    headless::KeyAt(headless::Now(), kKeyCancel, false);
    EXPECT_EQ(game_menu_open, s == 0 ? 1 : 0);
    main_loop_step(false);
  }
}
