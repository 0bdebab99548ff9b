// The save and load screen driven frame by frame with keys of the headless back
// end, over real files in a temporary folder: saving and loading, the timings,
// the panels, the old-version slot files, refused and kept slot files, a save
// that cannot be written, and saves cut short by the end of the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "field/data/map_data.h"
#include "game/startup.h"
#include "runtime/bitmap_text.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/records/record_codec.h"
#include "screens/records/save_records.h"
#include "screens/save_slots.h"
#include "screens/screens.h"
#include "support/field_data_builders.h"
#include "support/killed_child.h"
#include "support/save_builders.h"
#include "save_fixture.h"

namespace {

using support::SaveFileBuilder;
using support::sjis;

constexpr int kSave = 0;
constexpr int kLoad = 1;
const std::string kGeneral = "save_data/chap1_save_data_general.dat";
std::string slot_file(int s) { return "save_data/chap1_save_data_local" + std::to_string(s) + ".dat"; }
std::string zapping_file(int s) { return "save_data/chap1_save_zapping_local" + std::to_string(s) + ".dat"; }

class SaveLoadScreen : public SaveFixture {
 protected:
  // One frame of the screen with these keys held.
  void frame(int mode, const std::set<int>& held = {}) {
    keys(held);
    save_load_screen(mode);
  }
  void idle(int mode, int n) {
    for (int i = 0; i < n; ++i) frame(mode);
  }
  // Opens the screen and lets the 40 frames pass in which keys are ignored.
  void open(int mode) {
    scene = mode == kSave ? 1 : 2;
    frame(mode);
    idle(mode, 39);
    sounds_started();
  }
  void press(int mode, int key) {
    frame(mode, {key});
    frame(mode);
  }
  // Frames until the screen has given the field back; their count.
  int until_closed(int mode) {
    int n = 0;
    while (scene != 0 && n < 1000) {
      frame(mode);
      ++n;
    }
    return n;
  }
  // Saves in slot s through the screen and waits for it to close.
  void save_through_screen(int s) {
    open(kSave);
    for (int i = 1; i < s + 1; ++i) press(kSave, kKeyDown);
    frame(kSave, {kKeyAccept});
    until_closed(kSave);
  }

  // A game in progress; `variant` changes the values.
  void play_state(int variant) {
    player_x = 320 + 32 * variant;
    player_y = 256 + 8 * variant;
    player_graphic = 2;
    endings_mask = 5 + variant;
    shown_map = current_map = 2;
    flags[3] = 1 + variant;
    flags[300] = 7 + variant;
    music_channels[0] = MusicChannel{L"BGM/night.ogg", 100000, 100000, 0, 1, 0, L"night.ogg"};
    music_channels[1] = MusicChannel{L"chap1/SE/wind.ogg", 50000, 50000, 0, 1, 0, L"wind.ogg"};
    map_shade_target = 4000 + variant;
    inventory = {L"Key", L"Lamp"};
    party_graphics[0] = 3, party_graphics[1] = 4, party_graphics[2] = 5;
    party_names[0] = L"Mina", party_names[1] = L"Ren", party_names[2] = L"Sora";
    party[0] = 1, party[1] = 2, party[2] = 3;
    chaser = ChaserState{};
    chaser.enabled = 1, chaser.x = 64, chaser.y = 96, chaser.entry_x = 128, chaser.entry_y = 160;
    chaser.graphic = 2, chaser.map = 1;
    party_inventories[1] = {L"rope"};
    party_set = 1;
    chaser_placed = 1;
    zapping_active = 1, zap_target_map = 3, zap_stored_pos[0] = 64, zap_stored_pos[1] = 96;
    zap_stored_graphic = 3, zap_stored_facing = 1, zap_stored_chapter = 2;
    zap_stored_party[0] = 6, zap_stored_party[1] = 7, zap_stored_party[2] = 8;
    zap_stored_names[0] = L"Yuki";
    save_point_name = L"Hall of mirrors " + std::to_wstring(variant);
    play_seconds = 3725 + variant;
    viewed_pages_copy[12] = 1;
  }
  // Other values everywhere play_state put one.
  void scramble() {
    player_x = player_y = player_graphic = endings_mask = -1;
    current_map = 0;
    flags[3] = flags[300] = -1;
    music_channels[0] = music_channels[1] = MusicChannel{};
    map_shade_target = -1;
    inventory.clear();
    for (auto& v : party_graphics) v = -1;
    for (auto& n : party_names) n = L"?";
    for (auto& v : party) v = -1;
    chaser = ChaserState{};
    for (auto& list : party_inventories) list.clear();
    party_set = chaser_placed = -1;
    zapping_active = zap_target_map = zap_stored_graphic = zap_stored_facing = zap_stored_chapter = -1;
    zap_stored_names[0].clear();
    play_seconds = -1;
    chaser_hold_after_load = chaser_reposition = keep_shade_on_entry = 0;
  }

