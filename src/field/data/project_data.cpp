// "project.dat": every map's layers, events, pages and settings and the chapter's
// text tables, read block by block straight into the world tables.
#include "field/data/project_data.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/file_ops.h"
#include "field/data/event_pages.h"
#include "field/data/item_names.h"
#include "field/data/map_data.h"
#include "field/field.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/chapter_resources.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr std::uint32_t kTextBufferBytes = 300000;
constexpr std::uint32_t kLayerSetBytes = sizeof(MapLayer) * kMapCount;
constexpr int kMapEvents = kMapCount * kEventsPerMap;

// Sizes of the blocks, in file order.
constexpr std::uint32_t kMapNamesBytes = 32000;
constexpr std::uint32_t kChipSetNumbersBytes = 192;
constexpr std::uint32_t kReservedBlock7Bytes = 16384;
constexpr std::uint32_t kReservedBlock10Bytes = kMapEvents * 80;
constexpr std::uint32_t kFlagNamesBytes = 300000;
constexpr std::uint32_t kItemNamesBytes = 4096;
constexpr std::uint32_t kItemTextsBytes = 8192;
constexpr std::uint32_t kReservedBlock21Bytes = 192;
constexpr std::uint32_t kTextListBytes = 8192;
constexpr std::uint32_t kProjectAttributeCount = 256;

// One pass over the file: the handle, the one work buffer of the text blocks, and
// whether every block was there in full.
struct ProjectRead {
  FileHandle file;
  std::vector<char> text;
  bool complete;
};

// Returns the bytes read (0 when none).
std::uint32_t read_block(ProjectRead& in, void* target, std::uint32_t bytes) {
  const int got = file_read(target, bytes, in.file);
  const std::uint32_t read = got > 0 ? static_cast<std::uint32_t>(got) : 0;
  if (read != bytes) in.complete = false;
  return read;
}

// Blocks nothing uses are read past.
void skip_block(ProjectRead& in, std::uint32_t bytes) {
  if (file_seek(in.file, bytes, SEEK_CUR) != 0) in.complete = false;
}

// A text block is converted within its own length only.  A block the file ends
// before keeps the list it replaces; one cut short gives the lines it holds.
void read_text_block(ProjectRead& in, std::uint32_t bytes, LineList& list) {
  std::memset(in.text.data(), 0, bytes);
  if (read_block(in, in.text.data(), bytes) == 0) return;
  list.clear();
  sjis_to_lines(static_cast<int>(bytes), in.text.data(), list);
}

// The widths go into the width half of every event_sizes entry, in order.
void read_event_widths(ProjectRead& in) {
  std::vector<std::int32_t> widths(kMapEvents);
  const int got = file_read(widths.data(), kMapEvents * sizeof(std::int32_t), in.file);
  const int count = got > 0 ? got / static_cast<int>(sizeof(std::int32_t)) : 0;
  for (int i = 0; i < count; ++i) event_sizes[i].w = widths[i];
  if (count != kMapEvents) in.complete = false;
}

std::uint64_t measure(FileHandle file) {
  file_seek(file, 0, SEEK_END);
  const std::uint64_t size = file_tell(file);
  file_seek(file, 0, SEEK_SET);
  return size;
}

enum class ProjectResult { Missing, Short, Complete };

// Reads every block there is; the tables past the end of a short file keep
// what they held.
ProjectResult read_project_blocks() {
  const std::wstring path =
      chapter_name.empty() ? std::wstring(L"project.dat") : chapter_name + L"/project.dat";
  const FileHandle file = file_open(path.c_str(), 0);
  if (file == 0) return ProjectResult::Missing;
  const std::uint64_t size = measure(file);

  ProjectRead in{file, std::vector<char>(kTextBufferBytes, 0), true};
  read_block(in, project_ground_layers, kLayerSetBytes);
  skip_block(in, kLayerSetBytes);
  read_block(in, chip_attributes, kProjectAttributeCount * sizeof(std::int32_t));
  read_block(in, event_enabled, sizeof(event_enabled));
  read_text_block(in, kMapNamesBytes, map_names);
  skip_block(in, kChipSetNumbersBytes);
  skip_block(in, kReservedBlock7Bytes);
  read_block(in, project_event_enabled, sizeof(project_event_enabled));
  read_block(in, project_page_counts, sizeof(project_page_counts));
  skip_block(in, kReservedBlock10Bytes);
  read_block(in, project_event_start, sizeof(project_event_start));
  // Events may be placed off the map, within kPositionLimit like every event position.
  for (EventPosition& start : project_event_start) start = {hold_position(start.x), hold_position(start.y)};
  read_text_block(in, kFlagNamesBytes, flag_names);
  read_block(in, event_pages, sizeof(event_pages));
  read_text_block(in, kItemNamesBytes, item_names);
  read_text_block(in, kItemTextsBytes, item_texts);
  load_translated_item_list();
  read_block(in, item_table, sizeof(item_table));
  read_block(in, project_upper_layers, kLayerSetBytes);
  read_block(in, map_settings, sizeof(map_settings));
  skip_block(in, kLayerSetBytes);
  read_event_widths(in);
  skip_block(in, kReservedBlock21Bytes);
  skip_block(in, kTextListBytes);
  file_close(file);

  if (!in.complete || size == ~0ull || size < kProjectFileBytes) {
    debug_log(wformat(L"read_project_file(): File \"%s\" is shorter than %d bytes", path.c_str(),
                      static_cast<int>(kProjectFileBytes)));
    return ProjectResult::Short;
  }
  return ProjectResult::Complete;
}

}  // namespace

bool read_project_file() { return read_project_blocks() == ProjectResult::Complete; }

void load_project() {
  // A short file is reported and still gives the chapter its resources and first
  // script: the tables it did not reach keep what they held.
  if (read_project_blocks() != ProjectResult::Missing) {
    const int m = shown_map;
    if (map_number_valid(m)) {
      std::memcpy(event_enabled, &project_event_enabled[m * kEventsPerMap], sizeof(event_enabled));
      std::memcpy(page_counts, &project_page_counts[m * kEventsPerMap], sizeof(page_counts));
    }
    load_chapter_resources();
    script_map_lines.clear();
    if (!chapter_name.empty()) {
      read_text_lines(chapter_name + L"/SCRIPT_MAP0.dat", script_map_lines);
    }
    current_map = 0;
    loaded_map = -2;
  }
  load_kanji_font();
  if (!chapter_name.empty()) load_se_list();
}
