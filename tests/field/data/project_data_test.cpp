// Reading the project data file and loading a project.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "field/data/map_data.h"
#include "field/field.h"
#include "platform/headless.h"
#include "runtime/chapter_resources.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/debug_capture.h"
#include "support/field_data_builders.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

using support::ProjectDataBuilder;
using B = ProjectDataBuilder;

// Sixty-four entries "0:" to "63:", installed as item_names by SetUp, so a test can tell whether a
// read replaced the item names or left them alone.
const LineList kDefaultItems = [] {
  LineList items;
  for (int i = 0; i < 64; ++i) items.push_back(std::to_wstring(i) + L":");
  return items;
}();

// Each test starts with chapter "chapT", the tables sized as at start-up, the default item lists
// and a restarted debug capture, so the debug text seen later comes only from the test's own
// calls.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    chapter_name = L"chapT";
    graph_table_resize(256);  // as at start-up
    frame_table_resize(1024);
    sprite_table_resize(1024);
    item_names = kDefaultItems;
    item_texts.assign(64, L"");
    debug_.restart();
  }
  std::wstring new_debug_text() const { return debug_.text(); }
  support::DebugCapture debug_;
  // Stores the builder's bytes in the temporary folder; the default path sits under the chapter
  // folder named in SetUp, and a test without a chapter passes a path at the folder's root.
  void write(const ProjectDataBuilder& builder, const std::string& path = "chapT/project.dat") {
    dir_.write(path, builder.bytes());
  }
  support::TempDir dir_;
};

// One expectation: a word index within a block, counted in 32-bit words as set_i32 takes it, and a
// reader for the global field where that word should end up after the read.
struct Placement {
  const char* what;
  int block;
  std::size_t index;
  std::function<std::int32_t()> read;
};

TEST_F(ProjectFile, EveryIntegerBlockLandsInItsTable) {
  // The indexes follow each block's layout: ground and upper layers hold 128 by 128 words per map
  // in rows, so map 3 row 5 column 7 is 3*16384 + 5*128 + 7; starts hold x then y for each of 64
  // events per map; each event has 10 pages of 20 words whose word 7 lands in state[4], so state
  // begins at word 3 and word 19 is state[16]; items take 20 words each and maps 10 settings words
  // each.
  const std::vector<Placement> cases = {
      {"ground, first word", B::kGroundLayers, 0, [] { return project_ground_layers[0].value[0][0]; }},
      {"ground, map 3 row 5 column 7", B::kGroundLayers, 3 * 16384 + 5 * 128 + 7,
       [] { return project_ground_layers[3].value[5][7]; }},
      {"chip attribute 255", B::kChipAttributes, 255, [] { return chip_attributes[255]; }},
      {"present flag of one map", B::kEventPresentOneMap, 63, [] { return event_enabled[63]; }},
      {"present flag map 47 event 63", B::kEventPresent, 47 * 64 + 63,
       [] { return project_event_enabled[47 * 64 + 63]; }},
      {"page count map 5 event 2", B::kPageCounts, 5 * 64 + 2,
       [] { return project_page_counts[5 * 64 + 2]; }},
      {"start y map 7 event 3", B::kEventStarts, (7 * 64 + 3) * 2 + 1,
       [] { return project_event_start[7 * 64 + 3].y; }},
      {"page word 7 of map 2 event 4 page 6", B::kEventPages, ((2 * 64 + 4) * 10 + 6) * 20 + 7,
       [] { return event_pages[2][4][6].state[4]; }},
      {"last page word", B::kEventPages, 48 * 64 * 10 * 20 - 1,
       [] { return event_pages[47][63][9].state[16]; }},
      {"item 5 flag", B::kItemTable, 5 * 20, [] { return item_table[5].flag; }},
      {"upper, map 47 last cell", B::kUpperLayers, 47 * 16384 + 127 * 128 + 127,
       [] { return project_upper_layers[47].value[127][127]; }},
      {"map 9 shade", B::kMapSettings, 9 * 10 + 3, [] { return map_settings[9].shade; }},
      {"width of map 47 event 63", B::kEventWidths, 47 * 64 + 63, [] { return event_sizes[3071].w; }},
      {"width of map 0 event 0", B::kEventWidths, 0, [] { return event_sizes[0].w; }},
  };
  ProjectDataBuilder builder;
  // Blocks nothing reads are filled so that a misplaced read shows.
  for (int unused : {B::kSecondLayers, B::kChipSetNumbers, B::kReserved7, B::kReserved10,
                     B::kFourthLayers, B::kReserved21, B::kTextList}) {
    builder.fill(unused, 0x7F);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each case gets its own value 1000 + i, so a word landing in another case's field fails under
    // that case's name.
    builder.set_i32(cases[i].block, cases[i].index, 1000 + static_cast<std::int32_t>(i));
  }
  write(builder);
  // The file carries widths but no heights, and chip attributes end at index 255, so these preset
  // values must survive the read.
  for (EventExtent& size : event_sizes) size.h = 77;
  chip_attributes[256] = -5;

  ASSERT_TRUE(read_project_file());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].read(), 1000 + static_cast<std::int32_t>(i)) << cases[i].what;
  }
  // The word just before the written cell is still 0, so the row-major layout is not shifted by
  // one.
  EXPECT_EQ(project_ground_layers[3].value[5][6], 0);
  EXPECT_EQ(chip_attributes[256], -5);
  EXPECT_EQ(event_sizes[3071].h, 77);  // the file has no heights
  EXPECT_EQ(event_sizes[5].h, 77);
}