  // Pictures for the fixed frames the screen draws with (cursor, panel, candle,
  // blood), the black face and faces 1 to 5.
  void screen_pictures() {
    const std::string png = support::png_bytes(support::PngKind::Rgba, 64, 64, support::unique_pixels(64, 64));
    dir_.write("pic.png", png);
    dir_.write("system_graphic/black.png", png);
    for (int slot : {5, 11, 12, 13, 14, 16, 17, 18, 19, 20}) {
      graph_load(slot, L"pic.png");
      pen_x = pen_y = 0;
      frame_define(slot, slot, 32, 32);
    }
    for (int k = 1; k <= 5; ++k) write_face(k);
  }
};

std::string leftovers(const support::TempDir& dir) {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/save_data")) {
    const std::string name = entry.path().filename().string();
    if (name.find(".new") != std::string::npos || name.find(".tmp") != std::string::npos) names += name + " ";
  }
  return names;
}

}  // namespace

TEST_F(SaveLoadScreen, SavingWritesTheThreeFilesThenPlaysTheEffect) {
  play_state(0);
  open(kSave);
  EXPECT_EQ(save_cursor, 1);
  press(kSave, kKeyDown);
  EXPECT_EQ(save_cursor, 2);
  EXPECT_EQ(sounds_started(), (std::vector<int>{kSoundCursor}));
  frame(kSave, {kKeyAccept});

  EXPECT_EQ(sounds_started(), (std::vector<int>{7}));
  EXPECT_EQ(save_screen_state, 2);
  EXPECT_EQ(save_done_effect, 1);
  EXPECT_EQ(file(slot_file(1)).size(), 34132u);
  EXPECT_EQ(file(zapping_file(1)).size(), 808u);
  const std::string general = file(kGeneral);
  ASSERT_EQ(general.size(), 154956u);
  EXPECT_EQ(leftovers(dir_), "");
  EXPECT_FALSE(exists(slot_file(0)));

  const auto& g = support::general_file_shape();
  EXPECT_EQ(support::field_word(g, general, "slot_state", 1), 2);
  EXPECT_EQ(support::field_word(g, general, "slot_state", 0), 0);
  EXPECT_EQ(support::field_text(g, general, "slot_texts"), " \nHall of mirrors 0\n ");
  EXPECT_EQ(support::field_word(g, general, "viewed_pages_copy", 12), 1);
  EXPECT_EQ(support::field_word(g, general, "slot_play_seconds", 1), 3725);
  EXPECT_EQ(support::field_word(g, general, "save_cursor"), 2);
  EXPECT_EQ(support::field_word(g, general, "slot_player_graphic", 1), 2);
  EXPECT_EQ(support::field_word(g, general, "slot_faces", 2), 3);
  EXPECT_EQ(support::field_word(g, general, "slot_faces", 3), 4);
  EXPECT_EQ(support::field_word(g, general, "slot_faces", 7), 5);
  const auto& s = support::slot_file_shape();
  const std::string slot = file(slot_file(1));
  EXPECT_EQ(support::field_word(s, slot, "header", 0), 320);
  EXPECT_EQ(support::field_word(s, slot, "header", 1), 256);
  EXPECT_EQ(support::field_word(s, slot, "header", 2), 2);
  EXPECT_EQ(support::field_word(s, slot, "header", 3), 5);
  EXPECT_EQ(support::field_text(s, slot, "map_name"), "Attic");

  // 50 frames with the effect, then a fade over 99 frames back to the field.
  int frames = 1;
  while (save_screen_state == 2) {
    frame(kSave);
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  frames += until_closed(kSave);
  EXPECT_EQ(frames, 148);
  EXPECT_EQ(save_shade, 99 * 2560);   // the cover darkened in each of the 99 frames
  EXPECT_EQ(save_screen_ready, 0);
  EXPECT_EQ(save_done_effect, 0);
  EXPECT_EQ(title_request, 0);
  EXPECT_EQ(map_loaded, 1);
}

TEST_F(SaveLoadScreen, KeysWaitFortyFramesAndHeldKeysCountOnce) {
  {
    SCOPED_TRACE("accept held from the start confirms in the 41st frame");
    scene = 1;
    for (int n = 1; n <= 40; ++n) frame(kSave, {kKeyAccept});
    EXPECT_EQ(save_screen_state, 0);
    frame(kSave, {kKeyAccept});
    EXPECT_EQ(save_screen_state, 2);
    until_closed(kSave);
  }
  {
    SCOPED_TRACE("down held from the start never moves the cursor");
    scene = 1;
    for (int n = 1; n <= 80; ++n) frame(kSave, {kKeyDown});
    EXPECT_EQ(save_cursor, 1);
  }
  {
    SCOPED_TRACE("the cursor stops at the ends without a sound");
    frame(kSave);
    sounds_started();
    press(kSave, kKeyUp);
    EXPECT_EQ(save_cursor, 1);
    press(kSave, kKeyDown);
    press(kSave, kKeyDown);
    press(kSave, kKeyDown);
    EXPECT_EQ(save_cursor, 3);
    EXPECT_EQ(sounds_started(), (std::vector<int>{kSoundCursor, kSoundCursor}));
  }
}

TEST_F(SaveLoadScreen, CancelFadesOutOverThirtyFrames) {
  for (int mode : {kSave, kLoad}) {
    SCOPED_TRACE(mode);
    title_request = 0;
    open(mode);
    frame(mode, {kKeyCancel});
    EXPECT_EQ(sounds_started(), (std::vector<int>{kSoundCancel}));
    EXPECT_EQ(save_screen_state, 1);
    EXPECT_EQ(until_closed(mode), 29);
    // Cancelling the load screen goes back to the title, the save screen to the field.
    EXPECT_EQ(title_request, mode == kLoad ? 1 : 0);
    EXPECT_EQ(sprites[810], nullptr);
  }
}

TEST_F(SaveLoadScreen, LoadingPutsTheSavedGameBack) {
  play_state(0);
  save_through_screen(1);
  scramble();
  script_lines = {L"showtext:hello", L"END"};
  event_running = 1;

  open(kLoad);
  EXPECT_EQ(save_cursor, 2);   // the slot chosen last
  EXPECT_EQ(slot_texts[1], L"Hall of mirrors 0");
  frame(kLoad, {kKeyAccept});
  EXPECT_EQ(sounds_started(), (std::vector<int>{7}));
  EXPECT_EQ(save_screen_state, 2);

  EXPECT_EQ(current_map, 2);
  EXPECT_EQ(player_x, 320);
  EXPECT_EQ(player_y, 256);
  EXPECT_EQ(player_graphic, 2);
  EXPECT_EQ(endings_mask, 5);
  EXPECT_EQ(camera_x, 0);
  EXPECT_EQ(camera_y, 16);
  EXPECT_EQ(loaded_map, -1);
  EXPECT_EQ(player_facing, 2);
  EXPECT_EQ(flags[3], 1);
  EXPECT_EQ(flags[300], 7);
  EXPECT_EQ(music_channels[0].file_name, L"BGM/night.ogg");
  EXPECT_EQ(music_channels[1].file_name, L"chap1/SE/wind.ogg");
  EXPECT_EQ(music_channels[0].mode, 1);
  EXPECT_EQ(map_shade_target, 4000);
  EXPECT_EQ(inventory, (LineList{L"Key", L"Lamp"}));
  EXPECT_EQ(party_graphics[2], 5);
  EXPECT_EQ(party_names[2], L"Sora");
  EXPECT_EQ(party[1], 2);
  EXPECT_EQ(party_inventories[1], (LineList{L"rope"}));
  EXPECT_EQ(party_set, 1);
  EXPECT_EQ(chaser_placed, 1);
  EXPECT_EQ(play_seconds, 3725);
  EXPECT_EQ(chaser.x, 64);
  EXPECT_EQ(chaser.entry_y, 160);
  EXPECT_EQ(chaser.graphic, 2);
  EXPECT_EQ(chaser.map, 1);
  EXPECT_EQ(chaser_hold_after_load, 1);
  EXPECT_EQ(chaser.enter_delay, 200);
  EXPECT_EQ(chaser_reposition, 1);
  EXPECT_EQ(keep_shade_on_entry, 1);
  EXPECT_EQ(zapping_active, 1);
  EXPECT_EQ(zap_target_map, 3);
  EXPECT_EQ(zap_stored_party[2], 8);
  EXPECT_EQ(zap_stored_chapter, 2);
  EXPECT_EQ(zap_stored_names[0], L"Yuki");

  // The script is reset in the screen's last frame.
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(until_closed(kLoad), 147);
  EXPECT_EQ(event_running, 0);
  EXPECT_TRUE(script_lines.empty());
  EXPECT_EQ(script_line, 0);
  EXPECT_EQ(title_request, 0);
}

TEST_F(SaveLoadScreen, AMapNameNoLongerListedKeepsTheCurrentMap) {
  play_state(0);
  save_through_screen(0);
  map_names[2] = L"Renamed";
  current_map = 3;
  open(kLoad);
  frame(kLoad, {kKeyAccept});
  EXPECT_EQ(save_screen_state, 2);
  EXPECT_EQ(current_map, 3);
  EXPECT_EQ(player_x, 320);
}

TEST_F(SaveLoadScreen, AnEmptySlotCannotBeLoaded) {
  open(kLoad);
  frame(kLoad, {kKeyAccept});
  EXPECT_EQ(save_screen_state, 0);
  EXPECT_EQ(sounds_started(), (std::vector<int>{}));
  EXPECT_EQ(save_screen_timer, 0);   // the keys wait again
}

// Slot files that cannot hold their header and map name are refused: nothing is
// read, the cancel sound plays and the screen goes on choosing.
TEST_F(SaveLoadScreen, MissingAndTooShortSlotFilesAreRefused) {
  struct Case {
    const char* what;
    int size;   // -1: no file
  };
  const std::vector<Case> cases = {{"missing", -1}, {"empty", 0}, {"591 bytes", 591}};
  SaveFileBuilder general(support::general_file_shape());
  general.word("slot_state", 0, 2).text("slot_texts", "Saved\n \n ");
  SaveFileBuilder slot(support::slot_file_shape());
  slot.words("header", 640).text("map_name", sjis(L"Cellar"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.write(kGeneral, general.bytes());
    std::filesystem::remove(dir_.path() + "/" + slot_file(0));
    if (c.size >= 0) dir_.write(slot_file(0), slot.bytes().substr(0, static_cast<std::size_t>(c.size)));
    scene = 2;
    player_x = 777;
    current_map = 3;
    open(kLoad);
    frame(kLoad, {kKeyAccept});
    EXPECT_EQ(sounds_started(), (std::vector<int>{kSoundCancel}));
    EXPECT_EQ(save_screen_state, 0);
    EXPECT_EQ(save_done_effect, 0);
    EXPECT_EQ(player_x, 777);
    EXPECT_EQ(current_map, 3);
    EXPECT_EQ(scene, 2);
    frame(kLoad, {kKeyCancel});
    until_closed(kLoad);
  }
}

// Slot files of other sizes fill what they hold; those below 8,000 bytes are of
// the older version.
TEST_F(SaveLoadScreen, ShortAndLongSlotFilesFillWhatTheyHold) {
  struct Case {
    const char* what;
    std::size_t size;
    bool flags_high, name_2, chaser_placed;
  };
  const std::vector<Case> cases = {
      {"header and map name", 592, false, false, false},
      {"33,872 bytes", 33872, true, false, false},
      {"whole", 34132, true, true, true},
      {"longer", 40000, true, true, true},
  };
  SaveFileBuilder general(support::general_file_shape());
  general.word("slot_state", 0, 2).text("slot_texts", "Saved\n \n ");
  SaveFileBuilder slot(support::slot_file_shape());
  slot.words("header", 640)
      .text("map_name", sjis(L"Cellar"))
      .word("flags_high", 0, 9)
      .text("party_name_2", "Sora")
      .word("chaser_placed", 0, 1);
  std::string longer = slot.bytes() + std::string(40000 - 34132, '\x7f');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.write(kGeneral, general.bytes());
    dir_.write(slot_file(0), longer.substr(0, c.size));
    flags[256] = -1;
    party_names[2] = L"?";
    chaser_placed = -1;
    scene = 2;
    open(kLoad);
    frame(kLoad, {kKeyAccept});
    EXPECT_EQ(save_screen_state, 2);
    EXPECT_EQ(current_map, 1);
    EXPECT_EQ(player_x, 640);
    EXPECT_EQ(flags[256], c.flags_high ? 9 : -1);
    EXPECT_EQ(party_names[2], c.name_2 ? L"Sora" : L"?");
    EXPECT_EQ(chaser_placed, c.chaser_placed ? 1 : -1);
    until_closed(kLoad);
  }
}

// A slot of the older version: its faces take the newer numbers and are
// translated through the old face list, for the panels only; the general file
// keeps the numbers it has, however often the screen opens and saves.
TEST_F(SaveLoadScreen, OldVersionFacesAreRenumberedOnceForTheirPanels) {
  LineList old_list;
  for (int i = 0; i < 60; ++i) old_list.push_back(L"old" + std::to_wstring(i) + L".png");
  old_list[8] = L"f20.png";    // old face 7 -> 8 -> f20.png, entry 20
  old_list[55] = L"f30.png";   // old face 51 -> 55 -> f30.png, entry 30
  std::string list_bytes;
  for (const auto& line : old_list) list_bytes += sjis(line) + "\n";
  dir_.write("face/face_listOLD.txt", list_bytes);
  SaveFileBuilder general(support::general_file_shape());
  general.word("slot_state", 0, 1).text("slot_texts", "Old save\n \n ");
  general.word("slot_faces", 0, 7).word("slot_faces", 1, 51).word("slot_faces", 6, 3);
  dir_.write(kGeneral, general.bytes());
  SaveFileBuilder slot(support::slot_file_shape());
  slot.words("header", 64).text("map_name", sjis(L"Hall")).word("party_graphics", 0, 7).word("party_graphics", 1, 51);
  dir_.write(slot_file(0), slot.bytes().substr(0, 7500));

  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    open(kSave);
    EXPECT_EQ(slot_faces_shown[0], 20);
    EXPECT_EQ(slot_faces_shown[1], 30);
    EXPECT_EQ(slot_faces_shown[6], 3);   // third faces keep their numbers
    EXPECT_EQ(slot_faces[0], 7);
    EXPECT_EQ(slot_faces[1], 51);
    // Save into slot 2, then open again.
    press(kSave, kKeyDown);
    press(kSave, kKeyDown);
    frame(kSave, {kKeyAccept});
    EXPECT_EQ(slot_faces_shown[0], 20);
    until_closed(kSave);
    const std::string on_disk = file(kGeneral);
    EXPECT_EQ(support::field_word(support::general_file_shape(), on_disk, "slot_faces", 0), 7);
    EXPECT_EQ(support::field_word(support::general_file_shape(), on_disk, "slot_faces", 1), 51);
    EXPECT_EQ(support::field_word(support::general_file_shape(), on_disk, "slot_state", 0), 1);
  }

  // Loading the old slot gives the party the same faces.
  scene = 2;
  open(kLoad);
  press(kLoad, kKeyUp);
  press(kLoad, kKeyUp);
  frame(kLoad, {kKeyAccept});
  EXPECT_EQ(save_screen_state, 2);
  EXPECT_EQ(party_graphics[0], 20);
  EXPECT_EQ(party_graphics[1], 30);
}

