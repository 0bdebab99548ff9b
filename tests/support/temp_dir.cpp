/*
 * Makes a fresh folder under the system temporary folder with mkdtemp and makes it the working
 * folder. On destruction it switches back and deletes the folder with everything in it. The file
 * helpers join their relative paths to the folder's own path, so they do not depend on the working
 * folder.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  previous_ = fs::current_path().string();
  std::string templ = (fs::temp_directory_path() / "nightmoth-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so templ then holds the name of the created folder.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
  fs::current_path(path_);
}

TempDir::~TempDir() {
  // Errors go into ec, so the destructor never throws.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& bytes) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& relative) const {
  return fs::exists(fs::path(path_) / relative);
}

}  // namespace support
