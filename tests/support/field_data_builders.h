// Builders of the field's data files for tests, benchmarks and sample data:
// the project data file (sparse, block by block), map data files, chip-set
// tables and Shift-JIS text files.  Offsets are written out here on their own,
// so a reader that places a block wrongly disagrees with them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Code page 932 bytes of a wide text.
std::string sjis(const std::wstring& text);
// The lines in code page 932, each followed by eol.
std::string sjis_lines(const std::vector<std::wstring>& lines, const std::string& eol = "\n");
// One event page's block of a map's script file.
struct ScriptBlock {
  int event = 0;
  int page = 0;
  std::vector<std::wstring> lines;
  bool terminated = true;  // false: no "END_SCRIPT" line after the block
};
// A map's script file ("SCRIPT_MAP<n>.dat") in code page 932: each block's header
// line, its lines and "END_SCRIPT", with a comment line before each block.
std::string script_map_file(const std::vector<ScriptBlock>& blocks);

// Little-endian 32-bit words.
std::string i32_bytes(const std::vector<std::int32_t>& values);

class ProjectDataBuilder {
 public:
  // Block numbers of the project data file, in file order.
  enum Block : int {
    kGroundLayers = 1, kSecondLayers, kChipAttributes, kEventPresentOneMap, kMapNames,
    kChipSetNumbers, kReserved7, kEventPresent, kPageCounts, kReserved10, kEventStarts,
    kFlagNames, kEventPages, kItemNames, kItemTexts, kItemTable, kUpperLayers, kMapSettings,
    kFourthLayers, kEventWidths, kReserved21, kTextList,
  };
  static constexpr std::size_t kFileBytes = 15725280;
  static std::size_t block_offset(int block);
  static std::size_t block_bytes(int block);

  ProjectDataBuilder();  // every byte zero

  // The 32-bit word at index of a block.
  ProjectDataBuilder& set_i32(int block, std::size_t index, std::int32_t value);
  // A text block's bytes, zero-padded to the block (cut at its size; no terminator
  // is added when the text fills the block).
  ProjectDataBuilder& set_text(int block, const std::string& bytes);
  ProjectDataBuilder& set_lines(int block, const std::vector<std::wstring>& lines);
  // Fills a whole block with one byte value (for blocks that must not be read).
  ProjectDataBuilder& fill(int block, char byte);
  ProjectDataBuilder& set_layer(int block, int map, int column, int row, std::int32_t value);
  ProjectDataBuilder& set_page_word(int map, int event, int page, int word, std::int32_t value);
  ProjectDataBuilder& truncate(std::size_t size);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class MapDataBuilder {
 public:
  enum Layer : int { kGround = 0, kUpper = 1, kFlash = 2 };
  static constexpr std::size_t kFileBytes = 302120;

  MapDataBuilder();  // every byte zero

  MapDataBuilder& layer(int layer, int column, int row, std::int32_t value);
  // Event placement in tiles; width 0 means no event.
  MapDataBuilder& place(int event, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height);
  // Word w (0-19) of page p of event e, stored interleaved as the file keeps it.
  MapDataBuilder& page_word(int event, int page, int word, std::int32_t value);
  MapDataBuilder& page_count(int event, std::int32_t highest_page);
  // The chip-set name: raw bytes, zero-padded to 512 (no terminator when 512 long).
  MapDataBuilder& chip_set(const std::string& name_bytes);
  MapDataBuilder& settings(const std::array<std::int32_t, 10>& words);
  MapDataBuilder& truncate(std::size_t size);
  const std::string& bytes() const { return bytes_; }

 private:
  void put(std::size_t offset, std::int32_t value);
  std::string bytes_;
};

// A chip-set part's ".ata" file: the attributes, zero-padded to count words.
std::string chip_attribute_file(const std::vector<std::int32_t>& attributes, std::size_t count);
// A ".nam" file: animation rows of chips 0.., zero-padded to 512 words.
std::string chip_anim_file(const std::vector<std::int32_t>& rows);

}  // namespace support
