// The progress files and the victims list.
#include "runtime/progress_files.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "archive/file_ops.h"
#include "platform/platform.h"
#include "runtime/text.h"
#include "state/runtime_state.h"

// The game-data layout in file order. Each entry's offset and byte size place it in the image, and
// encode_record and decode_record both walk this one table, so any change here changes writing and
// reading alike. The endings_head and endings entries both point at endings, so on load the later
// entry's words overwrite the earlier one's where they overlap.
const ProgressField kGameDataFields[kGameDataFieldCount] = {
    {"version", 0, 4, ProgressFieldKind::Version, nullptr},
    {"endings_head", 4, kEndingsHeadCount * 4, ProgressFieldKind::Words, endings},
    {"spare_text", 204, kGameDataTextBytes, ProgressFieldKind::Text, nullptr},
    {"name_tags", 1228, kNameTagCount * 4, ProgressFieldKind::Words, name_tags},
    {"endings", 1628, kEndingCount * 4, ProgressFieldKind::Words, endings},
    {"unlock_notices", 2028, kUnlockNoticeCount * 4, ProgressFieldKind::Words, unlock_notices},
};

// The chapter page file holds only viewed_pages, one word per page from offset 0.
const ProgressField kChkPageFields[kChkPageFieldCount] = {
    {"viewed_pages", 0, kViewedPageCount * 4, ProgressFieldKind::Words, viewed_pages},
};

// Stores the low byte first: 258 becomes 02 01 00 00. Negatives go through their unsigned bits, so
// -1 becomes FF FF FF FF.
void put_word(unsigned char* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  at[0] = static_cast<unsigned char>(bits);
  at[1] = static_cast<unsigned char>(bits >> 8);
  at[2] = static_cast<unsigned char>(bits >> 16);
  at[3] = static_cast<unsigned char>(bits >> 24);
}

// Joins the four bytes low byte first; the cast back to signed turns FF FF FF FF into -1.
std::int32_t get_word(const unsigned char* at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                             static_cast<std::uint32_t>(at[2]) << 16 |
                             static_cast<std::uint32_t>(at[3]) << 24;
  return static_cast<std::int32_t>(bits);
}

namespace {

// The record's byte image from the globals, field by field in file order.
std::vector<unsigned char> encode_record(const ProgressField* fields, int count, int size) {
  // The image starts zeroed, so bytes that no field covers are written as zero.
  std::vector<unsigned char> image(static_cast<std::size_t>(size), 0);
  for (int f = 0; f < count; ++f) {
    const ProgressField& field = fields[f];
    unsigned char* at = image.data() + field.offset;
    switch (field.kind) {
      case ProgressFieldKind::Version:
        put_word(at, kGameDataVersion);
        break;
      case ProgressFieldKind::Words:
        // Takes field.size / 4 words from the field's array, so the array must hold at least that
        // many.
        for (int i = 0; i < field.size / 4; ++i) put_word(at + 4 * i, field.words[i]);
        break;
      case ProgressFieldKind::Text:
        lines_to_sjis(field.size, reinterpret_cast<char*>(at), game_data_text);
        break;
    }
  }
  return image;
}

// Takes what the first `length` bytes of a record hold into the globals, field by
// field in file order: a word cut by the end of the data, and everything after
// it, keep their values.
void decode_record(const ProgressField* fields, int count, const unsigned char* bytes,
                   int length) {
  for (int f = 0; f < count; ++f) {
    const ProgressField& field = fields[f];
    // This is how many of the field's bytes the data reaches. With length 1000, a 1024-byte field
    // at offset 204 gets 796, and a field at offset 1228 gets a negative count.
    const int present = std::min(field.size, length - field.offset);
    // The fields lie in rising offset order, so once one is past the end, every later one is too.
    if (present <= 0) break;
    const unsigned char* at = bytes + field.offset;
    switch (field.kind) {
      case ProgressFieldKind::Version:
        break;   // never compared
      case ProgressFieldKind::Words:
        // A partial word is dropped: with 6 bytes present, one word is read and the second keeps
        // its value.
        for (int i = 0; i < present / 4; ++i) field.words[i] = get_word(at + 4 * i);
        break;
      case ProgressFieldKind::Text:
        // Bounded by the block (or the bytes there are), zero byte or not.
        sjis_to_lines(present, reinterpret_cast<const char*>(at), game_data_text);
        break;
    }
  }
}

// Up to `size` bytes of an open file; a read error ends the data where it happened.
std::vector<unsigned char> read_up_to(std::FILE* file, int size) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size), 0);
  std::size_t got = 0;
  while (got < bytes.size()) {
    // fread may return fewer bytes than asked, so the loop reads again until the buffer is full or
    // a call returns nothing at end of file or on an error.
    const std::size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, file);
    if (n == 0) break;
    got += n;
  }
  // Shrinking to the bytes actually read lets decode_record fill only the fields a short file
  // reaches.
  bytes.resize(got);
  return bytes;
}

}  // namespace

