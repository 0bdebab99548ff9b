// Folder listing and existence tests.
#include <cstdint>
#include <cstdio>
#include <string>

#include "archive/file_ops.h"

namespace {

// Paths longer than this are cut to 1023 characters before the archive name is built.
constexpr std::size_t kExistsPathMax = 1023;
// This is the directory bit of st_mode.
constexpr std::uint32_t kDirectoryBit = 0x4000;

// For example, folder "data" with a null or empty pattern gives "data\*.*"; with no folder, only
// the pattern is used.
std::wstring search_path(const wchar_t* pattern, const wchar_t* folder) {
  std::wstring path;
  if (folder && folder[0]) {
    path = folder;
    path += L'\\';
  }
  path += pattern && pattern[0] ? pattern : L"*.*";
  return path;
}

}  // namespace

bool archive_exists(const wchar_t* path) {
  if (!path) return false;
  std::wstring name(path);
  if (name.size() > kExistsPathMax) name.resize(kExistsPathMax);
  // The cut is made at the first backslash, and only when the name has none at the first slash.
  // For example, "music\intro.ogg" tests "music.bcx" in the current folder.
  std::size_t cut = name.find(L'\\');
  if (cut == std::wstring::npos) cut = name.find(L'/');
  if (cut != std::wstring::npos) name.resize(cut);
  name += L".bcx";
  std::FILE* file = _wfopen(name.c_str(), L"r");
  if (!file) return false;
  std::fclose(file);
  return true;
}

bool disk_file_exists(const wchar_t* path) {
  DiskFindData data;
  const std::intptr_t find = FindFirstFileW(path, &data);
  // -1 means nothing matched, so wildcards in path test whether any match exists.
  if (find == -1) return false;
  FindClose(find);
  return true;
}

bool folder_or_archive_exists(const wchar_t* folder) {
  if (archive_exists(folder)) return true;
  WStat st{};
  // A null folder fails both tests and gives false.
  return folder && _wstat(folder, &st) == 0 && (st.st_mode & kDirectoryBit) != 0;
}

int list_files(const wchar_t* pattern, std::wstring& out, const wchar_t* folder) {
  FileInfo info;
  // Goes through the stream table, so archive contents are listed as well as disk files.
  const std::intptr_t find = file_find_first(search_path(pattern, folder).c_str(), &info);
  // When nothing matches, out is left untouched.
  if (find == -1) return 0;
  int count = 0;
  // The first name is already in info, so the loop reads before it advances, and it stops at the
  // first nonzero result of file_find_next.
  do {
    out += info.name;
    out += L'\n';
    ++count;
  } while (file_find_next(find, &info) == 0);
  file_find_close(find);
  return count;
}

int list_disk_files(const wchar_t* pattern, std::wstring& out, const wchar_t* folder) {
  DiskFindData data;
  // Searches only the disk, bypassing the stream table and any archive.
  const std::intptr_t find = FindFirstFileW(search_path(pattern, folder).c_str(), &data);
  if (find == -1) return 0;
  int count = 0;
  do {
    out += data.name;
    out += L'\n';
    ++count;
  } while (FindNextFileW(find, &data) == 0);
  FindClose(find);
  return count;
}
