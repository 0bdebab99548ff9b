// Archive reader: open, look up, read and list.
#include "archive/archive_reader.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <cwchar>

#include "archive/packed_block.h"
#include "platform/platform.h"

namespace {

// Marks a directory with no parent; read_directory widens an old 4-byte parent of all ones to this
// value.
constexpr std::uint64_t kNoParent = ~0ull;
// A packed size of all ones (64 bits in v6 entries, 32 bits in old ones) marks an entry as stored,
// not packed.
constexpr std::uint64_t kStoredV6 = ~0ull;
constexpr std::uint32_t kStoredV1 = 0xFFFFFFFFu;
// Most bytes a packed block can decode to per token byte (a 4-byte match of 8195).
constexpr std::uint64_t kPackedMaxRatio = 2049;

// Reads 1 to 8 bytes as little-endian, shifting in the highest byte first. Example: bytes 34 12
// with bytes = 2 give 0x1234.
std::uint64_t read_le(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool is_separator(std::uint8_t c) { return c == '\\' || c == '/'; }

// Entry records come in three sizes: v6, old versions below 2 (which have no packed-size field),
// and old versions 2 to 5.
std::size_t file_entry_size(const Archive& a) {
  if (!a.old_format) return kArchiveFileEntrySizeV6;
  return a.header.version < 2 ? kArchiveFileEntrySizeV1 : kArchiveFileEntrySize;
}

std::size_t dir_record_size(const Archive& a) {
  return a.old_format ? kArchiveDirectorySize : kArchiveDirectorySizeV6;
}

// True when [offset, offset + length) lies inside a region of region_size bytes.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t region_size) {
  // Written as a subtraction so that offset + length can never overflow; an offset equal to
  // region_size passes only with length 0.
  return offset <= region_size && length <= region_size - offset;
}

// The record of size bytes at offset in the table that starts at table_start
// (both within the tables block), or null when it does not lie wholly inside.
const std::uint8_t* table_record(const Archive& a, std::uint64_t table_start, std::uint64_t offset,
                                 std::uint64_t size) {
  const std::uint64_t block = a.tables.size();
  // Checks that table_start + offset neither overflows nor passes the block before the two are
  // added.
  if (offset > block || table_start > block - offset) return nullptr;
  const std::uint64_t at = table_start + offset;
  return inside(at, size, block) ? a.tables.data() + at : nullptr;
}

// Decodes the entry at offset in the file table and widens old 32-bit fields to 64 bits; version 1
// entries have no packed field and always read as stored.
bool read_file_entry(const Archive& a, std::uint64_t offset, ArchiveFileEntry* out) {
  const std::uint8_t* p = table_record(a, a.header.file_table_start, offset, file_entry_size(a));
  if (!p) return false;
  if (a.old_format) {
    out->name_offset = read_le(p, 4);
    out->attributes = read_le(p + 4, 4);
    out->created = read_le(p + 8, 8);
    out->last_access = read_le(p + 16, 8);
    out->last_written = read_le(p + 24, 8);
    out->data_offset = read_le(p + 32, 4);
    out->data_size = read_le(p + 36, 4);
    const std::uint64_t packed = a.header.version < 2 ? kStoredV1 : read_le(p + 40, 4);
    out->packed = packed != kStoredV1;
    out->packed_size = out->packed ? packed : 0;
  } else {
    out->name_offset = read_le(p, 8);
    out->attributes = read_le(p + 8, 8);
    out->created = read_le(p + 16, 8);
    out->last_access = read_le(p + 24, 8);
    out->last_written = read_le(p + 32, 8);
    out->data_offset = read_le(p + 40, 8);
    out->data_size = read_le(p + 48, 8);
    const std::uint64_t packed = read_le(p + 56, 8);
    out->packed = packed != kStoredV6;
    out->packed_size = out->packed ? packed : 0;
  }
  return true;
}

bool read_directory(const Archive& a, std::uint64_t offset, ArchiveDirectory* out) {
  const std::uint8_t* p = table_record(a, a.header.dir_table_start, offset, dir_record_size(a));
  if (!p) return false;
  const int w = a.old_format ? 4 : 8;
  out->entry_offset = read_le(p, w);
  out->parent_offset = read_le(p + w, w);
  out->file_count = read_le(p + 2 * w, w);
  out->first_file_offset = read_le(p + 3 * w, w);
  // Old parents of all ones are widened, so the root test against kNoParent works for both
  // formats.
  if (a.old_format && out->parent_offset == 0xFFFFFFFFu) out->parent_offset = kNoParent;
  // A count that the block cannot hold is damage (each entry is checked when read).
  return out->file_count <= a.tables.size() / file_entry_size(a);
}

// A name-table record: its word count and parity, and its two name copies.
struct NameRecord {
  std::uint16_t word_count;
  std::uint16_t parity;
  const std::uint8_t* upper;
  const std::uint8_t* spelled;
};

// A record holds a 2-byte word count, a 2-byte parity, then word_count 4-byte words of the
// upper-case name followed by as many words of the name as spelled. The second bounds check covers
// both copies, 8 bytes per word.
bool read_name(const Archive& a, std::uint64_t offset, NameRecord* out) {
  const std::uint64_t block = a.tables.size();
  if (!inside(offset, 4, block)) return false;
  const std::uint8_t* p = a.tables.data() + offset;
  out->word_count = static_cast<std::uint16_t>(read_le(p, 2));
  out->parity = static_cast<std::uint16_t>(read_le(p + 2, 2));
  if (!inside(offset + 4, 8ull * out->word_count, block)) return false;
  out->upper = p + 4;
  out->spelled = p + 4 + 4ull * out->word_count;
  return true;
}

// One path component prepared for lookup.
struct NameKey {
  std::uint8_t name[kArchiveComponentMax + 4];
  std::uint16_t parity;
  std::uint16_t word_count;
};

// Prepares the component at path; returns the bytes consumed, or -1 when the
// component is too long.
int normalize_entry_name(const char* path, int char_kind, NameKey* key) {
  // Copies bytes up to the next separator or terminator and upper-cases only ASCII a to z. A lead
  // byte and its follower are copied unchanged as a pair, and every byte adds to the 16-bit
  // parity, which wraps. Example: "ab" gives "AB" with parity 65 + 66 = 131.
  std::size_t length = 0;
  std::uint16_t parity = 0;
  const auto* s = reinterpret_cast<const std::uint8_t*>(path);
  while (s[length] != 0 && !is_separator(s[length])) {
    std::uint8_t c = s[length];
    // A lead byte directly before the terminator has no follower, so it is treated as a single
    // byte.
    if (archive_is_lead_byte(char_kind, c) && s[length + 1] != 0) {
      if (length + 2 > kArchiveComponentMax) return -1;
      key->name[length] = c;
      key->name[length + 1] = s[length + 1];
      parity = static_cast<std::uint16_t>(parity + c + s[length + 1]);
      length += 2;
      continue;
    }
    if (length + 1 > kArchiveComponentMax) return -1;
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    key->name[length++] = c;
    parity = static_cast<std::uint16_t>(parity + c);
  }
  // This always leaves at least one zero byte after the name: length 8 gives 3 words with 4 zero
  // bytes, and length 0 gives 1 word. The name buffer's four extra bytes hold this padding.
  const std::size_t words = (length + 4) / 4;
  std::memset(key->name + length, 0, words * 4 - length);
  key->parity = parity;
  key->word_count = static_cast<std::uint16_t>(words);
  return static_cast<int>(length);
}

// Word count and parity reject most names cheaply before all upper-case words, including the zero
// padding, are compared.
bool name_matches(const Archive& a, const ArchiveFileEntry& e, const NameKey& key) {
  NameRecord n;
  if (!read_name(a, e.name_offset, &n)) return false;
  return n.word_count == key.word_count && n.parity == key.parity &&
         std::memcmp(n.upper, key.name, 4ull * key.word_count) == 0;
}

// Finds the entry of dir named by key, a folder or a file as asked.
bool find_in_directory(const Archive& a, const ArchiveDirectory& dir, const NameKey& key,
                       bool want_folder, ArchiveFileEntry* out) {
  // A failed entry read ends the search as not found; it does not skip that entry.
  const std::uint64_t size = file_entry_size(a);
  for (std::uint64_t i = 0; i < dir.file_count; ++i) {
    ArchiveFileEntry e;
    if (!read_file_entry(a, dir.first_file_offset + i * size, &e)) return false;
    const bool folder = (e.attributes & kArchiveFolderAttribute) != 0;
    if (folder != want_folder) continue;
    if (name_matches(a, e, key)) {
      *out = e;
      return true;
    }
  }
  return false;
}

// Walks the folder components of path from the root.  With whole_path the last
// component is a folder too; otherwise it is left for the caller (rest).
bool archive_walk_dir(const Archive& a, const char* path, bool whole_path, ArchiveDirectory* dir,
                      std::uint64_t* dir_offset, const char** rest) {
  // Offset 0 of the directory table is the root directory.
  std::uint64_t offset = 0;
  if (!read_directory(a, offset, dir)) return false;
  const char* p = path;
  NameKey key;
  while (true) {
    int length = normalize_entry_name(p, a.char_kind, &key);
    if (length < 0) return false;
    const char* after = p + length;
    // Example with whole_path false: "A\B\x.txt" enters folder A, then B, and stops at "x.txt"
    // with rest pointing to it. With whole_path true, "A\B" enters both folders, and "A\" stops
    // after A because its last component is empty.
    if (*after == 0) {
      if (!whole_path) break;
      if (length == 0) break;  // a trailing separator or an empty path: stay here
    }
    ArchiveFileEntry folder;
    // Only entries with the folder attribute are searched here; a folder's data_offset is the
    // offset of its own directory record.
    if (!find_in_directory(a, *dir, key, true, &folder)) return false;
    offset = folder.data_offset;
    if (!read_directory(a, offset, dir)) return false;
    if (*after == 0) {
      p = after;
      break;
    }
    // Steps over exactly one separator, so an empty component between two separators is looked up
    // like any other name.
    p = after + 1;
  }
  *dir_offset = offset;
  if (rest) *rest = p;
  return true;
}

// Reads length bytes at the disk file's current position and unscrambles them,
// a piece at a time so that each piece is unscrambled while it is still in the
// cache.  Returns the bytes actually read.
std::uint64_t read_keyed(void* buffer, std::uint64_t length, std::intptr_t file,
                         const ArchiveKey& key, std::uint64_t position) {
  // Pieces are 128 KiB. Only the bytes actually read are unscrambled, at key positions that
  // continue from position, and a short read ends the loop.
  constexpr std::uint64_t kPiece = 128 * 1024;
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint64_t done = 0;
  while (done < length) {
    const std::uint64_t want = std::min(kPiece, length - done);
    const std::size_t got = ReadDiskFile(out + done, 1, static_cast<std::size_t>(want), file);
    xor_archive_data(out + done, got, position + done, key);
    done += got;
    if (got < want) break;
  }
  return done;
}

// The first four bytes are read with the derived key and must carry the magic; otherwise they are
// read again from offset 0 with the fallback key. Whichever key gave the magic stays in a->key for
// every later read of the archive.
bool read_header(Archive* a, const char* key_string) {
  std::uint8_t raw[kArchiveHeaderSizeV6];
  derive_archive_key(key_string, &a->key);
  if (SeekDiskFile(a->disk_file, 0, 0) != 0) return false;
  if (read_keyed(raw, 4, a->disk_file, a->key, 0) != 4) return false;
  if (read_le(raw, 2) != kArchiveMagic) {
    fallback_archive_key(&a->key);
    if (SeekDiskFile(a->disk_file, 0, 0) != 0) return false;
    if (read_keyed(raw, 4, a->disk_file, a->key, 0) != 4) return false;
    if (read_le(raw, 2) != kArchiveMagic) return false;
  }
  ArchiveHeader& h = a->header;
  h.magic = kArchiveMagic;
  h.version = static_cast<std::uint16_t>(read_le(raw + 2, 2));
  if (h.version > kArchiveMaxVersion) return false;
  // Versions below 6 use 32-bit fields and a shorter header; only version 4 and later store a code
  // page, and earlier ones get 0.
  if (h.version < 6) {
    a->old_format = 1;
    const std::size_t size = h.version >= 4 ? kArchiveHeaderSizeV4 : kArchiveHeaderSizeV1;
    if (read_keyed(raw + 4, size - 4, a->disk_file, a->key, 4) != size - 4) return false;
    h.head_size = read_le(raw + 4, 4);
    h.data_start = read_le(raw + 8, 4);
    h.name_table_start = read_le(raw + 12, 4);
    h.file_table_start = read_le(raw + 16, 4);
    h.dir_table_start = read_le(raw + 20, 4);
    h.code_page = h.version >= 4 ? read_le(raw + 24, 4) : 0;
  } else {
    a->old_format = 0;
    const std::size_t size = kArchiveHeaderSizeV6;
    if (read_keyed(raw + 4, size - 4, a->disk_file, a->key, 4) != size - 4) return false;
    h.head_size = read_le(raw + 4, 4);
    h.data_start = read_le(raw + 8, 8);
    h.name_table_start = read_le(raw + 16, 8);
    h.file_table_start = read_le(raw + 24, 8);
    h.dir_table_start = read_le(raw + 32, 8);
    h.code_page = read_le(raw + 40, 8);
  }
  // char_kind decides from here on which bytes count as double-byte lead bytes in names and
  // patterns.
  a->char_kind = archive_char_kind(h.code_page);
  return true;
}

bool read_tables(Archive* a) {
  const ArchiveHeader& h = a->header;
  // The tables block is head_size bytes from name_table_start and must lie inside the file; the
  // file and directory table starts are offsets inside that block.
  if (!inside(h.name_table_start, h.head_size, a->file_size)) return false;
  if (h.data_start > a->file_size) return false;
  if (h.file_table_start > h.head_size || h.dir_table_start > h.head_size) return false;
  a->tables.assign(static_cast<std::size_t>(h.head_size), 0);
  if (SeekDiskFile(a->disk_file, static_cast<std::int64_t>(h.name_table_start), 0) != 0)
    return false;
  // Old versions below 5 key the tables by their file offset; later versions start the key at
  // position 0.
  const std::uint64_t position = a->old_format && h.version < 5 ? h.name_table_start : 0;
  if (read_keyed(a->tables.data(), h.head_size, a->disk_file, a->key, position) != h.head_size)
    return false;
  ArchiveDirectory root;
  // An archive is accepted only when the root directory record at offset 0 can be read.
  return read_directory(*a, 0, &root);
}

// The key position of an entry's first stored or packed byte.
std::uint64_t entry_key_position(const Archive& a, const ArchiveFileEntry& e) {
  // Old versions below 5 key data by its file offset. All others start the key at data_size, the
  // same rule archive_stream_read applies to each read.
  if (a.old_format && a.header.version < 5) return a.header.data_start + e.data_offset;
  return e.data_size;
}

std::uint64_t entry_file_offset(const Archive& a, const ArchiveFileEntry& e) {
  return a.header.data_start + e.data_offset;
}

// First checks that data_start + data_offset neither overflows nor passes the file size, then that
// the stored bytes (packed size or data size) fit after that point.
bool entry_data_inside(const Archive& a, const ArchiveFileEntry& e) {
  if (e.data_offset > a.file_size || a.header.data_start > a.file_size - e.data_offset)
    return false;
  const std::uint64_t stored = e.packed ? e.packed_size : e.data_size;
  return inside(entry_file_offset(a, e), stored, a.file_size);
}

bool load_packed(ArchiveStream* s) {
  const Archive& a = *s->archive;
  const ArchiveFileEntry& e = s->entry;
  // A packed entry must hold at least a block header and fit in 32 bits, and its decoded size may
  // not exceed what the token bytes can produce. Example: 10 token bytes allow at most 20490
  // decoded bytes.
  if (e.packed_size < kPackedBlockHeaderSize || e.packed_size > 0xFFFFFFFFu) return false;
  if (e.data_size > 0xFFFFFFFFu) return false;
  if (e.data_size > (e.packed_size - kPackedBlockHeaderSize) * kPackedMaxRatio) return false;
  // Neither buffer is cleared first: the block is read whole and the decoder
  // fails unless it writes every byte of the entry.
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[e.packed_size]);
  s->decoded.reset(new (std::nothrow) std::uint8_t[e.data_size + 1]);
  if (!block || !s->decoded) return false;
  const std::uint64_t at = entry_file_offset(a, e);
  if (SeekDiskFile(s->disk_file, static_cast<std::int64_t>(at), 0) != 0) return false;
  if (read_keyed(block.get(), e.packed_size, s->disk_file, a.key, entry_key_position(a, e)) !=
      e.packed_size)
    return false;
  // Succeeds only when the decoder reports exactly data_size bytes.
  return decode_packed_block(block.get(), e.packed_size, s->decoded.get(), e.data_size) ==
         static_cast<std::int64_t>(e.data_size);
}

