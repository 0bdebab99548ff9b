// Finds includes that point up the layers of the source tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The layers from the bottom up; a file may include headers of its own layer, of
// the layers below it, and of "state".  "state" itself includes only "state".
// Inside the field, "field/data" may not include the field's play folders.
// Returns one line "file: #include ..." per include that breaks the order.
std::vector<std::string> upward_includes(const std::filesystem::path& src_root);

}  // namespace support
