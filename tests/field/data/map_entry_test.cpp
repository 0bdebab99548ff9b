// Entering maps of a chapter folder through whole frames of the main loop.
#include <gtest/gtest.h>

#include <string>

#include "field/field.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/field_data_builders.h"
#include "support/image_files.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace {

using support::MapDataBuilder;
using support::ProjectDataBuilder;

constexpr int kTriggerWord = 0 + 3;  // page words 3-19 are the state words 0-16
constexpr int kGraphicWord = 1 + 3;

void write_chapter(const support::TempDir& dir) {
  ProjectDataBuilder project;
  project.set_i32(ProjectDataBuilder::kPageCounts, 2, -1);  // map 0: no pages from the project
  dir.write("chapE/project.dat", project.bytes());
  dir.write("chapE/maplist.lst", support::sjis_lines({L"玄関", L"書斎"}, "\r\n"));

  MapDataBuilder map;
  map.chip_set("house.png")
      .layer(MapDataBuilder::kGround, 3, 4, 17)
      .place(2, 3, 4, 1, 1)
      .page_count(2, 1)
      .page_word(2, 0, kTriggerWord, kTriggerAutoRun)
      .page_word(2, 0, kGraphicWord, 7)
      .page_word(2, 1, 0, 1)  // page 1 only while flag 20 is on
      .page_word(2, 1, 1, 20)
      .page_word(2, 1, kGraphicWord, 8)
      .place(5, 10, 1, 2, 1)
      .page_count(5, 0)
      .page_word(5, 0, 0, 1)  // its only page needs flag 21
      .page_word(5, 0, 1, 21)
      .page_word(5, 0, kGraphicWord, 9);
  dir.write("chapE/mapdata/mapdata1.dat", map.bytes());
  dir.write("chapE/mapchip/house.png.ata", support::chip_attribute_file({0, 1}, 1024));
  dir.write("chapE/mapchip/house.png",
            support::png_bytes(support::PngKind::Rgba, 32, 16, support::unique_pixels(32, 16)));
  dir.write("chapE/SCRIPT_MAP1.dat",
            "SCRIPT2,1\r\nse:other\r\nEND_SCRIPT\r\nSCRIPT2,0\r\nse:door\r\nmsg:x\r\nEND_SCRIPT\r\n");
}

TEST(MapEntry, MapChangeLoadsTheMapAndItsInitialisationStartsItsAutoRunEvent) {
  support::TempDir dir;
  support::ScopedSettings settings;
  InitLibrary();
  SetRunWhileInactive(1);
  graph_table_resize(256);  // as at start-up
  frame_table_resize(1024);
  sprite_table_resize(1024);
  write_chapter(dir);

  chapter_name = L"chapE";
  shown_map = 0;
  load_project();
  map_init_state = 2;
  current_map = loaded_map = 0;

  // A map change: the next frame loads map 1 and chooses its pages.
  current_map = 1;
  EXPECT_TRUE(main_loop_step(false));
  EXPECT_EQ(shown_map, 1);
  EXPECT_EQ(loaded_map, 1);
  EXPECT_EQ(ground_layer.value[4][3], 17);
  EXPECT_EQ(chip_attributes[1], 1);
  EXPECT_GT(graph_slots[190].handle, 0);
  EXPECT_EQ(map_names, (LineList{L"玄関", L"書斎"}));
  EXPECT_EQ(event_enabled[2], 1);
  EXPECT_EQ(event_enabled_snapshot[2], 1);
  EXPECT_EQ(active_page[2], 0);
  EXPECT_EQ(event_states[2].trigger, kTriggerAutoRun);
  EXPECT_EQ(event_states[2].graphic, 7);
  EXPECT_EQ(event_pos[2].x, 3 * 32);
  EXPECT_EQ(event_pos[2].y, 4 * 32);
  EXPECT_EQ(active_page[5], -1);
  EXPECT_EQ(event_states[5].trigger, kTriggerSight);
  EXPECT_EQ(event_states[5].graphic, 0);
  EXPECT_EQ(find_event_at_tile(4, 4), 0);
  EXPECT_EQ(find_event_at_tile(3, 4), 2);

  // A flag raised on the map brings event 5's page in at the next refresh.
  flags[21] = 1;
  refresh_event_pages(0);
  EXPECT_EQ(event_states[5].graphic, 9);
  EXPECT_EQ(find_event_at_tile(11, 1), 5);
  EXPECT_EQ(find_event_at_tile(12, 1), 0);
  flags[21] = 0;
  refresh_event_pages(0);

  // The map's initialisation starts the auto-run event with its page's lines.
  map_init_state = -1;
  event_running = 0;
  EXPECT_TRUE(main_loop_step(false));
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(last_found_event, 2);
  EXPECT_EQ(script_event, 2);
  EXPECT_EQ(script_page, 0);
  EXPECT_EQ(script_lines, (LineList{L"se:door", L"msg:x", L"END"}));
}

}  // namespace