// Event start positions past the position limit are held at it; those just off
// the map stay where they are.
TEST_F(ProjectFile, FarEventStartsAreHeldWithinThePositionLimit) {
  ProjectDataBuilder builder;
  // Written from word 2*64*5, the start of map 5, as x,y pairs: event 0 gets (INT32_MAX,
  // INT32_MIN), event 1 gets (-32, 4096) and event 2 one past the limit each way; only the pairs
  // beyond kPositionLimit are clamped.
  const std::int32_t words[] = {INT32_MAX, INT32_MIN, -32, 4096, kPositionLimit + 1, -kPositionLimit - 1};
  for (std::size_t i = 0; i < std::size(words); ++i) builder.set_i32(B::kEventStarts, 2 * 64 * 5 + i, words[i]);
  write(builder);
  ASSERT_TRUE(read_project_file());
  const EventPosition* starts = &project_event_start[5 * 64];
  EXPECT_EQ(starts[0].x, kPositionLimit);
  EXPECT_EQ(starts[0].y, -kPositionLimit);
  EXPECT_EQ(starts[1].x, -32);
  EXPECT_EQ(starts[1].y, 4096);
  EXPECT_EQ(starts[2].x, kPositionLimit);
  EXPECT_EQ(starts[2].y, -kPositionLimit);
}

TEST_F(ProjectFile, TextBlocksKeepLineNumbersAndStopAtTheirOwnEnd) {
  ProjectDataBuilder builder;
  // The explicit length keeps the embedded NUL and the text after it; lines are expected split on
  // both CRLF and LF, the empty second line kept and nothing read past the NUL.
  builder.set_text(B::kMapNames, std::string("first\r\n\r\nthird\n\0after the end\n", 31));
  // A 12000-character line is expected back whole, and the non-ASCII name must survive the
  // conversion to wide text.
  builder.set_lines(B::kFlagNames, {L"旗0", std::wstring(12000, L'x')});
  // A block filled to its last byte has no terminator; neither the bytes after
  // it in the file nor the longer text of an earlier block may join it.
  builder.set_text(B::kItemNames, "0:key\n1:" + std::string(4096 - 8, 'k'));
  // The item texts are filled to 8192 bytes too, and the item table after them is filled with 'Z',
  // so an overrun of either text block would show as extra characters.
  builder.set_text(B::kItemTexts, std::string(8192, 'T'));
  builder.fill(B::kItemTable, 'Z');
  write(builder);

  ASSERT_TRUE(read_project_file());
  EXPECT_EQ(map_names, (LineList{L"first", L"", L"third"}));
  EXPECT_EQ(flag_names, (LineList{L"旗0", std::wstring(12000, L'x')}));
  ASSERT_EQ(item_names.size(), 2u);
  EXPECT_EQ(item_names[1], L"1:" + std::wstring(4096 - 8, L'k'));
  EXPECT_EQ(item_texts, (LineList{std::wstring(8192, L'T')}));
}

