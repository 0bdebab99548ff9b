// The chapter resource loader over real files in a data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "platform/headless.h"
#include "runtime/chapter_resources.h"
#include "runtime/sprites.h"
#include "support/archive_writer.h"
#include "support/image_files.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

namespace {

// Every fixed image with a small size of its own; a few get the sizes their
// frames are cut for.
const std::vector<std::string> kSystemImages = {
    "null.png", "message_yazirusi.png", "black.png", "face_waku_red.png", "face_waku.png",
    "save_window.png", "save_rousoku.png", "save_rousoku_light.png", "save_rousoku_fire.png",
    "save_yazirusi.png", "save_blood1.png", "save_blood2.png", "load_rousoku.png",
    "load_rousoku_light.png", "load_rousoku_fire.png", "sub_menu_waku.png", "item_menu_waku.png",
    "dark.png", "waku_moyou1.png", "waku_moyou2.png", "font.png", "fog.png", "fog_orange.png",
    "effect_rousoku.png", "effect_onryou_blue.png", "effect_hinotama_blue.png",
    "effect_hinotama_red.png", "select_line.png", "Window_skip.png", "name_window.png",
};

// Encodes a w x h RGBA PNG of one colour and returns its bytes, so the same image can go to a disk
// file or into an archive.
std::string png_file(int w, int h) {
  return support::png_bytes(support::PngKind::Rgba, w, h,
                            std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF336699));
}

void png(const support::TempDir& dir, const std::string& relative, int w, int h) {
  dir.write(relative, png_file(w, h));
}

// Each fixed image gets width 3 plus its place in kSystemImages and height 5, so a slot's width
// shows which file filled it: font.png is the 21st name, so it is 23 wide. The message window and
// rain images get the sizes their frames are cut from.
void system_graphics(const support::TempDir& dir) {
  int size = 3;
  for (const std::string& name : kSystemImages) png(dir, "system_graphic/" + name, size++, 5);
  png(dir, "system_graphic/message_window.png", 1024, 128);
  png(dir, "system_graphic/rain.png", 256, 256);
}

// Lets one EXPECT_EQ compare a frame's slot and source rectangle, using the defaulted member-wise
// comparison.
struct Rect {
  int slot, x, y, w, h;
  bool operator==(const Rect&) const = default;
};
Rect rect_of(int frame) {
  const SpriteFrame& f = frames[frame];
  return Rect{f.graph_slot, f.src_x, f.src_y, f.width, f.height};
}

}  // namespace

