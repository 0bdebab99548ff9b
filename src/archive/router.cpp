// Path-to-archive routing: the default stream table.
#include "archive/router.h"

#include <cstring>
#include <cwchar>

#include "archive/archive_state.h"
#include "archive/slot_table.h"
#include "platform/platform.h"

namespace {

// Used whenever no extension has been set, so "<folder>.DXA" is the archive name looked for by
// default.
constexpr const wchar_t* kDefaultExtension = L"DXA";

bool is_wide_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Only a to z change; other characters, non-ASCII letters included, pass through, so normalised
// paths compare case-blind for ASCII only.
wchar_t upper_ascii(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

const wchar_t* current_extension() {
  return archive_extension_length > 0 ? archive_extension : kDefaultExtension;
}

// A router handle carries its marker bits: 0 (a failed open) or any other
// number never reaches the file in slot 0.
RoutedFile* routed_file(std::intptr_t handle) {
  // Handles are index | kRouterHandleBits, so index 5 travels as 0xF0000005; any value whose bits
  // above the mask differ, 0 included, is refused before the table is read.
  if ((handle & ~kRouterIndexMask) != kRouterHandleBits) return nullptr;
  const std::intptr_t index = handle & kRouterIndexMask;
  if (index >= kMaxOpenFiles) return nullptr;
  // An index in range whose slot was closed yields null, which every caller treats as a bad
  // handle.
  return open_file_table[index];
}

RoutedFind* routed_find(std::intptr_t find) {
  // Find numbers are 1-based as store_in_free_slot hands them out: number 1 is entry 0, while 0,
  // negatives and numbers past the table give null.
  if (find < 1 || static_cast<std::size_t>(find) > routed_find_table.size()) return nullptr;
  return routed_find_table[static_cast<std::size_t>(find) - 1];
}

// Opens the entry of path in its archive, when an archive holds the path.
// Returns 1 opened, 0 no archive, -1 an archive holds the path but the entry
// cannot be opened.
int open_in_archive(RoutedFile* file, const wchar_t* path) {
  int index = -1;
  std::string entry;
  // Any failure to resolve, including a path too long to normalise or an entry path too long,
  // counts as no archive, so the caller may fall back to the disk.
  if (resolve_archive_path(path, &index, &entry) != 0) return 0;
  if (archive_stream_open(&file->stream, &archive_table[index]->archive, entry.c_str(), 0) != 0) {
    // resolve_archive_path took a reference on the archive; it is dropped here, while on success
    // it stays in archive_index until the file is closed.
    release_archive(index);
    return -1;
  }
  file->in_archive = 1;
  file->archive_index = index;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- settings

int router_set_extension(const wchar_t* extension) {
  const std::size_t length = extension ? std::wcslen(extension) : 0;
  // An empty, null or over-long extension clears the setting, which makes current_extension fall
  // back to the default.
  if (length == 0 || length > kArchiveExtensionMax) {
    archive_extension[0] = 0;
    archive_extension_length = 0;
    return 0;
  }
  // length + 1 also copies the terminator; length is at most kArchiveExtensionMax here.
  std::wmemcpy(archive_extension, extension, length + 1);
  archive_extension_length = static_cast<int>(length);
  return 0;
}

int router_set_priority(int priority) {
  archive_priority = priority;
  return 0;
}

int router_set_key_string(const char* key_string) {
  // An empty key string counts as none.
  if (!key_string || key_string[0] == 0) {
    archive_key_string[0] = 0;
    archive_key_set = 0;
    return 0;
  }
  // Longer keys are cut to kArchiveKeyStringMax bytes and terminated, so the stored key needs room
  // for that many plus one.
  const std::size_t length = std::min(std::strlen(key_string), kArchiveKeyStringMax);
  std::memcpy(archive_key_string, key_string, length);
  archive_key_string[length] = 0;
  archive_key_set = 1;
  return 0;
}

// ---------------------------------------------------------------- archive table

void release_idle_archives() {
  for (int i = 0; i < kMaxArchives; ++i) {
    ArchiveSlot* slot = archive_table[i];
    // Slots still referenced are kept; only those at zero references are closed, freed and
    // uncounted.
    if (!slot || slot->refcount >= 1) continue;
    archive_close(&slot->archive);
    delete slot;
    archive_table[i] = nullptr;
    --archive_count;
  }
}

int router_init() {
  // A second init without a term fails; both init and term evict idle archives.
  if (router_ready) return -1;
  release_idle_archives();
  router_ready = 1;
  return 0;
}

int router_term() {
  if (!router_ready) return -1;
  release_idle_archives();
  router_ready = 0;
  return 0;
}

int acquire_archive(const std::wstring& archive_path, int hint) {
  // The hint saves the scan when that slot still holds the same path; any match takes a reference.
  if (hint >= 0 && hint < kMaxArchives && archive_table[hint] &&
      archive_table[hint]->path == archive_path) {
    ++archive_table[hint]->refcount;
    return hint;
  }
  int free_slot = -1;
  // The scan stops once archive_count live slots were seen, so free_slot holds the last empty slot
  // met before that point, if any.
  for (int i = 0, seen = 0; i < kMaxArchives && seen < archive_count; ++i) {
    ArchiveSlot* slot = archive_table[i];
    if (!slot) {
      free_slot = i;
      continue;
    }
    ++seen;
    if (slot->path == archive_path) {
      ++slot->refcount;
      return i;
    }
  }
  // At the limit, idle archives are evicted to make room; the remembered free slot is dropped
  // because eviction can empty earlier slots, and the search below takes the first empty one.
  if (archive_count >= archive_table_limit) {
    release_idle_archives();
    if (archive_count >= archive_table_limit) return -1;
    free_slot = -1;
  }
  if (free_slot < 0) {
    for (int i = 0; i < kMaxArchives; ++i)
      if (!archive_table[i]) {
        free_slot = i;
        break;
      }
    if (free_slot < 0) return -1;
  }
  auto* slot = new ArchiveSlot;
  // The key string is passed only when one is set; a failed open leaves the table untouched and
  // returns -1.
  if (archive_open(&slot->archive, archive_path.c_str(), archive_key_set ? archive_key_string : nullptr) != 0) {
    delete slot;
    return -1;
  }
  slot->refcount = 1;
  slot->path = archive_path;
  archive_table[free_slot] = slot;
  ++archive_count;
  return free_slot;
}

int release_archive(int index) {
  // Only decrements: a slot at zero references stays open for reuse until release_idle_archives
  // runs; an empty or unreferenced slot returns -1.
  if (index < 0 || index >= kMaxArchives || !archive_table[index] ||
      archive_table[index]->refcount == 0)
    return -1;
  --archive_table[index]->refcount;
  return 0;
}

// ---------------------------------------------------------------- paths

bool normalize_full_path(const wchar_t* path, const std::wstring& cwd_text, std::wstring* out) {
  // The working folder is upper-cased and stripped of trailing separators while longer than two
  // characters, so "c:\games\" becomes "C:\GAMES" and "C:\" becomes "C:".
  std::wstring cwd = cwd_text;
  for (wchar_t& c : cwd) c = upper_ascii(c);
  while (cwd.size() > 2 && is_wide_separator(cwd.back())) cwd.pop_back();
  if (cwd.size() == 3 && cwd[1] == L':') cwd.resize(2);
  if (!path) {
    *out = cwd;
    return out->size() <= kRouterPathMax;
  }
  std::wstring result;
  const wchar_t* p = path;
  // Four path forms: a doubled separator starts a network path, a lone separator starts at the
  // working folder's drive, "d:x" starts at that drive's root, anything else is relative to the
  // working folder.
  if (is_wide_separator(p[0]) && p[1] == p[0]) {
    result = L"\\";
    p += 2;
  } else if (is_wide_separator(p[0])) {
    result = cwd.substr(0, 2);
    p += 1;
  } else if (p[0] != 0 && p[1] == L':') {
    result = std::wstring{upper_ascii(p[0]), L':'};
    p += 2;
    if (is_wide_separator(*p)) ++p;
  } else {
    result = cwd;
    if (!result.empty() && is_wide_separator(result.back())) result.pop_back();
  }
  while (*p) {
    while (is_wide_separator(*p)) ++p;
    if (!*p) break;
    const wchar_t* start = p;
    while (*p && !is_wide_separator(*p)) ++p;
    std::wstring component(start, p);
    if (component == L".") continue;
    // ".." drops the last component but never the drive: with cwd "C:\GAMES", "data\..\img\a.png"
    // gives "C:\GAMES\DATA", back to "C:\GAMES", then "C:\GAMES\IMG\A.PNG"; at "C:" the colon
    // stops it.
    if (component == L"..") {
      const std::size_t back = result.find_last_of(L"\\/:");
      if (back == std::wstring::npos) {
        result.clear();
      } else if (result[back] != L':') {
        result.resize(back);
      }
      continue;
    }
    // Each component is joined with a backslash whatever separator it came with, so forward
    // slashes never reach the result.
    result += L'\\';
    for (wchar_t c : component) result += upper_ascii(c);
    if (result.size() > kRouterPathMax) return false;
  }
  *out = result;
  return result.size() <= kRouterPathMax;
}

int resolve_archive_path(const wchar_t* path, int* archive_index, std::string* entry_path) {
  std::wstring full;
  // Paths are normalised against the process working folder, so router_set_dir changes how
  // relative paths resolve.
  if (!normalize_full_path(path, GetCurrentDirectoryW(), &full)) return -1;
  const std::wstring extension = current_extension();

  int index = -1;
  std::size_t entry_start = 0;
  // Fast path: a path under the folder whose archive was found last reuses that archive;
  // last_archive_prefix holds "<folder>.<extension>", and only its first n characters, the folder,
  // are compared, followed by a separator.
  const std::size_t n = static_cast<std::size_t>(last_archive_prefix_length);
  if (n != 0 && full.size() > n && full.compare(0, n, last_archive_prefix, 0, n) == 0 &&
      is_wide_separator(full[n])) {
    index = acquire_archive(last_archive_prefix, last_archive_index);
    if (index < 0) return -1;
    entry_start = n + 1;
  } else {
    // Try each ancestor folder from the outermost: never the bare drive or a
    // network server or share root, and never the file name itself.
    std::size_t at = 0;
    int skip = 0;  // leading components that are no folder of their own
    // A network path skips its server and share components, a drive path skips the drive, so
    // neither root is probed as an archive.
    if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') {
      at = 2;
      skip = 2;
    } else if (full.size() >= 2 && full[1] == L':') {
      skip = 1;
    }
    // Example: "C:\GAMES\DATA\A.PNG" probes "C:\GAMES.DXA" then "C:\GAMES\DATA.DXA"; no separator
    // follows "A.PNG", so the file name is never tried and the path counts as unarchived.
    for (int component = 0;; ++component) {
      const std::size_t end = full.find(L'\\', at);
      if (end == std::wstring::npos || end == at) return -1;
      if (component >= skip) {
        std::wstring candidate = full.substr(0, end) + L"." + extension;
        if (candidate.size() <= kRouterPathMax) index = acquire_archive(candidate, -1);
        if (index >= 0) {
          // The hit is remembered with its table index for the fast path and as acquire_archive's
          // hint.
          last_archive_prefix = candidate;
          last_archive_prefix_length = static_cast<int>(end);
          last_archive_index = index;
          entry_start = end + 1;
          break;
        }
      }
      at = end + 1;
    }
  }

  const Archive& archive = archive_table[index]->archive;
  // The entry path is the rest after the folder's separator, converted to the archive's name code
  // page and limited in bytes, not characters.
  std::string entry = WideCharToMultiByte(archive_name_code_page(archive),
                                          std::wstring_view(full).substr(entry_start));
  if (entry.size() > kRouterEntryPathMax) {
    release_archive(index);
    return -1;
  }
  *archive_index = index;
  *entry_path = std::move(entry);
  return 0;
}

// ---------------------------------------------------------------- stream slots

std::intptr_t router_open(const wchar_t* path, int use_cache, int, int async) {
  // Opening initialises the router on demand, so open works without a prior router_init.
  if (!router_ready) router_init();
  std::unique_lock lock(router_lock);
  // 0 is the failed-open handle for every failure here; it carries no marker bits, so routed_file
  // refuses it.
  if (open_file_count >= kMaxOpenFiles) {
    lock.unlock();
    AppendLogText(L"Exceeded maximum open file limit.\n");
    return 0;
  }
  int index = 0;
  while (index < kMaxOpenFiles && open_file_table[index]) ++index;
  if (index == kMaxOpenFiles) return 0;
  auto* file = new RoutedFile;

  bool opened = false;
  // With priority 0 archives win: the disk is tried only when no archive holds the path, and an
  // archive that holds it but cannot open the entry fails the open. Any other priority tries the
  // disk first and the archive only if that fails.
  if (archive_priority == 0) {
    const int routed = open_in_archive(file, path);
    if (routed == 0) {
      file->disk_file = OpenDiskFile(path, use_cache, 1, async);
      opened = file->disk_file != 0;
    } else {
      opened = routed > 0;
    }
  } else {
    file->disk_file = OpenDiskFile(path, use_cache, 1, async);
    opened = file->disk_file != 0 || open_in_archive(file, path) > 0;
  }
  if (!opened) {
    delete file;
    return 0;
  }
  open_file_table[index] = file;
  ++open_file_count;
  return static_cast<std::intptr_t>(index) | kRouterHandleBits;
}

int router_close(std::intptr_t handle) {
  std::lock_guard lock(router_lock);
  RoutedFile* file = routed_file(handle);
  if (!file) return -1;
  // An archived file gives back its archive reference as well as closing its stream; a disk file
  // only closes its disk handle.
  if (file->in_archive) {
    release_archive(file->archive_index);
    archive_stream_close(&file->stream);
  } else {
    CloseDiskFile(file->disk_file);
  }
  delete file;
  open_file_table[handle & kRouterIndexMask] = nullptr;
  --open_file_count;
  return 0;
}

std::uint64_t router_tell(std::intptr_t handle) {
  RoutedFile* file = routed_file(handle);
  if (!file) return ~0ull;
  return file->in_archive ? archive_stream_tell(&file->stream) : TellDiskFile(file->disk_file);
}

int router_seek(std::intptr_t handle, std::int64_t offset, int origin) {
  RoutedFile* file = routed_file(handle);
  if (!file) return -1;
  return file->in_archive ? archive_stream_seek(&file->stream, offset, origin)
                          : SeekDiskFile(file->disk_file, offset, origin);
}

std::size_t router_read(void* buffer, std::size_t element_size, std::size_t count,
                        std::intptr_t handle) {
  RoutedFile* file = routed_file(handle);
  // A zero size or count reads nothing and returns 0, as does a bad handle.
  if (!file || element_size == 0 || count == 0) return 0;
  if (!file->in_archive) return ReadDiskFile(buffer, element_size, count, file->disk_file);
  std::uint64_t bytes;
  // The byte count saturates to all ones on overflow instead of wrapping; the archive's byte
  // result is turned back into whole elements, so 10 bytes of 4-byte elements count as 2.
  if (__builtin_mul_overflow(static_cast<std::uint64_t>(element_size),
                             static_cast<std::uint64_t>(count), &bytes))
    bytes = ~0ull;
  return static_cast<std::size_t>(archive_stream_read(&file->stream, buffer, bytes) / element_size);
}

int router_eof(std::intptr_t handle) {
  RoutedFile* file = routed_file(handle);
  if (!file) return -1;
  return file->in_archive ? archive_stream_eof(&file->stream) : IsDiskFileAtEnd(file->disk_file);
}

int router_idle(std::intptr_t handle) {
  RoutedFile* file = routed_file(handle);
  if (!file) return -1;
  return file->in_archive ? archive_stream_idle(&file->stream) : IsDiskFileIdle(file->disk_file);
}

int router_set_dir(const wchar_t* path) {
  SetCurrentDirectoryW(path);
  return 0;
}

int router_get_dir(wchar_t* buffer) {
  const std::wstring cwd = GetCurrentDirectoryW();
  // buffer must hold 256 wide characters: the folder is cut to 255 and terminated.
  const std::size_t length = std::min<std::size_t>(cwd.size(), 255);
  std::wmemcpy(buffer, cwd.data(), length);
  buffer[length] = 0;
  return 0;
}

std::intptr_t router_find_first(const wchar_t* path, FileInfo* info) {
  auto* find = new RoutedFind;
  int index = -1;
  std::string entry;
  // Searches route by archive first whatever the priority; only when no archive holds the pattern
  // is the disk searched.
  if (resolve_archive_path(path, &index, &entry) == 0) {
    find->in_archive = 1;
    find->archive_index = index;
    find->archive_find = archive_find_first(&archive_table[index]->archive, entry.c_str(), info);
    // A failed archive search drops the reference and returns -1 without trying the disk.
    if (!find->archive_find) {
      release_archive(index);
      delete find;
      return -1;
    }
  } else {
    DiskFindData data;
    find->disk_find = FindFirstDiskFile(path, &data);
    if (find->disk_find == -1) {
      delete find;
      return -1;
    }
    fill_file_info_from_disk(data, info);
  }
  // Returns the 1-based number routed_find expects; archived searches keep their reference until
  // router_find_close.
  return store_in_free_slot(routed_find_table, find);
}

int router_find_next(std::intptr_t handle, FileInfo* info) {
  RoutedFind* find = routed_find(handle);
  if (!find) return -1;
  if (find->in_archive) return archive_find_next(find->archive_find, info);
  DiskFindData data;
  if (FindNextDiskFile(find->disk_find, &data) != 0) return -1;
  fill_file_info_from_disk(data, info);
  return 0;
}

int router_find_close(std::intptr_t handle) {
  RoutedFind* find = routed_find(handle);
  if (!find) return -1;
  if (find->in_archive) {
    archive_find_close(find->archive_find);
    release_archive(find->archive_index);
  } else {
    CloseDiskFind(find->disk_find);
  }
  delete find;
  // handle - 1 maps the 1-based number back to its entry, freeing it for the next search.
  routed_find_table[static_cast<std::size_t>(handle) - 1] = nullptr;
  return 0;
}
