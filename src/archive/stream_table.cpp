// The stream table under the file operations: forwarders, the two default sets,
// the loaders' stream interface.
#include <cstring>
#include <cwchar>

#include "archive/archive_state.h"
#include "archive/file_ops.h"
#include "archive/router.h"
#include "platform/platform.h"

namespace {

// Returns the disk search handle unchanged; on -1 info is left as it was, otherwise it holds the
// first match.
std::intptr_t disk_find_first(const wchar_t* path, FileInfo* info) {
  DiskFindData data;
  const std::intptr_t find = FindFirstDiskFile(path, &data);
  if (find != -1) fill_file_info_from_disk(data, info);
  return find;
}

int disk_find_next(std::intptr_t find, FileInfo* info) {
  DiskFindData data;
  if (FindNextDiskFile(find, &data) != 0) return -1;
  fill_file_info_from_disk(data, info);
  return 0;
}

// Both default sets list the same twelve operations in table order; the router set goes through
// archives, the disk set straight to the disk.
constexpr StreamFunctionTable kRouterSet = {
    router_open, router_close, router_tell, router_seek, router_read, router_eof,
    router_idle, router_set_dir, router_get_dir, router_find_first, router_find_next,
    router_find_close,
};

constexpr StreamFunctionTable kDiskSet = {
    OpenDiskFile, CloseDiskFile, TellDiskFile, SeekDiskFile, ReadDiskFile, IsDiskFileAtEnd,
    IsDiskFileIdle, ChangeCurrentDirectory, QueryCurrentDirectory, disk_find_first,
    disk_find_next, CloseDiskFind,
};

// Which default applies follows plain_files_only, which set_use_archives changes.
const StreamFunctionTable& default_set() { return plain_files_only ? kDiskSet : kRouterSet; }

// Every one of the twelve function pointers is compared, so a table differing in any single
// operation counts as custom.
bool same_table(const StreamFunctionTable& a, const StreamFunctionTable& b) {
  return a.open == b.open && a.close == b.close && a.tell == b.tell && a.seek == b.seek &&
         a.read == b.read && a.eof == b.eof && a.idle == b.idle && a.set_dir == b.set_dir &&
         a.get_dir == b.get_dir && a.find_first == b.find_first &&
         a.find_next == b.find_next && a.find_close == b.find_close;
}

// The loader's open passes use_cache 0, reserved 1 and async 0 through whichever table is
// installed.
std::intptr_t loader_open(const wchar_t* path) { return stream_open(path, 0, 1, 0); }

// Every loader access goes through the stream_* forwarders, so it follows the table installed at
// call time, later switches included.
const LoaderFileAccess kLoaderAccess = {
    loader_open, stream_tell, stream_seek, stream_read, stream_eof, stream_close,
};

}  // namespace

void fill_file_info_from_disk(const DiskFindData& data, FileInfo* info) {
  // Zeroing first leaves every field not copied below at 0; the name is cut to 259 characters and
  // terminated, so info->name needs room for 260.
  std::memset(info, 0, sizeof *info);
  const std::size_t length = std::min<std::size_t>(data.name.size(), 259);
  std::wmemcpy(info->name, data.name.data(), length);
  info->name[length] = 0;
  info->is_directory = data.is_directory ? 1 : 0;
  info->size = data.size;
  info->created = data.created;
  info->last_written = data.last_written;
}

std::intptr_t stream_open(const wchar_t* path, int use_cache, int reserved, int async) {
  return stream_functions.open(path, use_cache, reserved, async);
}
int stream_close(std::intptr_t stream) { return stream_functions.close(stream); }
std::uint64_t stream_tell(std::intptr_t stream) { return stream_functions.tell(stream); }
int stream_seek(std::intptr_t stream, std::int64_t offset, int origin) {
  return stream_functions.seek(stream, offset, origin);
}
std::size_t stream_read(void* buffer, std::size_t element_size, std::size_t count,
                        std::intptr_t stream) {
  return stream_functions.read(buffer, element_size, count, stream);
}
int stream_eof(std::intptr_t stream) { return stream_functions.eof(stream); }
int stream_idle(std::intptr_t stream) { return stream_functions.idle(stream); }
int stream_set_dir(const wchar_t* path) { return stream_functions.set_dir(path); }
int stream_get_dir(wchar_t* buffer) { return stream_functions.get_dir(buffer); }
std::intptr_t stream_find_first(const wchar_t* pattern_path, FileInfo* info) {
  return stream_functions.find_first(pattern_path, info);
}
int stream_find_next(std::intptr_t find, FileInfo* info) {
  return stream_functions.find_next(find, info);
}
int stream_find_close(std::intptr_t find) { return stream_functions.find_close(find); }

const StreamFunctionTable* get_stream_functions() { return &stream_functions; }
const StreamInterface* get_file_stream_interface() { return &file_stream_interface; }

void install_stream_functions(const StreamFunctionTable* table) {
  // A null table reinstalls the current default set; a given table is copied, so the caller's
  // table need not outlive the call.
  stream_functions = table ? *table : default_set();
}

bool stream_functions_are_default() { return same_table(stream_functions, default_set()); }

int set_use_archives(int flag) {
  const int plain = flag ? 0 : 1;
  // Asking for the mode already in force changes nothing.
  if (plain == plain_files_only) return 0;
  // The switch reinstalls only when the installed table is the old default, so a custom table
  // stays; with the router set installed, turning archives off installs the disk set.
  const bool was_default = stream_functions_are_default();
  plain_files_only = plain;
  if (was_default) install_stream_functions(nullptr);
  return 0;
}

int set_archive_extension(const wchar_t* extension) { return router_set_extension(extension); }

int set_archive_priority(int priority) { return router_set_priority(priority); }

int set_archive_key_string(const wchar_t* key_string) {
  if (!key_string) return router_set_key_string(nullptr);
  std::string bytes = WideCharToMultiByte(GetCharCodePage(), key_string);
  // The bytes are cut to 1023 before the router, which keeps only kArchiveKeyStringMax of them; a
  // null key clears the key.
  if (bytes.size() > 1023) bytes.resize(1023);  // the conversion buffer's room
  return router_set_key_string(bytes.c_str());
}

std::wstring archive_key_setting() {
  const char* key = default_archive_key_string();
  return MultiByteToWideChar(0, key, std::strlen(key));
}

void install_loader_file_access() {
  file_handles_init();
  SetLoaderFileAccess(&kLoaderAccess);
}
