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
// Writes each listed name followed by a line feed to out; returns the count.
int list_files(const wchar_t* pattern, std::wstring& out, const wchar_t* folder);
int list_disk_files(const wchar_t* pattern, std::wstring& out, const wchar_t* folder);