TEST_F(ProjectFile, EmptyTextBlockEmptiesItsList) {
  // A builder with nothing set gives empty text blocks, which must clear both a preset map list
  // and the sixty-four default item names.
  write(ProjectDataBuilder());
  map_names = {L"old"};
  ASSERT_TRUE(read_project_file());
  EXPECT_TRUE(map_names.empty());
  EXPECT_TRUE(item_names.empty());
}

// No file is written: the read reports failure without touching any list and, unlike a short file,
// leaves no debug text.
TEST_F(ProjectFile, MissingFileChangesNothing) {
  map_names = {L"kept"};
  EXPECT_FALSE(read_project_file());
  EXPECT_EQ(item_names, kDefaultItems);
  EXPECT_EQ(map_names, LineList{L"kept"});
  EXPECT_EQ(new_debug_text(), L"");
}

TEST_F(ProjectFile, ShortFileReportsFailureAndKeepsTablesPastItsEnd) {
  ProjectDataBuilder builder;
  builder.set_lines(B::kMapNames, {L"read"});
  builder.set_i32(B::kItemTable, 0, 42);
  builder.set_i32(B::kMapSettings, 0, 9);
  // The cut falls two bytes into the item table's first word, after every text block is complete:
  // map names are read, the map settings past the cut keep their preset value, and the debug text
  // must name both the function and the file path.
  builder.truncate(B::block_offset(B::kItemTable) + 2);
  write(builder);
  item_table[0].flag = 7;
  map_settings[0].reserved = 3;

  EXPECT_FALSE(read_project_file());
  EXPECT_EQ(map_names, LineList{L"read"});
  EXPECT_EQ(map_settings[0].reserved, 3);
  const std::wstring debug = new_debug_text();
  EXPECT_NE(debug.find(L"read_project_file()"), std::wstring::npos) << debug;
  EXPECT_NE(debug.find(L"chapT/project.dat"), std::wstring::npos) << debug;
}

