#include "e2e/sample_game.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {

std::string sample_data_folder(bool packed) {
  return packed ? NIGHTMOTH_SAMPLE_DATA_PACKED : NIGHTMOTH_SAMPLE_DATA;
}

SampleFolder::SampleFolder(bool packed) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(sample_data_folder(packed)))
    fs::create_symlink(entry.path(), fs::path(dir_.path()) / entry.path().filename());
}

std::vector<std::string> files_below(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace e2e