// The face list of the older version lacks two faces the current one has (f3 and
// f7).  A slot it saved shows, on its panel and in the loaded party, the very
// pictures its old face numbers named; a slot file older still has its numbers
// renumbered first.
TEST_F(SaveLoadScreen, OldVersionFacesShowTheSamePicturesOnThePanelAndAfterLoading) {
  struct Case {
    const char* what;
    std::size_t slot_file_size;
    std::int32_t first, second;          // faces as the files hold them
    std::wstring first_name, second_name;
  };
  const Case cases[] = {
      {"a slot file of the older version", 34132, 4, 7, L"f5.png", L"f9.png"},
      {"a slot file older still", 7500, 4, 7, L"f5.png", L"f10.png"},   // 7 is renumbered 8 first
  };
  std::string old_list = "none\n";
  for (int k = 1; k < kFaceCount; ++k)
    if (k != 3 && k != 7) old_list += "f" + std::to_string(k) + ".png\n";
  dir_.write("face/face_listOLD.txt", old_list);
  // Each face picture has its own pixels; there is no black picture for face 0.
  auto face_pixels = [](int k) { return support::unique_pixels(48, 48, static_cast<std::uint8_t>(k)); };
  for (int k = 1; k < kFaceCount; ++k)
    dir_.write("face/f" + std::to_string(k) + ".png", support::png_bytes(support::PngKind::Rgba, 48, 48, face_pixels(k)));
  auto index_of = [](const std::wstring& name) {
    return static_cast<int>(std::find(face_names.begin(), face_names.end(), name) - face_names.begin());
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFileBuilder general(support::general_file_shape());
    general.word("slot_state", 0, 1).text("slot_texts", "Old save\n \n ").word("save_cursor", 0, 1);
    general.word("slot_faces", 0, c.first).word("slot_faces", 1, c.second);
    dir_.write(kGeneral, general.bytes());
    SaveFileBuilder slot(support::slot_file_shape());
    slot.words("header", 64).text("map_name", sjis(L"Hall"));
    slot.word("party_graphics", 0, c.first).word("party_graphics", 1, c.second);
    dir_.write(slot_file(0), slot.bytes().substr(0, c.slot_file_size));

    scene = 2;
    open(kLoad);
    const std::wstring names[2] = {c.first_name, c.second_name};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(slot_faces_shown[k], index_of(names[k]));
      int width = 0, height = 0;
      const bool same_picture = headless::ReadGraphPixels(graph_slots[kPanelFaceGraph + k].handle, &width,
                                                          &height) == face_pixels(index_of(names[k]));
      EXPECT_TRUE(same_picture);
    }
    frame(kLoad, {kKeyAccept});
    EXPECT_EQ(save_screen_state, 2);
    EXPECT_EQ(line_at(face_names, party_graphics[0]), c.first_name);
    EXPECT_EQ(line_at(face_names, party_graphics[1]), c.second_name);
    until_closed(kLoad);
  }
}

