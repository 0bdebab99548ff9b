// "mapdata<n>.dat": the shown map's layers, event placements and pages, page
// counts, chip-set name and settings; then the chip set's parts and the map names.
#include "field/data/map_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/file_ops.h"
#include "field/data/event_pages.h"
#include "field/data/map_fixups.h"
#include "field/field.h"
#include "platform/platform.h"
#include "runtime/chapter_resources.h"
#include "runtime/data_names.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "state/runtime_state.h"

namespace {

// The chip-set name sits at this fixed offset and is read through a handle of its own before the
// body is read; read_map_body passes over the same 512 bytes with a relative seek.
constexpr std::int64_t kChipSetNameOffset = 0x49A00;
constexpr std::uint32_t kChipSetNameBytes = 512;
// The file stores 128 entries in each per-event array, though only the first kEventsPerMap are
// used, so every stride into a file array is kFileEvents and not kEventsPerMap.
constexpr int kFileEvents = 128;                    // the file has room for 128 events
constexpr int kPageWords = 20;
// Four arrays back to back (x, y, width, height), each kFileEvents words long.
constexpr std::uint32_t kPlacementWords = 4 * kFileEvents;
// Word-major layout: all pages of all events for word 0, then all of them for word 1, and so on;
// read_pages transposes it.
constexpr std::uint32_t kPageBufferWords = kPageWords * kPagesPerEvent * kFileEvents;
constexpr std::uint32_t kPartAttributeBytes = 256 * sizeof(std::int32_t);
constexpr std::uint32_t kSingleAttributeBytes = 1024 * sizeof(std::int32_t);
constexpr std::uint32_t kAnimTableBytes = kChipAnimChips * sizeof(std::int32_t);

void log_open_failure(const std::wstring& path) {
  debug_log(wformat(L"map_data_read(): Could not open file \"%s\"", path.c_str()));
}

std::wstring read_chip_set_name(const std::wstring& map_path) {
  const FileHandle file = file_open(map_path.c_str(), 0);
  if (file == 0) {
    log_open_failure(map_path);
    return {};
  }
  char name[kChipSetNameBytes] = {};
  file_seek(file, kChipSetNameOffset, SEEK_SET);
  file_read(name, kChipSetNameBytes, file);
  file_close(file);
  // The length stops at the first zero byte or at 512, so a name that fills the buffer with no
  // terminator is still converted only within it.
  std::size_t length = 0;
  while (length < kChipSetNameBytes && name[length] != 0) ++length;
  return MultiByteToWideChar(kCodePageShiftJis, name, length);
}

// k counts parts from 1. A single-part set reads up to 1024 attribute entries from the table
// start. Part k of a several-part set fills only its 256-entry slice at (k - 1) * 256, so part 2
// starts at entry 256. The image goes to graph slot kChipPartSlotBase + k, and the animation rows
// go to column k - 1 of chip_anim_rows.
void load_chip_part(int k, const std::wstring& part, bool single) {
  const std::wstring image = chapter_name + L"/mapchip/" + part;

  const std::wstring attributes = image + L".ata";
  const FileHandle ata = file_open(attributes.c_str(), 0);
  if (ata != 0) {
    if (single) {
      file_read(chip_attributes, kSingleAttributeBytes, ata);
    } else {
      file_read(&chip_attributes[(k - 1) * 256], kPartAttributeBytes, ata);
    }
    file_close(ata);
  } else {
    log_open_failure(attributes);
  }

  // The attributes above are read even when the image is absent; only the image, its animation
  // table and its animation image depend on it.
  if (!file_exists(image.c_str())) return;
  graph_load(kChipPartSlotBase + k, image.c_str());

  const std::wstring anim_table = image + L".nam";
  if (file_exists(anim_table.c_str())) {
    const FileHandle nam = file_open(anim_table.c_str(), 0);
    if (nam != 0) {
      std::int32_t rows[kChipAnimChips] = {};
      file_read(rows, kAnimTableBytes, nam);
      file_close(nam);
      for (int j = 0; j < kChipAnimChips; ++j) chip_anim_rows[j][k - 1] = rows[j];
    } else {
      debug_log(wformat(L"map_data_read(): Could not open file \"%s\"\n", anim_table.c_str()));
    }
  }

  // The last four characters, taken as the extension, are swapped: "forest01.png" becomes
  // "forest01_nami.png". The size check keeps substr from starting before the string.
  if (image.size() >= 4) {
    const std::wstring anim_image = image.substr(0, image.size() - 4) + L"_nami.png";
    if (file_exists(anim_image.c_str())) graph_load(kChipAnimSlotBase + k, anim_image.c_str());
  }
}

// "forest01.png" starts a set of several parts; "house.png" is a set of one.
bool names_several_parts(const std::wstring& name) {
  // "forest01.png" has 12 characters, so the compared pair starts at index 6 and is "01".
  return name.size() >= 6 && name.compare(name.size() - 6, 2, L"01") == 0;
}

void load_chip_set(const std::wstring& name) {
  // The name comes from the map file: it may not lead out of the map-chip folder.
  if (!data_name_is_safe(name)) {
    debug_log(wformat(L"map_data_read(): Chip-set name \"%s\" refused", name.c_str()));
    return;
  }
  const std::vector<std::wstring> parts = chip_set_parts(name, mapchip_names);
  // The attribute layout follows the name and not the number of parts found: a "01" name with a
  // single listed part still fills only the first 256-entry slice.
  const bool single = !names_several_parts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    load_chip_part(static_cast<int>(i) + 1, parts[i], single);
  }
}

