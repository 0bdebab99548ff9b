// The sample data as the game finds it: every file the title and the chapter
// need, pictures at the sizes the game cuts them at, tables at their file sizes,
// sounds that decode, scripts whose command words and names all lead somewhere,
// and archives that list and read exactly like the folder they were packed from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "e2e/sample_game.h"
#include "field/data/script_loading.h"
#include "field/field.h"
#include "field/script/command_table.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

struct PictureSize {
  const char* path;
  int width, height;
  bool exact;  // false: at least this size
};

// The pictures, at the smallest size at which every rectangle the game cuts from
// them lies inside (exact where the game goes by the size itself: character
// sheets by their height, faces cut as 48x48).
const PictureSize kPictures[] = {
    {"system_graphic/font.png", 512, 528, false},
    {"system_graphic/emberlyn.png", 256, 256, false},
    {"system_graphic/title_back_mask.png", 512, 240, false},
    {"system_graphic/title_new.png", 1003, 257, false},
    {"system_graphic/select_line_red.png", 32, 16, true},
    {"system_graphic/select_line.png", 32, 16, true},
    {"system_graphic/title_hosi.png", 96, 32, false},
    {"system_graphic/title_hosi_2.png", 96, 32, false},
    {"system_graphic/message_window.png", 1024, 128, false},
    {"system_graphic/message_yazirusi.png", 24, 24, false},
    {"system_graphic/name_window.png", 160, 32, false},
    {"system_graphic/face_waku.png", 128, 128, false},
    {"system_graphic/sub_menu_waku.png", 128, 64, false},
    {"system_graphic/item_menu_waku.png", 480, 64, false},
    {"system_graphic/save_window.png", 512, 128, false},
    {"system_graphic/save_rousoku.png", 128, 128, false},
    {"system_graphic/save_rousoku_light.png", 128, 128, false},
    {"system_graphic/save_rousoku_fire.png", 64, 256, false},
    {"system_graphic/save_yazirusi.png", 32, 64, false},
    {"system_graphic/load_rousoku.png", 128, 128, false},
    {"system_graphic/load_rousoku_light.png", 128, 128, false},
    {"system_graphic/load_rousoku_fire.png", 64, 256, false},
    {"system_graphic/save_blood1.png", 128, 128, false},
    {"system_graphic/save_blood2.png", 32, 32, false},
    {"system_graphic/title_back.png", 512, 240, false},
    {"system_graphic/staff_chap12.png", 512, 1024, false},
    {"system_graphic/cast_chap12.png", 512, 646, false},
    {"system_graphic/dead_list.png", 512, 376, false},
    {"system_graphic/face_waku_red.png", 128, 128, true},
    {"system_graphic/end_back.png", 512, 240, false},
    {"system_graphic/badend.png", 512, 128, false},
    {"system_graphic/hand0.png", 256, 256, false},
    {"system_graphic/hand1.png", 256, 256, false},
    {"system_graphic/hand2.png", 256, 256, false},
    {"system_graphic/hand3.png", 256, 256, false},
    {"system_graphic/hand4.png", 256, 256, false},
    {"system_graphic/null.png", 1, 1, false},
    {"system_graphic/black.png", 640, 480, false},
    {"system_graphic/dark.png", 128, 128, true},
    {"system_graphic/rain.png", 256, 256, true},
    {"system_graphic/fog.png", 320, 127, false},
    {"system_graphic/fog_orange.png", 320, 127, false},
    {"system_graphic/waku_moyou1.png", 960, 128, false},
    {"system_graphic/waku_moyou2.png", 480, 32, false},
    {"system_graphic/Window_skip.png", 1, 1, false},
    {"system_graphic/effect_rousoku.png", 1, 1, false},
    {"system_graphic/effect_onryou_blue.png", 1, 1, false},
    {"system_graphic/effect_hinotama_blue.png", 1, 1, false},
    {"system_graphic/effect_hinotama_red.png", 1, 1, false},
    {"chap1/kanji.png", 1008, 21, false},
    {"chap1/chara/ren.png", 96, 64, true},
    {"chap1/chara/mina.png", 96, 64, true},
    {"chap1/chara/keeper.png", 96, 64, true},
    {"chap1/chara/ghost.png", 96, 64, true},
    {"chap1/chara/cat.png", 96, 64, true},
    {"face/ren.png", 48, 48, true},
    {"face/mina.png", 48, 48, true},
    {"face/keeper.png", 48, 48, true},
    {"chap1/mapchip/mansion.png", 256, 16, false},
    {"chap1/mapchip/mansion_nami.png", 256, 16, false},
    {"bs/mina.png", 1, 1, false},
    {"chap1/bitmap/photo.png", 1, 1, false},
    {"EVENT_GRAPHIC/ghost.png", 640, 480, true},
};

