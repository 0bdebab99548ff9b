// Definitions of the archive file layer's shared globals.
#include "archive/archive_state.h"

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