TEST_F(SaveLoadScreen, GeneralFileValuesOutsideTheirRangesAreMadeSafe) {
  struct Case {
    std::int32_t cursor_in_file;
    std::int32_t cursor_after;
  };
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{7, 3}, Case{2, 2}}) {
    SCOPED_TRACE(c.cursor_in_file);
    SaveFileBuilder general(support::general_file_shape());
    general.word("save_cursor", 0, c.cursor_in_file).text("slot_texts", "only one line");
    general.word("slot_state", 0, 2).word("slot_faces", 0, 9999).word("slot_faces", 1, -3);
    dir_.write(kGeneral, general.bytes());
    scene = 1;
    open(kSave);
    EXPECT_EQ(save_cursor, c.cursor_after);
    EXPECT_EQ(slot_texts, (LineList{L"only one line", L" ", L" "}));
    // Faces outside the face list show nothing.
    EXPECT_EQ(graph_slots[21].handle, 0);
    EXPECT_EQ(graph_slots[22].handle, 0);
    frame(kSave, {kKeyCancel});
    until_closed(kSave);
  }
}

TEST_F(SaveLoadScreen, PanelsFacesAndCursorAreLaidOut) {
  screen_pictures();
  SaveFileBuilder general(support::general_file_shape());
  general.word("slot_state", 0, 2).word("slot_state", 1, 2).text("slot_texts", "A\nB\n ");
  general.word("slot_faces", 0, 1).word("slot_faces", 1, 2).word("slot_faces", 2, 3).word("slot_faces", 3, 4);
  general.word("slot_faces", 7, 5).word("save_cursor", 0, 2);
  dir_.write(kGeneral, general.bytes());
  dir_.write(slot_file(0), std::string(34132, '\0'));
  dir_.write(slot_file(1), std::string(34132, '\0'));
  scene = 1;
  for (int n = 0; n < 120; ++n) frame(kSave);   // the panels slide in and settle

  const int x[3] = {save_panel_x[0], save_panel_x[1], save_panel_x[2]};
  EXPECT_LE(x[0], 63);
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(sprites[810 + k], nullptr);
    EXPECT_EQ(sprites[810 + k]->x, x[k]);
    EXPECT_EQ(sprites[810 + k]->y, 32 + 144 * k);
    EXPECT_EQ(sprites[810 + k]->alpha, k == 1 ? 255 : 100);
  }
  // Slot 0 has no third face: its second and third faces stand further right.
  ASSERT_NE(sprites[823], nullptr);
  EXPECT_EQ(sprites[823]->x, x[0] + 16);
  EXPECT_EQ(sprites[823]->y, 48);
  ASSERT_NE(sprites[814], nullptr);
  EXPECT_EQ(sprites[814]->x, x[0] + 86 + 42);
  ASSERT_NE(sprites[813], nullptr);
  EXPECT_EQ(sprites[813]->x, x[0] + 156 + 84);
  EXPECT_EQ(sprites[813]->scale_x, 512);
  EXPECT_EQ(sprites[813]->alpha, 100);
  ASSERT_NE(sprites[816], nullptr);
  EXPECT_EQ(sprites[816]->x, x[1] + 86);
  EXPECT_EQ(sprites[815]->x, x[1] + 156);
  EXPECT_EQ(sprites[815]->y, 48 + 144);
  EXPECT_EQ(sprites[815]->alpha, 255);
  EXPECT_EQ(sprites[825], nullptr);   // slot 2 is empty
  // The cursor arrows on the chosen row.
  ASSERT_NE(sprites[820], nullptr);
  EXPECT_EQ(sprites[820]->x, 40);
  EXPECT_EQ(sprites[820]->y, save_cursor_y);
  EXPECT_GE(save_cursor_y, 237);   // a quarter of the way each frame, to within 3 pixels
  EXPECT_EQ(sprites[819]->x, 600);
  EXPECT_EQ(sprites[819]->flags & kSpriteMirror, kSpriteMirror);
  // The candle of the save screen.
  ASSERT_NE(sprites[800], nullptr);
  EXPECT_EQ(sprites[800]->frame, 12);
  EXPECT_EQ(sprites[801]->blend, kSpriteBlendAdd);

  // After a save, the blood spreads over the chosen row.
  frame(kSave, {kKeyAccept});
  ASSERT_NE(sprites[821], nullptr);
  EXPECT_EQ(sprites[821]->y, 240);
  EXPECT_EQ(sprites[821]->scale_x, 100);
  EXPECT_EQ(sprites[821]->blend, kSpriteBlendAdd);
  EXPECT_EQ(blood_drop_count, 1);
  for (int n = 0; n < 10; ++n) frame(kSave);
  EXPECT_EQ(blood_spread, 60000);
  EXPECT_EQ(blood_drop_count, 5);
}