// Width and height from a PNG file's header; (0, 0) when it is none.
std::pair<int, int> png_size(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
           int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
  };
  return {be32(16), be32(20)};
}

std::string plain(const std::string& relative) {
  return e2e::host_file(e2e::sample_data_folder(false) + "/" + relative);
}

LineList lines_of(const wchar_t* path) {
  LineList lines;
  read_text_lines(path, lines);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool holds(const LineList& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The name with its extension (from the last ".") replaced.
std::wstring with_extension(const std::wstring& name, const std::wstring& extension) {
  const std::size_t dot = name.rfind(L'.');
  return (dot == std::wstring::npos ? name : name.substr(0, dot)) + extension;
}

std::string narrow(const std::wstring& text) { return WideCharToMultiByte(932, text); }

}  // namespace

TEST(SampleData, PicturesHaveTheSizesTheGameCutsThemAt) {
  for (const PictureSize& p : kPictures) {
    const auto [w, h] = png_size(plain(p.path));
    if (p.exact) {
      EXPECT_EQ(w, p.width) << p.path;
      EXPECT_EQ(h, p.height) << p.path;
    } else {
      EXPECT_GE(w, p.width) << p.path;
      EXPECT_GE(h, p.height) << p.path;
    }
  }
  // The kanji sheet is whole rows of 21-pixel cells, 48 to a row.
  const auto [kw, kh] = png_size(plain("chap1/kanji.png"));
  EXPECT_EQ(kw, 1008);
  EXPECT_EQ(kh % 21, 0);
}

TEST(SampleData, TablesHaveTheirFileSizes) {
  const std::pair<const char*, std::size_t> sizes[] = {
      {"chap1/kanji.dat", 262144},           {"chap1/project.dat", 15725280},
      {"chap1/mapdata/mapdata0.dat", 302120}, {"chap1/mapdata/mapdata1.dat", 302120},
      {"chap1/mapdata/mapdata2.dat", 302120}, {"chap1/mapdata/mapdata3.dat", 302120},
      {"chap1/mapchip/mansion.png.ata", 4096}, {"chap1/mapchip/mansion.png.nam", 2048},
  };
  for (const auto& [path, bytes] : sizes) EXPECT_EQ(plain(path).size(), bytes) << path;
}

TEST(SampleData, ChapterTablesLoadAsTheGameReadsThem) {
  e2e::SampleFolder folder;
  chapter_name = L"chap1";
  load_project();
  ASSERT_GE(item_names.size(), 64u);
  EXPECT_EQ(item_names[0], L"0:Rusty Key");
  EXPECT_EQ(item_names[1], L"1:Old Photo");
  EXPECT_EQ(item_names[63], L"63:");
  EXPECT_EQ(item_texts[0], L"An old iron key from the keeper.,It opens the front door of the house.");
  EXPECT_EQ(item_table[0].flag, 10);
  EXPECT_EQ(item_table[1].flag, 11);
  EXPECT_EQ(item_table[2].flag, 500);  // a flag no script sets
  // The map names, before any map is loaded (a suspended game is resumed then).
  ASSERT_GE(map_names.size(), 4u);
  EXPECT_EQ(std::vector<std::wstring>(map_names.begin(), map_names.begin() + 4),
            (std::vector<std::wstring>{L"Courtyard", L"Hall", L"Attic", L"Cellar"}));
  // The glyph table maps the ideographic space to the blank cell 0 and a kanji to a
  // cell of the sheet.
  const std::string table = plain("chap1/kanji.dat");
  auto glyph = [&](int lead, int trail) {
    std::int32_t g = 0;
    std::memcpy(&g, table.data() + (lead * 256 + trail) * 4, 4);
    return g;
  };
  EXPECT_EQ(glyph(0x81, 0x40), 0);
  EXPECT_GT(glyph(0x8A, 0xD9), 0);  // 館
  // Victims: line k is name tag k + 1.
  const LineList victims = lines_of(L"system_graphic/dead_list.txt");
  ASSERT_FALSE(victims.empty());
  for (std::size_t k = 0; k < victims.size(); ++k)
    EXPECT_EQ(victims[k].substr(0, victims[k].find(L':')), std::to_wstring(k + 1)) << k;
}

TEST(SampleData, EverySoundDecodes) {
  e2e::SampleFolder folder;
  const std::vector<std::string> needed = {
      "SYSSE/MTH-SYS-SE001.ogg", "SYSSE/MTH-SYS-SE002.ogg", "SYSSE/MTH-SYS-SE003.ogg",
      "SYSSE/MTH-SYS-SE004.ogg", "SYSSE/MTH-SYS-SE005.ogg", "SYSSE/MTH-SYS-SE006.ogg",
      "SYSSE/MTH-SYS-SE007.ogg", "SYSSE/MTH-SE_thunder01.ogg", "SYSSE/MTH-SE_thunder02.ogg",
      "SYSSE/MTH-SE_thunder03.ogg", "SYSSE/MTH-SYS-SE009.ogg", "SYSSE/MTH-SYS-SE010.ogg",
      "BGM/MOTH-PC-OP01.ogg", "BGM/MOTH-PC-OP06.ogg", "BGM/MOTH-PC-005.ogg", "BGM/MOTH-PC-GAMEOVER.ogg"};
  const std::vector<std::string> all = e2e::files_below(e2e::sample_data_folder(false));
  for (const std::string& path : needed)
    EXPECT_NE(std::find(all.begin(), all.end(), path), all.end()) << path;
  for (const std::string& path : all) {
    if (!path.ends_with(".ogg")) continue;
    const SoundHandle sound = LoadSoundFile(std::wstring(path.begin(), path.end()).c_str(), 3, -1);
    headless::SoundInfo info{};
    ASSERT_TRUE(headless::InspectSound(sound, &info)) << path;
    EXPECT_GT(info.frames, 0) << path;
    FreeSound(sound);
  }
}

// Every command line of every page names a command the game knows, and every map,
// character, sound effect, face and file a script names exists.
TEST(SampleData, ScriptsUseKnownCommandsAndNamesThatExist) {
  e2e::SampleFolder folder;
  const LineList maps = lines_of(L"chap1/maplist.lst");
  const LineList characters = lines_of(L"chap1/chara.lst");
  const LineList effects = lines_of(L"chap1/SE/se.lst");
  const std::set<std::wstring> markers = {L"endchoice", L"endbranch", L"選択終了", L"分岐終了"};
  const std::set<std::wstring> hiding = {L"", L"none", L"なし"};
  std::vector<std::string> problems;
  // Notes a problem with a line unless ok.
  auto need = [&](bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  };
  auto file_exists = [&](const std::wstring& path) { return disk_file_exists(path.c_str()); };
  int pages = 0;
  for (int map = 0; map < int(maps.size()); ++map) {
    const LineList lines = lines_of((L"chap1/SCRIPT_MAP" + std::to_wstring(map) + L".dat").c_str());
    bool in_block = false;
    std::vector<std::wstring> choices;
    for (const std::wstring& line : lines) {
      if (line.starts_with(L"SCRIPT")) {
        in_block = true;
        ++pages;
        continue;
      }
      if (line == L"END_SCRIPT") {
        in_block = false;
        need(choices.empty(), "a choice without its branch line on map " + std::to_string(map));
        continue;
      }
      if (!in_block) continue;
      std::wstring word, a[kScriptArgCount];
      parse_command_line(line, word, a);
      const std::string where = narrow(line);
      if (markers.count(line)) continue;
      if (word == L"branch" || word == L"▼") {
        std::erase(choices, a[0]);
        continue;
      }
      need(find_command(word) != nullptr, "unknown word: " + where);
      if (word == L"startchoice") choices = {a[0], a[1]};
      if (word == L"teleport" || word == L"setchase" || word == L"startzap") need(holds(maps, a[0]), where);
      if (word == L"gfxchange") need(holds(characters, a[1]), where);
      if (word == L"setchase" || word == L"startzap") need(holds(characters, a[3]), where);
      if (word == L"editparty") need(holds(characters, a[0]), where);
      if (word == L"se") need(holds(effects, a[0]), where);
      if (word == L"showface" || word == L"顔グラフィック")
        if (!hiding.count(a[0])) need(file_exists(L"face/" + with_extension(a[0], L".png")), where);
      if (word == L"setplayer")
        for (int k : {0, 2, 5})
          if (!a[k].empty()) need(file_exists(L"face/" + with_extension(a[k], L".png")), where);
      if (word == L"startzap")
        for (int k : {5, 7, 9})
          if (!a[k].empty()) need(file_exists(L"face/" + with_extension(a[k], L".png")), where);
      if (word == L"portrait" && !hiding.count(a[0]))
        need(file_exists(L"bs/" + with_extension(a[0], L".png")), where);
      if (word == L"setbmp") need(file_exists(L"chap1/bitmap/" + with_extension(a[0], L".png")), where);
      if (word == L"showcutin") need(file_exists(L"EVENT_GRAPHIC/" + with_extension(a[1], L".png")), where);
      if ((word == L"bgm" && !a[0].empty()) || word == L"jingle" || word == L"bgmpoint")
        need(file_exists(L"BGM/" + with_extension(a[0], L".ogg")), where);
      if (word == L"ambientse" && !a[0].empty())
        need(file_exists(L"chap1/SE/" + with_extension(a[0], L".ogg")), where);
      if (word == L"voice") need(file_exists(with_extension(a[0], L".ogg")), where);
      const int voice = word == L"oldtext" ? 3 : word == L"showtext" ? 4 : -1;
      if (voice >= 0 && !hiding.count(a[voice])) need(file_exists(with_extension(a[voice], L".ogg")), where);
    }
  }
  EXPECT_GE(pages, 20);
  for (const std::wstring& effect : effects)
    need(file_exists(L"chap1/SE/" + with_extension(effect, L".ogg")), narrow(effect));
  for (std::size_t k = 1; k < characters.size(); ++k)
    need(file_exists(L"chap1/chara/" + characters[k]), narrow(characters[k]));
  EXPECT_EQ(problems, std::vector<std::string>{});
}

// The archives hold every file of the folder, byte for byte, and list each folder
// in the order the disk lists the plain folder (the face numbers in save files
// are positions in the face listing).
TEST(SampleData, ArchivesListAndReadLikeTheFolders) {
  e2e::SampleFolder folder(/*packed=*/true);
  set_use_archives(1);
  set_archive_extension(L"bcx");
  set_archive_priority(0);
  set_archive_key_string(archive_key_setting().c_str());
  const std::string plain_root = e2e::sample_data_folder(false);
  for (const std::string& path : e2e::files_below(plain_root)) {
    const std::wstring game_path(path.begin(), path.end());
    const FileHandle file = file_open(game_path.c_str(), 0);
    ASSERT_GT(file, 0) << path;
    const std::string expected = e2e::host_file(plain_root + "/" + path);
    std::string bytes(expected.size() + 1, '\0');
    const int read = file_read(bytes.data(), std::uint32_t(bytes.size()), file);
    file_close(file);
    bytes.resize(std::size_t(std::max(read, 0)));
    EXPECT_TRUE(bytes == expected) << path << ": " << bytes.size() << " bytes read of " << expected.size();
  }
  // The listings the game makes: faces, chip sets (and the pictures of a folder
  // with many files, in mixed case).
  for (const wchar_t* dir : {L"face", L"chap1/mapchip", L"system_graphic"}) {
    std::wstring packed, on_disk;
    EXPECT_GT(list_files(L"*.png", packed, dir), 0);
    const std::wstring disk_folder = std::wstring(plain_root.begin(), plain_root.end()) + L"/" + dir;
    list_disk_files(L"*.png", on_disk, disk_folder.c_str());
    EXPECT_EQ(narrow(packed), narrow(on_disk)) << narrow(dir);
  }
}
