// The handle-based file operations the game calls.
#include "archive/file_ops.h"

#include "archive/handles.h"

namespace {

// Opens path into a fresh handle; 0 when it cannot be opened or no handle is left.
FileHandle file_open_handle(const wchar_t* path) {
  // Sets the handle registry up on the first open; on later calls file_handles_init does nothing
  // and returns -1, so its result is not checked.
  file_handles_init();
  // The handle is made before the stream is opened, so a full registry fails without opening
  // anything.
  const int handle = CreateHandle(17, -1);
  if (handle < 0) return 0;
  const std::intptr_t stream = stream_open(path, 0, 1, 0);
  if (stream == 0) {
    // DeleteHandle runs file_handle_release, but CreateHandle left the slot's stream at 0, so no
    // stream is closed here.
    DeleteHandle(handle);
    return 0;
  }
  SetHandleStream(handle, stream);
  return handle;
}

}  // namespace

// The second argument is ignored.
FileHandle file_open(const wchar_t* path, int) { return file_open_handle(path); }

std::uint64_t file_size(const wchar_t* path) {
  const std::intptr_t stream = stream_open(path, 0, 1, 0);
  if (stream == 0) return kFileSizeFailure;
  // Origin 2 seeks to the end, so the end position is the size; the stream is closed without ever
  // taking a handle.
  stream_seek(stream, 0, 2);
  const std::uint64_t size = stream_tell(stream);
  stream_close(stream);
  return size;
}

int file_seek(FileHandle handle, std::int64_t offset, int origin) {
  if (!IsHandleValid(handle)) return -1;
  return stream_seek(GetHandleStream(handle), offset, origin);
}

std::uint64_t file_tell(FileHandle handle) {
  if (!IsHandleValid(handle)) return ~0ull;
  return stream_tell(GetHandleStream(handle));
}

int file_read(void* buffer, std::uint32_t byte_count, FileHandle handle) {
  if (!IsHandleValid(handle)) return -1;
  // An element size of 1 makes the element count equal the byte count.
  return static_cast<int>(stream_read(buffer, 1, byte_count, GetHandleStream(handle)));
}

// The release hook closes the handle's stream before the slot is freed.
int file_close(FileHandle handle) { return DeleteHandle(handle); }

std::intptr_t file_find_first(const wchar_t* path, FileInfo* info) {
  return stream_find_first(path, info);
}

int file_find_next(std::intptr_t find, FileInfo* info) { return stream_find_next(find, info); }

int file_find_close(std::intptr_t find) { return stream_find_close(find); }