TEST_F(ProjectFile, ShortFileKeepsTheTextListsItDidNotReach) {
  ProjectDataBuilder builder;
  builder.set_lines(B::kMapNames, {L"new map"});
  builder.set_lines(B::kFlagNames, {L"flag0", L"flag1", L"flag2"});
  builder.set_lines(B::kItemNames, {L"0:key", L"1:lamp"});
  builder.set_lines(B::kItemTexts, {L"a key", L"a lamp"});
  const LineList old_maps = {L"old map"};
  const LineList old_flags = {L"old flag"};
  const LineList old_texts = {L"old text"};
  const LineList new_flags = {L"flag0", L"flag1", L"flag2"};
  const LineList new_items = {L"0:key", L"1:lamp"};
  const LineList new_texts = {L"a key", L"a lamp"};
  // cut is the number of bytes kept; the lists are what each global should hold after the read.
  struct Case {
    const char* what;
    std::size_t cut;
    LineList maps, flags, items, texts;
  };
  // A block cut inside is read as far as its bytes go ("flag0" and "fl" from 8 bytes, "a k" from
  // 3), while every list whose block starts at or past the cut keeps its old value.
  const std::vector<Case> cases = {
      {"empty file", 0, old_maps, old_flags, kDefaultItems, old_texts},
      {"at the map names", B::block_offset(B::kMapNames), old_maps, old_flags, kDefaultItems,
       old_texts},
      {"inside the flag names", B::block_offset(B::kFlagNames) + 8, {L"new map"},
       {L"flag0", L"fl"}, kDefaultItems, old_texts},
      {"at the item names", B::block_offset(B::kItemNames), {L"new map"}, new_flags, kDefaultItems,
       old_texts},
      {"inside the item texts", B::block_offset(B::kItemTexts) + 3, {L"new map"}, new_flags,
       new_items, {L"a k"}},
      {"inside the item table", B::block_offset(B::kItemTable) + 1, {L"new map"}, new_flags,
       new_items, new_texts},
  };
  for (const Case& c : cases) {
    // Each case truncates a fresh copy, so every cut starts from the full data; truncate returns
    // the builder that write takes.
    ProjectDataBuilder cut = builder;
    write(cut.truncate(c.cut));
    // The globals and the debug capture are reset each round because the previous case's read
    // changed them.
    map_names = old_maps;
    flag_names = old_flags;
    item_names = kDefaultItems;
    item_texts = old_texts;
    debug_.restart();

    EXPECT_FALSE(read_project_file()) << c.what;
    EXPECT_EQ(map_names, c.maps) << c.what;
    EXPECT_EQ(flag_names, c.flags) << c.what;
    EXPECT_EQ(item_names, c.items) << c.what;
    EXPECT_EQ(item_texts, c.texts) << c.what;
    EXPECT_NE(new_debug_text().find(L"is shorter than"), std::wstring::npos) << c.what;
  }
}

TEST_F(ProjectFile, LoadAfterShortFileStillLoadsResourcesAndFirstScript) {
  const std::string black = support::png_bytes(support::PngKind::Rgba, 6, 4,
                                               std::vector<std::uint32_t>(24, 0xFF000000));
  const std::string walker = support::png_bytes(support::PngKind::Rgba, 3, 2,
                                                std::vector<std::uint32_t>(6, 0xFF123456));
  dir_.write("system_graphic/black.png", black);
  dir_.write("chapT/chara.lst", "none\r\nwalker.bmp\r\n");
  dir_.write("chapT/chara/walker.png", walker);
  dir_.write("chapT/mapchip/hall01.png", black);
  dir_.write("chapT/SCRIPT_MAP0.dat", "SCRIPT1,0\r\nEND_SCRIPT\r\n");
  ProjectDataBuilder builder;
  builder.set_lines(B::kFlagNames, {L"flag0"});
  builder.set_i32(B::kEventPresent, 9, 1);
  // The cut ends 3 bytes into the flag names: the read fails, yet load_project must go on to take
  // map 0's events, list the map chips and characters, load their images and read the first
  // script.
  write(builder.truncate(B::block_offset(B::kFlagNames) + 3));
  // Each part load_project fills starts with a previous value, so each expectation below proves it
  // was replaced; shown_map 0 makes word 9 of the present block map 0's event 9.
  shown_map = 0;
  event_enabled[9] = 0;
  mapchip_names = {L"previous.png"};
  chara_names = {L"none", L"previous"};
  script_map_lines = {L"previous"};
  current_map = 3;
  loaded_map = 3;

  load_project();
  EXPECT_NE(new_debug_text().find(L"read_project_file()"), std::wstring::npos);
  EXPECT_EQ(event_enabled[9], 1);
  EXPECT_EQ(mapchip_names.at(0), L"hall01.png");
  // chara_names keeps the listed "walker.bmp", yet the first character slot gets the width 3 of
  // walker.png; slot 8 gets a 6-pixel-wide image.
  EXPECT_EQ(chara_names, (LineList{L"none", L"walker.bmp"}));
  EXPECT_EQ(graph_slots[kFirstCharaSlot].width, 3);
  EXPECT_EQ(graph_slots[8].width, 6);
  EXPECT_EQ(script_map_lines, (LineList{L"SCRIPT1,0", L"END_SCRIPT"}));
  EXPECT_EQ(current_map, 0);
  EXPECT_EQ(loaded_map, -2);
}