// The texts of every slot, read off one picture (drawn with a coded font sheet)
// for each place of the cursor: each panel shows its own slot's line and play
// time, or "NO DATA" for an empty slot; opaque under the cursor, half
// transparent on the other panels.
TEST_F(SaveLoadScreen, SlotTextsShowTheLineThePlayTimeOrNoData) {
  constexpr std::uint32_t kFontTag = 0xFF800000u;
  constexpr std::uint32_t kClear = 0xFF101010u;   // the screen's background
  constexpr int kHalf = 255 - 128;
  support::coded_image_in_slot(kFontSheetSlot, kFontTag, 512, 560);
  SaveFileBuilder general(support::general_file_shape());
  general.word("slot_state", 0, 2).word("slot_state", 2, 2).text("slot_texts", "Hall\n \nCellar");
  general.word("slot_play_seconds", 0, 3725).word("slot_play_seconds", 2, 359999).word("save_cursor", 0, 1);
  dir_.write(kGeneral, general.bytes());
  dir_.write(slot_file(0), std::string(34132, '\0'));
  dir_.write(slot_file(2), std::string(34132, '\0'));
  open(kSave);
  idle(kSave, 80);   // the panels slide in and settle
  struct Case {
    int x, y;   // from the slot's panel
    const wchar_t* text;
  };
  const std::vector<Case> slots[3] = {
      {{256, 48, L"Hall"}, {256, 108, L"1H 02M 05S"}},
      {{210, 83, L"NO DATA"}},
      {{256, 48, L"Cellar"}, {256, 108, L"99H 59M 59S"}},
  };
  std::vector<std::wstring> wanted;
  for (int k = 0; k < 3; ++k)
    for (const Case& c : slots[k]) wanted.push_back(c.text);
  for (int cursor = 1; cursor <= 3; ++cursor) {
    SCOPED_TRACE(cursor);
    if (cursor > 1) press(kSave, kKeyDown);
    idle(kSave, 10);
    ASSERT_EQ(save_cursor, cursor);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> px = headless::ReadGraphPixels(offscreen_handle, &w, &h);
    std::vector<std::wstring> shown;
    for (int k = 0; k < 3; ++k) {
      for (const Case& c : slots[k]) {
        const int x = save_panel_x[k] + c.x, y = 144 * k + c.y;
        shown.push_back(k == cursor - 1 ? support::coded_text_at(px, kFontTag, x, y)
                                        : support::coded_text_at(px, kFontTag, x, y, kHalf, kClear));
      }
    }
    EXPECT_EQ(shown, wanted);
  }
}

