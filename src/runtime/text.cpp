// Text helpers: line lists, code-page-932 conversions, widths, paths, debug log.
#include "runtime/text.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <vector>

#include "archive/file_ops.h"
#include "platform/platform.h"
#include "state/runtime_state.h"

namespace {

// debug_log sends text in pieces of this many characters.
constexpr std::size_t kDebugPieceChars = 4095;
// A text file larger than this is not a text file of the game.
constexpr std::uint64_t kMaxTextFileBytes = 64ull << 20;

// Null text converts to an empty string.
std::string to_sjis(const wchar_t* text) {
  if (!text) return {};
  return WideCharToMultiByte(kCodePageShiftJis, std::wstring_view(text));
}

}  // namespace

// ---------------------------------------------------------------- line lists

void lines_push(LineList& list, const std::wstring& text) { list.push_back(text); }

const std::wstring& line_at(const LineList& list, int index) {
  // A static empty line lets an out-of-range index still return a reference.
  static const std::wstring empty;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return empty;
  return list[static_cast<std::size_t>(index)];
}

void lines_erase(LineList& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  list.erase(list.begin() + index);
}

int lines_split(const wchar_t* text, LineList& list, int length) {
  if (!text) return 0;
  list.clear();
  // -1 measures up to the terminating zero; any other negative length means no text at all.
  const std::size_t size = length == -1 ? std::wcslen(text) : static_cast<std::size_t>(length < 0 ? 0 : length);
  int count = 0;
  std::size_t pos = 0;
  while (pos < size) {
    std::size_t end = pos;
    while (end < size && text[end] != L'\n' && text[end] != L'\0') ++end;
    // Empty lines between line feeds are kept, but a piece starting at a zero character is
    // dropped, and a final line feed adds no empty line. Example: "a\n\nb\n" gives "a", "", "b".
    if (text[pos] != L'\0') {
      std::wstring line;
      line.reserve(end - pos);
      for (std::size_t i = pos; i < end; ++i)
        if (text[i] != L'\r') line += text[i];
      list.push_back(std::move(line));
      ++count;
    }
    pos = end + 1;
  }
  return count;
}

// Room is checked before each entry, so a refused entry leaves the earlier text written and no
// zero fill. Entries are cut to fit, and a buffer filled exactly gets no terminating zero.
// Example: n 4 and "ab", "cd" give "ab\nc" and 0.
int lines_join(int n, wchar_t* buffer, const LineList& list) {
  if (!buffer) return -1;
  int room = n < 0 ? 0 : n;
  wchar_t* out = buffer;
  bool first = true;
  for (const std::wstring& entry : list) {
    if (room == 0) return -1;
    if (!first) {
      *out++ = L'\n';
      --room;
    }
    first = false;
    const int take = static_cast<int>(entry.size()) < room ? static_cast<int>(entry.size()) : room;
    std::wmemcpy(out, entry.data(), static_cast<std::size_t>(take));
    out += take;
    room -= take;
  }
  if (room > 0) std::wmemset(out, L'\0', static_cast<std::size_t>(room));
  return 0;
}

// The list is appended to, never cleared. A trailing line feed yields a final empty line, as the
// last getline reads nothing before hitting end of file. Reading stops at the first embedded zero.
int lines_read_stream(LineList& list, std::wistream& stream) {
  if (stream.fail()) return 0;
  // An empty stream appends nothing.
  if (stream.peek() == std::wistream::traits_type::eof()) return 0;
  int count = 0;
  std::wstring line;
  for (;;) {
    std::getline(stream, line, L'\n');
    const std::size_t zero = line.find(L'\0');
    const bool had_zero = zero != std::wstring::npos;
    if (had_zero) line.resize(zero);
    list.push_back(line);
    ++count;
    if (had_zero || stream.eof()) break;
  }
  return count;
}

// ---------------------------------------------------------------- files and conversions

int read_text_lines(const wchar_t* path, LineList& list) {
  // A file over kMaxTextFileBytes also gives 0 with the list untouched; otherwise lines_split
  // clears the list before filling it.
  const FileHandle file = file_open(path, 0);
  if (file == 0) return 0;
  file_seek(file, 0, SEEK_END);
  const std::uint64_t size = file_tell(file);
  file_seek(file, 0, SEEK_SET);
  if (size > kMaxTextFileBytes) {
    file_close(file);
    return 0;
  }
  std::vector<char> bytes(static_cast<std::size_t>(size));
  int got = size == 0 ? 0 : file_read(bytes.data(), static_cast<std::uint32_t>(size), file);
  // A failed read converts nothing, leaving an empty list.
  if (got < 0) got = 0;
  file_close(file);
  const std::wstring text = MultiByteToWideChar(kCodePageShiftJis, bytes.data(), static_cast<std::size_t>(got));
  return lines_split(text.c_str(), list, static_cast<int>(text.size()));
}

// The file operations are tried first, then the disk directly.
bool file_exists(const wchar_t* path) {
  const FileHandle file = file_open(path, 0);
  if (file != 0) {
    file_close(file);
    return true;
  }
  return disk_file_exists(path);
}