// With no chapter the file comes from the folder's root; the expectation is that script_map_lines
// ends up empty even though a SCRIPT_MAP0.dat sits at the root.
TEST_F(ProjectFile, LoadWithoutChapterReadsWorkingFolderFile) {
  chapter_name.clear();
  ProjectDataBuilder builder;
  builder.set_lines(B::kMapNames, {L"entrance"});
  write(builder, "project.dat");
  dir_.write("SCRIPT_MAP0.dat", "SCRIPT1,0\nEND_SCRIPT\n");
  script_map_lines = {L"stale"};
  current_map = 5;
  loaded_map = 7;

  load_project();
  EXPECT_EQ(map_names, LineList{L"entrance"});
  EXPECT_TRUE(script_map_lines.empty());
  EXPECT_EQ(current_map, 0);
  EXPECT_EQ(loaded_map, -2);
}

// Map 2's entry at 2*64+9 must reach event_enabled[9] and page_counts[9] with 4, not map 3's 6,
// and the script read is map 0's although current_map and loaded_map started at 2.
TEST_F(ProjectFile, LoadWithChapterTakesShownMapEventsAndFirstScript) {
  ProjectDataBuilder builder;
  builder.set_i32(B::kEventPresent, 2 * 64 + 9, 1);
  builder.set_i32(B::kPageCounts, 2 * 64 + 9, 4);
  builder.set_i32(B::kPageCounts, 3 * 64 + 9, 6);
  write(builder);
  dir_.write("chapT/SCRIPT_MAP0.dat", "SCRIPT9,0\r\nmsg:hi\r\nEND_SCRIPT\r\n");
  shown_map = 2;
  current_map = 2;
  loaded_map = 2;

  load_project();
  EXPECT_EQ(event_enabled[9], 1);
  EXPECT_EQ(page_counts[9], 4);
  EXPECT_EQ(script_map_lines, (LineList{L"SCRIPT9,0", L"msg:hi", L"END_SCRIPT"}));
  EXPECT_EQ(current_map, 0);
  EXPECT_EQ(loaded_map, -2);
}

TEST_F(ProjectFile, LoadWithShownMapOutsideTheTableTakesNoMapsEvents) {
  // event_enabled keeps the file's one-map block; no map's entries are copied over it.
  write(ProjectDataBuilder()
            .set_i32(B::kEventPresentOneMap, 9, 3)
            .set_i32(B::kEventPresent, 47 * 64 + 9, 1)
            .set_i32(B::kPageCounts, 47 * 64 + 9, 1));
  // Maps 48 and -1 lie outside the 48-map table, so page_counts[9] keeps its preset 3 and map 47's
  // entries, written to catch a clamp to the last map, are not used; current_map still returns to
  // 0.
  for (int map : {48, -1}) {
    shown_map = map;
    event_enabled[9] = 0;
    page_counts[9] = 3;
    current_map = 4;
    load_project();
    EXPECT_EQ(event_enabled[9], 3) << map;
    EXPECT_EQ(page_counts[9], 3) << map;
    EXPECT_EQ(current_map, 0) << map;
  }
}

// No project file is written, so load_project fails: current_map, loaded_map and the script lines
// keep their values, while the sound effect list is still read with its CRLF endings removed.
TEST_F(ProjectFile, FailedLoadLeavesMapStateAloneAndStillLoadsSoundList) {
  current_map = 4;
  loaded_map = 4;
  script_map_lines = {L"kept"};
  dir_.write("chapT/SE/se.lst", "door.ogg\r\nstep.ogg\r\n");
  se_names.clear();
  load_project();
  EXPECT_EQ(current_map, 4);
  EXPECT_EQ(loaded_map, 4);
  EXPECT_EQ(script_map_lines, LineList{L"kept"});
  EXPECT_EQ(se_names, (LineList{L"door.ogg", L"step.ogg"}));
}

}  // namespace
