// Archive images laid out here byte by byte from the format's tables (header,
// name, file and directory tables, packed blocks, key and key positions), with no
// help from the reader or the test writer, and read through the file operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "support/temp_dir.h"

namespace {

// ---- little-endian fields

void put(std::string& image, std::size_t at, int bytes, std::uint64_t value) {
  if (image.size() < at + bytes) image.resize(at + bytes, '\0');
  for (int i = 0; i < bytes; ++i) image[at + i] = static_cast<char>(value >> (8 * i));
}

// ---- the key

std::uint8_t rotl3(std::uint8_t b) { return static_cast<std::uint8_t>(b << 3 | b >> 5); }
std::uint8_t rotr3(std::uint8_t b) { return static_cast<std::uint8_t>(b >> 3 | b << 5); }
std::uint8_t swap(std::uint8_t b) { return static_cast<std::uint8_t>(b << 4 | b >> 4); }
std::uint8_t inv(std::uint8_t b) { return static_cast<std::uint8_t>(~b); }

// An 11-byte key string fills the 12 bytes as the string and its first byte; each
// byte is then transformed by the operation of its position.
std::vector<std::uint8_t> key_from_eleven(const std::string& text) {
  std::vector<std::uint8_t> k(text.begin(), text.end());
  k.push_back(static_cast<std::uint8_t>(text[0]));
  return {inv(k[0]),          swap(k[1]),
          rotl3(k[2]),        static_cast<std::uint8_t>(k[3] ^ 0x5A),
          rotr3(k[4]),        inv(swap(k[5])),
          static_cast<std::uint8_t>(k[6] ^ 0x3C), inv(rotl3(k[7])),
          static_cast<std::uint8_t>(swap(k[8]) ^ 0x96), inv(rotr3(k[9])),
          static_cast<std::uint8_t>(k[10] ^ 0xE1), inv(k[11])};
}

// The key tried when the derived one does not give the magic.
const std::vector<std::uint8_t> kFallbackKey(12, 0x5E);

// Byte i of the region is XORed with key[(position + i) mod 12].
void scramble(std::string& image, std::size_t at, std::size_t length, std::uint64_t position,
              const std::vector<std::uint8_t>& key) {
  for (std::size_t i = 0; i < length; ++i) image[at + i] ^= static_cast<char>(key[(position + i) % 12]);
}

// ---- names

// word_count, parity of the upper-cased copy, the upper-cased copy and the name,
// each zero-padded to word_count x 4 bytes.  Double-byte pairs are listed in
// upper as they are.
std::string name_record(const std::string& name, const std::string& upper) {
  const std::size_t words = (name.size() + 4) / 4;
  std::uint16_t parity = 0;
  for (unsigned char c : upper) parity = static_cast<std::uint16_t>(parity + c);
  std::string record;
  put(record, 0, 2, words);
  put(record, 2, 2, parity);
  record += upper + std::string(words * 4 - upper.size(), '\0');
  record += name + std::string(words * 4 - name.size(), '\0');
  return record;
}

// ---- file and directory records

constexpr std::uint64_t kFileTime = 133000000000000000ull;  // a Windows FILETIME

// A file-table record: name_offset, attributes, three FILETIMEs, data_offset,
// data_size, packed_size.  w = 8 in version 6 (64 bytes), else 4 (44 bytes).
void put_file_record(std::string& tables, std::size_t at, int w, std::uint64_t name,
                     std::uint64_t attributes, std::uint64_t data_offset, std::uint64_t data_size,
                     std::uint64_t packed_size) {
  put(tables, at, w, name);
  put(tables, at + w, w, attributes);
  put(tables, at + 2 * w, 8, kFileTime);       // created
  put(tables, at + 2 * w + 8, 8, kFileTime);   // last access
  put(tables, at + 2 * w + 16, 8, kFileTime);  // last written
  put(tables, at + 2 * w + 24, w, data_offset);
  put(tables, at + 3 * w + 24, w, data_size);
  put(tables, at + 4 * w + 24, w, packed_size);
}

// A directory record: entry_offset, parent_offset, file_count, first_file_offset.
void put_directory(std::string& tables, std::size_t at, int w, std::uint64_t entry,
                   std::uint64_t parent, std::uint64_t count, std::uint64_t first) {
  put(tables, at, w, entry);
  put(tables, at + w, w, parent);
  put(tables, at + 2 * w, w, count);
  put(tables, at + 3 * w, w, first);
}

// ---- one packed block

// Decodes to kPattern x 3 + its first 12 bytes (54 bytes).  Escape 0x10; the
// match codes 0x28 and 0x25 lie above it and are sent as 0x29 and 0x26.
const std::string kPattern = "abcabcabcabc\x10!";
const std::string kUnpacked = kPattern + kPattern + kPattern + kPattern.substr(0, 12);
const std::string kPackedBlock = [] {
  const std::string tokens =
      std::string("abc") +
      "\x10\x29\x02" +      // length 9 (code bits 3-7: 5), one distance byte: 3
      "\x10\x10" + "!" +    // the escape byte as a literal
      std::string("\x10\x26\x01\x0D\x00", 5);  // length 40 (5 low bits 4, extension 1),
                                               // two distance bytes: 14
  std::string block;
  put(block, 0, 4, 54);
  put(block, 4, 4, 9 + tokens.size());
  put(block, 8, 1, 0x10);
  return block + tokens;
}();

const std::string kNotes = "The moth circles the lantern until dawn.\r\n";

// ---- readers

std::string read_all(const wchar_t* path) {
  const FileHandle h = file_open(path, 0);
  if (h == 0) return "<not opened>";
  std::string out;
  char buffer[7];  // odd pieces
  int n;
  while ((n = file_read(buffer, sizeof buffer, h)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  file_close(h);
  return out;
}

std::vector<std::wstring> listing(const wchar_t* pattern) {
  std::vector<std::wstring> names;
  FileInfo info;
  const std::intptr_t find = file_find_first(pattern, &info);
  if (find == -1) return names;
  do names.push_back(info.name + (info.is_directory ? std::wstring(L"/") : L":" + std::to_wstring(info.size)));
  while (file_find_next(find, &info) == 0);
  file_find_close(find);
  return names;
}

// The archive key string in force while it lives; the game's comes back after.
class KeyString {
 public:
  explicit KeyString(const wchar_t* key) { set_archive_key_string(key); }
  ~KeyString() { set_archive_key_string(archive_key_setting().c_str()); }
};

}  // namespace

// Version 6: 48-byte header, 64-byte file records, 32-byte directory records; the
// tables block after the data; key positions from 0 for the header and tables,
// from the entry's data_size for its bytes.
TEST(ArchiveLayout, VersionSixImageReadsThroughTheFileOperations) {
  // Data area at 48: notes.txt (stored) at 0, Sub/Packed.bin (packed) after it.
  const std::uint64_t data_start = 48;
  const std::uint64_t notes_at = 0;
  const std::uint64_t packed_at = kNotes.size();
  const std::uint64_t tables_start = data_start + kNotes.size() + kPackedBlock.size();

  // Tables block: names at 0, file table at 80, directory table at 336.
  std::string tables;
  tables += name_record("", "");                        // 0: the root, 12 bytes
  tables += name_record("notes.txt", "NOTES.TXT");      // 12: 28 bytes
  tables += name_record("Sub", "SUB");                  // 40: 12 bytes
  tables += name_record("Packed.bin", "PACKED.BIN");    // 52: 28 bytes
  EXPECT_EQ(tables.size(), 80u);
  const std::uint64_t file_table = 80;
  const std::uint64_t dir_table = file_table + 4 * 64;
  auto file_record = [&](int index, std::uint64_t name, std::uint64_t attributes,
                         std::uint64_t data_offset, std::uint64_t data_size, std::uint64_t packed_size) {
    put_file_record(tables, file_table + 64 * index, 8, name, attributes, data_offset, data_size,
                    packed_size);
  };
  const std::uint64_t kStored = ~0ull;
  file_record(0, 0, 0x10, 0, 0, kStored);                        // the root, directory 0
  file_record(1, 12, 0x20, notes_at, kNotes.size(), kStored);    // root entries: 1 and 2
  file_record(2, 40, 0x10, 32, 0, kStored);                      // Sub, directory 32
  file_record(3, 52, 0x20, packed_at, kUnpacked.size(), kPackedBlock.size());  // Sub's entry
  put_directory(tables, dir_table, 8, 0, ~0ull, 2, 64);
  put_directory(tables, dir_table + 32, 8, 128, 0, 1, 192);
  const std::uint64_t head_size = tables.size();
  EXPECT_EQ(head_size, 400u);

  std::string image;
  put(image, 0, 2, 0x5844);  // "DX"
  put(image, 2, 2, 6);
  put(image, 4, 4, head_size);
  put(image, 8, 8, data_start);
  put(image, 16, 8, tables_start);
  put(image, 24, 8, file_table);
  put(image, 32, 8, dir_table);
  put(image, 40, 8, 932);
  image += kNotes + kPackedBlock + tables;
  ASSERT_EQ(image.size(), tables_start + head_size);

  const std::vector<std::uint8_t> key = key_from_eleven("lanternmoth");
  scramble(image, 0, 48, 0, key);
  scramble(image, tables_start, head_size, 0, key);
  scramble(image, data_start + notes_at, kNotes.size(), kNotes.size(), key);
  scramble(image, data_start + packed_at, kPackedBlock.size(), kUnpacked.size(), key);

  support::TempDir dir;
  dir.write("moth.bcx", image);
  KeyString key_string(L"lanternmoth");
  EXPECT_EQ(read_all(L"moth/notes.txt"), kNotes);
  EXPECT_EQ(read_all(L"moth\\NOTES.TXT"), kNotes);
  EXPECT_EQ(read_all(L"moth/Sub/Packed.bin"), kUnpacked);
  EXPECT_EQ(read_all(L"moth/sub/packed.BIN"), kUnpacked);
  EXPECT_EQ(read_all(L"moth/Packed.bin"), "<not opened>");
  EXPECT_EQ(read_all(L"moth/Sub"), "<not opened>");
  EXPECT_EQ(listing(L"moth/*"), (std::vector<std::wstring>{L"./", L"notes.txt:42", L"Sub/"}));
  EXPECT_EQ(listing(L"moth/Sub/*"), (std::vector<std::wstring>{L"./", L"../", L"Packed.bin:54"}));
}

// Version 4: 28-byte header with a code page, 44-byte file records, 16-byte
// directory records, the tables block before the data, every region keyed at its
// absolute offset, and the fallback key.  One name is Shift-JIS whose second byte
// is a backslash.
TEST(ArchiveLayout, VersionFourImageWithTheFallbackKeyAndAShiftJisName) {
  const std::string kanji_name = "\x95\x5C.txt";         // the kanji for "table", then ".txt"
  const std::string kanji_upper = "\x95\x5C.TXT";
  const std::uint64_t tables_start = 28;
  std::string tables;
  tables += name_record("", "");                          // 0
  tables += name_record(kanji_name, kanji_upper);         // 12: 6 bytes, 2 words, 20 bytes
  tables += name_record("moth.pak", "MOTH.PAK");          // 32: 8 bytes, 3 words, 28 bytes
  EXPECT_EQ(tables.size(), 60u);
  const std::uint64_t file_table = 60;
  const std::uint64_t dir_table = file_table + 3 * 44;
  put_file_record(tables, file_table, 4, 0, 0x10, 0, 0, 0xFFFFFFFFu);  // the root
  put_file_record(tables, file_table + 44, 4, 12, 0x20, 0, kNotes.size(), 0xFFFFFFFFu);
  put_file_record(tables, file_table + 88, 4, 32, 0x20, kNotes.size(), kUnpacked.size(),
                  kPackedBlock.size());
  put_directory(tables, dir_table, 4, 0, 0xFFFFFFFFu, 2, 44);
  const std::uint64_t head_size = tables.size();
  const std::uint64_t data_start = tables_start + head_size;

  std::string image;
  put(image, 0, 2, 0x5844);
  put(image, 2, 2, 4);
  put(image, 4, 4, head_size);
  put(image, 8, 4, data_start);
  put(image, 12, 4, tables_start);
  put(image, 16, 4, file_table);
  put(image, 20, 4, dir_table);
  put(image, 24, 4, 932);
  image += tables + kNotes + kPackedBlock;
  // Every region at its own offset: the whole image in one pass.
  scramble(image, 0, image.size(), 0, kFallbackKey);

  support::TempDir dir;
  dir.write("old.bcx", image);
  KeyString key_string(L"lanternmoth");  // does not fit: the fallback key is tried
  EXPECT_EQ(read_all(L"old/\u8868.txt"), kNotes);
  EXPECT_EQ(read_all(L"old/MOTH.pak"), kUnpacked);
  EXPECT_EQ(listing(L"old/*.txt"), (std::vector<std::wstring>{L"\u8868.txt:42"}));
}
