// "itemlist_translated.lst": one line per item, "<item name line>\<description>".
// The lists are usable only when they hold one entry per item name.
#include "field/data/item_names.h"

#include <cstdint>
#include <vector>

#include "archive/file_ops.h"
#include "platform/platform.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr std::uint64_t kMaxListBytes = 16u << 20;
constexpr char kKeyEnd = '\\';

std::wstring from_sjis(const std::vector<char>& bytes, std::size_t begin, std::size_t end) {
  return MultiByteToWideChar(kCodePageShiftJis, bytes.data() + begin, end - begin);
}

// The first backslash at or after pos that is a character of its own, not the
// second byte of a double-byte character; size when there is none.
std::size_t find_key_end(const std::vector<char>& bytes, std::size_t pos, std::size_t size) {
  while (pos < size) {
    const unsigned char byte = static_cast<unsigned char>(bytes[pos]);
    if (byte == kKeyEnd) return pos;
    pos += (sjis_is_lead_byte(byte) && pos + 1 < size) ? 2 : 1;
  }
  return size;
}

}  // namespace

bool load_translated_item_list() {
  translated_items_valid = 0;
  translated_item_keys.clear();
  translated_item_values.clear();
  if (item_names.empty() || item_names.size() != item_texts.size()) return false;
  // Without a chapter the path would leave the data folder.
  if (chapter_name.empty()) return false;

  const std::wstring path = chapter_name + L"/itemlist_translated.lst";
  const std::uint64_t size = file_size(path.c_str());
  if (size == 0 || size > kMaxListBytes) return false;
  const FileHandle file = file_open(path.c_str(), 0);
  if (file == 0) return false;
  std::vector<char> bytes(size + 1, 0);
  const int got = file_read(bytes.data(), static_cast<std::uint32_t>(size), file);
  file_close(file);
  const std::size_t length = got > 0 ? static_cast<std::size_t>(got) : 0;

  std::size_t pos = 0;
  while (pos < length) {
    const std::size_t key_end = find_key_end(bytes, pos, length);
    if (key_end >= length) break;
    std::size_t line_end = key_end + 1;
    while (line_end < length && bytes[line_end] != '\n') ++line_end;
    std::size_t value_end = line_end;
    if (value_end > key_end + 1 && bytes[value_end - 1] == '\r') --value_end;
    lines_push(translated_item_keys, from_sjis(bytes, pos, key_end));
    lines_push(translated_item_values, from_sjis(bytes, key_end + 1, value_end));
    pos = line_end + 1;
  }
  translated_items_valid = translated_item_keys.size() == item_names.size() ? 1 : 0;
  return true;
}
