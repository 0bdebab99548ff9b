// Loading a map's data file, its chip set and the map names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "field/data/map_data.h"
#include "field/field.h"
#include "platform/headless.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/debug_capture.h"
#include "support/field_data_builders.h"
#include "support/temp_dir.h"

namespace {

using support::MapDataBuilder;

// The map under test. Per-event tables are flat and indexed map * 64 + event, so map 4's events
// start at index 256.
constexpr int kMap = 4;

// Gives every word a distinct non-zero value. For word 3, page 2, event 5 that is 1 + 300000 +
// 2000 + 5 = 302006, which the test expects in state[0]. The + 1 keeps a zeroed word from
// matching.
std::int32_t page_value(int w, int p, int e) { return 1 + w * 100000 + p * 1000 + e; }

class MapData : public ::testing::Test {
 protected:
  // Sizes the graphic, frame and sprite tables as at start-up and sets both shown_map and
  // current_map. It also empties mapchip_names and restarts the debug capture, so new_debug_text
  // holds only what this test logs.
  void SetUp() override {
    chapter_name = L"chapM";
    graph_table_resize(256);  // as at start-up
    frame_table_resize(1024);
    sprite_table_resize(1024);
    shown_map = current_map = kMap;
    mapchip_names.clear();
    debug_.restart();
  }
  std::wstring new_debug_text() const { return debug_.text(); }
  support::DebugCapture debug_;
  // The file goes where map_data_read looks for it: chapM/mapdata/mapdata<map>.dat.
  void write_map(const MapDataBuilder& builder, int map = kMap) {
    dir_.write("chapM/mapdata/mapdata" + std::to_string(map) + ".dat", builder.bytes());
  }
  // The file is created empty first, then overwritten with a 2 by 2 PNG. That width of 2 is what
  // tells a chip image apart from the 4-pixel system image used below.
  void write_image(const std::string& name) {
    const std::string path = dir_.path() + "/chapM/mapchip/" + name;
    dir_.write("chapM/mapchip/" + name, "");
    ASSERT_TRUE(headless::WritePng({0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}, 2, 2, path));
  }
  support::TempDir dir_;
};

// The file carries 128 events of 10 pages of 20 words, plus their page counts. Only events 0-63
// fit the map's slot in event_pages and project_page_counts.
TEST_F(MapData, InterleavedPagesCountsAndSettingsArriveWhole) {
  MapDataBuilder builder;
  for (int e = 0; e < 128; ++e) {
    for (int p = 0; p < 10; ++p) {
      for (int w = 0; w < 20; ++w) builder.page_word(e, p, w, page_value(w, p, e));
    }
    builder.page_count(e, e % 11);
  }
  builder.settings({0, 1, 3, 200, 1, 1, 0, 0, 0, 0});
  write_map(builder);
  // Filling with 0x55 marks every untouched byte. If events 64-127 spilled over, map 5's first
  // page would no longer read 0x55555555.
  std::memset(event_pages, 0x55, sizeof(event_pages));

  map_data_read();
  for (int e = 0; e < 64; ++e) {
    for (int p = 0; p < 10; ++p) {
      const std::int32_t* words = reinterpret_cast<const std::int32_t*>(&event_pages[kMap][e][p]);
      for (int w = 0; w < 20; ++w) {
        ASSERT_EQ(words[w], page_value(w, p, e)) << "event " << e << " page " << p << " word " << w;
      }
    }
    // e % 11 runs 0 to 10, so counts of both 0 and 10 are checked.
    EXPECT_EQ(project_page_counts[kMap * 64 + e], e % 11);
  }
  // The pages of events 64-127 go nowhere.
  EXPECT_EQ(event_pages[kMap + 1][0][0].cond_type, 0x55555555);
  EXPECT_EQ(project_page_counts[(kMap + 1) * 64], 0);
  EXPECT_EQ(event_pages[kMap][5][2].state[0], page_value(3, 2, 5));
  EXPECT_EQ(map_settings[kMap].darkness, 1);
  EXPECT_EQ(map_settings[kMap].haze, 3);
  EXPECT_EQ(map_settings[kMap].shade, 200);
  EXPECT_EQ(map_settings[kMap].chaser_barred, 1);
}

// The extents are stored one less than the placed size: width 1 becomes 0, height 3 becomes 2, and
// width 0 becomes -1. Start positions are tiles times 32, for example tile (10, 20) becomes (320,
// 640). Of the four placements, only event 63 ends up enabled.
TEST_F(MapData, PlacementsLayersAndMapNames) {
  MapDataBuilder builder;
  builder.place(0, 2, 3, 1, 1)
      .place(5, 6, 7, 0, 3)       // width 0: absent
      .place(63, 10, 20, 2, 3)
      .place(64, 1, 1, 1, 1)      // beyond the map's 64 events
      .layer(MapDataBuilder::kGround, 7, 5, 301)
      .layer(MapDataBuilder::kUpper, 127, 127, 302)
      .layer(MapDataBuilder::kFlash, 0, 1, 303);
  write_map(builder);
  // Map names are Shift-JIS lines ending in CR LF. The empty middle line stays as an empty name
  // rather than being dropped.
  dir_.write("chapM/maplist.lst", support::sjis_lines({L"広間", L"", L"庭"}, "\r\n"));
  // This entry belongs to map 9, yet any load clears it, so enabled flags never carry over between
  // maps.
  project_event_enabled[9 * 64 + 1] = 1;  // another map: cleared by any load

  map_data_read();
  EXPECT_EQ(project_event_start[kMap * 64].x, 64);
  EXPECT_EQ(project_event_start[kMap * 64].y, 96);
  EXPECT_EQ(project_event_enabled[kMap * 64], 0);
  EXPECT_EQ(event_sizes[kMap * 64].w, 0);
  EXPECT_EQ(project_event_enabled[kMap * 64 + 5], 0);
  EXPECT_EQ(event_sizes[kMap * 64 + 5].w, -1);
  EXPECT_EQ(event_sizes[kMap * 64 + 5].h, 2);
  EXPECT_EQ(project_event_start[kMap * 64 + 63].x, 320);
  EXPECT_EQ(project_event_start[kMap * 64 + 63].y, 640);
  EXPECT_EQ(project_event_enabled[kMap * 64 + 63], 1);
  EXPECT_EQ(event_sizes[kMap * 64 + 63].w, 1);
  EXPECT_EQ(event_sizes[kMap * 64 + 63].h, 2);
  EXPECT_EQ(project_event_start[(kMap + 1) * 64].x, 0);
  EXPECT_EQ(project_event_enabled[9 * 64 + 1], 0);
  EXPECT_EQ(ground_layer.value[5][7], 301);
  EXPECT_EQ(upper_layer.value[127][127], 302);
  EXPECT_EQ(flash_layer.value[1][0], 303);
  EXPECT_EQ(map_names, (LineList{L"広間", L"", L"庭"}));
}

// Start tiles whose pixels pass 32 bits are held within kPositionLimit (tiles
// just off the map stay as they are); the extents wrap instead of overflowing.
TEST_F(MapData, ExtremePlacementValuesAreHeldOrWrapInsteadOfOverflowing) {
  // Tile kMax times 32 does not fit in 32 bits, so the start is held at kPositionLimit, and tile
  // kMin is held at -kPositionLimit. Tiles -1 and 128 become -32 and 4096 unchanged. A width of
  // kMin minus one wraps to kMax, and a height of kMax minus one is kMax - 1.
  constexpr std::int32_t kMax = 0x7fffffff;
  constexpr std::int32_t kMin = -kMax - 1;
  write_map(MapDataBuilder().place(10, kMax, kMin, kMin, kMax).place(11, -1, 128, 1, 1));
  map_data_read();
  EXPECT_EQ(project_event_start[kMap * 64 + 10].x, kPositionLimit);
  EXPECT_EQ(project_event_start[kMap * 64 + 10].y, -kPositionLimit);
  EXPECT_EQ(project_event_start[kMap * 64 + 11].x, -32);
  EXPECT_EQ(project_event_start[kMap * 64 + 11].y, 4096);
  EXPECT_EQ(event_sizes[kMap * 64 + 10].w, kMax);
  EXPECT_EQ(event_sizes[kMap * 64 + 10].h, kMax - 1);

  // With the event at pixel kMax, the search for tile kMax / 32 = 67108863 must find event 10
  // without overflowing. A result of 0 means no event was found.
  event_enabled[10] = 1;
  event_pos[10] = {kMax, kMax};
  EXPECT_EQ(find_event_at_tile(kMax / 32, kMax / 32), 10);
  EXPECT_EQ(find_event_at_tile(0, 0), 0);
}

struct PartsCase {
  const char* what;
  std::wstring name;
  LineList listing;
  std::vector<std::wstring> parts;
};

// A name ending in 01.png collects 02, 03 and so on while each next name is listed. A gap, or part
// 1 missing from the listing, stops the collection, and names are compared with case kept. Names
// without that ending are one part whether or not they are listed.
TEST(ChipSetParts, CountsListedPartsInOrder) {
  const std::vector<PartsCase> cases = {
      {"single", L"house.png", {}, {L"house.png"}},
      {"three parts", L"forest01.png", {L"a.png", L"forest01.png", L"forest02.png", L"forest03.png"},
       {L"forest01.png", L"forest02.png", L"forest03.png"}},
      {"listed out of order", L"forest01.png", {L"forest02.png", L"forest01.png"}, {L"forest01.png"}},
      {"part 1 not listed", L"forest01.png", {L"forest02.png"}, {}},
      {"gap after part 1", L"forest01.png", {L"forest01.png", L"forest03.png"}, {L"forest01.png"}},
      {"letter case counts", L"forest01.png", {L"Forest01.png"}, {}},
      {"short name is one part", L"a.png", {}, {L"a.png"}},
      {"empty name has no parts", L"", {L".png"}, {}},
      {"01 in other places is one part", L"t01a.png", {}, {L"t01a.png"}},
  };
  for (const PartsCase& c : cases) EXPECT_EQ(chip_set_parts(c.name, c.listing), c.parts) << c.what;

  // The loop builds m01.png through m09.png, then m010.png, m011.png and m012.png. The check is on
  // how many parts come back from that listing.
  LineList twelve;
  for (int k = 1; k <= 12; ++k) twelve.push_back(L"m0" + std::to_wstring(k) + L".png");
  EXPECT_EQ(chip_set_parts(L"m01.png", twelve).size(), 10u);
}

// Each part's 256-entry attribute table fills the next 256 entries. Chip images go to slots
// 190-192 and animation images to slots 7-9, so a missing part leaves a gap in each range. Part
// 3's animation image replaces the chapter's own image in slot 9.
TEST_F(MapData, ThreePartChipSetFillsItsTablesAndSlots) {
  write_map(MapDataBuilder().chip_set("forest01.png"));
  mapchip_names = {L"forest01.png", L"forest02.png", L"forest03.png"};
  for (int k = 1; k <= 3; ++k) {
    dir_.write("chapM/mapchip/forest0" + std::to_string(k) + ".png.ata",
               support::chip_attribute_file(std::vector<std::int32_t>(256, k), 256));
  }
  write_image("forest01.png");
  write_image("forest03.png");  // part 2 has no image
  dir_.write("chapM/mapchip/forest01.png.nam", support::chip_anim_file({11, 12}));
  dir_.write("chapM/mapchip/forest02.png.nam", support::chip_anim_file({21, 22}));
  dir_.write("chapM/mapchip/forest03.png.nam", support::chip_anim_file({31}));
  write_image("forest01_nami.png");
  write_image("forest02_nami.png");  // part 2 has no image: never looked at
  write_image("forest03_nami.png");  // takes slot 9, a slot of the chapter's own images
  // A fixed image of the chapter in slot 9, 4 pixels wide; the chip images are 2.
  dir_.write("system.png", "");
  ASSERT_TRUE(headless::WritePng(std::vector<std::uint32_t>(16, 0xFF000000), 4, 4, dir_.path() + "/system.png"));
  graph_load(9, L"system.png");
  ASSERT_EQ(graph_slots[9].width, 4);
  // The -9 sentinels show which entries the load must leave alone: entry 768 lies past three parts
  // of 256, and part 2's animation column has no image.
  chip_attributes[768] = -9;
  chip_anim_rows[0][1] = -9;
  // chip_anim_rows is indexed [row][part], so [1][2] is row 1 of part 3, whose table holds only
  // one row.
  chip_anim_rows[1][2] = -9;

  map_data_read();
  EXPECT_EQ(chip_attributes[0], 1);
  EXPECT_EQ(chip_attributes[255], 1);
  EXPECT_EQ(chip_attributes[256], 2);
  EXPECT_EQ(chip_attributes[767], 3);
  EXPECT_EQ(chip_attributes[768], -9);
  EXPECT_GT(graph_slots[190].handle, 0);
  EXPECT_EQ(graph_slots[191].handle, 0);
  EXPECT_GT(graph_slots[192].handle, 0);
  EXPECT_GT(graph_slots[7].handle, 0);
  EXPECT_EQ(graph_slots[8].handle, 0);
  EXPECT_EQ(graph_slots[9].width, 2);
  EXPECT_EQ(chip_anim_rows[0][0], 11);
  EXPECT_EQ(chip_anim_rows[1][0], 12);
  EXPECT_EQ(chip_anim_rows[0][1], -9);  // no image: its table is not read
  EXPECT_EQ(chip_anim_rows[0][2], 31);
  EXPECT_EQ(chip_anim_rows[1][2], 0);   // a short table reads as zeros past its end
}

// A single part reads all 1024 attribute entries: 1023 % 10 = 3 and 519 % 10 = 9. The empty debug
// text shows a complete chip set logs nothing.
TEST_F(MapData, SinglePartChipSetTakesFullAttributeTable) {
  write_map(MapDataBuilder().chip_set("house.png"));
  mapchip_names = {L"house.png"};
  std::vector<std::int32_t> attributes(1024);
  for (int i = 0; i < 1024; ++i) attributes[i] = i % 10;
  dir_.write("chapM/mapchip/house.png.ata", support::chip_attribute_file(attributes, 1024));
  write_image("house.png");
  write_image("house_nami.png");

  map_data_read();
  EXPECT_EQ(chip_attributes[1023], 3);
  EXPECT_EQ(chip_attributes[519], 9);
  EXPECT_GT(graph_slots[190].handle, 0);
  EXPECT_GT(graph_slots[7].handle, 0);
  EXPECT_TRUE(new_debug_text().empty()) << new_debug_text();
}

// The chip image still loads into slot 190 even though the attribute file is missing. Only the
// attribute table is skipped, and the log names the exact path.
TEST_F(MapData, MissingAttributeFileIsLoggedAndKeepsOldValues) {
  write_map(MapDataBuilder().chip_set("house.png"));
  write_image("house.png");
  chip_attributes[3] = 8;
  map_data_read();
  EXPECT_EQ(chip_attributes[3], 8);
  EXPECT_GT(graph_slots[190].handle, 0);
  EXPECT_EQ(new_debug_text(),
            L"map_data_read(): Could not open file \"chapM/mapchip/house.png.ata\"\n");
}

// The logged path must hold the 512-byte name followed directly by .ata, which shows that the
// following settings of 7 did not join the name.
TEST_F(MapData, ChipSetNameIsReadWithinItsOwnBytes) {
  // 512 bytes and no terminator; the settings that follow must not join it.
  const std::string name = std::string(506, 'n') + "01.png";
  write_map(MapDataBuilder().chip_set(name).settings({7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  mapchip_names = {std::wstring(name.begin(), name.end())};
  map_data_read();
  EXPECT_EQ(new_debug_text(), L"map_data_read(): Could not open file \"chapM/mapchip/" +
                                       std::wstring(name.begin(), name.end()) + L".ata\"\n");
}

// Parent steps, leading slashes, a drive prefix and backslash parent steps are each refused with a
// log line. Attribute files are planted where the first two names would lead, so a read that
// escaped the folder would change entry 0.
TEST_F(MapData, ChipSetNameCannotLeaveTheMapChipFolder) {
  for (const char* name : {"../house.png", "/house.png", "c:house.png", "..\\house.png"}) {
    debug_.restart();
    write_map(MapDataBuilder().chip_set(name));
    dir_.write("chapM/house.png.ata", support::chip_attribute_file({4}, 1024));
    dir_.write("house.png.ata", support::chip_attribute_file({4}, 1024));
    chip_attributes[0] = 0;
    map_data_read();
    EXPECT_EQ(chip_attributes[0], 0) << name;
    EXPECT_NE(new_debug_text().find(L"refused"), std::wstring::npos) << name;
  }
}

// Without the map file the ground layer is zeroed, the upper layer still comes from
// project_upper_layers (44), and flash, settings and names keep their old values.
TEST_F(MapData, MissingMapFileBlanksGroundAndKeepsTheRest) {
  project_upper_layers[kMap].value[2][3] = 44;
  project_ground_layers[kMap].value[2][3] = 45;
  ground_layer.value[0][0] = 1;
  flash_layer.value[0][0] = 2;
  map_settings[kMap].shade = 99;
  map_names = {L"kept"};

  map_data_read();
  EXPECT_EQ(new_debug_text(),
            L"map_data_read(): Could not open file \"chapM/mapdata/mapdata4.dat\"\n");
  EXPECT_EQ(ground_layer.value[0][0], 0);
  EXPECT_EQ(ground_layer.value[2][3], 0);
  EXPECT_EQ(upper_layer.value[2][3], 44);
  EXPECT_EQ(flash_layer.value[0][0], 2);
  EXPECT_EQ(map_settings[kMap].shade, 99);
  EXPECT_EQ(map_names, LineList{L"kept"});
}

// With no chapter nothing is logged and the same blank-and-keep pattern holds, even though the
// chapM map file exists.
TEST_F(MapData, NoChapterReadsNothingOutsideTheDataFolder) {
  chapter_name.clear();
  project_upper_layers[kMap].value[2][3] = 44;
  ground_layer.value[0][0] = 1;
  map_names = {L"kept"};
  write_map(MapDataBuilder{});

  map_data_read();
  EXPECT_EQ(new_debug_text(), L"");
  EXPECT_EQ(ground_layer.value[0][0], 0);
  EXPECT_EQ(upper_layer.value[2][3], 44);
  EXPECT_EQ(map_names, LineList{L"kept"});
}

// Map 47 is the last entry of the tables. Filling with 0x33 and 0x44 shows its load writes nothing
// into map 46, while its own pages and settings are overwritten, including words the file leaves
// at zero.
TEST_F(MapData, LastMapWritesOnlyItsOwnPages) {
  shown_map = current_map = 47;
  MapDataBuilder builder;
  for (int e = 0; e < 128; ++e) {
    for (int w = 0; w < 20; ++w) builder.page_word(e, 9, w, page_value(w, 9, e));
  }
  write_map(builder, 47);
  std::memset(event_pages, 0x33, sizeof(event_pages));
  std::memset(map_settings, 0x44, sizeof(map_settings));

  map_data_read();
  EXPECT_EQ(event_pages[47][63][9].state[16], page_value(19, 9, 63));
  EXPECT_EQ(event_pages[47][0][0].cond_type, 0);
  EXPECT_EQ(event_pages[46][63][9].state[16], 0x33333333);
  EXPECT_EQ(map_settings[46].reserved, 0x44444444);
  EXPECT_EQ(map_settings[47].reserved, 0);
}

// 48 is one past the last map, and -1 and 1000 lie outside too. The load stops before touching any
// layer and logs the number it refused.
TEST_F(MapData, MapNumberOutsideTableIsRefused) {
  for (int map : {48, -1, 1000}) {
    debug_.restart();
    shown_map = map;
    project_ground_layers[0].value[0][0] = 5;
    map_data_read();
    EXPECT_EQ(project_ground_layers[0].value[0][0], 5) << map;
    EXPECT_EQ(new_debug_text(),
              L"map_data_read(): Map number " + std::to_wstring(map) + L" is out of range\n");
  }
}

TEST_F(MapData, ShortFileLeavesZeroPagesAndOldCounts) {
  MapDataBuilder builder;
  builder.page_word(1, 0, 0, 1).page_word(1, 0, 19, 5).page_count(1, 3);
  // The file stores each word for all 1280 pages (128 events times 10) before the next word, so
  // cutting here keeps words 0-9 only. Words past the cut read as zero, and the page counts and
  // settings after them keep their old values.
  builder.truncate(0x30800 + 4 * 1280 * 10);  // words 0-9 of every page
  write_map(builder);
  std::memset(event_pages, 0x66, sizeof(event_pages));
  project_page_counts[kMap * 64 + 1] = 8;
  map_settings[kMap].haze = 2;

  map_data_read();
  EXPECT_EQ(event_pages[kMap][1][0].cond_type, 1);
  EXPECT_EQ(event_pages[kMap][1][0].state[16], 0);
  EXPECT_EQ(project_page_counts[kMap * 64 + 1], 8);
  EXPECT_EQ(map_settings[kMap].haze, 2);
}

// In chapter chap4 on map 10, the load applies that map's fix-ups: the tile value 41 at row 11,
// column 14 becomes 202, and event 1 is moved up a tile with a height of 1.
TEST_F(MapData, ChapterFixupsApplyWhileLoading) {
  chapter_name = L"chap4";
  shown_map = current_map = 10;
  mapchip_names.clear();
  dir_.write("chap4/mapdata/mapdata10.dat",
             MapDataBuilder().layer(MapDataBuilder::kGround, 14, 11, 41).place(1, 8, 13, 1, 1).bytes());
  map_data_read();
  EXPECT_EQ(ground_layer.value[11][14], 202);
  EXPECT_EQ(project_event_start[10 * 64 + 1].y, 12 * 32);
  EXPECT_EQ(event_sizes[10 * 64 + 1].h, 1);
}

}  // namespace
