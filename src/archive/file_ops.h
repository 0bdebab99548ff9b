// The archive-aware file operations the game calls.  Every data file, and every
// image and sound the platform loads, is read through these; save files and the
// settings file are not.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

using FileHandle = std::int32_t;  // > 0 valid; 0 the open failed

struct FileInfo {
  wchar_t name[260];              // at most 259 characters and the terminator
  std::int32_t is_directory;
  std::uint64_t size;
  FileDate created;
  FileDate last_written;
};

// The result of file_size for a path that cannot be opened: all bits set, never a
// real size.  Compare the whole 64-bit value against it.
inline constexpr std::uint64_t kFileSizeFailure = ~0ull;

// 0 when the path cannot be opened or no handle is left (never a negative value).
FileHandle file_open(const wchar_t* path, int reserved);
std::uint64_t file_size(const wchar_t* path);
int file_seek(FileHandle handle, std::int64_t offset, int origin);
std::uint64_t file_tell(FileHandle handle);
int file_read(void* buffer, std::uint32_t byte_count, FileHandle handle);
int file_close(FileHandle handle);
std::intptr_t file_find_first(const wchar_t* path, FileInfo* info);
int file_find_next(std::intptr_t find, FileInfo* info);
int file_find_close(std::intptr_t find);

// Start-up setters of the archive layer.
int set_use_archives(int flag);
int set_archive_extension(const wchar_t* extension);
int set_archive_priority(int priority);
int set_archive_key_string(const wchar_t* key_string);

// Folder listing and existence tests.
bool archive_exists(const wchar_t* path);
bool disk_file_exists(const wchar_t* path);
// True when the folder's first component has an archive beside it
// (archive_exists) or the folder is a real folder on disk.
bool folder_or_archive_exists(const wchar_t* folder);
// Writes each listed name followed by a line feed to out; returns the count.
int list_files(const wchar_t* pattern, std::wstring& out, const wchar_t* folder);
int list_disk_files(const wchar_t* pattern, std::wstring& out, const wchar_t* folder);

// ---- the stream table under the file operations
// Twelve operations in slot order; the default set is the archive router.
struct StreamFunctionTable {
  std::intptr_t (*open)(const wchar_t* path, int use_cache, int reserved, int async);  // 0 failure
  int (*close)(std::intptr_t stream);
  std::uint64_t (*tell)(std::intptr_t stream);
  int (*seek)(std::intptr_t stream, std::int64_t offset, int origin);
  std::size_t (*read)(void* buffer, std::size_t element_size, std::size_t count,
                      std::intptr_t stream);                          // elements read
  int (*eof)(std::intptr_t stream);                                  // -1 after a read hit the end
  int (*idle)(std::intptr_t stream);
  int (*set_dir)(const wchar_t* path);
  int (*get_dir)(wchar_t* buffer);                                   // 256 characters
  std::intptr_t (*find_first)(const wchar_t* pattern_path, FileInfo* info);  // -1 nothing
  int (*find_next)(std::intptr_t find, FileInfo* info);
  int (*find_close)(std::intptr_t find);
};

// Six stream operations in slot order tell, seek, read, eof, idle, close.
struct StreamInterface {
  std::uint64_t (*tell)(std::intptr_t stream);
  int (*seek)(std::intptr_t stream, std::int64_t offset, int origin);
  std::size_t (*read)(void* buffer, std::size_t element_size, std::size_t count,
                      std::intptr_t stream);
  int (*eof)(std::intptr_t stream);
  int (*idle)(std::intptr_t stream);
  int (*close)(std::intptr_t stream);
};

std::intptr_t stream_open(const wchar_t* path, int use_cache, int reserved, int async);
int stream_close(std::intptr_t stream);
std::uint64_t stream_tell(std::intptr_t stream);
int stream_seek(std::intptr_t stream, std::int64_t offset, int origin);
std::size_t stream_read(void* buffer, std::size_t element_size, std::size_t count,
                        std::intptr_t stream);
int stream_eof(std::intptr_t stream);
int stream_idle(std::intptr_t stream);
int stream_set_dir(const wchar_t* path);
int stream_get_dir(wchar_t* buffer);
std::intptr_t stream_find_first(const wchar_t* pattern_path, FileInfo* info);
int stream_find_next(std::intptr_t find, FileInfo* info);
int stream_find_close(std::intptr_t find);

const StreamFunctionTable* get_stream_functions();
const StreamInterface* get_file_stream_interface();
// The same six operations over memory images (the platform's built-in data).
const StreamInterface* get_memory_stream_interface();
// Opens a stream over size bytes at data, which must outlive the stream; 0 when
// data is null.  Close it through the memory stream interface.
std::intptr_t memory_stream_open(const void* data, std::uint64_t size);
// Copies a caller's table in, or with null the default set of the current mode.
void install_stream_functions(const StreamFunctionTable* table);
bool stream_functions_are_default();

// The handle registry of the file operations.
int file_handles_init();   // -1 when already done
int file_handles_term();   // -1 when not set up

// Points the platform's image and sound loaders at stream_open and the file
// stream interface, so that they read archive contents as the game does.
void install_loader_file_access();

// The archive key string the game's archives are made with (a build setting),
// for set-up to pass to set_archive_key_string.
std::wstring archive_key_setting();
