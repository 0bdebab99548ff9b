// The sample chapter for the end-to-end tests: a working folder that holds the
// build's sample data, and a driver that plays it through the headless back end
// frame by frame, from the program's start.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

// The build's sample data (made by make_sample_data), plain or packed.
std::string sample_data_folder(bool packed);

// A fresh working folder for one test whose entries link to the sample data, so
// that the files the game writes (settings, save_data) land here and vanish
// with the test.  The folder is the working folder while it lives.
class SampleFolder {
 public:
  explicit SampleFolder(bool packed = false);
  const std::string& path() const { return dir_.path(); }
  const support::TempDir& dir() const { return dir_; }

 private:
  support::TempDir dir_;
};

// The files below a host folder, "/"-separated and relative to it, sorted.
std::vector<std::string> files_below(const std::string& folder);
// A whole host file; empty when missing.
std::string host_file(const std::string& path);

}  // namespace e2e
