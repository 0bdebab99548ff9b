// The archive file layer's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "archive/file_ops.h"
#include "archive/router.h"

// ---- file operations and stream table
extern StreamFunctionTable stream_functions;
extern StreamInterface file_stream_interface;
struct MemoryStream {
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  int eof = 0;
};
extern std::vector<MemoryStream*> memory_stream_table;  // stream n is entry n - 1
extern int plain_files_only;  // 1: the disk set is the default (never set by the game)

// ---- handle registry
inline constexpr int kFileHandleKind = 17;
inline constexpr int kMaxFileHandles = 32768;
struct FileHandleSlot {
  bool used = false;
  std::uint16_t check = 0;     // reuse check count, 10 bits
  std::intptr_t stream = 0;
  int stream_kind = 0;         // always 0: a stream of the stream table
};
extern bool file_handles_ready;
extern std::vector<FileHandleSlot> file_handle_slots;
extern std::vector<int> file_handle_free;  // free slot numbers, reused last-in first-out

// ---- path-to-archive routing
extern RoutedFile* open_file_table[kMaxOpenFiles];
extern int open_file_count;
extern ArchiveSlot* archive_table[kMaxArchives];
extern int archive_count;
extern int archive_table_limit;  // kMaxArchives; lowered only by tests
extern std::vector<RoutedFind*> routed_find_table;
extern std::wstring last_archive_prefix;
extern int last_archive_prefix_length;
extern int last_archive_index;
extern wchar_t archive_extension[kArchiveExtensionMax + 1];
extern int archive_extension_length;
extern int archive_priority;
extern char archive_key_string[kArchiveKeyStringMax + 1];
extern int archive_key_set;
extern int router_ready;
extern std::mutex router_lock;

// ---- archive reader

// ---- key and scrambling

// ---- folder listing

// Puts the archive layer back as at program start: every open file, listing,
// handle and memory stream closed, every cached archive closed, the settings
// (extension "bcx", priority 0, the build's key string, archives in use) and the
// default stream table back.  The platform's loader access is not touched.
void reset_archive_state();