// A save that cannot be written tells the player and changes nothing, on disk or
// in the slot list.
TEST_F(SaveLoadScreen, AFailedSaveChangesNothingAndSaysSo) {
  play_state(0);
  save_through_screen(0);
  const std::string general_before = file(kGeneral);
  const std::string slot_before = file(slot_file(0));
  const std::string zapping_before = file(zapping_file(0));
  std::filesystem::create_directories(dir_.path() + "/" + kGeneral + ".new.tmp");

  play_state(1);
  open(kSave);
  frame(kSave, {kKeyAccept});
  EXPECT_EQ(sounds_started(), (std::vector<int>{kSoundCancel}));
  EXPECT_EQ(save_failed, 1);
  EXPECT_EQ(save_screen_state, 0);
  EXPECT_EQ(save_done_effect, 0);
  EXPECT_EQ(slot_state[0], 2);
  EXPECT_EQ(slot_texts[0], L"Hall of mirrors 0");
  EXPECT_EQ(slot_play_seconds[0], 3725);
  EXPECT_EQ(file(kGeneral), general_before);
  EXPECT_EQ(file(slot_file(0)), slot_before);
  EXPECT_EQ(file(zapping_file(0)), zapping_before);
  std::filesystem::remove(dir_.path() + "/" + kGeneral + ".new.tmp");
  EXPECT_EQ(leftovers(dir_), "");

  // The way clear again, the next try saves.
  idle(kSave, 41);
  frame(kSave, {kKeyAccept});
  EXPECT_EQ(save_failed, 0);
  EXPECT_EQ(save_screen_state, 2);
  EXPECT_EQ(slot_texts[0], L"Hall of mirrors 1");
  EXPECT_NE(file(kGeneral), general_before);
}

