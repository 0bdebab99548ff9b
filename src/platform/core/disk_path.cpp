// Game paths on the host file system, and the working folder in drive form.
//
// The game's paths are Windows-style: "\" or "/" separate, names are compared
// without regard to case, and full paths carry a drive ("C:\...").  The mapping:
//   - the host root "/" is the drive root: host "/tmp/x" is shown as "C:\tmp\x";
//   - any drive letter ("C:\a", "d:/a") names the host root, so the upper-cased
//     paths the archive router builds ("C:\TMP\X\DATA.BCX") lead back home;
//   - "X:name" (a drive without a separator) is relative to the working folder,
//     as on Windows where the working folder is on that drive;
//   - a path starting with one separator starts at the host root; a network path
//     ("\\server\share") is taken from the host root as well;
//   - every component is looked up without regard to case: the spelling given
//     wins when it exists, otherwise the byte-wise smallest of the spellings that
//     fold to the same name (a stable choice); a component found in no spelling
//     is kept as given, as are all after it (so that creating a file uses them).
// A host path whose names hold "\" does not survive the trip; nothing the game
// makes has such names.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

using plat_internal::fold_case;
using plat_internal::from_utf8;
using plat_internal::to_utf8;

constexpr wchar_t kDriveLetter = L'C';
// A folder listing is trusted to answer "no such name" only when it was taken
// this long after the folder last changed: file times are coarse, so a change
// made just before a listing may leave the folder's time as it was.
constexpr std::int64_t kSettledNs = 3'000'000'000;

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::int64_t to_ns(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Folded name -> the spelling chosen for it, per folder (device + inode).
struct FolderNames {
  std::int64_t changed_ns = 0;
  std::int64_t listed_ns = 0;
  std::unordered_map<std::string, std::string> by_folded;
};

std::mutex g_folders_mutex;
std::map<std::pair<dev_t, ino_t>, FolderNames> g_folders;

std::string folded_key(const std::string& host_name) {
  return to_utf8(fold_case(from_utf8(host_name)));
}

void list_folder(const std::string& dir, FolderNames& names, std::int64_t changed_ns) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  names.by_folded.clear();
  names.changed_ns = changed_ns;
  names.listed_ns = to_ns(now);
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    auto [it, added] = names.by_folded.try_emplace(folded_key(name), name);
    if (!added && name < it->second) it->second = name;
  }
  closedir(d);
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The host spelling of `name` inside `dir`, or empty when there is none.
std::string find_in_folder(const std::string& dir, const std::string& name) {
  std::string folder = dir.empty() ? "." : dir;
  if (exists(join(folder, name))) return name;
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::lock_guard<std::mutex> lock(g_folders_mutex);
  FolderNames& names = g_folders[{st.st_dev, st.st_ino}];
  std::int64_t changed = to_ns(st.st_mtim);
  std::string key = folded_key(name);
  bool fresh = false;
  if (names.listed_ns == 0 || names.changed_ns != changed) {
    list_folder(folder, names, changed);
    fresh = true;
  }
  for (;;) {
    auto it = names.by_folded.find(key);
    if (it != names.by_folded.end() && exists(join(folder, it->second))) return it->second;
    bool settled = names.listed_ns - names.changed_ns > kSettledNs;
    if (fresh || (it == names.by_folded.end() && settled)) return {};
    list_folder(folder, names, changed);
    fresh = true;
  }
}

}  // namespace

std::string ResolveHostPath(std::wstring_view path) {
  std::string result;           // "" = the working folder
  std::size_t i = 0;
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    result = "/";
    i = 2;
  } else if (!path.empty() && is_separator(path[0])) {
    result = "/";
    i = 1;
  } else if (path.size() >= 2 && path[1] == L':' &&
             ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'))) {
    i = 2;
    if (path.size() > 2 && is_separator(path[2])) result = "/";
  }
  bool missing = false;
  while (i < path.size()) {
    std::size_t end = i;
    while (end < path.size() && !is_separator(path[end])) ++end;
    std::wstring_view component = path.substr(i, end - i);
    i = end + 1;
    if (component.empty() || component == L".") continue;
    std::string name = to_utf8(component);
    if (component != L".." && !missing) {
      std::string found = find_in_folder(result, name);
      if (found.empty()) {
        missing = true;
      } else {
        name = found;
      }
    }
    result = join(result, name);
  }
  return result.empty() ? "." : result;
}

// Host absolute path -> drive form.
static std::wstring drive_form(const std::string& host) {
  std::wstring out = {kDriveLetter, L':'};
  std::wstring rest = from_utf8(host);
  for (auto& c : rest)
    if (c == L'/') c = L'\\';
  if (rest.empty() || rest[0] != L'\\') out += L'\\';
  out += rest;
  return out;
}

std::wstring GetCurrentDirectoryW() {
  std::string buffer(4096, '\0');
  if (!getcwd(buffer.data(), buffer.size())) return drive_form("/");
  buffer.resize(std::strlen(buffer.c_str()));
  return drive_form(buffer);
}

bool SetCurrentDirectoryW(const wchar_t* path) {
  if (!path) return false;
  return chdir(ResolveHostPath(path).c_str()) == 0;
}

int ChangeCurrentDirectory(const wchar_t* path) { return SetCurrentDirectoryW(path) ? 0 : -1; }

int QueryCurrentDirectory(wchar_t* buffer) {
  constexpr std::size_t kRoom = 256;   // characters, the terminator included
  if (!buffer) return -1;
  std::wstring dir = GetCurrentDirectoryW();
  std::size_t n = dir.size() < kRoom - 1 ? dir.size() : kRoom - 1;
  dir.copy(buffer, n);
  buffer[n] = L'\0';
  return 0;
}
