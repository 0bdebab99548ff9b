// Definitions of the archive file layer's shared globals.
#include "archive/archive_state.h"

#include <cstring>
#include <cwchar>

#include "archive/handles.h"

// ---- file operations and stream table
StreamFunctionTable stream_functions = {
    router_open, router_close, router_tell, router_seek, router_read, router_eof,
    router_idle, router_set_dir, router_get_dir, router_find_first, router_find_next,
    router_find_close,
};
StreamInterface file_stream_interface = {};
std::vector<MemoryStream*> memory_stream_table;
int plain_files_only = 0;

// ---- handle registry
bool file_handles_ready = false;
std::vector<FileHandleSlot> file_handle_slots;
std::vector<int> file_handle_free;

// ---- path-to-archive routing
RoutedFile* open_file_table[kMaxOpenFiles] = {};
int open_file_count = 0;
ArchiveSlot* archive_table[kMaxArchives] = {};
int archive_count = 0;
int archive_table_limit = kMaxArchives;
std::vector<RoutedFind*> routed_find_table;
std::wstring last_archive_prefix;
int last_archive_prefix_length = 0;
int last_archive_index = -1;
wchar_t archive_extension[kArchiveExtensionMax + 1] = L"bcx";
int archive_extension_length = 3;
int archive_priority = 0;
// Until set-up stores its own, the key string the game's archives are made with.
char archive_key_string[kArchiveKeyStringMax + 1] = NIGHTMOTH_ARCHIVE_KEY;
int archive_key_set = 1;
int router_ready = 0;
std::mutex router_lock;

// ---- archive reader

// ---- key and scrambling

// ---- folder listing

void reset_archive_state() {
  // file operations and stream table: the handles close their streams first,
  // through the table they were opened with
  file_handles_term();
  file_stream_interface = {};
  for (MemoryStream*& stream : memory_stream_table) delete stream;
  memory_stream_table.clear();
  plain_files_only = 0;
  install_stream_functions(nullptr);

  // path-to-archive routing
  {
    std::lock_guard lock(router_lock);
    for (RoutedFile*& file : open_file_table) {
      if (!file) continue;
      if (file->in_archive) {
        archive_stream_close(&file->stream);
      } else {
        CloseDiskFile(file->disk_file);
      }
      delete file;
      file = nullptr;
    }
    open_file_count = 0;
  }
  for (RoutedFind*& find : routed_find_table) {
    if (!find) continue;
    if (find->in_archive) {
      archive_find_close(find->archive_find);
    } else {
      CloseDiskFind(find->disk_find);
    }
    delete find;
  }
  routed_find_table.clear();
  for (ArchiveSlot*& slot : archive_table) {
    if (!slot) continue;
    archive_close(&slot->archive);
    delete slot;
    slot = nullptr;
  }
  archive_count = 0;
  archive_table_limit = kMaxArchives;
  last_archive_prefix.clear();
  last_archive_prefix_length = 0;
  last_archive_index = -1;
  std::wcscpy(archive_extension, L"bcx");
  archive_extension_length = 3;
  archive_priority = 0;
  std::strcpy(archive_key_string, NIGHTMOTH_ARCHIVE_KEY);
  archive_key_set = 1;
  router_ready = 0;
}
