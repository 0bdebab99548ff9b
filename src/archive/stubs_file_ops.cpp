// Stand-in bodies for the file operations until they are written.
#include "archive/file_ops.h"

// Every body ignores its arguments and reports failure or nothing: a 0 handle, all-ones sizes and
// positions, -1 from the operations, false from the existence checks, and 0 from the listings
// without touching the output string.
FileHandle file_open(const wchar_t*, int) { return 0; }
std::uint64_t file_size(const wchar_t*) { return ~0ull; }
int file_seek(FileHandle, std::int64_t, int) { return -1; }
std::uint64_t file_tell(FileHandle) { return ~0ull; }
int file_read(void*, std::uint32_t, FileHandle) { return -1; }
int file_close(FileHandle) { return -1; }
std::intptr_t file_find_first(const wchar_t*, FileInfo*) { return -1; }
int file_find_next(std::intptr_t, FileInfo*) { return -1; }
// Closing a search and every setter return 0, so they never report an error.
int file_find_close(std::intptr_t) { return 0; }
int set_use_archives(int) { return 0; }
int set_archive_extension(const wchar_t*) { return 0; }
int set_archive_priority(int) { return 0; }
int set_archive_key_string(const wchar_t*) { return 0; }
bool archive_exists(const wchar_t*) { return false; }
bool disk_file_exists(const wchar_t*) { return false; }
int list_files(const wchar_t*, std::wstring&, const wchar_t*) { return 0; }
int list_disk_files(const wchar_t*, std::wstring&, const wchar_t*) { return 0; }
