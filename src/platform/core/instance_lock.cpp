// Single-instance lock: a second copy of the program finds the lock of the first,
// taken on a file whose name comes from the main window title.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/internal.h"
#include "platform/core/life_state.h"

namespace plat_internal {

std::string instance_lock_path(const std::wstring& title, const std::string& dir) {
  // FNV-1a over the title's UTF-8 bytes.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : plat_internal::to_utf8(title)) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  char name[64];
  std::snprintf(name, sizeof name, "nightmoth-%016llx.lock", static_cast<unsigned long long>(hash));
  return dir + "/" + name;
}

std::string instance_lock_dir() {
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(var);
    if (value && *value) return value;
  }
  return "/tmp";
}

int try_instance_lock(const std::wstring& title, const std::string& dir) {
  std::string path = instance_lock_path(title, dir);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);   // never through a planted link
  if (fd < 0) return kInstanceLockUnavailable;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? kInstanceLockHeld : kInstanceLockUnavailable;
  }
  return fd;
}

}  // namespace plat_internal
