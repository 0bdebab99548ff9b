// Writing the sample's files: a plain folder, or top-level folders packed into
// archives whose entries keep the order of the folder's listing on disk.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "sample_data/sample_data.h"
#include "support/archive_writer.h"

namespace sample {

namespace {

// Splits on every '/' and keeps empty parts, so "a//b" gives a, "", b, and "" gives one empty
// part.
std::vector<std::string> components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t cut; (cut = path.find('/', start)) != std::string::npos; start = cut + 1)
    parts.push_back(path.substr(start, cut - start));
  parts.push_back(path.substr(start));
  return parts;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The disk listing's order of two names of one folder.
bool listed_before(const std::string& a, const std::string& b) {
  const std::string ua = upper(a), ub = upper(b);
  return ua != ub ? ua < ub : a < b;
}

// Errors from create_directories are ignored. A missing folder then shows up as the stream
// failing, which returns false.
bool write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

std::vector<std::string> listing_order(const DataFiles& files) {
  std::vector<std::string> order;
  for (const auto& entry : files) order.push_back(entry.first);
  // Compares path components one by one, so the entries of a folder stay together. When one path
  // is a prefix of the other, the shorter one sorts first.
  std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    const auto pa = components(a), pb = components(b);
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
      if (pa[i] != pb[i]) return listed_before(pa[i], pb[i]);
    return pa.size() < pb.size();
  });
  return order;
}

bool write_folder(const DataFiles& files, const std::string& folder) {
  for (const std::string& path : listing_order(files))
    if (!write_bytes(std::filesystem::path(folder) / path, files.at(path))) return false;
  return true;
}

bool write_archives(const DataFiles& files, const std::string& folder,
                    const std::vector<std::string>& packed) {
  std::map<std::string, support::ArchiveWriter> archives;
  for (const std::string& path : listing_order(files)) {
    const std::size_t cut = path.find('/');
    const std::string top = cut == std::string::npos ? "" : path.substr(0, cut);
    // Files at the root, and files under folders not named in packed, are written loose.
    if (top.empty() || std::find(packed.begin(), packed.end(), top) == packed.end()) {
      if (!write_bytes(std::filesystem::path(folder) / path, files.at(path))) return false;
      continue;
    }
    // Large, sparse tables are stored packed; pictures and sounds are compressed
    // already and are stored as they are.
    const std::string& bytes = files.at(path);
    const bool compressed = path.ends_with(".png") || path.ends_with(".ogg");
    const bool packed_entry = bytes.size() >= 4096 && !compressed;
    // Entry names drop the top folder and are added in listing order, which the archive keeps.
    archives[top].add_file(path.substr(cut + 1), bytes, packed_entry);
  }
  // Archives are written only after every loose file. Each is named after its top folder plus
  // ".bcx".
  for (const auto& [top, writer] : archives)
    if (!write_bytes(std::filesystem::path(folder) / (top + ".bcx"), writer.build())) return false;
  return true;
}

}  // namespace sample
