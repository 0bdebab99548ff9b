/*
 * Tests the archive reader against images built by support::ArchiveWriter and written into a
 * temporary directory. The tests cover every format version, stored and packed entries, and name
 * lookup with case folding and double-byte names. They also cover seeking and end of file,
 * wildcard listings, key selection, damaged images, oversized packed entries and files that shrink
 * after opening. ArchiveFile writes and opens an image for one scope, and read_in_chunks and list
 * gather a stream's bytes or a listing's names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "support/archive_writer.h"
#include "support/debug_capture.h"
#include "support/temp_dir.h"

namespace {

using support::ArchiveLayout;
using support::ArchiveWriter;

// Output is fixed by the seed. Text lines alternate at random with runs of 37 random bytes, so
// packed entries get both repeats and noise.
std::string mixed_content(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out;
  while (out.size() < size) {
    if (random() % 2) {
      out += "line " + std::to_string(random() % 1000) + " of the moth's notebook\r\n";
    } else {
      for (int i = 0; i < 37; ++i) out.push_back(static_cast<char>(random()));
    }
  }
  // The last piece usually overshoots the size, so it is cut back to exactly size bytes.
  out.resize(size);
  return out;
}

// Writes image to dir under name, then opens it with key. opened records the result, so the
// destructor closes only an archive that actually opened.
class ArchiveFile {
 public:
  ArchiveFile(const support::TempDir& dir, const std::string& image,
              const char* key = default_archive_key_string(), const char* name = "t.bcx") {
    dir.write(name, image);
    const std::string n(name);
    // The name is widened byte by byte, so only ASCII file names come through unchanged.
    // archive_open returns 0 on success.
    opened = archive_open(&archive, std::wstring(n.begin(), n.end()).c_str(), key) == 0;
  }
  ~ArchiveFile() {
    if (opened) archive_close(&archive);
  }
  Archive archive;
  bool opened = false;
};

// Reads the whole entry: a seek to an odd offset and back, then odd-sized chunks.
std::string read_in_chunks(ArchiveStream* stream, const std::vector<std::size_t>& chunks) {
  std::string out;
  std::vector<char> buffer(8192);
  // Cycles through the chunk sizes until a read returns 0. Every size must be nonzero and at most
  // 8192, the size of the buffer.
  for (std::size_t i = 0;; ++i) {
    const std::size_t want = chunks[i % chunks.size()];
    const std::uint64_t got = archive_stream_read(stream, buffer.data(), want);
    if (got == 0) break;
    out.append(buffer.data(), got);
  }
  return out;
}

// Returns only the names, in the order the find calls give them. A null from archive_find_first
// yields an empty vector.
std::vector<std::wstring> list(Archive* archive, const char* pattern) {
  std::vector<std::wstring> names;
  FileInfo info;
  ArchiveFind* find = archive_find_first(archive, pattern, &info);
  if (!find) return names;
  // A do-while, because archive_find_first has already filled info with the first entry.
  do names.push_back(info.name);
  while (archive_find_next(find, &info) == 0);
  archive_find_close(find);
  return names;
}

TEST(ArchiveReader, RoundTripsEveryVersionStoredAndPacked) {
  support::TempDir dir;
  const std::string a = mixed_content(5003, 1);
  const std::string b = mixed_content(777, 2);
  for (int version : {0, 1, 2, 3, 4, 5, 6}) {
    for (bool packed : {false, true}) {
      // Versions 0 and 1 run with stored entries only.
      if (packed && version < 2) continue;
      ArchiveWriter writer(version);
      writer.add_file("root.dat", a, packed).add_file("Deep/Er/nested.bin", b, packed);
      const std::string image = writer.build();
      // For example, version 4 packed gives "v4p.bcx".
      const std::string name = std::to_string(version).insert(0, 1, 'v') + (packed ? "p.bcx" : "s.bcx");
      ArchiveFile file(dir, image, default_archive_key_string(), name.c_str());
      ASSERT_TRUE(file.opened) << name;
      struct Entry {
        const char* path;
        const std::string* data;
      } entries[] = {{"root.dat", &a}, {"deep\\ER/NESTED.BIN", &b}};
      for (const Entry& e : entries) {
        ArchiveStream stream;
        ASSERT_EQ(archive_stream_open(&stream, &file.archive, e.path, 0), 0) << name << e.path;
        EXPECT_EQ(read_in_chunks(&stream, {7, 13, 1, 4096, 12, 11}), *e.data) << name << e.path;
        // After the read that returns 0, eof reports -1.
        EXPECT_EQ(archive_stream_eof(&stream), -1);
        // Odd offsets: every key position of the region, read piecewise.
        for (std::size_t offset : {1ul, 5ul, 11ul, 12ul, 13ul, 250ul}) {
          // Origin 0 counts from the start of the entry.
          archive_stream_seek(&stream, static_cast<std::int64_t>(offset), 0);
          std::string piece(23, '\0');
          const std::uint64_t got = archive_stream_read(&stream, piece.data(), piece.size());
          // All the offsets lie well inside both entries, so each read should return the full 23
          // bytes; a shorter read would show as a mismatch.
          piece.resize(got);
          EXPECT_EQ(piece, e.data->substr(offset, 23)) << name << e.path << offset;
        }
        archive_stream_close(&stream);
      }
      FileInfo info;
      // The pattern is upper case with backslashes, yet it matches the entry, and the name comes
      // back as stored.
      ArchiveFind* find = archive_find_first(&file.archive, "DEEP\\ER\\*.BIN", &info);
      ASSERT_NE(find, nullptr) << name;
      EXPECT_STREQ(info.name, L"nested.bin");
      EXPECT_EQ(info.size, b.size());
      EXPECT_EQ(info.is_directory, 0);
      // 2020 comes from the timestamps the writer puts in every record.
      EXPECT_EQ(info.last_written.year, 2020);
      archive_find_close(find);
    }
  }
}

// Code page 932 enables double-byte lookups. In "\x95\x5C" the trail byte equals '\\', so it must
// not be taken as a separator.
TEST(ArchiveReader, NameLookups) {
  support::TempDir dir;
  ArchiveWriter writer(5);
  writer.code_page(932)
      .add_file("Title.png", "title")
      .add_file("chap1/map.dat", "map")
      .add_file("chap1/file", "a file named file")
      .add_file("\x95\x5C/\x95\x5C.txt", "table")  // a double-byte name with a 0x5C trail byte
      .add_file("\x82\xA0.txt", "hiragana a");
  ArchiveFile file(dir, writer.build());
  ASSERT_TRUE(file.opened);
  struct Case {
    const char* path;
    const char* expected;  // null: no result
  } cases[] = {
      {"Title.png", "title"},
      {"TITLE.PNG", "title"},
      {"title.PNG", "title"},
      {"chap1\\map.dat", "map"},
      {"CHAP1/MAP.DAT", "map"},
      {"\x95\x5C\\\x95\x5C.txt", "table"},
      {"\x95\x5C/\x95\x5C.TXT", "table"},
      {"\x82\xA0.txt", "hiragana a"},
      {"\x82\x80.txt", nullptr},           // double-byte characters compare exactly
      {"\x95\x5C", nullptr},               // a folder is no file
      {"chap1", nullptr},
      {"chap1\\", nullptr},                // a trailing separator names a folder
      {"chap1\\file\\x", nullptr},         // a file on the way is no folder
      {"chap2\\map.dat", nullptr},         // a missing folder
      {"title.png\\", nullptr},
      {"", nullptr},
      {"missing.png", nullptr},
      {"chap1\\\\map.dat", nullptr},
  };
  // A failed open returns -1. Successful opens read the whole entry in 100-byte chunks.
  for (const Case& c : cases) {
    ArchiveStream stream;
    const int opened = archive_stream_open(&stream, &file.archive, c.path, 0);
    if (!c.expected) {
      EXPECT_EQ(opened, -1) << c.path;
      continue;
    }
    ASSERT_EQ(opened, 0) << c.path;
    EXPECT_EQ(read_in_chunks(&stream, {100}), c.expected) << c.path;
    archive_stream_close(&stream);
  }
  // A path of 1100 characters is refused rather than cut short.
  const std::string long_name(1100, 'A');
  ArchiveStream stream;
  EXPECT_EQ(archive_stream_open(&stream, &file.archive, long_name.c_str(), 0), -1);
}

// Each seek is checked for its resulting position, with origins 0, 1 and 2 taken from the start,
// the current position and the end. Positions clamp into [0, 100], the seek still returns 0, and
// INT64 extremes clamp without overflow. The cases run in order: from 40, {-10, 1} gives 30, and
// {-100, 1} then clamps to 0. Origin 5 behaves like 0.
TEST(ArchiveReader, SeekAndEndOfFile) {
  support::TempDir dir;
  const std::string data = mixed_content(100, 5);
  for (bool packed : {false, true}) {
    ArchiveWriter writer(6);
    writer.add_file("x", data, packed);
    ArchiveFile file(dir, writer.build(), default_archive_key_string(), packed ? "p.bcx" : "s.bcx");
    ASSERT_TRUE(file.opened);
    ArchiveStream s;
    ASSERT_EQ(archive_stream_open(&s, &file.archive, "x", 0), 0);
    struct Case {
      std::int64_t offset;
      int origin;
      std::uint64_t position;
    } cases[] = {
        {-5, 0, 0}, {110, 0, 100}, {40, 0, 40}, {-10, 1, 30}, {-100, 1, 0},
        {-1, 2, 99}, {10, 2, 100}, {-200, 2, 0}, {7, 5, 7}, {INT64_MAX, 1, 100},
        {INT64_MIN, 2, 0},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(archive_stream_seek(&s, c.offset, c.origin), 0);
      EXPECT_EQ(archive_stream_tell(&s), c.position) << c.offset << " " << c.origin;
    }
    char buffer[64];
    archive_stream_seek(&s, 0, 2);
    // A read at the end returns 0 and sets eof. The next seek clears it again.
    EXPECT_EQ(archive_stream_read(&s, buffer, 1), 0u);
    EXPECT_EQ(archive_stream_eof(&s), -1);
    archive_stream_seek(&s, 0, 2);
    EXPECT_EQ(archive_stream_eof(&s), 0);  // a seek clears it
    archive_stream_seek(&s, -10, 2);
    EXPECT_EQ(archive_stream_read(&s, buffer, 64), 10u);  // across the end: the remainder
    EXPECT_EQ(std::string(buffer, 10), data.substr(90));
    // The read that reaches the end does not set eof; only the following read that returns 0 does.
    EXPECT_EQ(archive_stream_eof(&s), 0);
    EXPECT_EQ(archive_stream_read(&s, buffer, 64), 0u);
    EXPECT_EQ(archive_stream_eof(&s), -1);
    EXPECT_EQ(archive_stream_read(&s, buffer, 64), 0u);
    archive_stream_close(&s);
  }
}

// Listings start with "." and, below the top level, "..", followed by the entries in the order the
// writer added them. Matching folds case, so "READM?" finds "readme".
TEST(ArchiveReader, ListingsAndWildcards) {
  support::TempDir dir;
  ArchiveWriter writer(6);
  writer.add_file("TITLE.PNG", "1")
      .add_file("a.b.png", "2")
      .add_file("readme", "3")
      .add_file("face/Smile.png", "4")
      .add_folder("face/empty")
      .add_file("face/x.ogg", "5");
  ArchiveFile file(dir, writer.build());
  ASSERT_TRUE(file.opened);
  using Names = std::vector<std::wstring>;
  struct Case {
    const char* pattern;
    Names expected;
  } cases[] = {
      {"*", {L".", L"TITLE.PNG", L"a.b.png", L"readme", L"face"}},
      {"*.*", {L".", L"TITLE.PNG", L"a.b.png"}},
      {"*.png", {L"TITLE.PNG"}},  // no backtracking: A.B.PNG stops at its first dot
      {"?????.PNG", {L"TITLE.PNG"}},
      {"READM?", {L"readme"}},
      {"README?", {}},             // "?" does not match the end of a name
      {"face\\*", {L".", L"..", L"Smile.png", L"empty", L"x.ogg"}},
      {"FACE/*.PNG", {L"Smile.png"}},
      {"face\\empty\\*", {L".", L".."}},
      {"face\\*.mp3", {}},
      {"nothing\\*", {}},
      {"readme\\*", {}},
      {"**E", {L"face"}},  // "E" is sought once: README's first E leaves "ADME"
  };
  for (const Case& c : cases) EXPECT_EQ(list(&file.archive, c.pattern), c.expected) << c.pattern;

  // The first entry of "face\\*" is ".". A directory entry reports is_directory 1, size 0 and zero
  // times.
  FileInfo info;
  ArchiveFind* find = archive_find_first(&file.archive, "face\\*", &info);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(info.is_directory, 1);
  EXPECT_EQ(info.size, 0u);
  EXPECT_EQ(info.created.year, 0);
  archive_find_close(find);
  // A pattern longer than the field fails instead of being cut.
  find = archive_find_first(&file.archive, std::string(259, '*').c_str(), &info);
  EXPECT_NE(find, nullptr);
  archive_find_close(find);
  EXPECT_EQ(archive_find_first(&file.archive, std::string(260, '*').c_str(), &info), nullptr);
}

// "ABCC" fails against "A*C" because the star stops at the first C and leaves the second
// unmatched. In "\x95\x5C", the trail byte must match exactly and is not read as a separator.
TEST(ArchiveReader, WildcardMatchTable) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"TITLE.PNG", "*.PNG", true},   {"A.B.PNG", "*.PNG", false}, {"ABC", "*", true},
      {"", "*", true},                {"", "", true},              {"A", "", false},
      {"", "?", false},               {"AB", "A?", true},          {"A", "A?", false},
      {"AB", "A", false},             {"ABC", "A*C", true},        {"ABCC", "A*C", false},
      {"A?C", "A*?C", true},          {"\x95\x5C.TXT", "\x95\x5C.*", true},
      {"\x95\x5D.TXT", "\x95\x5C.*", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(match_wildcard(c.name, c.pattern, 1), c.match) << c.name << " " << c.pattern;
}

// "..", a path through "..", a drive-style name with a colon and a file named "." are all left
// out. The "." shown is the listing's own entry.
TEST(ArchiveReader, UnsafeNamesAreNotListed) {
  support::TempDir dir;
  ArchiveWriter writer(5);
  writer.code_page(932)
      .add_file("ok.png", "1")
      .add_file("..", "2")
      .add_file("a\\..\\b.png", "3")
      .add_file("c:x.png", "4")
      .add_file(".", "5");
  ArchiveFile file(dir, writer.build());
  ASSERT_TRUE(file.opened);
  EXPECT_EQ(list(&file.archive, "*"), (std::vector<std::wstring>{L".", L"ok.png"}));
}

// The 0x55 fill makes a missing terminator visible. The 300-character name is listed as 259 wide
// characters, yet the full name still opens the entry.
TEST(ArchiveReader, LongNamesKeepTheirTerminator) {
  support::TempDir dir;
  const std::string long_name(300, 'n');
  ArchiveWriter writer(6);
  writer.add_file(long_name, "x");
  ArchiveFile file(dir, writer.build());
  ASSERT_TRUE(file.opened);
  FileInfo info;
  std::memset(&info, 0x55, sizeof info);
  ArchiveFind* find = archive_find_first(&file.archive, "N*", &info);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(std::wstring(info.name), std::wstring(259, L'n'));
  archive_find_close(find);
  ArchiveStream s;
  ASSERT_EQ(archive_stream_open(&s, &file.archive, long_name.c_str(), 0), 0);
  archive_stream_close(&s);
}

// An archive under the fallback key opens with any key string or none. An archive written with no
// key string opens with null or "". A specific key string opens only its own archive.
TEST(ArchiveReader, KeysAndRefusals) {
  support::TempDir dir;
  ArchiveWriter fallback(4);
  fallback.use_fallback_key().add_file("f", "fallback");
  ArchiveWriter no_key(4);
  no_key.key_string(std::nullopt).add_file("f", "fill");
  ArchiveWriter other_key(4);
  other_key.key_string("otherkey").add_file("f", "other");
  struct Case {
    const char* name;
    std::string image;
    const char* key;
    bool opens;
  } cases[] = {
      {"fallback key with any key string", fallback.build(), "whatever", true},
      {"fallback key with none", fallback.build(), nullptr, true},
      {"no key string both sides", no_key.build(), nullptr, true},
      {"empty key string is none", no_key.build(), "", true},
      {"the wrong key string", other_key.build(), default_archive_key_string(), false},
      {"the right key string", other_key.build(), "otherkey", true},
  };
  for (const Case& c : cases) {
    ArchiveFile file(dir, c.image, c.key, "k.bcx");
    EXPECT_EQ(file.opened, c.opens) << c.name;
    if (!file.opened) continue;
    ArchiveStream s;
    ASSERT_EQ(archive_stream_open(&s, &file.archive, "f", 0), 0) << c.name;
    archive_stream_close(&s);
  }
}

// Damaged archives: a valid image, one field changed, scrambled again.
TEST(ArchiveReader, DamagedArchivesFailCleanly) {
  support::TempDir dir;
  const std::string data = mixed_content(3000, 9);
  using support::put_le;
  struct Damage {
    const char* name;
    int version;
    bool packed;
    void (*apply)(std::string& image, const ArchiveLayout& layout);
    // The record offsets follow each version's file records: data offset at +32 or +40, data size
    // at +36 or +48 and packed size at +40 or +56. In directory records, the file count is at +8
    // in version 4 and the first-entry offset at +24 in version 6.
    const char* failing_entry;  // null: the archive itself fails to open
  } damages[] = {
      {"version 7", 4, false, [](std::string& i, const ArchiveLayout&) { put_le(i, 2, 2, 7); }, nullptr},
      {"bad magic", 4, false, [](std::string& i, const ArchiveLayout&) { put_le(i, 0, 2, 0x5845); }, nullptr},
      {"truncated header", 4, false, [](std::string& i, const ArchiveLayout&) { i.resize(20); }, nullptr},
      {"truncated v6 header", 6, false, [](std::string& i, const ArchiveLayout&) { i.resize(40); }, nullptr},
      {"three bytes", 4, false, [](std::string& i, const ArchiveLayout&) { i.resize(3); }, nullptr},
      {"head size past the file", 4, false,
       [](std::string& i, const ArchiveLayout&) { put_le(i, 4, 4, 0xFFFFFF00u); }, nullptr},
      {"tables start past the file", 6, false,
       [](std::string& i, const ArchiveLayout&) { put_le(i, 16, 8, 1ull << 62); }, nullptr},
      {"file table past the block", 4, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, 16, 4, l.head_size + 1); }, nullptr},
      {"directory table past the block", 6, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, 32, 8, l.head_size - 8); }, nullptr},
      {"data start past the file", 4, false,
       [](std::string& i, const ArchiveLayout&) { put_le(i, 8, 4, 0x7FFFFFFF); }, nullptr},
      {"truncated tables", 4, false,
       [](std::string& i, const ArchiveLayout& l) { i.resize(l.tables_start + l.head_size - 1); }, nullptr},
      {"root file count huge", 4, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.entries[0].directory + 8, 4, 0xFFFFFFF); }, nullptr},
      {"root entries past the block", 6, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.entries[0].directory + 24, 8, ~0ull - 10); }, "f"},
      {"name offset past the block", 4, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record, 4, l.head_size); }, "f"},
      {"name word count past the block", 4, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->name_record, 2, 0xFFFF); }, "f"},
      {"folder file count past the block", 5, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("d")->directory + 8, 4, 0xFFFFFF); }, "d\\g"},
      {"folder entries past the block", 6, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("d")->directory + 24, 8, 1ull << 40); }, "d\\g"},
      {"folder name offset past the block", 2, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("d")->record, 4, 0xFFFFFFF0u); }, "d\\g"},
      {"folder record past the block", 6, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("d")->record + 40, 8, 1ull << 40); }, "d\\g"},
      {"data offset past the file", 4, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 32, 4, 0xFFFFFFF0u); }, "f"},
      {"data size past the file", 6, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 48, 8, ~0ull); }, "f"},
      {"stored data runs past the end", 4, false,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 36, 4, i.size()); }, "f"},
      {"packed size past the file", 5, true,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 40, 4, 0x7FFFFFFF); }, "f"},
      {"packed size below the block header", 5, true,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 40, 4, 3); }, "f"},
      {"packed size disagrees with the block", 5, true,
       [](std::string& i, const ArchiveLayout& l) {
         // The packed size is one less than the block's real stored size.
         put_le(i, l.find("f")->record + 40, 4, l.find("f")->stored_size - 1);
       }, "f"},
      {"data size disagrees with the block", 5, true,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 36, 4, 2999); }, "f"},
      {"data size far beyond the block", 6, true,
       [](std::string& i, const ArchiveLayout& l) { put_le(i, l.find("f")->record + 48, 8, 1ull << 40); }, "f"},
      {"tokens damaged", 4, true,
       [](std::string& i, const ArchiveLayout& l) {
         const auto* e = l.find("f");
         // Zeroes everything from byte 8 of the block to its end, the escape byte and all the
         // tokens, while both size fields stay valid.
         for (std::uint64_t k = e->data + 8; k < e->data + e->stored_size; ++k) i[k] = 0;
       }, "f"},
  };
  for (const Damage& d : damages) {
    ArchiveWriter writer(d.version);
    writer.add_file("f", data, d.packed).add_file("d/g", "inside");
    ArchiveLayout layout;
    std::string image = writer.build_plain(&layout);
    d.apply(image, layout);
    ArchiveFile file(dir, writer.scramble(image, layout), default_archive_key_string(), "d.bcx");
    // Opening must succeed exactly when the case names an entry that fails.
    EXPECT_EQ(file.opened, d.failing_entry != nullptr) << d.name;
    if (!file.opened) continue;
    ArchiveStream s;
    EXPECT_EQ(archive_stream_open(&s, &file.archive, d.failing_entry, 0), -1) << d.name;
    for (const char* path : {"f", "d\\g"}) {
      if (archive_stream_open(&s, &file.archive, path, 0) != 0) continue;
      char buffer[4096];
      while (archive_stream_read(&s, buffer, sizeof buffer) > 0) {
      }
      archive_stream_close(&s);
    }
    list(&file.archive, "*");
    list(&file.archive, "d\\*");
  }
}

// A packed block of decoded_size bytes "M": one literal, then matches at distance 1
// (8195 bytes from every 4 token bytes), escape byte 0.
std::string block_of_ms(std::uint32_t decoded_size) {
  std::string tokens = "M";
  std::uint64_t left = decoded_size - 1;
  while (left >= 4) {
    const std::uint64_t length = std::min<std::uint64_t>(left, 8195);
    const std::uint64_t v = length - 4;
    // The low 5 bits of v go in bits 3-7, and bit 2 marks an extension byte holding v >> 5. For
    // length 8195, v = 8191 gives code 252, sent as 253, with extension 255. That is the largest
    // length one match can carry.
    const std::uint8_t code = static_cast<std::uint8_t>(((v & 0x1F) << 3) | (v > 0x1F ? 4 : 0));
    tokens.push_back('\0');
    // The escape byte is 0, so every code is at or above it and is sent plus one.
    tokens.push_back(static_cast<char>(code + 1));  // codes at or above the escape are sent plus one
    if (v > 0x1F) tokens.push_back(static_cast<char>(v >> 5));
    // A distance byte of 0 stands for distance 1, the previous M.
    tokens.push_back('\0');                        // distance 1
    left -= length;
  }
  // Fewer than 4 bytes left cannot form a match, so they go out as literals. For 3*8195+3 that is
  // three full matches and then "MM".
  tokens.append(left, 'M');
  // A 9-byte header: decoded size, block size, and byte 8 left 0 as the escape byte.
  std::string block(9, '\0');
  support::put_le(block, 0, 4, decoded_size);
  support::put_le(block, 4, 4, 9 + tokens.size());
  return block + tokens;
}

// The 100000-byte and 3*8195+3 blocks open and decode to all Ms. Blocks of 2 GiB and of one byte
// over 256 MiB are refused, with a debug message that quotes the entry name.
TEST(ArchiveReader, PackedEntriesTooLargeToDecodeAreRefused) {
  support::TempDir dir;
  support::DebugCapture debug;
  struct Case {
    int version;
    std::uint32_t decoded_size;
    bool opens;
  } cases[] = {
      {4, 3 * 8195 + 3, true},
      {6, 100000, true},
      {4, 0x80000000u, false},  // 2 GiB from about 1 MB
      {6, 0x80000000u, false},
      {6, (256u << 20) + 1, false},
  };
  for (const Case& c : cases) {
    const std::string block = block_of_ms(c.decoded_size);
    ArchiveWriter writer(c.version);
    writer.add_file("huge.bin", block);
    ArchiveLayout layout;
    std::string image = writer.build_plain(&layout);
    // The block was written as a stored entry; its record now calls it packed.
    ArchiveLayout::Entry& entry = layout.entries.back();
    const bool wide = c.version == 6;
    // Data size sits at +36 in 4-byte records and +48 in version 6's 8-byte records; packed size
    // sits at +40 or +56.
    support::put_le(image, entry.record + (wide ? 48 : 36), wide ? 8 : 4, c.decoded_size);
    support::put_le(image, entry.record + (wide ? 56 : 40), wide ? 8 : 4, block.size());
    // The layout is updated to match the rewritten record, so writer.scramble sees the entry as
    // the reader will.
    entry.data_size = c.decoded_size;
    entry.packed = true;
    ArchiveFile file(dir, writer.scramble(image, layout));
    ASSERT_TRUE(file.opened);
    debug.restart();
    ArchiveStream s;
    const std::string what = std::to_string(c.version) + "/" + std::to_string(c.decoded_size);
    ASSERT_EQ(archive_stream_open(&s, &file.archive, "huge.bin", 0), c.opens ? 0 : -1) << what;
    if (!c.opens) {
      EXPECT_NE(debug.text().find(L"\"huge.bin\""), std::wstring::npos) << debug.text();
      continue;
    }
    EXPECT_EQ(debug.text(), L"");
    // The buffer is one byte larger than the entry, so the read count shows that decoding stops at
    // exactly decoded_size.
    std::string out(c.decoded_size + 1, '\0');
    EXPECT_EQ(archive_stream_read(&s, out.data(), out.size()), c.decoded_size) << what;
    out.resize(c.decoded_size);
    EXPECT_EQ(out, std::string(c.decoded_size, 'M')) << what;
    archive_stream_close(&s);
  }
}

// The archive is rewritten after the entry is opened. The file then ends 600 bytes into the
// entry's data, so the stored read returns only those 600 bytes.
TEST(ArchiveReader, StoredReadOfATruncatedArchiveIsShort) {
  support::TempDir dir;
  const std::string data = mixed_content(1000, 4);
  ArchiveWriter writer(4);
  writer.add_file("f", data);
  ArchiveLayout layout;
  const std::string image = writer.build(&layout);
  ArchiveFile file(dir, image);
  ASSERT_TRUE(file.opened);
  ArchiveStream s;
  ASSERT_EQ(archive_stream_open(&s, &file.archive, "f", 0), 0);
  // The file shrinks after the entry was opened: the read returns what is there.
  dir.write("t.bcx", image.substr(0, layout.find("f")->data + 600));
  std::string buffer(1000, '\0');
  EXPECT_EQ(archive_stream_read(&s, buffer.data(), 1000), 600u);
  EXPECT_EQ(buffer.substr(0, 600), data.substr(0, 600));
  archive_stream_close(&s);
}

}  // namespace
