// Field lists to bytes and back, and the save files on disk.
#include "screens/records/record_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "field/data/map_data.h"
#include "platform/platform.h"
#include "runtime/progress_files.h"
#include "runtime/text.h"

namespace {

// Staged files lie beside their place under this suffix until they are moved in.
constexpr const wchar_t* kStagedSuffix = L".new";

// The bytes of code-page-932 text that fit in `limit` bytes without cutting a
// double-byte character.
int fitting_bytes(const char* text, int limit) {
  // A lead byte counts as two only when the next byte is not zero; with limit 5 and a double-byte
  // character at byte 4, 6 > 5 stops the count at 4.
  int used = 0;
  while (used < limit && text[used] != 0) {
    const int width = sjis_is_lead_byte(static_cast<unsigned char>(text[used])) && text[used + 1] != 0 ? 2 : 1;
    if (used + width > limit) break;
    used += width;
  }
  return used;
}

// Line breaks go only between lines; an empty list gives an empty string.
std::wstring join_lines(const LineList& lines) {
  std::wstring joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) joined += L'\n';
    joined += lines[i];
  }
  return joined;
}

// Writes size / 4 whole words; a null source writes zeros, and a remainder under 4 bytes is not
// touched.
void put_words(unsigned char* at, int size, const void* from) {
  for (int i = 0; i < size / 4; ++i) {
    std::int32_t value = 0;
    if (from != nullptr) std::memcpy(&value, static_cast<const unsigned char*>(from) + 4 * i, 4);
    put_word(at + 4 * i, value);
  }
}

// Reads only the whole words among the bytes present; a null target reads nothing.
void get_words(const unsigned char* at, int present, void* into) {
  if (into == nullptr) return;
  for (int i = 0; i < present / 4; ++i) {
    const std::int32_t value = get_word(at + 4 * i);
    std::memcpy(static_cast<unsigned char*>(into) + 4 * i, &value, 4);
  }
}

void get_positions(const unsigned char* at, int present, void* into) {
  if (into == nullptr) return;
  get_words(at, present, into);
  std::int32_t* const words = static_cast<std::int32_t*>(into);
  // Each word read is passed through hold_position before it is kept.
  for (int i = 0; i < present / 4; ++i) words[i] = hold_position(words[i]);
}

std::wstring staged_path(const std::wstring& path) { return path + kStagedSuffix; }

}  // namespace

void put_text(unsigned char* at, int size, const std::wstring& text) {
  if (size <= 0) return;
  const char* bytes = to_sjis_temp(text.c_str());
  // One byte is kept back, so the zero fill below always leaves at least one terminating zero.
  const int used = fitting_bytes(bytes, size - 1);
  std::memcpy(at, bytes, static_cast<std::size_t>(used));
  std::memset(at + used, 0, static_cast<std::size_t>(size - used));
}

std::wstring get_text(const unsigned char* at, int present) {
  if (present <= 0) return {};
  const void* zero = std::memchr(at, 0, static_cast<std::size_t>(present));
  // The text ends at the first zero, or at the end of the bytes present when there is none.
  const int length = zero ? static_cast<int>(static_cast<const unsigned char*>(zero) - at) : present;
  if (length == 0) return {};
  return from_sjis_temp(reinterpret_cast<const char*>(at), length);
}

void put_lines(unsigned char* at, int size, const LineList& lines) { put_text(at, size, join_lines(lines)); }

void get_lines(const unsigned char* at, int present, LineList& lines) {
  sjis_to_lines(present, reinterpret_cast<const char*>(at), lines);
}

std::vector<unsigned char> encode_record(const RecordLayout& layout) {
  // Gaps between fields and words not written stay zero.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(layout.size), 0);
  for (int f = 0; f < layout.count; ++f) {
    const RecordField& field = layout.fields[f];
    unsigned char* at = bytes.data() + field.offset;
    switch (field.kind) {
      case FieldKind::Words:
      case FieldKind::Positions: put_words(at, field.size, field.from); break;
      case FieldKind::Text: put_text(at, field.size, *field.text); break;
      case FieldKind::Lines: put_lines(at, field.size, *field.lines); break;
      case FieldKind::Custom: field.put(at, field.size); break;
    }
  }
  return bytes;
}

void decode_record(const RecordLayout& layout, const std::vector<unsigned char>& bytes) {
  // Bytes past layout.size are ignored.
  const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(layout.size)));
  for (int f = 0; f < layout.count; ++f) {
    const RecordField& field = layout.fields[f];
    const int present = std::min(field.size, length - field.offset);
    // Fields are expected in offset order: the first field with no bytes ends decoding, and a cut
    // field is decoded in part and then stops the loop.
    if (present <= 0) break;
    const unsigned char* at = bytes.data() + field.offset;
    switch (field.kind) {
      case FieldKind::Words: get_words(at, present, field.into); break;
      case FieldKind::Positions: get_positions(at, present, field.into); break;
      case FieldKind::Text: *field.text = get_text(at, present); break;
      case FieldKind::Lines: get_lines(at, present, *field.lines); break;
      case FieldKind::Custom: field.get(at, present); break;
    }
    // For example, with 60 bytes and a field at offset 40 of size 32, 20 bytes are decoded and the
    // later fields keep their values.
    if (present < field.size) break;
  }
}

std::optional<std::vector<unsigned char>> read_save_file(const std::wstring& path, int max_bytes) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  // Only a file that cannot be opened gives no value; an empty file gives an empty vector.
  if (file == nullptr) return std::nullopt;
  // Reads at most max_bytes; a negative limit reads nothing.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max(max_bytes, 0)), 0);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, file);
    if (n == 0) break;
    got += n;
  }
  std::fclose(file);
  // The vector is cut to the bytes actually read, so callers can tell a short file by its size.
  bytes.resize(got);
  return bytes;
}

long long save_file_size(const std::wstring& path) {
  WStat st{};
  // Returns -1 when _wstat fails or the mode test fails.
  if (_wstat(path.c_str(), &st) != 0 || (st.st_mode & 0x8000) == 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool stage_file(StagedWrite& write, const std::wstring& path, const std::vector<unsigned char>& bytes) {
  // Written beside the target under the ".new" suffix; the path is recorded only on success, so
  // commit and discard touch only files that were written.
  if (!replace_file(staged_path(path), bytes.data(), bytes.size())) return false;
  write.paths.push_back(path);
  return true;
}

bool commit_staged(StagedWrite& write) {
  bool ok = true;
  for (const std::wstring& path : write.paths) {
    // Renames follow the staging order; after the first failed rename no more are tried, and every
    // staged file from the failed one on is removed.
    if (ok) {
      ok = std::rename(ResolveHostPath(staged_path(path)).c_str(), ResolveHostPath(path).c_str()) == 0;
    }
    if (!ok) _wremove(staged_path(path).c_str());
  }
  // Cleared in every case; files already renamed stay in place even when a later rename fails.
  write.paths.clear();
  return ok;
}

void discard_staged(StagedWrite& write) {
  // Removes every staged file and forgets them, leaving the targets as they were.
  for (const std::wstring& path : write.paths) _wremove(staged_path(path).c_str());
  write.paths.clear();
}