// A disk that fills up (the file-size limit stands in for it) in the middle of
// the general file: the screen says so and the files stay as they were.
TEST_F(SaveLoadScreen, AWriteCutShortByAFullDiskChangesNothing) {
  play_state(0);
  save_through_screen(0);
  const std::string general_before = file(kGeneral);
  const std::string slot_before = file(slot_file(0));
  play_state(1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40000, 40000};
    setrlimit(RLIMIT_FSIZE, &limit);
    open(kSave);
    frame(kSave, {kKeyAccept});
    _exit(save_failed == 1 && save_screen_state == 0 && slot_texts[0] == L"Hall of mirrors 0" ? 10 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 10);
  EXPECT_EQ(file(kGeneral), general_before);
  EXPECT_EQ(file(slot_file(0)), slot_before);
  EXPECT_EQ(leftovers(dir_), "");
}

// A child process saves two versions of a game in turn and is killed at many
// points: each of the three files is always one version or the other, whole, and
// the slot loads.
TEST_F(SaveLoadScreen, AKilledSaveLeavesEachFileOldOrNew) {
  slot_texts.assign(3, L" ");
  const auto version = [this](int v) {
    play_state(v);
    slot_state[0] = 2;
    slot_texts[0] = save_point_name;
    slot_play_seconds[0] = play_seconds;
  };
  std::string images[2][3];
  for (int v = 0; v < 2; ++v) {
    version(v);
    fill_save_header();
    const auto bytes = [](const RecordLayout& l) {
      const auto b = encode_record(l);
      return std::string(b.begin(), b.end());
    };
    images[v][0] = bytes(kSlotLayout);
    images[v][1] = bytes(kZappingSlotLayout);
    images[v][2] = bytes(kGeneralLayout);
  }
  version(0);
  ASSERT_TRUE(write_slot_files(0));
  const std::string paths[3] = {slot_file(0), zapping_file(0), kGeneral};
  int saw_new = 0;
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(support::kill_child_during(
        [&] {
          for (int n = 0; n < 100000; ++n) {
            version((n + 1) % 2);
            write_slot_files(0);
          }
        },
        static_cast<unsigned>(round * 397 % 20000 + (round % 8 == 7 ? 150000 : 0))));

    for (int f = 0; f < 3; ++f) {
      const std::string on_disk = file(paths[f]);
      ASSERT_TRUE(on_disk == images[0][f] || on_disk == images[1][f])
          << "round " << round << ", " << paths[f] << ", " << on_disk.size() << " bytes";
      saw_new += on_disk == images[1][f] ? 1 : 0;
    }
    scramble();
    slot_state[0] = 2;
    ASSERT_TRUE(slot_file_loadable(0));
    load_slot(0);
    EXPECT_TRUE(player_x == 320 || player_x == 352) << player_x;
    EXPECT_TRUE(zap_stored_names[0] == L"Yuki");
  }
  EXPECT_GT(saw_new, 0);
}

