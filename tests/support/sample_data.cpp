// The sample-sized data folder.
#include "support/sample_data.h"

#include <cstdint>
#include <string>
#include <vector>

#include "support/field_data_builders.h"
#include "support/image_files.h"
#include "support/ogg_writer.h"
#include "support/title_files.h"

namespace support {

namespace {

// One picture to write: a path below the data folder and the size plain_png gives it.
struct Picture {
  const char* path;
  int width, height;
};

// The pictures besides the title's, at the smallest size at which every
// rectangle cut from them lies inside.
constexpr Picture kPictures[] = {
    {"system_graphic/message_yazirusi.png", 24, 24},  {"system_graphic/name_window.png", 160, 32},
    {"system_graphic/face_waku.png", 128, 128},       {"system_graphic/select_line.png", 32, 16},
    {"system_graphic/sub_menu_waku.png", 128, 64},    {"system_graphic/item_menu_waku.png", 480, 64},
    {"system_graphic/save_window.png", 512, 128},     {"system_graphic/save_rousoku.png", 128, 128},
    {"system_graphic/save_rousoku_light.png", 128, 128}, {"system_graphic/save_rousoku_fire.png", 64, 256},
    {"system_graphic/save_blood1.png", 128, 128},     {"system_graphic/save_blood2.png", 32, 32},
    {"system_graphic/title_back.png", 512, 240},      {"system_graphic/staff_chap12.png", 512, 1024},
    {"system_graphic/cast_chap12.png", 512, 646},     {"system_graphic/dead_list.png", 512, 376},
    {"system_graphic/face_waku_red.png", 128, 128},   {"system_graphic/end_back.png", 512, 240},
    {"system_graphic/badend.png", 512, 128},          {"system_graphic/hand1.png", 256, 256},
    {"chap1/chara/hero.png", 96, 64},                 {"chap1/chara/girl.png", 96, 64},
    {"chap1/chara/ghost.png", 96, 64},                {"face/hero.png", 48, 48},
    {"face/girl.png", 48, 48},                        {"chap1/mapchip/hall.png", 256, 16},
};

// Each path gets a short tone from EncodeOggTone; the order of the list sets each tone's pitch.
constexpr const char* kSounds[] = {
    "SYSSE/MTH-SYS-SE001.ogg",   "SYSSE/MTH-SYS-SE002.ogg",   "SYSSE/MTH-SYS-SE003.ogg",
    "SYSSE/MTH-SYS-SE004.ogg",   "SYSSE/MTH-SYS-SE005.ogg",   "SYSSE/MTH-SYS-SE006.ogg",
    "SYSSE/MTH-SYS-SE007.ogg",   "SYSSE/MTH-SE_thunder01.ogg", "SYSSE/MTH-SE_thunder02.ogg",
    "SYSSE/MTH-SE_thunder03.ogg", "SYSSE/MTH-SYS-SE009.ogg",   "SYSSE/MTH-SYS-SE010.ogg",
    "BGM/MOTH-PC-005.ogg",       "BGM/MOTH-PC-GAMEOVER.ogg",  "chap1/SE/door.ogg",
};

// A picture of one colour with a lighter frame, so it shows where it lands.
std::string plain_png(int width, int height, std::uint32_t colour) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height, colour);
  // The top row and the bottom row, at the same x in one assignment, are overwritten with opaque
  // light grey 0xFFC0C0C0; the side columns keep the colour.
  for (int x = 0; x < width; ++x) px[x] = px[static_cast<std::size_t>(height - 1) * width + x] = 0xFFC0C0C0;
  return png_bytes(PngKind::Rgba, width, height, px);
}

std::string project_file() {
  ProjectDataBuilder project;
  std::vector<std::wstring> names, texts;
  for (int i = 0; i < 64; ++i) {
    // Sixty-four items: item 0 has a name and a two-part text, and every other item has only its
    // number prefix, such as "7:", and an empty text.
    names.push_back(i == 0 ? L"0:Rusty Key" : std::to_wstring(i) + L":");
    texts.push_back(i == 0 ? L"An old key.,It might open something." : L"");
  }
  project.set_lines(ProjectDataBuilder::kItemNames, names);
  project.set_lines(ProjectDataBuilder::kItemTexts, texts);
  // The item table gets one value per item at position i * 20: 10 for item 0 and 500 for every
  // other item.
  for (int i = 0; i < 64; ++i) project.set_i32(ProjectDataBuilder::kItemTable, i * 20, i == 0 ? 10 : 500);
  return project.bytes();
}

