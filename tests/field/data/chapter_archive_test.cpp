// A chapter read from its packed archive instead of its folder.
#include <gtest/gtest.h>

#include <string>

#include "archive/file_ops.h"
#include "field/field.h"
#include "platform/headless.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/archive_writer.h"
#include "support/debug_capture.h"
#include "support/field_data_builders.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

// Packs a project file, one map, its chip set, a map-0 script and two lists into chapA.bcx, then
// checks that loading the project and then the map reads each of them from that archive. A loose
// chapA folder holding a different maplist is written as well, and the map names still come from
// the archive.
TEST(ChapterArchive, ProjectMapAndScriptsLoadFromTheArchive) {
  using support::MapDataBuilder;
  using support::ProjectDataBuilder;
  support::TempDir dir;
  // The tables are sized before any load because the map load puts the chip-set image into
  // graph_slots, and slot 190 is checked below.
  graph_table_resize(256);  // as at start-up
  frame_table_resize(1024);
  sprite_table_resize(1024);

  ProjectDataBuilder project;
  project.set_lines(ProjectDataBuilder::kItemNames, {L"0:鍵"});
  project.set_lines(ProjectDataBuilder::kItemTexts, {L"古い鍵"});
  project.set_i32(ProjectDataBuilder::kPageCounts, 7, 3);
  MapDataBuilder map;
  // Event 7 goes at tile (2, 3), read back below as pixel x 64 (2 × 32) and as the hit at that
  // tile; the page word set to 65 comes back as its graphic.
  map.chip_set("house.png").place(7, 2, 3, 1, 1).page_count(7, 0).page_word(7, 0, 4, 65);
  map.layer(MapDataBuilder::kGround, 1, 1, 12);

  support::ArchiveWriter writer;
  writer.add_file("project.dat", project.bytes(), true)
      .add_file("itemlist_translated.lst", support::sjis_lines({L"0:鍵\\表の鍵"}), true)
      .add_file("SCRIPT_MAP0.dat", "SCRIPT7,0\r\nse:door\r\nEND_SCRIPT\r\n")
      .add_file("mapdata/mapdata0.dat", map.bytes(), true)
      .add_file("mapchip/house.png.ata", support::chip_attribute_file({0, 1, 1}, 1024))
      .add_file("mapchip/house.png", support::png_bytes(support::PngKind::Rgba, 32, 16,
                                                        support::unique_pixels(32, 16)))
      .add_file("maplist.lst", support::sjis_lines({L"玄関"}));
  // The archive is named after the chapter, so setting chapter_name to chapA below makes it the
  // chapter's source.
  dir.write("chapA.bcx", writer.build());
  // A loose folder of the same name is not looked at.
  dir.write("chapA/maplist.lst", "loose\n");

  install_loader_file_access();  // images come through the archive too, as after start-up
  chapter_name = L"chapA";
  shown_map = 0;
  // The translated item list keeps only the text after the backslash of each line, and the script
  // file gives its three CRLF lines as stored.
  load_project();
  EXPECT_EQ(item_names, LineList{L"0:鍵"});
  EXPECT_EQ(translated_items_valid, 1);
  EXPECT_EQ(translated_item_values, LineList{L"表の鍵"});
  EXPECT_EQ(page_counts[7], 3);
  ASSERT_EQ(script_map_lines.size(), 3u);

  map_data_read();
  // Every previous page is set to -1 so that the refresh counts each event's page as changed and
  // copies its words and start position.
  for (std::int32_t& page : previous_page) page = -1;  // as at a chapter start
  page_counts[7] = project_page_counts[7];
  event_enabled[7] = project_event_enabled[7];
  // Mode 2 copies the page words and start position without touching the trigger; mode 0 then
  // chooses the pages again and re-reads the trigger.
  refresh_event_pages(2);
  refresh_event_pages(0);
  EXPECT_EQ(map_names, LineList{L"玄関"});
  EXPECT_EQ(ground_layer.value[1][1], 12);
  EXPECT_EQ(chip_attributes[1], 1);
  EXPECT_EQ(mapchip_names, (LineList{L"house.png"}));  // listed from the archive at load_project
  EXPECT_GT(graph_slots[190].handle, 0);
  EXPECT_EQ(graph_slots[190].width, 32);
  EXPECT_EQ(event_states[7].graphic, 65);
  EXPECT_EQ(event_pos[7].x, 64);
  EXPECT_EQ(find_event_at_tile(2, 3), 7);
  // The active page's lines come from the archived SCRIPT_MAP0.dat, with END_SCRIPT given back as
  // END.
  load_event_page_script(active_page[7], 7);
  EXPECT_EQ(script_lines, (LineList{L"se:door", L"END"}));
}

// The map file lies only in the loose folder beside the archive, so the map load fails, and the
// layers and map names keep what they held before.
TEST(ChapterArchive, MapFileOnlyOnDiskBesideTheArchiveIsNotRead) {
  support::TempDir dir;
  graph_table_resize(256);
  support::ArchiveWriter writer;
  writer.add_file("maplist.lst", "hall\n");
  dir.write("chapA.bcx", writer.build());
  // The archive stands in for the folder, so this loose file cannot be opened;
  // the disk search still finds it, and the load stops there.
  dir.write("chapA/mapdata/mapdata2.dat",
            support::MapDataBuilder().layer(support::MapDataBuilder::kGround, 0, 0, 9).bytes());

  chapter_name = L"chapA";
  shown_map = 2;
  // Map 2's upper layer is set in the project to 31, and upper_layer still holding 6 afterwards
  // shows the load stopped before copying it.
  project_upper_layers[2].value[0][0] = 31;
  ground_layer.value[0][0] = 5;
  upper_layer.value[0][0] = 6;
  map_names = {L"kept"};
  map_data_read();
  EXPECT_EQ(ground_layer.value[0][0], 5);
  EXPECT_EQ(upper_layer.value[0][0], 6);
  EXPECT_EQ(map_names, LineList{L"kept"});
}

// The animation table lies only on disk while the chip set is in the archive: the image still
// loads, the failure goes to the debug text, and the rows are left as they were.
TEST(ChapterArchive, AnimationTableFoundOnlyOnDiskIsReportedAndKeepsItsRows) {
  support::TempDir dir;
  graph_table_resize(256);
  support::ArchiveWriter writer;
  writer.add_file("mapdata/mapdata1.dat", support::MapDataBuilder().chip_set("house.png").bytes())
      .add_file("mapchip/house.png.ata", support::chip_attribute_file({0}, 1024))
      .add_file("mapchip/house.png", support::png_bytes(support::PngKind::Rgba, 16, 16,
                                                        support::unique_pixels(16, 16)));
  dir.write("chapA.bcx", writer.build());
  // Beside the archive: the disk search finds it, the file operations cannot open it.
  dir.write("chapA/mapchip/house.png.nam", support::chip_anim_file({5}));

  install_loader_file_access();
  chapter_name = L"chapA";
  shown_map = 1;
  mapchip_names = {L"house.png"};
  // The marker 44 shows whether the failed load overwrote the animation rows.
  chip_anim_rows[0][0] = 44;
  support::DebugCapture debug;
  map_data_read();
  EXPECT_GT(graph_slots[190].handle, 0);
  EXPECT_EQ(chip_anim_rows[0][0], 44);
  EXPECT_NE(debug.text().find(L"map_data_read(): Could not open file \"chapA/mapchip/house.png.nam\"\n"),
            std::wstring::npos)
      << debug.text();
}

}  // namespace
