/*
 * Builds in-memory byte images of the project data file and of a map data file, plus small
 * chip-set and script files, for tests. Both builders start from a zero-filled string of the fixed
 * file size. Their word setters go through put_i32, which stores little-endian 32-bit words and
 * throws std::out_of_range rather than growing the string. ProjectDataBuilder finds its bytes by
 * block number through the kProjectBlocks table, while MapDataBuilder uses fixed offsets. Setters
 * return the builder so calls chain, and after truncate any word write reaching past the new end
 * throws.
 */
#include "support/field_data_builders.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/platform.h"

namespace support {

namespace {

// Byte range of one project block. Each table entry's offset is the previous offset plus its
// bytes, and block 22 ends at 15717088 + 8192 = 15725280, which is ProjectDataBuilder::kFileBytes.
struct BlockSpan {
  std::size_t offset;
  std::size_t bytes;
};

// The 22 blocks of the project data file, at the offsets the format gives them.
constexpr BlockSpan kProjectBlocks[] = {
    {0, 0},                     // (blocks count from 1)
    {0, 3145728},               // 1 ground layers
    {3145728, 3145728},         // 2 second layer set
    {6291456, 1024},            // 3 chip attributes 0-255
    {6292480, 256},             // 4 event present, one map
    {6292736, 32000},           // 5 map names
    {6324736, 192},             // 6 chip-set numbers
    {6324928, 16384},           // 7 reserved
    {6341312, 12288},           // 8 event present per map and event
    {6353600, 12288},           // 9 highest page index
    {6365888, 245760},          // 10 reserved records
    {6611648, 24576},           // 11 start positions
    {6636224, 300000},          // 12 flag names
    {6936224, 2457600},         // 13 event pages
    {9393824, 4096},            // 14 item names
    {9397920, 8192},            // 15 item texts
    {9406112, 5120},            // 16 item table
    {9411232, 3145728},         // 17 upper layers
    {12556960, 1920},           // 18 map settings
    {12558880, 3145728},        // 19 fourth layer set
    {15704608, 12288},          // 20 event widths
    {15716896, 192},            // 21 reserved
    {15717088, 8192},           // 22 text list
};

// Stores the low byte first, so 0x01020304 becomes 04 03 02 01 and -1 becomes FF FF FF FF through
// the unsigned cast. The bound check throws instead of resizing, so a builder never grows past its
// file.
void put_i32(std::string& bytes, std::size_t offset, std::int32_t value) {
  if (offset + 4 > bytes.size()) throw std::out_of_range("builder write past the file");
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Entry 0 is a placeholder so block numbers index the table directly, and any number outside 1-22
// throws.
const BlockSpan& project_block(int block) {
  if (block < 1 || block > 22) throw std::out_of_range("no such project block");
  return kProjectBlocks[block];
}

// Three layers of 128 x 128 words take 65536 bytes each, filling the map file up to 0x30000.
constexpr std::size_t kLayerBytes = 65536;
// Four arrays of 128 words (x, y, width, height), 512 bytes apart, take 0x800 bytes.
constexpr std::size_t kPlacementOffset = 0x30000;
// 20 words x 10 pages x 128 events, 102400 bytes, ending at kPageCountsOffset.
constexpr std::size_t kPagesOffset = 0x30800;
constexpr std::size_t kPageCountsOffset = 0x49800;
constexpr std::size_t kChipSetNameOffset = 0x49A00;
// Ten words end at 0x49C00 + 40 = 302120, which is MapDataBuilder::kFileBytes.
constexpr std::size_t kSettingsOffset = 0x49C00;

}  // namespace

std::string sjis(const std::wstring& text) { return WideCharToMultiByte(932, text); }

// Every line gets eol, the last one included, and an empty list gives an empty string.
std::string sjis_lines(const std::vector<std::wstring>& lines, const std::string& eol) {
  std::string out;
  for (const std::wstring& line : lines) out += sjis(line) + eol;
  return out;
}

// For event 3, page 1 the header line is "SCRIPT3,1", and all lines end in CRLF.
std::string script_map_file(const std::vector<ScriptBlock>& blocks) {
  std::vector<std::wstring> lines;
  for (const ScriptBlock& block : blocks) {
    lines.push_back(L"// event " + std::to_wstring(block.event) + L" page " + std::to_wstring(block.page));
    lines.push_back(L"SCRIPT" + std::to_wstring(block.event) + L"," + std::to_wstring(block.page));
    lines.insert(lines.end(), block.lines.begin(), block.lines.end());
    if (block.terminated) lines.push_back(L"END_SCRIPT");
  }
  return sjis_lines(lines, "\r\n");
}

std::string i32_bytes(const std::vector<std::int32_t>& values) {
  std::string out(values.size() * 4, '\0');
  for (std::size_t i = 0; i < values.size(); ++i) put_i32(out, i * 4, values[i]);
  return out;
}

// ---- project data

std::size_t ProjectDataBuilder::block_offset(int block) { return project_block(block).offset; }
// Both accessors go through project_block, so a bad block number throws here as well.
std::size_t ProjectDataBuilder::block_bytes(int block) { return project_block(block).bytes; }

ProjectDataBuilder::ProjectDataBuilder() : bytes_(kFileBytes, '\0') {}

ProjectDataBuilder& ProjectDataBuilder::set_i32(int block, std::size_t index, std::int32_t value) {
  const BlockSpan& span = project_block(block);
  // index counts words from the block start, and the last word may end exactly at the block end:
  // block 4 (256 bytes) takes index 0-63.
  if ((index + 1) * 4 > span.bytes) throw std::out_of_range("index past the block");
  put_i32(bytes_, span.offset + index * 4, value);
  return *this;
}

ProjectDataBuilder& ProjectDataBuilder::set_text(int block, const std::string& text) {
  const BlockSpan& span = project_block(block);
  // The whole block is cleared first, so a shorter text does not leave the tail of an earlier one
  // behind.
  std::fill_n(bytes_.begin() + span.offset, span.bytes, '\0');
  std::copy_n(text.begin(), std::min(text.size(), span.bytes), bytes_.begin() + span.offset);
  return *this;
}

// Uses sjis_lines' default eol, a bare LF.
ProjectDataBuilder& ProjectDataBuilder::set_lines(int block, const std::vector<std::wstring>& lines) {
  return set_text(block, sjis_lines(lines));
}

ProjectDataBuilder& ProjectDataBuilder::fill(int block, char byte) {
  const BlockSpan& span = project_block(block);
  std::fill_n(bytes_.begin() + span.offset, span.bytes, byte);
  return *this;
}

ProjectDataBuilder& ProjectDataBuilder::set_layer(int block, int map, int column, int row,
                                                  std::int32_t value) {
  // Each map takes 16384 words (128 x 128 cells), row-major. Map 2, column 5, row 3 is word 32768
  // + 384 + 5 = 33157. A 3145728-byte layer block holds 48 maps.
  return set_i32(block, static_cast<std::size_t>(map) * 16384 + row * 128 + column, value);
}

ProjectDataBuilder& ProjectDataBuilder::set_page_word(int map, int event, int page, int word,
                                                      std::int32_t value) {
  // Records are map-major, with 64 events per map, 10 pages per event and 20 words each. Map 1,
  // event 2, page 3 is record (64 + 2) * 10 + 3 = 663, and its words start at 13260.
  const std::size_t record = (static_cast<std::size_t>(map) * 64 + event) * 10 + page;
  return set_i32(kEventPages, record * 20 + word, value);
}

ProjectDataBuilder& ProjectDataBuilder::truncate(std::size_t size) {
  // Only shrinks. A larger size leaves the bytes as they are.
  bytes_.resize(std::min(size, bytes_.size()));
  return *this;
}

// ---- map data

MapDataBuilder::MapDataBuilder() : bytes_(kFileBytes, '\0') {}

void MapDataBuilder::put(std::size_t offset, std::int32_t value) { put_i32(bytes_, offset, value); }

MapDataBuilder& MapDataBuilder::layer(int layer, int column, int row, std::int32_t value) {
  // Cell (column 5, row 2) of layer 1 is at 65536 + (256 + 5) * 4 = 66580.
  put(layer * kLayerBytes + (row * 128 + column) * 4, value);
  return *this;
}

MapDataBuilder& MapDataBuilder::place(int event, std::int32_t x, std::int32_t y,
                                      std::int32_t width, std::int32_t height) {
  put(kPlacementOffset + event * 4, x);
  put(kPlacementOffset + 512 + event * 4, y);
  put(kPlacementOffset + 1024 + event * 4, width);
  put(kPlacementOffset + 1536 + event * 4, height);
  return *this;
}

MapDataBuilder& MapDataBuilder::page_word(int event, int page, int word, std::int32_t value) {
  // Words are stored word-major across all pages and events. Word 2 of page 1 of event 3 lies (2 *
  // 1280 + 128 + 3) * 4 = 10764 bytes past kPagesOffset.
  put(kPagesOffset + (static_cast<std::size_t>(word) * 1280 + page * 128 + event) * 4, value);
  return *this;
}

MapDataBuilder& MapDataBuilder::page_count(int event, std::int32_t highest_page) {
  put(kPageCountsOffset + event * 4, highest_page);
  return *this;
}

MapDataBuilder& MapDataBuilder::chip_set(const std::string& name_bytes) {
  // The 512 bytes are cleared first so no old name tail remains, and a longer input is cut at 512.
  std::fill_n(bytes_.begin() + kChipSetNameOffset, 512, '\0');
  std::copy_n(name_bytes.begin(), std::min<std::size_t>(name_bytes.size(), 512),
              bytes_.begin() + kChipSetNameOffset);
  return *this;
}

MapDataBuilder& MapDataBuilder::settings(const std::array<std::int32_t, 10>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) put(kSettingsOffset + i * 4, words[i]);
  return *this;
}

MapDataBuilder& MapDataBuilder::truncate(std::size_t size) {
  bytes_.resize(std::min(size, bytes_.size()));
  return *this;
}

std::string chip_attribute_file(const std::vector<std::int32_t>& attributes, std::size_t count) {
  // Resizing to count drops attributes beyond count and zero-fills missing ones.
  std::vector<std::int32_t> words(attributes);
  words.resize(count, 0);
  return i32_bytes(words);
}

std::string chip_anim_file(const std::vector<std::int32_t>& rows) {
  std::vector<std::int32_t> words(rows);
  // Always 512 words (2048 bytes), and rows past 512 are dropped.
  words.resize(512, 0);
  return i32_bytes(words);
}

}  // namespace support
