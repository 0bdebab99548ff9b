// Plain disk files, read-only and binary.  Every operation completes before it
// returns.  A handle is the slot number plus one in its low 32 bits and the slot's
// use count above them, so a handle kept after its close is refused.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace {

struct DiskFile {
  std::FILE* file = nullptr;
  bool at_end = false;
  std::uint32_t uses = 0;
};

std::mutex g_files_mutex;
std::vector<DiskFile> g_files;

// The open file behind a handle, or null.  Call with the lock held.
DiskFile* lookup(std::intptr_t handle) {
  auto raw = static_cast<std::uint64_t>(handle);
  std::uint64_t slot = (raw & 0xFFFFFFFFu) - 1;
  if (handle <= 0 || slot >= g_files.size()) return nullptr;
  DiskFile& f = g_files[slot];
  if (!f.file || f.uses != static_cast<std::uint32_t>(raw >> 32)) return nullptr;
  return &f;
}

}  // namespace

std::intptr_t OpenDiskFile(const wchar_t* path, int, int, int) {
  if (!path) return 0;
  std::FILE* file = std::fopen(ResolveHostPath(path).c_str(), "rb");
  if (!file) return 0;
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {   // folders are not files
    std::fclose(file);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_files_mutex);
  std::size_t slot = 0;
  while (slot < g_files.size() && g_files[slot].file) ++slot;
  if (slot == g_files.size()) g_files.emplace_back();
  DiskFile& f = g_files[slot];
  f.file = file;
  f.at_end = false;
  f.uses = (f.uses + 1) & 0x7FFFFFFFu;
  return static_cast<std::intptr_t>((static_cast<std::uint64_t>(f.uses) << 32) | (slot + 1));
}

int CloseDiskFile(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(g_files_mutex);
  DiskFile* f = lookup(handle);
  if (!f) return -1;
  std::fclose(f->file);
  f->file = nullptr;
  return 0;
}

std::uint64_t TellDiskFile(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(g_files_mutex);
  DiskFile* f = lookup(handle);
  if (!f) return ~std::uint64_t{0};
  off_t pos = ftello(f->file);
  return pos < 0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(pos);
}

int SeekDiskFile(std::intptr_t handle, std::int64_t offset, int origin) {
  std::lock_guard<std::mutex> lock(g_files_mutex);
  DiskFile* f = lookup(handle);
  if (!f) return -1;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0 || fseeko(f->file, static_cast<off_t>(offset), whence) != 0) return -1;
  f->at_end = false;
  return 0;
}

std::size_t ReadDiskFile(void* buffer, std::size_t element_size, std::size_t count,
                         std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(g_files_mutex);
  DiskFile* f = lookup(handle);
  if (!f || !buffer || element_size == 0 || count == 0) return 0;
  // Never ask for more bytes than a size can hold.
  std::size_t limit = SIZE_MAX / element_size;
  if (count > limit) count = limit;
  std::size_t got = std::fread(buffer, element_size, count, f->file);
  if (got < count) f->at_end = true;
  return got;
}

int IsDiskFileAtEnd(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(g_files_mutex);
  DiskFile* f = lookup(handle);
  if (!f) return -1;
  return f->at_end ? -1 : 0;
}

int IsDiskFileIdle(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(g_files_mutex);
  return lookup(handle) ? 1 : -1;
}