bool replace_file(const std::wstring& path, const void* data, std::size_t size) {
  return WriteFileAtomically(path.c_str(), data, size);
}

int save_game() {
  const std::vector<unsigned char> image = encode_record(kGameDataFields, kGameDataFieldCount, kGameDataSize);
  return replace_file(kGameDataPath, image.data(), image.size()) ? 1 : 0;
}

void load_game() {
  // A missing file is skipped without a debug line, and the globals keep their values.
  if (disk_file_exists(kGameDataPath)) {
    std::FILE* file = _wfopen(kGameDataPath, L"rb");
    if (!file) {
      debug_log(wformat(L"load_game(): Could not open file \"%s\"", kGameDataPath));
    } else {
      const std::vector<unsigned char> bytes = read_up_to(file, kGameDataSize);
      // The file is closed before decoding; only the copied bytes are used after this.
      std::fclose(file);
      decode_record(kGameDataFields, kGameDataFieldCount, bytes.data(), static_cast<int>(bytes.size()));
    }
  }
  // The victims list is reloaded whether or not the game data was read.
  load_victims_list();
}

std::wstring chk_page_path() { return wformat(kChkPagePathFormat, chapter_name.c_str()); }

int save_chk_page() {
  const std::wstring path = chk_page_path();
  const std::vector<unsigned char> image = encode_record(kChkPageFields, kChkPageFieldCount, kChkPageFileSize);
  if (replace_file(path, image.data(), image.size())) return 1;
  debug_log(wformat(L"save_chk_page(): Could not open file \"%s\"", path.c_str()));
  return 0;
}

void load_chk_page() {
  const std::wstring path = chk_page_path();
  // Unlike load_game, there is no existence check, so a missing file also gives the debug line.
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) {
    debug_log(wformat(L"load_chk_page(): Could not open file \"%s\"", path.c_str()));
    return;
  }
  const std::vector<unsigned char> bytes = read_up_to(file, kChkPageFileSize);
  std::fclose(file);
  decode_record(kChkPageFields, kChkPageFieldCount, bytes.data(), static_cast<int>(bytes.size()));
}

void split_victim_line(const std::wstring& line, std::wstring& field1, std::wstring& field2,
                       std::wstring& field3) {
  std::wstring* fields[3] = {&field1, &field2, &field3};
  // Text before the first backslash belongs to no field.
  std::size_t start = line.find(L'\\');
  for (std::wstring* field : fields) {
    if (start == std::wstring::npos) {
      field->clear();
      continue;
    }
    const std::size_t end = line.find(L'\\', start + 1);
    // Without a further backslash, the field runs to the end of the line. For "a\b\c", field1 is
    // "b", field2 is "c" and field3 is empty.
    field->assign(line, start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
    start = end;
  }
}

void load_victims_list() {
  victim_lines.clear();
  // The handle is opened and closed only to test that the list can be opened. With 0, victim_lines
  // stays empty and so do the three field lists.
  const FileHandle probe = file_open(kVictimsListPath, 0);
  if (probe != 0) {
    file_close(probe);
    read_text_lines(kVictimsListPath, victim_lines);
  }
  victim_field1.clear();
  victim_field2.clear();
  victim_field3.clear();
  // The field lists stay parallel to victim_lines: entry i of each comes from line i.
  for (const std::wstring& line : victim_lines) {
    std::wstring f1, f2, f3;
    split_victim_line(line, f1, f2, f3);
    victim_field1.push_back(f1);
    victim_field2.push_back(f2);
    victim_field3.push_back(f3);
  }
}