// Used for "." and "..", which are listed as folders with zero size and zeroed dates.
void fill_pseudo_entry(FileInfo* info, const wchar_t* name) {
  std::memset(info, 0, sizeof *info);
  std::wcsncpy(info->name, name, 259);
  info->is_directory = 1;
}

// Names that could lead a joined path out of its folder are never listed.
bool safe_listed_name(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  return name.find_first_of(L"\\/:") == std::wstring::npos;
}

bool fill_entry_info(const Archive& a, const ArchiveFileEntry& e, const NameRecord& n,
                     FileInfo* info) {
  // The spelled name is read up to its first zero byte or the end of its words, whichever comes
  // first, then converted with the archive's code page.
  const std::size_t capacity = 4ull * n.word_count;
  std::size_t length = 0;
  while (length < capacity && n.spelled[length] != 0) ++length;
  std::wstring name = MultiByteToWideChar(archive_name_code_page(a),
                                          reinterpret_cast<const char*>(n.spelled), length);
  if (!safe_listed_name(name)) return false;
  std::memset(info, 0, sizeof *info);
  // The name is cut to 259 characters so that info->name keeps room for its terminator.
  const std::size_t copy = std::min<std::size_t>(name.size(), 259);
  std::wmemcpy(info->name, name.data(), copy);
  info->name[copy] = 0;
  info->is_directory = (e.attributes & kArchiveFolderAttribute) ? 1 : 0;
  info->size = e.data_size;
  info->created = filetime_to_local_date(e.created);
  info->last_written = filetime_to_local_date(e.last_written);
  return true;
}