// A damaged file's position off the map puts the player on the map's edge.
TEST_F(SaveLoadScreen, APositionOffTheMapIsBroughtOntoIt) {
  struct Case {
    std::int32_t x, y;
    std::int32_t want_x, want_y;
  };
  for (const Case c : {Case{-2147483647 - 1, 2147483647, 0, 4064}, Case{5000, -40, 4064, 0}, Case{100, 200, 100, 200}}) {
    SCOPED_TRACE(c.x);
    SaveFileBuilder slot(support::slot_file_shape());
    slot.word("header", 0, c.x).word("header", 1, c.y).text("map_name", sjis(L"Hall"));
    dir_.write(slot_file(0), slot.bytes());
    load_slot(0);
    EXPECT_EQ(player_x, c.want_x);
    EXPECT_EQ(player_y, c.want_y);
    EXPECT_EQ(camera_x, c.want_x - 320);
    EXPECT_EQ(camera_y, c.want_y - 240);
  }
}

// A damaged file's chaser positions off the map are brought onto it; the chaser
// then enters at its entry after its delay and walks.  The stored side-episode
// leader may stand off the map: a tile just off it is kept, a far one is held
// within kPositionLimit.
TEST_F(SaveLoadScreen, ChaserPositionsOffTheMapAreBroughtOntoItStoredOnesHeldInRange) {
  constexpr std::int32_t kLargest = 2147483647, kSmallest = -2147483647 - 1;
  constexpr int kLastPixel = 4064;
  constexpr int kFramesUntilWalking = 230;   // the chaser enters after 200
  struct Stored {
    std::int32_t x, y, want_x, want_y;
  };
  for (const Stored s : {Stored{kSmallest, kLargest, -kPositionLimit, kPositionLimit},
                         Stored{-32, 4096, -32, 4096}, Stored{kPositionLimit + 1, -kPositionLimit - 1,
                                                             kPositionLimit, -kPositionLimit}}) {
    SCOPED_TRACE(s.x);
    SaveFileBuilder slot(support::slot_file_shape());
    slot.word("header", 0, 320).word("header", 1, 256).text("map_name", sjis(L"Hall"));
    slot.word("chaser_block", 0, kLargest).word("chaser_block", 1, kSmallest).word("chaser_block", 2, 1);
    slot.word("chaser_block", 3, kSmallest).word("chaser_block", 4, kLargest).text("chaser_map", sjis(L"Hall"));
    dir_.write(slot_file(0), slot.bytes());
    SaveFileBuilder zapping(support::zapping_file_shape());
    zapping.word("zap_stored_pos", 0, s.x).word("zap_stored_pos", 1, s.y);
    dir_.write(zapping_file(0), zapping.bytes());

    load_slot(0);
    EXPECT_EQ(chaser.x, kLastPixel);
    EXPECT_EQ(chaser.y, 0);
    EXPECT_EQ(chaser.entry_x, 0);
    EXPECT_EQ(chaser.entry_y, kLastPixel);
    EXPECT_EQ(zap_stored_pos[0], s.want_x);
    EXPECT_EQ(zap_stored_pos[1], s.want_y);
  }

  map_init_state = 2;
  for (int i = 0; i < kFramesUntilWalking; ++i) main_loop_step(false);
  EXPECT_EQ(chaser.present, 1);
  EXPECT_LT(chaser.y, kLastPixel);   // it walks up toward the player
  for (const std::int32_t v : {chaser.x, chaser.y}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kLastPixel);
  }
}
