/*
 * Builds a data archive image in memory from a tree of nodes and then scrambles it with an archive
 * key. add_file and add_folder grow nodes_, a vector whose element 0 is the root folder and whose
 * children are indices into the same vector. build_plain walks that tree breadth first to lay out
 * the header, data area, name table, file table and directory table, and records in an
 * ArchiveLayout where each part landed. scramble then XORs the header, the table block and each
 * file's stored bytes with key(); build chains the two steps and write puts the result on disk.
 * get_le and put_le read and patch little-endian fields so that tests can damage an image after
 * building it.
 */
#include "support/archive_writer.h"

#include <deque>
#include <fstream>
#include <stdexcept>

#include "archive/archive_reader.h"
#include "support/packed_compressor.h"

namespace support {

namespace {

constexpr std::uint64_t kFileAttribute = 0x20;

// Writes the low `bytes` bytes of value, lowest first; higher bytes are dropped, so 0x1234 written
// with one byte gives 0x34.
void append_le(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// Reads from the highest byte down, so the first byte ends up lowest: the bytes 34 12 give 0x1234.
// image.at throws std::out_of_range when the field runs past the end of the image.
std::uint64_t get_le(const std::string& image, std::uint64_t offset, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(image.at(offset + i));
  return v;
}

// The inverse of get_le, writing in place; it never grows the image, and at() throws instead.
void put_le(std::string& image, std::uint64_t offset, int bytes, std::uint64_t value) {
  for (int i = 0; i < bytes; ++i) image.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Linear search by path; returns null when no entry has that path.
const ArchiveLayout::Entry* ArchiveLayout::find(const std::string& path) const {
  for (const Entry& e : entries)
    if (e.path == path) return &e;
  return nullptr;
}

// Only versions 0 to 6 are accepted. Node 0 is created here as the root folder, and folder_node
// and add_file rely on the root being index 0.
ArchiveWriter::ArchiveWriter(int version)
    : version_(version), key_string_(default_archive_key_string()) {
  if (version < 0 || version > 6) throw std::invalid_argument("archive version");
  Node root;
  root.folder = true;
  nodes_.push_back(root);
}

// std::nullopt reaches derive_archive_key as a null pointer.
ArchiveWriter& ArchiveWriter::key_string(std::optional<std::string> key) {
  key_string_ = std::move(key);
  return *this;
}

// Once set, the fallback key wins over any key string in key(), and no call clears it.
ArchiveWriter& ArchiveWriter::use_fallback_key() {
  fallback_ = true;
  return *this;
}

ArchiveWriter& ArchiveWriter::code_page(std::uint64_t code_page) {
  code_page_ = code_page;
  return *this;
}

// Names are read as single bytes below version 4, and in version 6 when the upper 32 bits of the
// code page are set; otherwise the code page picks the kind that archive_is_lead_byte uses.
int ArchiveWriter::char_kind() const {
  if (version_ < 4) return 0;
  if (version_ == 6 && (code_page_ >> 32) != 0) return 0;
  return archive_char_kind(code_page_);
}

// Walks the path one '/'-separated name at a time from the root, reusing a folder child of that
// name or creating one. Empty names are skipped, so "a//b/" ends at the same node as "a/b". A file
// child with the same name does not match, so a folder is added beside it.
int ArchiveWriter::folder_node(const std::string& path) {
  int at = 0;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    int found = -1;
    for (int child : nodes_[at].children)
      if (nodes_[child].name == name && nodes_[child].folder) found = child;
    if (found < 0) {
      Node folder;
      folder.name = name;
      folder.folder = true;
      nodes_.push_back(folder);
      found = static_cast<int>(nodes_.size() - 1);
      nodes_[at].children.push_back(found);
    }
    at = found;
  }
  return at;
}

ArchiveWriter& ArchiveWriter::add_folder(const std::string& path) {
  folder_node(path);
  return *this;
}

ArchiveWriter& ArchiveWriter::add_file(const std::string& path, const std::string& data,
                                       bool packed, std::uint64_t file_time) {
  // Packed entries need the stored-size field, which the file table has only from version 2.
  if (packed && version_ < 2) throw std::invalid_argument("packed entries need version 2");
  std::size_t slash = path.rfind('/');
  // A path with no slash goes straight into the root; only '/' splits, so a backslash stays part
  // of the name.
  int parent = slash == std::string::npos ? 0 : folder_node(path.substr(0, slash));
  Node file;
  file.name = slash == std::string::npos ? path : path.substr(slash + 1);
  file.data = data;
  file.packed = packed;
  file.file_time = file_time;
  nodes_.push_back(file);
  // Adding the same path twice makes two entries; nothing here looks for duplicates.
  nodes_[parent].children.push_back(static_cast<int>(nodes_.size() - 1));
  return *this;
}

ArchiveKey ArchiveWriter::key() const {
  ArchiveKey key;
  if (fallback_)
    fallback_archive_key(&key);
  else
    derive_archive_key(key_string_ ? key_string_->c_str() : nullptr, &key);
  return key;
}

std::string ArchiveWriter::build_plain(ArchiveLayout* layout_out) const {
  ArchiveLayout layout;
  layout.version = version_;
  const bool v6 = version_ == 6;
  const int w = v6 ? 8 : 4;
  layout.header_size = v6 ? kArchiveHeaderSizeV6 : version_ >= 4 ? kArchiveHeaderSizeV4 : kArchiveHeaderSizeV1;
  layout.file_entry_size = v6 ? kArchiveFileEntrySizeV6 : version_ < 2 ? kArchiveFileEntrySizeV1 : kArchiveFileEntrySize;
  layout.dir_record_size = v6 ? kArchiveDirectorySizeV6 : kArchiveDirectorySize;

  // File-table order: the root, then each folder's entries together, folders
  // breadth first.  Directory records in the same folder order.
  std::vector<int> order{0};
  // Breadth-first walk: because first_child is taken before a folder's children are appended, each
  // folder's children sit together. For a root holding file a and folder d, with b inside d: order
  // is root, a, d, b; first_child is 1 for the root and 3 for d; dir_index is 0 for the root and 1
  // for d.
  std::vector<int> folders;
  std::vector<std::string> paths(nodes_.size());
  std::vector<std::uint64_t> first_child(nodes_.size(), 0);
  std::vector<std::uint64_t> entry_index(nodes_.size(), 0);
  std::vector<std::uint64_t> dir_index(nodes_.size(), 0);
  std::vector<int> parent_of(nodes_.size(), -1);
  std::deque<int> queue{0};
  while (!queue.empty()) {
    int f = queue.front();
    queue.pop_front();
    dir_index[f] = folders.size();
    folders.push_back(f);
    first_child[f] = order.size();
    for (int c : nodes_[f].children) {
      entry_index[c] = order.size();
      order.push_back(c);
      parent_of[c] = f;
      paths[c] = paths[f].empty() ? nodes_[c].name : paths[f] + "/" + nodes_[c].name;
      if (nodes_[c].folder) queue.push_back(c);
    }
  }

  // Data area.
  std::string data;
  std::vector<std::uint64_t> data_offset(nodes_.size(), 0);
  std::vector<std::uint64_t> stored_size(nodes_.size(), 0);
  // Only files take space in the data area, in table order; packed files are stored as pack_block
  // output, and offsets count from the start of the data area.
  for (int n : order) {
    const Node& node = nodes_[n];
    if (node.folder) continue;
    std::string bytes = node.packed ? pack_block(node.data) : node.data;
    data_offset[n] = data.size();
    stored_size[n] = bytes.size();
    data += bytes;
  }

  // Name table.
  const int kind = char_kind();
  std::string names;
  std::vector<std::uint64_t> name_offset(nodes_.size(), 0);
  // Each name record holds the word count, a 16-bit sum of the uppercased bytes, then the
  // uppercased and the original spelling, each zero-padded to words*4 bytes. The +4 leaves room
  // for at least one zero byte: a 4-byte name takes 2 words and the root's empty name takes 1.
  for (int n : order) {
    const std::string& name = nodes_[n].name;
    std::string upper = name;
    std::uint16_t parity = 0;
    for (std::size_t i = 0; i < upper.size(); ++i) {
      auto c = static_cast<std::uint8_t>(upper[i]);
      // Both bytes of a double-byte character go into the sum unchanged and are skipped, so a
      // trail byte in a..z is never uppercased; a lead byte in the last position is treated as a
      // single byte.
      if (archive_is_lead_byte(kind, c) && i + 1 < upper.size()) {
        parity = static_cast<std::uint16_t>(parity + c + static_cast<std::uint8_t>(upper[i + 1]));
        ++i;
        continue;
      }
      // Only ASCII letters are uppercased; the sum wraps modulo 65536.
      if (c >= 'a' && c <= 'z') upper[i] = static_cast<char>(c - 'a' + 'A');
      parity = static_cast<std::uint16_t>(parity + static_cast<std::uint8_t>(upper[i]));
    }
    const std::size_t words = (name.size() + 4) / 4;
    name_offset[n] = names.size();
    append_le(names, words, 2);
    append_le(names, parity, 2);
    upper.resize(words * 4, '\0');
    std::string spelled = name;
    spelled.resize(words * 4, '\0');
    names += upper + spelled;
  }

  // File table.
  std::string files;
  // Each record holds the name offset, the attribute, the time three times at 8 bytes each, then
  // either the folder's directory-record offset or the file's data offset, then the unpacked size;
  // from version 2 it also holds the stored size, all ones when the file is not packed. The other
  // fields are w wide: 8 bytes in version 6 and 4 bytes before.
  for (int n : order) {
    const Node& node = nodes_[n];
    append_le(files, name_offset[n], w);
    append_le(files, node.folder ? kArchiveFolderAttribute : kFileAttribute, w);
    append_le(files, node.file_time, 8);
    append_le(files, node.file_time, 8);
    append_le(files, node.file_time, 8);
    append_le(files, node.folder ? dir_index[n] * layout.dir_record_size : data_offset[n], w);
    append_le(files, node.folder ? 0 : node.data.size(), w);
    if (version_ >= 2) append_le(files, node.packed ? stored_size[n] : ~0ull, w);
  }

  // Directory table.
  std::string dirs;
  // Each directory record holds its own file-table offset, its parent's directory offset (all ones
  // for the root), its child count and the offset of its first child's record, each an index times
  // a record size.
  for (int f : folders) {
    append_le(dirs, entry_index[f] * layout.file_entry_size, w);
    append_le(dirs, f == 0 ? ~0ull : dir_index[parent_of[f]] * layout.dir_record_size, w);
    append_le(dirs, nodes_[f].children.size(), w);
    append_le(dirs, first_child[f] * layout.file_entry_size, w);
  }

  // Data follows the header directly and the tables follow the data. The file and directory table
  // starts count from the tables block, which begins with the names.
  layout.data_start = layout.header_size;
  layout.tables_start = layout.header_size + data.size();
  layout.file_table_start = names.size();
  layout.dir_table_start = names.size() + files.size();
  layout.head_size = names.size() + files.size() + dirs.size();

  // After the magic and version, head_size is 4 bytes in every version. The four offsets are 8
  // bytes wide in version 6, with the code page after them; before version 6 they are 4 bytes
  // wide, and the code page is written only from version 4.
  std::string image;
  append_le(image, kArchiveMagic, 2);
  append_le(image, static_cast<std::uint64_t>(version_), 2);
  if (v6) {
    append_le(image, layout.head_size, 4);
    append_le(image, layout.data_start, 8);
    append_le(image, layout.tables_start, 8);
    append_le(image, layout.file_table_start, 8);
    append_le(image, layout.dir_table_start, 8);
    append_le(image, code_page_, 8);
  } else {
    append_le(image, layout.head_size, 4);
    append_le(image, layout.data_start, 4);
    append_le(image, layout.tables_start, 4);
    append_le(image, layout.file_table_start, 4);
    append_le(image, layout.dir_table_start, 4);
    if (version_ >= 4) append_le(image, code_page_, 4);
  }
  image += data;
  image += names;
  image += files;
  image += dirs;

  // Turns table-relative indices into absolute file offsets, e.g. record = tables_start +
  // file_table_start + entry_index * file_entry_size.
  for (int n : order) {
    ArchiveLayout::Entry e;
    e.path = paths[n];
    e.folder = nodes_[n].folder;
    e.packed = nodes_[n].packed;
    e.record = layout.tables_start + layout.file_table_start + entry_index[n] * layout.file_entry_size;
    e.name_record = layout.tables_start + name_offset[n];
    if (e.folder)
      e.directory = layout.tables_start + layout.dir_table_start + dir_index[n] * layout.dir_record_size;
    else {
      e.data = layout.data_start + data_offset[n];
      e.stored_size = stored_size[n];
      e.data_size = nodes_[n].data.size();
    }
    layout.entries.push_back(e);
  }
  if (layout_out) *layout_out = layout;
  return image;
}

// Works on a copy and returns it; XOR undoes itself, so the same call also unscrambles.
std::string ArchiveWriter::scramble(std::string image, const ArchiveLayout& layout) const {
  const ArchiveKey k = key();
  // Regions that start past the end are skipped and regions that run past it are clipped, so a
  // truncated image can still go through.
  auto region = [&](std::uint64_t at, std::uint64_t length, std::uint64_t position) {
    if (at >= image.size()) return;
    length = std::min<std::uint64_t>(length, image.size() - at);
    xor_archive_data(image.data() + at, length, position, k);
  };
  // Below version 5 the key position is the region's file offset; from version 5 the tables start
  // at position 0 and each file's bytes start at its unpacked size.
  const bool absolute = layout.version < 5;
  region(0, layout.header_size, 0);
  region(layout.tables_start, layout.head_size, absolute ? layout.tables_start : 0);
  for (const ArchiveLayout::Entry& e : layout.entries) {
    if (e.folder) continue;
    region(e.data, e.stored_size, absolute ? e.data : e.data_size);
  }
  return image;
}

// The layout comes from the plain pass; scrambling moves no bytes, so its offsets hold for the
// scrambled image too.
std::string ArchiveWriter::build(ArchiveLayout* layout_out) const {
  ArchiveLayout layout;
  std::string plain = build_plain(&layout);
  if (layout_out) *layout_out = layout;
  return scramble(std::move(plain), layout);
}

void ArchiveWriter::write(const std::string& host_path) const {
  std::ofstream out(host_path, std::ios::binary);
  std::string image = build();
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  // The stream is checked only after writing, so a file that could not be opened shows up here as
  // the same error.
  if (!out) throw std::runtime_error("cannot write " + host_path);
}

}  // namespace support