TEST(ChapterResources, FixedSlotsAndTheirFrames) {
  support::TempDir dir;
  system_graphics(dir);
  support::enlarge_sprite_tables();
  chapter_name = L"chap1";
  // The pen is set away from the origin to show that loading moves it back to (0, 0).
  pen_x = 9;
  pen_y = 9;
  load_chapter_resources();

  EXPECT_EQ(graph_slots[4].width, 1024);
  EXPECT_GT(graph_slots[6].handle, 0);
  EXPECT_NE(graph_slots[6].handle, graph_slots[4].handle);
  EXPECT_EQ(graph_slots[53].width, 3 + 20);   // font.png, the 21st name
  EXPECT_EQ(graph_slots[1].handle, 0);          // left to the screens
  EXPECT_EQ(graph_slots[54].handle, 0);         // left to the kanji sheet
  struct Case {
    int frame;
    Rect rect;
  };
  // Frame 4 takes the first 640 columns of the 1024-wide message window, and frame 6 takes the
  // rest from x 700 (700 + 324 = 1024). Slot 59's image is the 28th name, so it is 30 wide, and
  // frame 59 starts at 8 % 30 = 8.
  const std::vector<Case> cases = {
      {4, {4, 0, 0, 640, 128}},
      {6, {4, 700, 0, 324, 128}},
      {5, {5, 0, 0, 4, 5}},                  // whole message_yazirusi.png
      {8, {8, 0, 0, 640, 480}},
      {41, {40, 0, 1, 128, 28}},             // pen (0, 16) on a 5-pixel-high image
      {42, {40, 0, 3, 128, 16}},
      {44, {41, 0, 1, 480, 28}},
      {47, {43, 0, 0, 896, 736}},
      {48, {43, 208, 96, 896, 736}},
      {49, {43, 160, 192, 896, 736}},
      {51, {45, 0, 0, 960, 128}},
      {3, {47, 0, 0, 320, 127}},
      {57, {58, 0, 0, 3 + 26, 5}},
      {59, {59, 8 % (3 + 27), 0, 16, 16}},
      {7, {59, 24, 0, 8, 16}},
      {62, {62, 0, 0, 3 + 28, 5}},
      {1023, {254, 0, 0, 3 + 29, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(rect_of(c.frame), c.rect) << "frame " << c.frame;
  for (int k = 30; k <= 38; ++k) {
    EXPECT_EQ(frames[k].graph_slot, k);
    EXPECT_EQ(frames[k].width, 0);   // only bound to the slot
  }
  // The effect names are a fixed list and are present even when no image loads, as the next test
  // shows.
  EXPECT_EQ(effect_names, (LineList{L"none", L"ロウソク", L"怨霊(青)", L"火の玉(青)", L"火の玉(赤)"}));
  EXPECT_EQ(portrait_left_x, 0);
  EXPECT_EQ(portrait_right_x, 640);
  EXPECT_EQ(pen_x, 0);
  EXPECT_EQ(pen_y, 0);
}

TEST(ChapterResources, MissingImagesLeaveSlotsEmptyAndFramesAsTheyWere) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  // Frames 47 and 6 and slot 43 are preset, to show that loading with no images at all leaves the
  // frames as they were and the slots empty.
  frames[47] = SpriteFrame{43, 1, 2, 3, 4};
  frames[6] = SpriteFrame{4, 5, 6, 7, 8};
  graph_slots[43] = GraphSlot{0, 0, 0};
  chapter_name = L"chap1";
  load_chapter_resources();
  EXPECT_EQ(rect_of(47), (Rect{43, 1, 2, 3, 4}));
  EXPECT_EQ(rect_of(6), (Rect{4, 5, 6, 7, 8}));
  for (int slot : {2, 4, 8, 43, 53, 254}) EXPECT_EQ(graph_slots[slot].handle, 0) << slot;
  EXPECT_EQ(face_names.front(), L"none");
  EXPECT_EQ(mapchip_folder_exists, 0);
  EXPECT_EQ(effect_names.size(), 5u);
}

TEST(ChapterResources, TablesAtTheirFirstSizeTakeWhatFits) {
  support::TempDir dir;
  system_graphics(dir);
  chapter_name = L"chap1";
  load_chapter_resources();          // before start-up has enlarged the tables
  // The slot table keeps its first size, yet slot 4 and frame 6 still load because they lie within
  // it.
  EXPECT_EQ(graph_count(), kInitialGraphSlots);
  EXPECT_EQ(graph_slots[4].width, 1024);
  EXPECT_EQ(rect_of(6), (Rect{4, 700, 0, 324, 128}));
  EXPECT_EQ(effect_names.size(), 5u);
}

TEST(ChapterResources, CharacterListLoadsFromEntryOne) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  // Lines end in CR LF. The list mixes a header, a .bmp name, a name without an extension, three
  // paths that climb out or are rooted, and a subfolder path.
  dir.write("chap1/chara.lst", "header.png\r\nhero.bmp\r\nnodot\r\n../../escape.png\r\n"
                               "/abs.png\r\nC:evil.png\r\nsub/girl.png\r\n");
  png(dir, "chap1/chara/hero.png", 6, 7);
  png(dir, "chap1/chara/header.png", 1, 1);
  png(dir, "chap1/chara/sub/girl.png", 8, 9);
  // escape.png sits where ../../ from chap1/chara would reach, yet slot 67 stays empty, so such
  // paths are not followed.
  png(dir, "escape.png", 2, 2);
  // Slot 67 is emptied first, so any handle there could only come from this load.
  graph_slots[67] = GraphSlot{0, 0, 0};
  chapter_name = L"chap1";
  load_chapter_resources();
  EXPECT_EQ(chara_names.size(), 7u);
  // Entry i goes to slot 64 + i. The name keeps its .bmp ending, but the 6x7 image comes from
  // hero.png, the only file there.
  EXPECT_EQ(chara_names[1], L"hero.bmp");
  EXPECT_EQ(graph_slots[64].handle, 0);          // the first line is never loaded
  EXPECT_EQ(graph_slots[65].width, 6);
  EXPECT_EQ(graph_slots[65].height, 7);
  EXPECT_EQ(graph_slots[66].handle, 0);          // "nodot" has no file
  for (int slot : {67, 68, 69}) EXPECT_EQ(graph_slots[slot].handle, 0) << slot;
  EXPECT_EQ(graph_slots[70].width, 8);
}

TEST(ChapterResources, LongCharacterListStopsBeforeTheChipSetSlots) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  // A header and 200 entries would reach slot 264. Loading stops at kLastCharaSlot, leaving slots
  // from 190 on untouched, while every name is kept in the list.
  std::string list = "header\n";
  for (int i = 1; i <= 200; ++i) list += "c.png\n";
  dir.write("chap1/chara.lst", list);
  png(dir, "chap1/chara/c.png", 2, 3);
  chapter_name = L"chap1";
  load_chapter_resources();
  EXPECT_GT(graph_slots[kLastCharaSlot].handle, 0);
  EXPECT_EQ(graph_slots[190].handle, 0);
  EXPECT_EQ(graph_slots[199].handle, 0);
  EXPECT_EQ(graph_slots[254].handle, 0);         // the name window's slot (no image here)
  EXPECT_EQ(chara_names.size(), 201u);
}

