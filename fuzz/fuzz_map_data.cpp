// Bytes as a map data file and its chip-set tables.  The first byte picks the
// chapter and map (the plain one, or one of those the chapter fix-ups touch), the
// chip set (one part or two), whether a chase is on, and how the rest makes the
// files: the map data file as it stands (cut anywhere), or patches over a whole
// map data file followed by its first part's ".ata" and ".nam" tables, seven
// bytes a patch (three of offset, four of a word), so that a short input reaches
// every placement, page word and setting.  The top two bits of an offset pick
// the part it counts in: all the files (in bytes), or in words the placements,
// the pages and what follows them, or the chip-set tables.  fuzz_map_data.dict
// holds the words near the limits that far placements need.  The files are read as the game reads
// them: the main loop enters the map as at a map change (map load, event pages
// and their start positions), event 1's page starts as its trigger would start
// it, and field frames are played with the events the map placed: they wander,
// approach the player, follow the event before them and walk the routes and
// scripted moves the page hands them.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/field_data_builders.h"
#include "support/image_files.h"
#include "support/script_runner.h"
#include "support/sprite_picture.h"

namespace {

constexpr std::uint8_t kPatchMode = 0x10;
constexpr std::uint8_t kTwoPartsMode = 0x20;
constexpr std::uint8_t kChaseMode = 0x40;
constexpr std::size_t kPatchBytes = 7;
constexpr int kFieldFrames = 32;
constexpr int kMapInitialised = 2;
constexpr int kNoMapLoaded = -2;
constexpr std::size_t kAttributeBytes = 4096;

struct MapChoice {
  const wchar_t* chapter;
  int map;
};
// A plain map, and the maps whose tiles or events the chapter fix-ups change (none
// of them map 0, which the reset state has refreshed last).
constexpr MapChoice kMaps[] = {{L"chap1", 1}, {L"chap4", 10}, {L"chap5", 11}, {L"chap5", 20}, {L"chap5", 26}};
constexpr int kMapChoices = sizeof kMaps / sizeof kMaps[0];

void write_file(const std::wstring& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(ResolveHostPath(path).c_str(), "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}
void write_file(const std::wstring& path, const std::string& bytes) { write_file(path, bytes.data(), bytes.size()); }

// The map every input starts from: events 1-9 placed on the map, each with a page
// that moves it (event 1's page hands out routes and scripted moves), on the chip
// set named by `chip_set`.
std::string base_map(const std::string& chip_set) {
  constexpr int kMoveTypeWord = 3 + 4, kSolidWord = 3 + 10;
  constexpr int kStand = 0, kRandom = 1, kApproach = 2, kLockstep = 3;
  struct Placed {
    int event, x, y, width, height, move_type;
  };
  const Placed placed[] = {
      {1, 1, 1, 1, 1, kStand},    {2, 5, 3, 1, 1, kStand},     {3, 6, 3, 1, 1, kLockstep},
      {4, 8, 5, 1, 1, kRandom},   {5, 12, 10, 2, 1, kApproach}, {6, 3, 12, 1, 1, kStand},
      {7, 4, 12, 1, 2, kLockstep}, {8, 15, 2, 1, 1, kRandom},  {9, 2, 9, 1, 1, kApproach},
  };
  support::MapDataBuilder map;
  for (const Placed& p : placed) {
    map.place(p.event, p.x, p.y, p.width, p.height).page_word(p.event, 0, kMoveTypeWord, p.move_type);
    map.page_word(p.event, 0, kSolidWord, p.event % 2);
  }
  // A wall across part of the map, and a floor-trigger tile.
  for (int column = 4; column < 12; ++column) map.layer(support::MapDataBuilder::kGround, column, 7, 1);
  map.layer(support::MapDataBuilder::kGround, 9, 9, 2);
  map.layer(support::MapDataBuilder::kUpper, 9, 10, 3);
  map.chip_set(chip_set);
  map.settings({0, 0, 1, 40, 0, 0, 0, 0, 0, 0});
  return map.bytes();
}

// The chip set's tables: tile 1 a wall, 2 an animated tile on row 1, 3 a shaded
// upper tile.
std::string base_attributes() { return support::chip_attribute_file({0, 1, 8, 7}, kAttributeBytes / 4); }
std::string base_anim_table() { return support::chip_anim_file({0, 0, 1, 0}); }

// The chapters' folders with their chip-set images (one part, and two parts), the
// map list and the map's script: event 1's page moves 4 and 9 by script, then
// hands routes to events 2 and 6 (followed by 3 and 7), walked once it ends.
void write_chapters() {
  const std::string chips = support::png_bytes(support::PngKind::Rgba, 256, 256, support::unique_pixels(256, 256));
  const std::string anim = support::png_bytes(support::PngKind::Rgba, 64, 32, support::unique_pixels(64, 32));
  const std::string names = support::sjis_lines({L"Hall", L"Cellar", L"Attic"});
  for (const wchar_t* chapter : {L"chap1", L"chap4", L"chap5"}) {
    const std::wstring c = chapter;
    _wmkdir(c.c_str());
    _wmkdir((c + L"/mapdata").c_str());
    _wmkdir((c + L"/mapchip").c_str());
    for (const wchar_t* image : {L"house.png", L"house_nami.png", L"forest01.png", L"forest02.png",
                                 L"forest01_nami.png"}) {
      write_file(c + L"/mapchip/" + image, std::wstring(image).find(L"nami") != std::wstring::npos ? anim : chips);
    }
    write_file(c + L"/mapchip/forest02.png.ata", support::chip_attribute_file({0, 0, 1}, 256));
    write_file(c + L"/mapchip/forest02.png.nam", base_anim_table());
    write_file(c + L"/maplist.lst", names);
    for (const MapChoice& m : kMaps) {
      if (c != m.chapter) continue;
      const std::string script = support::script_map_file(
          {{1, 0,
            {L"eventmove:4,dd,下,zoom", L"eventmove:9,uu,下,zoom", L"eventmove:2,ddrruullddrruull,下,rush,,ON",
             L"eventmove:6,PLACE9:14,下,rush,,ON"}}});
      write_file(c + L"/SCRIPT_MAP" + std::to_wstring(m.map) + L".dat", script);
    }
  }
}

// The back end is started once and started afresh every so many runs, so that
// its virtual clock and sound log stay small.  Runs take place in a folder of
// their own, in memory when it can be.
void start_back_end() {
  static int runs = 0;
  static bool folder_made = false;
  if (!folder_made) {
    folder_made = true;
    char folder[] = "/dev/shm/nightmoth-fuzz-maps-XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) write_chapters();
  }
  if (runs++ % 20000 != 0) return;
  headless::Reset();
  InitLibrary();
  SetRunWhileInactive(1);
}

// The map data file, then the first part's attribute and animation tables, with
// each patch's word put at its offset in them (cut by their end).
std::string patched(const std::string& base, std::size_t map_bytes, const std::uint8_t* patches,
                    std::size_t length) {
  constexpr std::size_t kPlacements = 0x30000, kPages = 0x30800;
  struct Part {
    std::size_t start, bytes;
  };
  const Part parts[4] = {{0, base.size()}, {kPlacements, kPages - kPlacements},
                         {kPages, map_bytes - kPages}, {map_bytes, base.size() - map_bytes}};
  std::string files = base;
  for (std::size_t i = 0; i + kPatchBytes <= length; i += kPatchBytes) {
    const int which = patches[i + 2] >> 6;
    const Part& part = parts[which];
    const std::size_t within = patches[i] | patches[i + 1] << 8 | (patches[i + 2] & 0x3F) << 16;
    // Within the placements, the pages and the tables a patch puts a whole word.
    const std::size_t offset = which == 0 ? within % part.bytes : part.start + within % (part.bytes / 4) * 4;
    for (std::size_t b = 0; b < 4 && offset + b < files.size(); ++b)
      files[offset + b] = static_cast<char>(patches[i + 3 + b]);
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_back_end();
  // The state resets forget the field's off-screen picture and the chip-set
  // images loaded into the graph slots, not the back end's copies of them.
  FreeGraph(offscreen_handle);
  for (int slot = 0; slot < graph_count(); ++slot) graph_free(slot);
  reset_field_state();
  reset_runtime_state();
  reset_screens_state();
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const MapChoice& choice = kMaps[(mode & 0x0F) % kMapChoices];
  const bool two_parts = (mode & kTwoPartsMode) != 0;
  chapter_name = choice.chapter;
  map_names = {L"Hall", L"Cellar", L"Attic"};
  chara_names = {L"head", L"hero.png", L"ghost.png"};
  mapchip_names = {L"forest01.png", L"forest02.png", L"house.png"};
  support::enlarge_sprite_tables();
  // The field is redrawn every second frame (the game's "fpsmode"); every step
  // still runs each frame.
  fps_mode = 1;
  hp = 15;

  const std::string chip_set = two_parts ? "forest01.png" : "house.png";
  const std::wstring part = two_parts ? L"forest01.png" : L"house.png";
  std::string map = base_map(chip_set);
  std::string attributes = base_attributes().substr(0, two_parts ? 1024 : kAttributeBytes);
  std::string anim_table = base_anim_table();
  const std::uint8_t* bytes = data + 1;
  const std::size_t length = size - 1;
  if (mode & kPatchMode) {
    const std::string files = patched(map + attributes + anim_table, map.size(), bytes, length);
    map = files.substr(0, map.size());
    attributes = files.substr(map.size(), attributes.size());
    anim_table = files.substr(map.size() + attributes.size());
  } else {
    map.assign(reinterpret_cast<const char*>(bytes), length);
  }
  const std::wstring chapter = chapter_name;
  write_file(chapter + L"/mapdata/mapdata" + std::to_wstring(choice.map) + L".dat", map);
  write_file(chapter + L"/mapchip/" + part + L".ata", attributes);
  write_file(chapter + L"/mapchip/" + part + L".nam", anim_table);

  // The player stands on the map; with a chase on, the chaser is on it too.
  player_x = 320;
  player_y = 256;
  if (mode & kChaseMode) {
    chaser.enabled = 1;
    chaser.map = choice.map;
    chaser.x = 64;
    chaser.y = 384;
    chaser.graphic = 2;
    chaser.enter_delay = -1;
  }
  // The map is entered as a script or a door changes maps: the frame loads it
  // and sets its events up from its placements; then event 1's page starts.
  current_map = choice.map;
  loaded_map = kNoMapLoaded;
  map_init_state = kMapInitialised;
  main_loop_step(false);
  support::start_page(1, 0);
  for (int frame = 1; frame < kFieldFrames; ++frame) main_loop_step(false);
  return 0;
}