// Fills info from the first listing position at or after next_index that matches.
int archive_find_step(ArchiveFind* f, FileInfo* info) {
  const Archive& a = *f->archive;
  ArchiveDirectory dir;
  if (!read_directory(a, f->dir_offset, &dir)) return -1;
  const std::uint64_t size = file_entry_size(a);
  // Listing positions are: 0 for ".", 1 for ".." (skipped in the root), and i + 2 for entry i of
  // the directory. next_index is left at the position returned, and the callers add one before the
  // next step.
  for (std::uint64_t pos = static_cast<std::uint64_t>(f->next_index); pos < 2 + dir.file_count; ++pos) {
    if (pos == 0) {
      if (match_wildcard(".", f->pattern, a.char_kind)) {
        fill_pseudo_entry(info, L".");
        f->next_index = 0;
        return 0;
      }
      continue;
    }
    if (pos == 1) {
      if (!f->is_root && match_wildcard("..", f->pattern, a.char_kind)) {
        fill_pseudo_entry(info, L"..");
        f->next_index = 1;
        return 0;
      }
      continue;
    }
    ArchiveFileEntry e;
    NameRecord n;
    if (!read_file_entry(a, dir.first_file_offset + (pos - 2) * size, &e)) return -1;
    // Entries with a damaged name record, a name that fails the pattern, or a name that is not
    // listable are skipped instead of ending the listing.
    if (!read_name(a, e.name_offset, &n)) continue;
    // The upper-case copy is matched up to its terminator (within its words).
    std::string upper(reinterpret_cast<const char*>(n.upper),
                      strnlen(reinterpret_cast<const char*>(n.upper), 4ull * n.word_count));
    if (!match_wildcard(upper.c_str(), f->pattern, a.char_kind)) continue;
    if (!fill_entry_info(a, e, n, info)) continue;
    // The position must fit in next_index, which is an int.
    if (pos > 0x7FFFFFFF) return -1;
    f->next_index = static_cast<int>(pos);
    return 0;
  }
  return -1;
}

}  // namespace

