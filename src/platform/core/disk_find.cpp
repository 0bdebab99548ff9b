// Folder searches on disk, the Windows way: the last component of the path is a
// pattern ("*" and "?", matched without regard to case, "*.*" matching every name),
// a folder other than the root yields "." and ".." first when they match, and
// the other entries follow in a stable case-blind order (upper-cased names, then
// the spelling as a tie-break).  Dates are local time.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

using plat_internal::fold_case;
using plat_internal::from_utf8;
using plat_internal::wildcard_match;

struct Search {
  bool open = false;
  std::vector<DiskFindData> entries;
  std::size_t next = 0;
};

std::mutex g_searches_mutex;
std::vector<Search> g_searches;

FileDate local_date(const timespec& t) {
  std::tm tm{};
  time_t secs = t.tv_sec;
  localtime_r(&secs, &tm);
  return FileDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool describe(const std::string& host_path, const std::wstring& name, DiskFindData* out) {
  struct statx sx;
  if (statx(AT_FDCWD, host_path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return false;
  out->name = name;
  out->is_directory = S_ISDIR(sx.stx_mode);
  out->size = out->is_directory ? 0 : sx.stx_size;
  timespec written{static_cast<time_t>(sx.stx_mtime.tv_sec), sx.stx_mtime.tv_nsec};
  out->last_written = local_date(written);
  if (sx.stx_mask & STATX_BTIME) {
    timespec born{static_cast<time_t>(sx.stx_btime.tv_sec), sx.stx_btime.tv_nsec};
    out->created = local_date(born);
  } else {
    out->created = out->last_written;   // the file system keeps no creation time
  }
  return true;
}

std::vector<DiskFindData> search_folder(std::wstring_view pattern_path) {
  std::size_t cut = pattern_path.find_last_of(L"\\/");
  std::wstring folder, pattern;
  if (cut != std::wstring_view::npos) {
    folder = pattern_path.substr(0, cut + 1);
    pattern = pattern_path.substr(cut + 1);
  } else if (pattern_path.size() >= 2 && pattern_path[1] == L':') {
    folder = pattern_path.substr(0, 2);
    pattern = pattern_path.substr(2);
  } else {
    pattern = pattern_path;
  }
  std::vector<DiskFindData> found;
  if (pattern.empty()) return found;
  std::string dir = ResolveHostPath(folder);
  DIR* d = opendir(dir.c_str());
  if (!d) return found;
  std::string prefix = dir == "/" ? dir : dir + "/";
  std::vector<std::pair<std::wstring, std::string>> names;   // folded, host name
  bool has_parent = false;
  while (dirent* e = readdir(d)) {
    std::string host = e->d_name;
    if (host == "..") has_parent = true;
    if (host == "." || host == "..") continue;
    std::wstring name = from_utf8(host);
    if (wildcard_match(pattern, name)) names.emplace_back(fold_case(name), host);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  // The root of the host has no parent to list; every other folder does.
  struct stat self, parent;
  bool is_root = stat(prefix.c_str(), &self) == 0 && stat((prefix + "..").c_str(), &parent) == 0 &&
                 self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
  if (has_parent && !is_root) {
    for (const wchar_t* dots : {L".", L".."}) {
      DiskFindData entry;
      if (wildcard_match(pattern, dots) && describe(prefix + plat_internal::to_utf8(dots), dots, &entry))
        found.push_back(entry);
    }
  }
  for (auto& [folded, host] : names) {
    DiskFindData entry;
    if (describe(prefix + host, from_utf8(host), &entry)) found.push_back(std::move(entry));
  }
  return found;
}

// The open search behind a number, or null.  Call with the lock held.
Search* lookup(std::intptr_t find) {
  if (find < 1 || static_cast<std::size_t>(find) > g_searches.size()) return nullptr;
  Search& s = g_searches[static_cast<std::size_t>(find) - 1];
  return s.open ? &s : nullptr;
}

}  // namespace

std::intptr_t FindFirstDiskFile(const wchar_t* pattern_path, DiskFindData* out) {
  if (!pattern_path || !out) return -1;
  std::vector<DiskFindData> entries = search_folder(pattern_path);
  if (entries.empty()) return -1;
  *out = entries[0];
  std::lock_guard<std::mutex> lock(g_searches_mutex);
  std::size_t slot = 0;
  while (slot < g_searches.size() && g_searches[slot].open) ++slot;
  if (slot == g_searches.size()) g_searches.emplace_back();
  g_searches[slot] = Search{true, std::move(entries), 1};
  return static_cast<std::intptr_t>(slot + 1);   // searches are numbered from 1
}

int FindNextDiskFile(std::intptr_t find, DiskFindData* out) {
  std::lock_guard<std::mutex> lock(g_searches_mutex);
  Search* s = lookup(find);
  if (!s || !out || s->next >= s->entries.size()) return -1;
  *out = s->entries[s->next++];
  return 0;
}

int CloseDiskFind(std::intptr_t find) {
  std::lock_guard<std::mutex> lock(g_searches_mutex);
  Search* s = lookup(find);
  if (!s) return -1;
  *s = Search{};
  return 0;
}

// The Windows calls are the same search.
std::intptr_t FindFirstFileW(const wchar_t* pattern_path, DiskFindData* out) {
  return FindFirstDiskFile(pattern_path, out);
}
int FindNextFileW(std::intptr_t find, DiskFindData* out) { return FindNextDiskFile(find, out); }
int FindClose(std::intptr_t find) { return CloseDiskFind(find); }