int list_folder_names(const wchar_t* pattern, const wchar_t* folder, LineList& list) {
  std::wstring listing;
  if (list_files(pattern, listing, folder) == 0) {
    listing.clear();
    list_disk_files(pattern, listing, folder);
  }
  // Each name ends with a line feed; the text after the last one is no name.
  int added = 0;
  // The list is appended to. A name after the last line feed is still taken; empty pieces from
  // doubled line feeds are skipped.
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find(L'\n', start);
    if (end == std::wstring::npos) end = listing.size();
    if (end > start) {
      list.push_back(listing.substr(start, end - start));
      ++added;
    }
    start = end + 1;
  }
  return added;
}

int sjis_to_lines(int length, const char* bytes, LineList& list) {
  if (!bytes) return 0;
  if (length < 0) length = 0;
  // Conversion stops at the first zero byte inside length.
  const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(length));
  const std::size_t used = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes)
                                : static_cast<std::size_t>(length);
  const std::wstring text = MultiByteToWideChar(kCodePageShiftJis, bytes, used);
  return lines_split(text.c_str(), list, static_cast<int>(text.size()));
}

int lines_to_sjis(int n, char* buffer, const LineList& list) {
  if (!buffer || n <= 0) return 0;
  // n + 1 wide characters keep the joined text zero-terminated for to_sjis even when lines_join
  // fills all n. Example: n 4 and "ab" give "ab", two zero bytes after it, and 2.
  std::vector<wchar_t> wide(static_cast<std::size_t>(n) + 1, L'\0');
  lines_join(n, wide.data(), list);
  const std::string bytes = to_sjis(wide.data());
  const std::size_t take = bytes.size() < static_cast<std::size_t>(n) ? bytes.size() : static_cast<std::size_t>(n);
  std::memcpy(buffer, bytes.data(), take);
  std::memset(buffer + take, 0, static_cast<std::size_t>(n) - take);
  return static_cast<int>(take);
}

const char* to_sjis_temp(const wchar_t* text) {
  const std::string bytes = to_sjis(text);
  // Shared buffer: the returned pointer's text is overwritten by the next call.
  narrow_buffer.assign(bytes.size() + 1, '\0');
  std::memcpy(narrow_buffer.data(), bytes.data(), bytes.size());
  return narrow_buffer.data();
}

const wchar_t* from_sjis_temp(const char* bytes, int length) {
  std::wstring text;
  if (bytes) {
    // With -1, the count includes the terminating zero byte.
    const std::size_t size = length == -1 ? std::strlen(bytes) + 1 : static_cast<std::size_t>(length < 0 ? 0 : length);
    text = MultiByteToWideChar(kCodePageShiftJis, bytes, size);
  }
  // Shared buffer, overwritten by the next call.
  wide_buffer.assign(text.size() + 1, L'\0');
  std::wmemcpy(wide_buffer.data(), text.data(), text.size());
  return wide_buffer.data();
}

bool sjis_is_lead_byte(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

// Walks code-page-932 text to its terminating zero; a lead byte right before the
// zero ends the text.  Returns the width, and the byte count through bytes_out.
int walk_sjis(const char* text, int* bytes_out) {
  // Example: "a" then a two-byte character is 10 + 21 = 31 pixels wide and 3 bytes long.
  int width = 0;
  int bytes = 0;
  if (text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
      if (sjis_is_lead_byte(*p)) {
        // The lone lead byte is counted in neither width nor bytes.
        if (p[1] == 0) break;
        width += kDoubleByteAdvance;
        bytes += 2;
        p += 2;
      } else {
        width += kSingleByteAdvance;
        bytes += 1;
        p += 1;
      }
    }
  }
  if (bytes_out) *bytes_out = bytes;
  return width;
}

}  // namespace

// Converts and walks the bytes, so a trailing lone lead byte is not counted.
int sjis_byte_length(const wchar_t* text) {
  const std::string bytes = to_sjis(text);
  int count = 0;
  walk_sjis(bytes.c_str(), &count);
  return count;
}

int sjis_text_width(const char* text) { return walk_sjis(text, nullptr); }

int text_width(const wchar_t* text) { return sjis_text_width(to_sjis(text).c_str()); }

// ---------------------------------------------------------------- comparisons, paths, log

namespace {
// Only a to z are folded; every other character must match exactly.
wchar_t upper_ascii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }
bool equal_nocase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  return true;
}
}  // namespace

// A null string compares equal to an empty one.
bool wcs_equal_nocase(const wchar_t* a, const wchar_t* b) {
  return equal_nocase(a ? std::wstring_view(a) : std::wstring_view(),
                      b ? std::wstring_view(b) : std::wstring_view());
}

bool wstring_equal_nocase(const std::wstring& a, const std::wstring& b) { return equal_nocase(a, b); }

std::wstring path_change_extension(const std::wstring& path, const std::wstring& extension) {
  if (path.empty()) return path;
  const std::size_t dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos) return path;
  const std::size_t separator = path.find_last_of(L"/\\");
  // A dot inside a folder name doesn't count: "dir.x/file" stays unchanged, while "a/b.wav" with
  // ".ogg" gives "a/b.ogg".
  if (separator != std::wstring::npos && separator > dot) return path;
  return path.substr(0, dot) + extension;
}

void debug_log(const wchar_t* text) {
  if (!text) return;
  const std::wstring_view all(text);
  // Long text goes out in successive pieces, with one line feed after the last.
  for (std::size_t pos = 0; pos < all.size(); pos += kDebugPieceChars) {
    const std::wstring piece(all.substr(pos, kDebugPieceChars));
    OutputDebugStringW(piece.c_str());
  }
  OutputDebugStringW(L"\n");
}
