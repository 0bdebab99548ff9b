// The C runtime's wide file calls over game paths (see disk_path.cpp): save files
// and the settings file are opened directly on disk through these.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

constexpr std::uint32_t kModeDirectory = 0x4000;
constexpr std::uint32_t kModeRegular = 0x8000;

// "r", "rb", "w+", "a+b", "rt" ... -> the host mode; empty when the mode is not one.
std::string host_mode(const wchar_t* mode) {
  if (!mode || (mode[0] != L'r' && mode[0] != L'w' && mode[0] != L'a')) return {};
  std::string out(1, static_cast<char>(mode[0]));
  for (const wchar_t* m = mode + 1; *m; ++m) {
    if (*m == L'+' || *m == L'b') {
      out += static_cast<char>(*m);
    } else if (*m != L't') {   // text mode is binary here
      return {};
    }
  }
  return out;
}

}  // namespace

std::FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  std::string host = host_mode(mode);
  if (!path || host.empty()) return nullptr;
  std::string file = ResolveHostPath(path);
  struct stat st;
  if (stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;   // a folder
  return std::fopen(file.c_str(), host.c_str());
}

int _wstat(const wchar_t* path, WStat* out) {
  if (!path || !out) return -1;
  struct stat st;
  if (stat(ResolveHostPath(path).c_str(), &st) != 0) return -1;
  out->st_mode = S_ISDIR(st.st_mode) ? kModeDirectory : S_ISREG(st.st_mode) ? kModeRegular : 0;
  out->st_size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int _wremove(const wchar_t* path) {
  if (!path) return -1;
  return unlink(ResolveHostPath(path).c_str()) == 0 ? 0 : -1;   // files only, as on Windows
}

int _wmkdir(const wchar_t* path) {
  if (!path) return -1;
  return mkdir(ResolveHostPath(path).c_str(), 0777) == 0 ? 0 : -1;
}
