// Replacing a whole file in one step: a temporary file beside the target, written,
// checked, flushed to disk and renamed over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file holds exactly the bytes, no more.
bool holds_exactly(int fd, const char* data, std::size_t size) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != size) return false;
  std::vector<char> back(64 * 1024);
  std::size_t done = 0;
  while (done < size) {
    const std::size_t want = std::min(back.size(), size - done);
    const ssize_t n = ::pread(fd, back.data(), want, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (std::memcmp(back.data(), data + done, static_cast<std::size_t>(n)) != 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself last; a file system that cannot sync a folder is not
// an error (the new file is in place either way).
void sync_folder_of(const std::string& host_path) {
  const std::size_t slash = host_path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host_path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const wchar_t* path, const void* data, std::size_t size) {
  if (!path || (!data && size > 0)) return false;
  const std::string target = ResolveHostPath(path);
  const std::string temp = target + ".tmp";
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  bool ok = write_all(fd, bytes, size) && holds_exactly(fd, bytes, size) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  sync_folder_of(target);
  return true;
}
