/*
 * Walks a source tree and reports every quoted include that breaks the layer order.
 * upward_includes reads each .h and .cpp line by line and pulls the header path out of include
 * lines with a regex. It then asks breach for a reason, based on the top folders of the including
 * file and of the header. The reports come back sorted, each giving the file's relative path, the
 * include line and the reason.
 */
#include "support/include_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace support {
namespace {

namespace fs = std::filesystem;

// Rank of a top-level folder; "state" sits beside every layer.
const std::map<std::string, int> kLayerRank = {
    {"platform", 0}, {"archive", 1}, {"runtime", 2}, {"field", 3}, {"screens", 4}, {"game", 5},
};
// Prefixes that files under field/data may not include.
const std::vector<std::string> kFieldPlayFolders = {"field/script/", "field/movement/",
                                                    "field/render/", "field/opening/"};

std::string top_folder(const std::string& relative) {
  const auto slash = relative.find('/');
  // A path with no slash, such as "config.h", gives an empty string, and "field/data/map.h" gives
  // "field".
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Why the include breaks the order, or empty when it does not.
std::string breach(const std::string& file, const std::string& header) {
  const std::string from = top_folder(file);
  const std::string to = top_folder(header);
  if (to.empty()) return {};  // a header beside the sources' root: not ours to rank
  // state is handled before the rank lookup because it has no entry in kLayerRank.
  if (from == "state") return to == "state" ? std::string() : "state includes only state";
  // Every layer may include state.
  if (to == "state") return {};
  const auto from_rank = kLayerRank.find(from);
  const auto to_rank = kLayerRank.find(to);
  // Files outside the ranked folders are not checked.
  if (from_rank == kLayerRank.end()) return {};
  if (to_rank == kLayerRank.end()) return "unknown folder " + to;
  // Equal or lower rank passes: runtime (2) may include archive (1), but field (3) including
  // screens (4) is reported.
  if (to_rank->second > from_rank->second) return from + " may not include " + to;
  if (starts_with(file, "field/data/")) {
    for (const auto& play : kFieldPlayFolders)
      if (starts_with(header, play)) return "field data may not include field play";
  }
  return {};
}

}  // namespace

std::vector<std::string> upward_includes(const fs::path& src_root) {
  // Only quoted includes match, so angle-bracket headers are never checked. The capture is the
  // path as written, ranked as if relative to src_root.
  static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(src_root)) {
    if (!entry.is_regular_file()) continue;
    const auto extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    // Forward slashes on every platform, so the "field/data/" prefix test works.
    const std::string file = fs::relative(entry.path(), src_root).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch match;
      if (!std::regex_search(line, match, include_line)) continue;
      const std::string why = breach(file, match[1].str());
      if (!why.empty()) found.push_back(file + ": " + line + " (" + why + ")");
    }
  }
  // Sorting makes the result independent of directory iteration order.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace support