// File values are outside input: arithmetic on them wraps instead of overflowing.
std::int32_t wrapping(std::int64_t value) {
  // The value goes through unsigned 32 bits so that it is reduced modulo 2^32. For example, a
  // width of -2147483648 minus one gives -2147483649, which comes out as 2147483647.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Reads what the file holds; a short read leaves the rest of target untouched.
int read_words(FileHandle file, void* target, std::uint32_t bytes) {
  // Only whole words are counted; a trailing partial word read into target is not.
  const int got = file_read(target, bytes, file);
  return got > 0 ? got / static_cast<int>(sizeof(std::int32_t)) : 0;
}

// Event 0 takes only its start position; its enabled flag and extents stay as map_data_read
// cleared them.
void read_placements(FileHandle file, int m) {
  std::int32_t words[kPlacementWords] = {};
  const int got = read_words(file, words, sizeof(words));
  const std::int32_t* x = words;
  const std::int32_t* y = words + kFileEvents;
  const std::int32_t* width = words + 2 * kFileEvents;
  const std::int32_t* height = words + 3 * kFileEvents;
  for (int e = 0; e < kEventsPerMap; ++e) {
    if (3 * kFileEvents + e >= got) continue;  // this event's entry was not all read
    const int index = m * kEventsPerMap + e;
    // The tile numbers are multiplied in 64 bits and then held within kPositionLimit, so a huge
    // tile number from the file cannot overflow.
    project_event_start[index] = {hold_position(std::int64_t{x[e]} * kTileSize),
                                  hold_position(std::int64_t{y[e]} * kTileSize)};
    if (e == 0) continue;
    // An event is enabled only for a positive width. Extents are kept as the file values minus
    // one: a file width and height of 1 and 1 give (0, 0).
    project_event_enabled[index] = width[e] > 0 ? 1 : 0;
    event_sizes[index] = {wrapping(std::int64_t{width[e]} - 1), wrapping(std::int64_t{height[e]} - 1)};
  }
}

// Word w of page p of event e lies at w * kPagesPerEvent * 128 + p * 128 + e. It is copied into
// event_pages[m][e][p] as kPageWords contiguous words. After a short read, the zero-filled buffer
// gives all-zero pages for whatever was not read.
void read_pages(FileHandle file, int m) {
  std::vector<std::int32_t> words(kPageBufferWords, 0);
  read_words(file, words.data(), kPageBufferWords * sizeof(std::int32_t));
  for (int e = 0; e < kEventsPerMap; ++e) {
    for (int p = 0; p < kPagesPerEvent; ++p) {
      std::int32_t page[kPageWords];
      for (int w = 0; w < kPageWords; ++w) {
        page[w] = words[w * kPagesPerEvent * kFileEvents + p * kFileEvents + e];
      }
      std::memcpy(&event_pages[m][e][p], page, sizeof(page));
    }
  }
}

// Tile fixups run right after the layers, and event fixups run right after the placements. The
// event fixups check positions and extents exactly as the file gave them, so they must run before
// anything else touches those entries.
void read_map_body(FileHandle file, int m) {
  file_read(&ground_layer, sizeof(MapLayer), file);
  file_read(&upper_layer, sizeof(MapLayer), file);
  file_read(&flash_layer, sizeof(MapLayer), file);
  fixup_chap4_map10_tiles(m);
  fixup_chap5_map20_tiles(m);

  read_placements(file, m);
  fixup_chap4_map10_event(m);
  fixup_chap5_map11_event(m);
  fixup_chap5_map26_event3(m);
  fixup_chap5_map26_event13(m);

  read_pages(file, m);
  // counts is prefilled with the project's counts, so a short read keeps the project value for
  // every event the file did not reach. Only the first kEventsPerMap entries are copied back.
  std::int32_t counts[kFileEvents] = {};
  std::memcpy(counts, &project_page_counts[m * kEventsPerMap], kEventsPerMap * sizeof(std::int32_t));
  read_words(file, counts, sizeof(counts));
  std::memcpy(&project_page_counts[m * kEventsPerMap], counts, kEventsPerMap * sizeof(std::int32_t));
  file_seek(file, kChipSetNameBytes, SEEK_CUR);
  file_read(&map_settings[m], sizeof(MapSettings), file);

  // Each body read replaces the map names with those from maplist.lst.
  map_names.clear();
  read_text_lines(chapter_name + L"/maplist.lst", map_names);
}

}  // namespace

