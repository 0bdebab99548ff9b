// The archive router: the default stream table.  A path is served from the
// archive of its outermost ancestor folder that has one ("<folder>.<extension>"
// beside the folder), else from the disk.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "archive/file_ops.h"

inline constexpr int kMaxOpenFiles = 32768;
inline constexpr int kMaxArchives = 4096;
inline constexpr std::intptr_t kRouterHandleBits = 0xF0000000;
inline constexpr std::intptr_t kRouterIndexMask = 0x0FFFFFFF;
inline constexpr std::size_t kRouterPathMax = 255;        // characters of a full path
inline constexpr std::size_t kRouterEntryPathMax = 511;   // bytes of an entry path
inline constexpr std::size_t kArchiveExtensionMax = 63;
inline constexpr std::size_t kArchiveKeyStringMax = 12;

struct RoutedFile {
  int in_archive = 0;
  std::intptr_t disk_file = 0;
  int archive_index = -1;
  ArchiveStream stream;
};

struct ArchiveSlot {
  int refcount = 0;
  Archive archive;
  std::wstring path;  // normalised, upper-case
};

struct RoutedFind {
  int in_archive = 0;
  int archive_index = -1;
  ArchiveFind* archive_find = nullptr;
  std::intptr_t disk_find = -1;
};

std::intptr_t router_open(const wchar_t* path, int use_cache, int reserved, int async);
int router_close(std::intptr_t handle);
std::uint64_t router_tell(std::intptr_t handle);
int router_seek(std::intptr_t handle, std::int64_t offset, int origin);
std::size_t router_read(void* buffer, std::size_t element_size, std::size_t count,
                        std::intptr_t handle);
int router_eof(std::intptr_t handle);
int router_idle(std::intptr_t handle);
int router_set_dir(const wchar_t* path);
int router_get_dir(wchar_t* buffer);
std::intptr_t router_find_first(const wchar_t* path, FileInfo* info);
int router_find_next(std::intptr_t find, FileInfo* info);
int router_find_close(std::intptr_t find);

int router_init();
int router_term();
void release_idle_archives();
// Makes path absolute against cwd (drive form), resolving "." and "..", with
// ASCII letters upper-cased.  False when the result would not fit.
bool normalize_full_path(const wchar_t* path, const std::wstring& cwd, std::wstring* out);
// Finds the archive that holds path; out the archive index (referenced) and the
// entry path in the archive's code page.  -1 when no archive holds it.
int resolve_archive_path(const wchar_t* path, int* archive_index, std::string* entry_path);
int acquire_archive(const std::wstring& archive_path, int hint);
int release_archive(int index);

// A disk search result as a FileInfo (the name cut to 259 characters).
void fill_file_info_from_disk(const DiskFindData& data, FileInfo* info);

int router_set_extension(const wchar_t* extension);
int router_set_priority(int priority);
int router_set_key_string(const char* key_string);
