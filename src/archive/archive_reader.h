// Reading the game's data archives: one file per data folder holding a tree of
// entries, every byte scrambled with the archive key, each entry stored as is or
// as a packed block.  Only the tables block stays in memory; stored entries are
// read piecewise from the file and packed ones decoded whole when opened.
//
// Nothing in an archive is trusted: every offset, count and size is checked
// against the tables block and the file before it is used, so a damaged archive
// fails to open (or its damaged entries fail to open), never reads out of bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/file_ops.h"

inline constexpr std::uint16_t kArchiveMagic = 0x5844;  // "DX"
inline constexpr int kArchiveMaxVersion = 6;
inline constexpr std::uint64_t kArchiveFolderAttribute = 0x10;
inline constexpr std::size_t kArchiveHeaderSizeV1 = 24;   // versions 0 to 3
inline constexpr std::size_t kArchiveHeaderSizeV4 = 28;   // versions 4 and 5
inline constexpr std::size_t kArchiveHeaderSizeV6 = 48;
inline constexpr std::size_t kArchiveFileEntrySizeV1 = 40;  // versions below 2
inline constexpr std::size_t kArchiveFileEntrySize = 44;    // versions 2 to 5
inline constexpr std::size_t kArchiveFileEntrySizeV6 = 64;
inline constexpr std::size_t kArchiveDirectorySize = 16;
inline constexpr std::size_t kArchiveDirectorySizeV6 = 32;
inline constexpr std::size_t kArchiveComponentMax = 1024;  // bytes of one path component
inline constexpr std::size_t kArchivePatternMax = 259;     // bytes of a listing pattern
// Largest entry decoded whole at open (the game's largest file is far smaller); a
// packed entry that claims more is refused, so that a small damaged archive cannot
// make the open allocate gigabytes.
inline constexpr std::uint64_t kArchivePackedEntryMax = 256ull << 20;

// The header of any version, widened to 64 bits.
struct ArchiveHeader {
  std::uint16_t magic;
  std::uint16_t version;
  std::uint64_t head_size;         // bytes of the tables block
  std::uint64_t data_start;        // absolute
  std::uint64_t name_table_start;  // absolute offset of the tables block
  std::uint64_t file_table_start;  // relative to the tables block
  std::uint64_t dir_table_start;   // relative to the tables block
  std::uint64_t code_page;         // 0 before version 4
};

// A file-table record of any version, widened to 64 bits.
struct ArchiveFileEntry {
  std::uint64_t name_offset;
  std::uint64_t attributes;
  std::uint64_t created;           // FILETIME, UTC
  std::uint64_t last_access;
  std::uint64_t last_written;
  std::uint64_t data_offset;       // files: from data_start; folders: directory-table offset
  std::uint64_t data_size;         // unpacked size
  bool packed;
  std::uint64_t packed_size;       // bytes of the packed block when packed
};

struct ArchiveDirectory {
  std::uint64_t entry_offset;
  std::uint64_t parent_offset;     // all ones at the root
  std::uint64_t file_count;
  std::uint64_t first_file_offset;
};

struct Archive {
  int old_format = 0;              // 1 for versions below 6
  ArchiveHeader header{};
  int char_kind = 0;               // which bytes lead a double-byte character
  std::intptr_t disk_file = 0;
  std::uint64_t file_size = 0;
  std::vector<std::uint8_t> tables;  // the tables block
  std::wstring path;
  ArchiveKey key{};
};

struct ArchiveStream {
  Archive* archive = nullptr;
  ArchiveFileEntry entry{};
  std::unique_ptr<std::uint8_t[]> decoded;  // the whole entry (data_size bytes), when packed
  std::intptr_t disk_file = 0;        // this stream's own file on the archive
  std::uint64_t disk_offset = ~0ull;  // where disk_file stands, all ones = unknown
  int eof = 0;
  std::uint64_t position = 0;
};

struct ArchiveFind {
  Archive* archive = nullptr;
  char pattern[kArchivePatternMax + 1] = {};
  std::uint64_t dir_offset = 0;
  bool is_root = true;
  int next_index = 0;
};

// char_kind of a header code page: 932 -> 1, 949 -> 2, 950 -> 3, 936 -> 4, else 0.
int archive_char_kind(std::uint64_t code_page);
// True when b starts a double-byte character for that kind.
bool archive_is_lead_byte(int char_kind, std::uint8_t b);
// The code page names are converted with (0 = the platform's).
int archive_name_code_page(const Archive& archive);

int archive_open(Archive* archive, const wchar_t* path, const char* key_string);
void archive_close(Archive* archive);
void archive_clear(Archive* archive);

// Looks up a file (never a folder) by its multibyte path; "\" and "/" separate.
bool find_file_entry(const Archive& archive, const char* path, ArchiveFileEntry* out);

int archive_stream_open(ArchiveStream* stream, Archive* archive, const char* path, int async);
int archive_stream_close(ArchiveStream* stream);
std::uint64_t archive_stream_read(ArchiveStream* stream, void* buffer, std::uint64_t count);
int archive_stream_seek(ArchiveStream* stream, std::int64_t offset, int origin);
std::uint64_t archive_stream_tell(const ArchiveStream* stream);
int archive_stream_eof(const ArchiveStream* stream);
int archive_stream_idle(const ArchiveStream* stream);

// Listing: "." and ".." (below the root) first, then the folder's entries in
// table order.  Entries whose names could lead a joined path out of the folder
// (a separator, ":", "." or "..") are left out.
ArchiveFind* archive_find_first(Archive* archive, const char* path, FileInfo* info);
int archive_find_next(ArchiveFind* find, FileInfo* info);
int archive_find_close(ArchiveFind* find);

// Wildcard match of an upper-cased name against an upper-cased pattern, without
// backtracking: "*" skips to the first byte equal to the next pattern byte.
bool match_wildcard(const char* name, const char* pattern, int char_kind);

// A Windows file time (UTC) as local date fields.
FileDate filetime_to_local_date(std::uint64_t filetime);