// A room of floor with walls around it; chip 0 (outside) everywhere else.
std::string map_file(int left, int top, int right, int bottom) {
  MapDataBuilder map;
  map.chip_set("hall.png");
  // The loops run one chip beyond the room on each side, so the floor (chip 1) gets a one-chip
  // ring of chip 2. For map_file(5, 4, 15, 12) the floor is columns 5..15 by rows 4..12, and the
  // ring is columns 4 and 16 and rows 3 and 13.
  for (int row = top - 1; row <= bottom + 1; ++row)
    for (int col = left - 1; col <= right + 1; ++col) {
      const bool inside = row >= top && row <= bottom && col >= left && col <= right;
      map.layer(MapDataBuilder::kGround, col, row, inside ? 1 : 2);
    }
  map.place(1, 0, 0, 1, 1).page_count(1, 1);
  return map.bytes();
}

}  // namespace

// Writes every file straight into dir: the title files with two-second songs, a blank kanji sheet,
// the pictures, the sounds, and then the chapter data, maps, scripts and victims list.
void write_sample_data(const TempDir& dir) {
  TitleFileOptions title;
  title.songs = true;
  title.song_seconds = 2.0;
  write_title_files(dir, title);
  // Every pixel of the 1008 by 21 sheet is 0.
  std::vector<std::uint32_t> kanji(1008 * 21, 0);
  dir.write("chap1/kanji.png", png_bytes(PngKind::Rgba, 1008, 21, kanji));

  std::uint32_t colour = 0xFF304050;
  for (const Picture& p : kPictures) {
    dir.write(p.path, plain_png(p.width, p.height, colour));
    // Each picture gets the previous colour plus 0x00081018, so neighbours differ: the first is
    // 0xFF304050 and the second 0xFF385068. Later channels carry into each other, but the alpha
    // byte stays 0xFF through all 26 pictures.
    colour += 0x00081018;
  }
  OggTone tone;
  // Each sound is tone.rate / 2 frames long, and each one is 40 Hz higher than the one before, so
  // no two sounds are alike.
  tone.frames = tone.rate / 2;
  for (const char* path : kSounds) {
    dir.write(path, EncodeOggTone(tone));
    tone.frequency_hz += 40.0;
  }

  dir.write("chap1/project.dat", project_file());
  // The map list names map 0 and map 1, which match mapdata0.dat, mapdata1.dat and the two script
  // files below.
  dir.write("chap1/maplist.lst", sjis_lines({L"Hall", L"Cellar"}, "\r\n"));
  dir.write("chap1/chara.lst", sjis_lines({L"none", L"hero.png", L"girl.png", L"ghost.png"}, "\r\n"));
  std::vector<std::int32_t> attributes(1024, 0);
  // Attribute 1 goes to chips 0, 2, 4 and 5 of the 1024 entries, which include the outside chip
  // and the ring chip the maps use; the floor chip 1 keeps 0.
  for (int chip : {0, 2, 4, 5}) attributes[chip] = 1;
  dir.write("chap1/mapchip/hall.png.ata", chip_attribute_file(attributes, 1024));
  // The first map's room is 11 by 9 chips and the second's is 17 by 12.
  dir.write("chap1/mapdata/mapdata0.dat", map_file(5, 4, 15, 12));
  dir.write("chap1/mapdata/mapdata1.dat", map_file(2, 2, 18, 13));
  dir.write("chap1/SCRIPT_MAP0.dat",
            sjis_lines({L"SCRIPT1,0", L"gfxchange:0,hero.png,下,OFF,OFF,0,0,,0", L"setplayer:hero.png,Hero,,,0,,",
                        L"flag:1,ON", L"END_SCRIPT"},
                       "\r\n"));
  dir.write("chap1/SCRIPT_MAP1.dat",
            sjis_lines({L"SCRIPT1,0", L"showtext:,Something is coming!,,", L"flag:20,ON", L"END_SCRIPT"}, "\r\n"));
  dir.write("chap1/SE/se.lst", sjis_lines({L"door.wav"}, "\r\n"));
  dir.write("system_graphic/dead_list.txt",
            sjis_lines({L"1:1\\Hall\\Visitor\\A. Sample\\Found in the hall.\\Detail two.\\Detail three."}, "\r\n"));
}

}  // namespace support
