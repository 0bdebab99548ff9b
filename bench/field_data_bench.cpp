// Entering a map: its data file, a three-part chip set, 63 events and a
// 2,000-line script file, then the page choice, in a frame of the main loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "field/field.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/field_data_builders.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace {

// The map number goes into the data and script file names and is checked against loaded_map after
// the run.
constexpr int kMap = 3;

void write_chapter(const support::TempDir& dir) {
  using support::ProjectDataBuilder;
  ProjectDataBuilder project;
  project.set_lines(ProjectDataBuilder::kMapNames, {L"hall", L"yard", L"cellar", L"attic"});
  dir.write("chapB/project.dat", project.bytes());

  support::MapDataBuilder map;
  map.chip_set("forest01.png");
  // A full 128 by 128 ground layer whose chip numbers run through 0 to 699; for example, row 1,
  // column 2 gives 9.
  for (int row = 0; row < 128; ++row) {
    for (int column = 0; column < 128; ++column) {
      map.layer(support::MapDataBuilder::kGround, column, row, (row * 7 + column) % 700);
    }
  }
  // Events 1 to 63 are placed; number 0 is not.
  for (int e = 1; e < 64; ++e) {
    map.place(e, e % 40, e / 2, 1, 1).page_count(e, 2);
    for (int p = 0; p < 3; ++p) {
      // On each page, word 0 is 0 for the first page and 1 for the others, word 1 is 100 plus the
      // event number, and word 4 is the event number.
      map.page_word(e, p, 0, p == 0 ? 0 : 1).page_word(e, p, 1, 100 + e).page_word(e, p, 4, e);
    }
  }
  dir.write("chapB/mapdata/mapdata" + std::to_string(kMap) + ".dat", map.bytes());

  std::vector<std::uint32_t> pixels(256 * 256, 0xFF336699);
  for (int k = 1; k <= 3; ++k) {
    const std::string part = "chapB/mapchip/forest0" + std::to_string(k);
    // Parts 1 and 3 get attribute 1 for all 256 chips, and part 2 gets 0.
    dir.write(part + ".png.ata", support::chip_attribute_file(std::vector<std::int32_t>(256, k % 2), 256));
    dir.write(part + ".png.nam", support::chip_anim_file(std::vector<std::int32_t>(512, 1)));
    // An empty file is written through TempDir first, and WritePng then writes the 256 by 256
    // image to the same path under dir.path().
    dir.write(part + ".png", "");
    headless::WritePng(pixels, 256, 256, dir.path() + "/" + part + ".png");
    dir.write(part + "_nami.png", "");
    headless::WritePng(pixels, 256, 256, dir.path() + "/" + part + "_nami.png");
  }

  std::vector<std::wstring> script;
  // Each event adds 3 pages of 10 lines, so 63 events give 1,890 lines and the size check never
  // ends this loop early; the padding below brings the file to exactly 2,000 lines, the count
  // checked after the run.
  for (int e = 1; e < 64 && script.size() < 2000; ++e) {
    for (int p = 0; p < 3; ++p) {
      script.push_back(L"SCRIPT" + std::to_wstring(e) + L"," + std::to_wstring(p));
      for (int i = 0; i < 8; ++i) script.push_back(L"showtext:名前,一行目の文章です,二行目,三行目");
      script.push_back(L"END_SCRIPT");
    }
  }
  while (script.size() < 2000) script.push_back(L"// comment line");
  dir.write("chapB/SCRIPT_MAP" + std::to_string(kMap) + ".dat", support::sjis_lines(script, "\r\n"));
  dir.write("chapB/maplist.lst", support::sjis_lines({L"hall", L"yard", L"cellar", L"attic"}, "\r\n"));
}

void BM_MapEnter(benchmark::State& state) {
  support::TempDir dir;
  graph_table_resize(256);  // as at start-up
  frame_table_resize(1024);
  sprite_table_resize(1024);
  install_loader_file_access();  // images read through the file operations, as in the game
  write_chapter(dir);
  support::ScopedSettings settings;
  InitLibrary();
  SetRunWhileInactive(1);
  chapter_name = L"chapB";
  load_project();
  map_init_state = 2;  // the events stay initialised: each frame only changes the map
  current_map = kMap;
  for (auto _ : state) {
    // The value -1 matches no map, so each step finds current_map not yet loaded and enters map 3
    // again.
    loaded_map = -1;
    main_loop_step(false);
    benchmark::DoNotOptimize(event_states[5].graphic);
  }
  // This is checked once after the loop, on the state the last frame left: all 2,000 script lines
  // read, a positive handle in graph slot 192, and map kMap loaded.
  if (script_map_lines.size() < 2000 || graph_slots[192].handle <= 0 || loaded_map != kMap) {
    state.SkipWithError("the map was not entered whole");
  }
}
BENCHMARK(BM_MapEnter)->Unit(benchmark::kMillisecond);

}  // namespace
