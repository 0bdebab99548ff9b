// The debugger output written since a point in a test (the headless back end
// keeps every line of the process).
#pragma once

#include <cstddef>
#include <string>

#include "platform/headless.h"

namespace support {

class DebugCapture {
 public:
  DebugCapture() { restart(); }
  void restart() { start_ = headless::DebugLines().size(); }
  std::wstring text() const {
    std::wstring joined;
    const auto& lines = headless::DebugLines();
    for (std::size_t i = start_; i < lines.size(); ++i) joined += lines[i];
    return joined;
  }

 private:
  std::size_t start_ = 0;
};

}  // namespace support
