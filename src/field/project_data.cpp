// "project.dat": every map's layers, events, pages and settings and the chapter's
// text tables, read block by block straight into the world tables.
#include "field/project_data.h"

#include <cstring>
#include <vector>

#include "archive/file_ops.h"
#include "field/event_pages.h"
#include "field/field.h"
#include "field/field_state.h"
#include "field/item_names.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/chapter_resources.h"
#include "runtime/runtime_state.h"
#include "runtime/sound.h"
#include "runtime/text.h"

namespace {

// This is the scratch buffer for text blocks. It must be at least as large as the biggest one,
// kFlagNamesBytes, because read_text clears and fills `bytes` of it.
constexpr std::uint32_t kTextBufferBytes = 300000;
constexpr std::uint32_t kLayerSetBytes = sizeof(MapLayer) * kMapCount;
constexpr int kMapEvents = kMapCount * kEventsPerMap;

// Sizes of the blocks, in file order.
constexpr std::uint32_t kMapNamesBytes = 32000;
constexpr std::uint32_t kChipSetNumbersBytes = 192;
constexpr std::uint32_t kReservedBlock7Bytes = 16384;
// Holds 80 bytes for each event of every map.
constexpr std::uint32_t kReservedBlock10Bytes = kMapEvents * 80;
constexpr std::uint32_t kFlagNamesBytes = 300000;
constexpr std::uint32_t kItemNamesBytes = 4096;
constexpr std::uint32_t kItemTextsBytes = 8192;
constexpr std::uint32_t kReservedBlock21Bytes = 192;
constexpr std::uint32_t kTextListBytes = 8192;
constexpr std::uint32_t kProjectAttributeCount = 256;

// Reads the blocks in sequence. Any short read or failed seek clears complete_ for good, so later
// blocks are still read and one check after the last block covers them all.
class BlockReader {
 public:
  explicit BlockReader(FileHandle file) : file_(file), text_(kTextBufferBytes, 0) {}

  void read(void* target, std::uint32_t bytes) {
    const int got = file_read(target, bytes, file_);
    if (got < 0 || static_cast<std::uint32_t>(got) != bytes) complete_ = false;
  }
  // Blocks nothing uses are read past.
  void skip(std::uint32_t bytes) {
    if (file_seek(file_, bytes, 1) != 0) complete_ = false;
  }
  // A text block is converted within its own length only.
  void read_text(std::uint32_t bytes, LineList& list) {
    // Clearing first leaves zeros, not the previous block's text, in the unread tail after a short
    // read.
    std::memset(text_.data(), 0, bytes);
    read(text_.data(), bytes);
    list.clear();
    sjis_to_lines(static_cast<int>(bytes), text_.data(), list);
  }
  void read_widths() {
    // Widths reach event_sizes in order even when the file runs short, so a partial block still
    // updates the first events.
    std::vector<std::int32_t> widths(kMapEvents);
    const int got = file_read(widths.data(), kMapEvents * sizeof(std::int32_t), file_);
    const int count = got > 0 ? got / static_cast<int>(sizeof(std::int32_t)) : 0;
    for (int i = 0; i < count; ++i) event_sizes[i].w = widths[i];
    if (count != kMapEvents) complete_ = false;
  }
  bool complete() const { return complete_; }

 private:
  FileHandle file_;
  std::vector<char> text_;
  bool complete_ = true;
};

std::uint64_t measure(FileHandle file) {
  // Returns the file length and puts the position back at the start for the block reads.
  file_seek(file, 0, 2);
  const std::uint64_t size = file_tell(file);
  file_seek(file, 0, 0);
  return size;
}

}  // namespace

bool read_project_file() {
  const std::wstring path =
      chapter_name.empty() ? std::wstring(L"project.dat") : chapter_name + L"/project.dat";
  const FileHandle file = file_open(path.c_str(), 0);
  if (file == 0) return false;
  const std::uint64_t size = measure(file);

  BlockReader in(file);
  // The block order below must match the file exactly. Every read and skip moves the position on,
  // so one wrong size shifts every later block.
  in.read(project_ground_layers, kLayerSetBytes);
  in.skip(kLayerSetBytes);
  in.read(chip_attributes, kProjectAttributeCount * sizeof(std::int32_t));
  in.read(event_enabled, sizeof(event_enabled));
  in.read_text(kMapNamesBytes, map_names);
  in.skip(kChipSetNumbersBytes);
  in.skip(kReservedBlock7Bytes);
  in.read(project_event_enabled, sizeof(project_event_enabled));
  in.read(project_page_counts, sizeof(project_page_counts));
  in.skip(kReservedBlock10Bytes);
  in.read(project_event_start, sizeof(project_event_start));
  in.read_text(kFlagNamesBytes, flag_names);
  in.read(event_pages, sizeof(event_pages));
  in.read_text(kItemNamesBytes, item_names);
  in.read_text(kItemTextsBytes, item_texts);
  // This runs after the item names and texts are read and before the item table is read.
  load_translated_item_list();
  in.read(item_table, sizeof(item_table));
  in.read(project_upper_layers, kLayerSetBytes);
  in.read(map_settings, sizeof(map_settings));
  in.skip(kLayerSetBytes);
  in.read_widths();
  in.skip(kReservedBlock21Bytes);
  in.skip(kTextListBytes);
  file_close(file);

  // The tables already hold whatever was read, so a false result does not restore the earlier
  // project. A size with all bits set is refused as well.
  if (!in.complete() || size == ~0ull || size < kProjectFileBytes) {
    debug_log(wformat(L"read_project_file(): File \"%s\" is shorter than %d bytes", path.c_str(),
                      static_cast<int>(kProjectFileBytes)));
    return false;
  }
  return true;
}

void load_project() {
  if (read_project_file()) {
    const int m = shown_map;
    if (map_number_valid(m)) {
      // The shown map's slice of the per-map tables becomes the current enable flags and page
      // counts.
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
  // The font, and the sound-effect list when a chapter is set, load even when the project file
  // failed.
  load_kanji_font();
  if (!chapter_name.empty()) load_se_list();
}
