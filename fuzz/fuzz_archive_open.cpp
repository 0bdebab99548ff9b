// Bytes as an archive file: open it with the project's key, list every folder
// and read every entry it lists.  The bytes are the unscrambled image: they are
// scrambled with the key at their own file offsets before they are written, so
// the fuzzer sees the header and tables of versions 1 to 4 as the reader does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "platform/platform.h"

namespace {

std::string temp_archive_path() {
  static std::string path = [] {
    char name[] = "/tmp/nightmoth-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

void walk(Archive* archive, const std::string& folder, int depth) {
  if (depth > 8) return;
  FileInfo info;
  const std::string pattern = folder.empty() ? "*" : folder + "\\*";
  ArchiveFind* find = archive_find_first(archive, pattern.c_str(), &info);
  if (!find) return;
  int listed = 0;
  do {
    const std::string name = WideCharToMultiByte(archive_name_code_page(*archive), info.name);
    if (name == "." || name == "..") continue;
    const std::string path = folder.empty() ? name : folder + "\\" + name;
    if (info.is_directory) {
      walk(archive, path, depth + 1);
      continue;
    }
    ArchiveStream stream;
    if (archive_stream_open(&stream, archive, path.c_str(), 0) == 0) {
      std::uint8_t buffer[4099];
      archive_stream_seek(&stream, 7, 0);
      archive_stream_read(&stream, buffer, 13);
      archive_stream_seek(&stream, 0, 0);
      std::uint64_t total = 0;
      while (total < (1u << 22)) {
        const std::uint64_t n = archive_stream_read(&stream, buffer, sizeof buffer);
        if (n == 0) break;
        total += n;
      }
      archive_stream_close(&stream);
    }
  } while (++listed < 256 && archive_find_next(find, &info) == 0);
  archive_find_close(find);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = temp_archive_path();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  ArchiveKey key;
  derive_archive_key(default_archive_key_string(), &key);
  std::vector<std::uint8_t> image(data, data + size);
  xor_archive_data(image.data(), image.size(), 0, key);
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
  const std::wstring wide(path.begin(), path.end());
  Archive archive;
  if (archive_open(&archive, wide.c_str(), default_archive_key_string()) != 0) return 0;
  walk(&archive, "", 0);
  ArchiveFileEntry entry;
  find_file_entry(archive, "A\\B", &entry);
  archive_close(&archive);
  return 0;
}