TEST(ChapterResources, FaceAndMapChipListingsFromDisk) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  png(dir, "face/Girl_b.png", 1, 1);
  png(dir, "face/boy_a.png", 1, 1);
  dir.write("face/notes.txt", "x");
  png(dir, "chap2/mapchip/world.png", 1, 1);
  png(dir, "chap2/mapchip/House.png", 1, 1);
  chapter_name = L"chap2";
  // The face list starts with "none" and holds only the .png files. boy_a comes before Girl_b, an
  // order a plain character compare would reverse, so the names are sorted without regard to case.
  load_chapter_resources();
  // The lists hold the names alone: no empty entry after the last name.
  EXPECT_EQ(face_names, (LineList{L"none", L"boy_a.png", L"Girl_b.png"}));
  EXPECT_EQ(mapchip_folder_exists, 1);
  EXPECT_EQ(mapchip_names, (LineList{L"House.png", L"world.png"}));

  // A chapter without the folder keeps the list; no chapter looks at nothing.
  chapter_name = L"chap3";
  load_chapter_resources();
  EXPECT_EQ(mapchip_folder_exists, 0);
  EXPECT_EQ(mapchip_names[0], L"House.png");
  // A known list shows that an empty chapter name leaves the character names untouched.
  chara_names = {L"kept"};
  chapter_name.clear();
  load_chapter_resources();
  EXPECT_EQ(mapchip_folder_exists, 0);
  EXPECT_EQ(chara_names, (LineList{L"kept"}));
}

TEST(ChapterResources, SecondChapterReplacesWhatItsListReaches) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  dir.write("chap1/chara.lst", "h\na.png\nb.png\nc.png\n");
  dir.write("chap2/chara.lst", "h\nd.png\n");
  png(dir, "chap1/chara/a.png", 11, 1);
  png(dir, "chap1/chara/b.png", 12, 1);
  png(dir, "chap1/chara/c.png", 13, 1);
  png(dir, "chap2/chara/d.png", 14, 1);
  chapter_name = L"chap1";
  load_chapter_resources();
  chapter_name = L"chap2";
  load_chapter_resources();
  // chap2's list reaches only entry 1, so slot 65 takes d.png while slots 66 and 67 keep chap1's
  // b.png and c.png.
  EXPECT_EQ(graph_slots[65].width, 14);
  EXPECT_EQ(graph_slots[66].width, 12);
  EXPECT_EQ(graph_slots[67].width, 13);
}

TEST(ChapterResources, ChapterAndFacesFromArchives) {
  support::TempDir dir;
  support::enlarge_sprite_tables();
  support::ArchiveWriter chapter;
  chapter.add_file("chara.lst", "header\r\nhero.bmp\r\n")
      .add_file("chara/hero.png", png_file(6, 7), true)
      .add_file("mapchip/A.png", png_file(1, 1))
      .add_file("mapchip/b.png", png_file(1, 1));
  // An archive named after the chapter, beside the data folders, is read in place of a chap4
  // folder.
  chapter.write(dir.path() + "/chap4.bcx");
  support::ArchiveWriter faces;
  faces.add_file("cry.png", png_file(1, 1), true).add_file("smile.png", png_file(1, 1));
  faces.write(dir.path() + "/face.bcx");
  png(dir, "face/ignored.png", 1, 1);   // the archive stands in for the folder
  install_loader_file_access();         // images come through the file operations, as at start-up

  chapter_name = L"chap4";
  load_chapter_resources();
  // The list from the archive keeps its header line and the .bmp name, and hero.png from the
  // archive fills slot 65.
  EXPECT_EQ(chara_names, (LineList{L"header", L"hero.bmp"}));
  EXPECT_EQ(graph_slots[65].width, 6);
  EXPECT_EQ(graph_slots[65].height, 7);
  EXPECT_EQ(mapchip_folder_exists, 1);
  // The archives' names alone, in table order, without an empty entry; the disk
  // folder beside the face archive is not looked at.
  EXPECT_EQ(mapchip_names, (LineList{L"A.png", L"b.png"}));
  EXPECT_EQ(face_names, (LineList{L"none", L"cry.png", L"smile.png"}));
}