// Maps four code pages to character kinds 1 to 4; any other value gives 0.
int archive_char_kind(std::uint64_t code_page) {
  switch (code_page) {
    case 932: return 1;
    case 949: return 2;
    case 950: return 3;
    case 936: return 4;
    default: return 0;
  }
}

// Kinds 2 to 4 treat every byte from 0x80 up as a lead byte; all other kinds, 0 included, use the
// two ranges 0x81 to 0x9F and 0xE0 to 0xFC.
bool archive_is_lead_byte(int char_kind, std::uint8_t b) {
  if (char_kind >= 2 && char_kind <= 4) return b >= 0x80;
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int archive_name_code_page(const Archive& archive) {
  const std::uint64_t cp = archive.header.code_page;
  // A code page that does not fit a non-negative int becomes 0.
  return cp <= 0x7FFFFFFF ? static_cast<int>(cp) : 0;
}

void archive_clear(Archive* archive) { *archive = Archive{}; }

void archive_close(Archive* archive) {
  if (archive->disk_file) CloseDiskFile(archive->disk_file);
  archive_clear(archive);
}

// The file size comes from seeking to the end, and the header and tables are read after it. Any
// failure closes the file and leaves the archive cleared.
int archive_open(Archive* archive, const wchar_t* path, const char* key_string) {
  archive_clear(archive);
  if (!path) return -1;
  archive->disk_file = OpenDiskFile(path, 0, 1, 0);
  if (!archive->disk_file) return -1;
  archive->path = path;
  bool ok = SeekDiskFile(archive->disk_file, 0, 2) == 0;
  if (ok) {
    archive->file_size = TellDiskFile(archive->disk_file);
    ok = archive->file_size != ~0ull && read_header(archive, key_string) && read_tables(archive);
  }
  if (!ok) {
    archive_close(archive);
    return -1;
  }
  return 0;
}

bool find_file_entry(const Archive& archive, const char* path, ArchiveFileEntry* out) {
  if (!path) return false;
  ArchiveDirectory dir;
  std::uint64_t dir_offset;
  const char* name = nullptr;
  if (!archive_walk_dir(archive, path, false, &dir, &dir_offset, &name)) return false;
  NameKey key;
  const int length = normalize_entry_name(name, archive.char_kind, &key);
  // A length of zero means the path ended in a separator or named nothing after its folders.
  if (length <= 0) return false;  // a folder path or a trailing separator
  return find_in_directory(archive, dir, key, false, out);
}

int archive_stream_open(ArchiveStream* stream, Archive* archive, const char* path, int) {
  *stream = ArchiveStream{};
  stream->archive = archive;
  if (!find_file_entry(*archive, path, &stream->entry)) return -1;
  if (!entry_data_inside(*archive, stream->entry)) return -1;
  // Packed entries are decoded whole into memory, so their size is capped here before anything is
  // read.
  if (stream->entry.packed && stream->entry.data_size > kArchivePackedEntryMax) {
    OutputDebugStringW(wformat(L"archive_stream_open(): Packed entry \"%S\" of \"%s\" is %llu bytes, "
                               L"more than %llu\n",
                               path, archive->path.c_str(),
                               static_cast<unsigned long long>(stream->entry.data_size),
                               static_cast<unsigned long long>(kArchivePackedEntryMax))
                           .c_str());
    return -1;
  }
  stream->disk_file = OpenDiskFile(archive->path.c_str(), 0, 1, 0);
  if (!stream->disk_file) return -1;
  // Packed entries are decoded here and their disk handle is then closed; stored entries keep
  // their own handle and are read on demand.
  if (stream->entry.packed && !load_packed(stream)) {
    archive_stream_close(stream);
    return -1;
  }
  if (stream->entry.packed) {
    CloseDiskFile(stream->disk_file);  // the whole entry is in memory now
    stream->disk_file = 0;
  }
  return 0;
}

int archive_stream_close(ArchiveStream* stream) {
  if (stream->disk_file) CloseDiskFile(stream->disk_file);
  *stream = ArchiveStream{};
  return 0;
}

std::uint64_t archive_stream_read(ArchiveStream* s, void* buffer, std::uint64_t count) {
  if (s->eof) return 0;
  const std::uint64_t size = s->entry.data_size;
  if (s->position >= size) {
    s->eof = 1;
    return 0;
  }
  // A read never goes past data_size; eof is set only by a read that starts at or past the end, or
  // by a read that returns nothing.
  std::uint64_t n = std::min(count, size - s->position);
  if (s->entry.packed) {
    std::memcpy(buffer, s->decoded.get() + s->position, static_cast<std::size_t>(n));
  } else {
    const Archive& a = *s->archive;
    const std::uint64_t at = entry_file_offset(a, s->entry) + s->position;
    // disk_offset remembers the file position so that consecutive reads skip the seek; after a
    // failed seek it is set to all ones so the next read seeks again.
    if (s->disk_offset != at) {
      if (SeekDiskFile(s->disk_file, static_cast<std::int64_t>(at), 0) != 0) {
        s->disk_offset = ~0ull;
        return 0;
      }
      s->disk_offset = at;
    }
    // In v6, byte p of an entry uses key position data_size + p. Example: data_size 100 and
    // position 5 give 105, which is key index 105 % 12 = 9.
    const std::uint64_t key_position = a.old_format && a.header.version < 5
                                           ? at
                                           : s->entry.data_size + s->position;
    n = read_keyed(buffer, n, s->disk_file, a.key, key_position);
    s->disk_offset += n;
    if (n == 0) {
      s->eof = 1;  // the archive is shorter than its tables say
      return 0;
    }
  }
  s->eof = 0;
  s->position += n;
  return n;
}

int archive_stream_seek(ArchiveStream* s, std::int64_t offset, int origin) {
  // The size is capped at INT64_MAX so it fits signed arithmetic. An overflowing base + offset
  // becomes 0 or the size, and every target is clamped into [0, size], so a seek never fails and
  // always clears eof.
  const auto size = static_cast<std::int64_t>(std::min<std::uint64_t>(s->entry.data_size, INT64_MAX));
  std::int64_t base = origin == 1 ? static_cast<std::int64_t>(s->position) : origin == 2 ? size : 0;
  std::int64_t target;
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  s->position = static_cast<std::uint64_t>(std::clamp<std::int64_t>(target, 0, size));
  s->eof = 0;
  return 0;
}

std::uint64_t archive_stream_tell(const ArchiveStream* s) { return s->position; }
int archive_stream_eof(const ArchiveStream* s) { return s->eof ? -1 : 0; }
int archive_stream_idle(const ArchiveStream*) { return 1; }

// Example: "data\*.png" splits into folder "DATA" and pattern "*.PNG". Without a separator the
// folder is empty, and archive_walk_dir resolves it to the root.
ArchiveFind* archive_find_first(Archive* archive, const char* path, FileInfo* info) {
  if (!path) return nullptr;
  // Split at the last "\", "/" or ":", stepping over double-byte characters.
  const auto* s = reinterpret_cast<const std::uint8_t*>(path);
  std::size_t length = std::strlen(path);
  std::size_t split = std::string::npos;
  for (std::size_t i = 0; i < length; ++i) {
    if (archive_is_lead_byte(archive->char_kind, s[i]) && i + 1 < length) {
      ++i;
      continue;
    }
    if (is_separator(s[i]) || s[i] == ':') split = i;
  }
  std::string folder = split == std::string::npos ? std::string() : std::string(path, split);
  std::string pattern = split == std::string::npos ? std::string(path) : std::string(path + split + 1);
  // Longer patterns are refused before anything is allocated.
  if (pattern.size() > kArchivePatternMax) return nullptr;
  auto upper = [&](std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      auto c = static_cast<std::uint8_t>(text[i]);
      if (archive_is_lead_byte(archive->char_kind, c) && i + 1 < text.size()) {
        ++i;
        continue;
      }
      if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
    }
  };
  // Both parts are upper-cased (ASCII only, double-byte pairs skipped) to match the upper-case
  // names stored in the tables.
  upper(folder);
  upper(pattern);

  auto* find = new ArchiveFind;
  find->archive = archive;
  ArchiveDirectory dir;
  if (!archive_walk_dir(*archive, folder.c_str(), true, &dir, &find->dir_offset, nullptr)) {
    delete find;
    return nullptr;
  }
  find->is_root = dir.parent_offset == kNoParent;
  std::memcpy(find->pattern, pattern.c_str(), pattern.size() + 1);
  find->next_index = 0;
  // The first match is found here; if there is none, the handle is freed and null is returned.
  if (archive_find_step(find, info) != 0) {
    delete find;
    return nullptr;
  }
  // Moves past the position just returned so that archive_find_next resumes after it.
  ++find->next_index;
  return find;
}

