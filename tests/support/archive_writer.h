// Writes data archives in every format version (1 to 6), for tests, benchmarks and
// the sample-data builder: stored or packed entries, nested folders, a chosen key
// string (the project's by default), names in any code page, and access to the
// unscrambled image so that damaged archives can be made on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_key.h"

namespace support {

// 2020-01-02 03:04:05 UTC as a Windows file time.
inline constexpr std::uint64_t kDefaultArchiveFileTime = 132224018450000000ull;

// Where each part of an archive landed (file offsets in the image).
struct ArchiveLayout {
  int version = 0;
  std::uint64_t header_size = 0;
  std::uint64_t data_start = 0;
  std::uint64_t tables_start = 0;      // name_table_start
  std::uint64_t head_size = 0;
  std::uint64_t file_table_start = 0;  // relative to the tables block
  std::uint64_t dir_table_start = 0;   // relative to the tables block
  std::uint64_t file_entry_size = 0;
  std::uint64_t dir_record_size = 0;
  struct Entry {
    std::string path;                  // "" for the root, "/"-separated
    bool folder = false;
    bool packed = false;
    std::uint64_t record = 0;          // file offset of its file-table record
    std::uint64_t name_record = 0;     // file offset of its name record
    std::uint64_t directory = 0;       // folders: file offset of the directory record
    std::uint64_t data = 0;            // files: file offset of its bytes
    std::uint64_t stored_size = 0;     // bytes in the file (block size when packed)
    std::uint64_t data_size = 0;       // unpacked size
  };
  std::vector<Entry> entries;          // file-table order, the root first
  const Entry* find(const std::string& path) const;
};

class ArchiveWriter {
 public:
  explicit ArchiveWriter(int version = 6);

  // Key string to derive the key from; std::nullopt means none (the fill key).
  ArchiveWriter& key_string(std::optional<std::string> key);
  // Scramble with the fixed fallback key instead of a derived one.
  ArchiveWriter& use_fallback_key();
  // Code page written in the header (versions 4 and above).
  ArchiveWriter& code_page(std::uint64_t code_page);

  // Paths are "/"-separated multibyte names in the archive's code page (a "\"
  // byte belongs to the name, as the trail byte of a double-byte character may).
  // Missing parent folders are added.
  ArchiveWriter& add_file(const std::string& path, const std::string& data, bool packed = false,
                          std::uint64_t file_time = kDefaultArchiveFileTime);
  ArchiveWriter& add_folder(const std::string& path);

  // The archive as it goes to disk, and the same unscrambled.
  std::string build(ArchiveLayout* layout = nullptr) const;
  std::string build_plain(ArchiveLayout* layout = nullptr) const;
  // Scrambles (or unscrambles) an image laid out as layout says.
  std::string scramble(std::string image, const ArchiveLayout& layout) const;
  // Writes the archive to a host path.
  void write(const std::string& host_path) const;

  ArchiveKey key() const;

 private:
  struct Node {
    std::string name;
    bool folder = false;
    std::string data;
    bool packed = false;
    std::uint64_t file_time = kDefaultArchiveFileTime;
    std::vector<int> children;
  };
  int folder_node(const std::string& path);
  int char_kind() const;

  int version_;
  std::optional<std::string> key_string_;
  bool fallback_ = false;
  std::uint64_t code_page_ = 932;
  std::vector<Node> nodes_;
};

// Little-endian field access in an image, for damaging archives.
std::uint64_t get_le(const std::string& image, std::uint64_t offset, int bytes);
void put_le(std::string& image, std::uint64_t offset, int bytes, std::uint64_t value);

}  // namespace support
