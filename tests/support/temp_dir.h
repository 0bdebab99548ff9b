// A temporary folder for one test, made the working folder while it lives.
#pragma once

#include <string>

namespace support {

class TempDir {
 public:
  TempDir();                    // creates a fresh folder and changes into it
  ~TempDir();                   // changes back and removes the folder
  const std::string& path() const { return path_; }
  // Writes bytes to a file below the folder (host path relative to it), making folders.
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;   // empty when missing
  bool exists(const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace support