int archive_find_next(ArchiveFind* find, FileInfo* info) {
  if (!find) return -1;
  if (archive_find_step(find, info) != 0) return -1;
  ++find->next_index;
  return 0;
}

int archive_find_close(ArchiveFind* find) {
  delete find;
  return 0;
}

// '?' matches one byte, and a double-byte pair in the pattern must match both bytes exactly. After
// a run of '*', the name skips to the first occurrence of the byte that follows the stars, and
// matching resumes after it. Example: "*.PNG" on "A.PNG" skips "A", matches ".", then "PNG".
bool match_wildcard(const char* name_text, const char* pattern_text, int char_kind) {
  const auto* name = reinterpret_cast<const std::uint8_t*>(name_text);
  const auto* pattern = reinterpret_cast<const std::uint8_t*>(pattern_text);
  while (true) {
    if (*name == 0 && *pattern == 0) return true;
    if (archive_is_lead_byte(char_kind, *pattern) && pattern[1] != 0) {
      if (name[0] != pattern[0] || name[1] != pattern[1]) return false;
      name += 2;
      pattern += 2;
      continue;
    }
    if (*pattern == '?') {
      if (*name == 0) return false;
      ++name;
      ++pattern;
      continue;
    }
    if (*pattern == '*') {
      while (*pattern == '*') ++pattern;
      if (*pattern == 0) return true;
      const std::uint8_t c = *pattern;
      while (*name != 0 && *name != c) ++name;
      if (*name == 0) return false;
      ++name;
      ++pattern;
      continue;
    }
    if (*name == 0 || *pattern == 0) return false;
    if (*name != *pattern) return false;
    ++name;
    ++pattern;
  }
}

// A file time counts 100-nanosecond ticks since 1601. Dividing by 10^7 and subtracting the epoch
// gap gives Unix seconds, which localtime_r turns into local calendar fields; if that fails, every
// field is zero.
FileDate filetime_to_local_date(std::uint64_t filetime) {
  constexpr std::int64_t kTicksPerSecond = 10000000;
  constexpr std::int64_t kEpochDifference = 11644473600;  // 1601 to 1970, seconds
  const auto seconds = static_cast<std::time_t>(
      static_cast<std::int64_t>(filetime / kTicksPerSecond) - kEpochDifference);
  std::tm local{};
  FileDate date{};
  if (!localtime_r(&seconds, &local)) return date;
  date.year = local.tm_year + 1900;
  date.month = local.tm_mon + 1;
  date.day = local.tm_mday;
  date.hour = local.tm_hour;
  date.minute = local.tm_min;
  date.second = local.tm_sec;
  return date;
}