// Each listing entry is compared only with the next expected name, so parts must appear in
// ascending order. For name "forest01.png" and listing {forest01.png, house.png, forest02.png},
// the stem is "forest": forest01 matches, house.png does not, and forest02 matches, giving two
// parts.
std::vector<std::wstring> chip_set_parts(const std::wstring& name, const LineList& listing) {
  if (name.empty()) return {};
  if (!names_several_parts(name)) return {name};
  const std::wstring stem = name.substr(0, name.size() - 6);
  std::vector<std::wstring> parts;
  for (const std::wstring& entry : listing) {
    if (static_cast<int>(parts.size()) == kMaxChipParts) break;
    const std::wstring next = wformat(L"%s0%d.png", stem.c_str(), static_cast<int>(parts.size()) + 1);
    if (entry == next) parts.push_back(next);
  }
  return parts;
}

std::int32_t chip_attribute(std::int32_t value) {
  if (value < 0 || value >= kChipAttributeCount) return kChipWall;
  return chip_attributes[value];
}

// The layer is indexed [row][column], the reverse of this function's argument order.
std::int32_t map_cell(const MapLayer& layer, int column, int row) {
  if (column < 0 || column >= kMapSide || row < 0 || row >= kMapSide) return kOutsideMap;
  return layer.value[row][column];
}

std::int32_t map_cell_attribute(const MapLayer& layer, int column, int row) {
  const std::int32_t value = map_cell(layer, column, row);
  if (value == kOutsideMap) return kChipWall;
  return chip_attribute(value);
}

std::int32_t clamp_to_map(std::int64_t pixels) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, 0, kLastTilePixel));
}

std::int32_t hold_position(std::int64_t pixels) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, -kPositionLimit, kPositionLimit));
}

std::int32_t chip_anim_row(int chip, int part) {
  if (chip < 0 || chip >= kChipAnimChips || part < 0 || part >= kMaxChipParts) return 0;
  return chip_anim_rows[chip][part];
}

void map_data_read() {
  const int m = shown_map;
  if (!map_number_valid(m)) {
    debug_log(wformat(L"map_data_read(): Map number %d is out of range", m));
    return;
  }
  // These clear the tables for every map, not only m, so only the shown map's entries are refilled
  // from its file.
  std::memset(project_ground_layers, 0, sizeof(project_ground_layers));
  std::memset(project_event_start, 0, sizeof(project_event_start));
  std::memset(event_sizes, 0, sizeof(event_sizes));
  std::memset(project_event_enabled, 0, sizeof(project_event_enabled));

  // Without a chapter the path would start at the drive root ("/mapdata/..."):
  // nothing outside the data folder is read, and the map stays as a missing one.
  const bool have_chapter = !chapter_name.empty();
  const std::wstring map_path = wformat(L"%s/mapdata/mapdata%d.dat", chapter_name.c_str(), m);
  // The chip set is loaded before the body, from its own open, and is loaded even if the body
  // cannot be read afterwards.
  if (have_chapter) load_chip_set(read_chip_set_name(map_path));

  FileHandle file = have_chapter ? file_open(map_path.c_str(), 0) : 0;
  if (file == 0) {
    // The layers are taken from the project tables only when there is no chapter or the file is
    // not on disk. If the file is on disk but both opens fail, the layers keep what they held.
    if (!have_chapter || !disk_file_exists(map_path.c_str())) {
      ground_layer = project_ground_layers[m];
      upper_layer = project_upper_layers[m];
      return;
    }
    file = file_open(map_path.c_str(), 0);
    if (file == 0) return;
  }
  read_map_body(file, m);
  file_close(file);
}
