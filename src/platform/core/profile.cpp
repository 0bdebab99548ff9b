// Windows private-profile files ("[Section]" lines and "key=value" lines).
//
// The file is code-page-932 text (a UTF-8 byte-order mark is honoured when
// reading); lines end in CR LF or LF when read, and a rewrite keeps the file's
// own line ends (CR LF for a new file).  Section and key names are compared
// without regard to case, with blanks around them ignored; lines starting with
// ";" are comments; the first matching section and key count.
//
// Reading an integer: the default when the file, the section or the key is
// missing or the value is empty; otherwise blanks are skipped, then an optional
// sign and decimal digits up to the first other character, wrapping at 32 bits;
// no digits give 0 (so "0x1F" reads as 0).
//
// Writing creates the file and the section when needed, replaces an existing
// key's value in its place (the key keeps its spelling) or adds the key at the
// end of its section; a null value removes the key and a null key the section.
// Every write goes to disk at once (a new file renamed over the old one),
// because the process may end by an immediate exit right after.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

using plat_internal::fold_case;

constexpr int kShiftJis = 932;

struct ProfileText {
  std::vector<std::wstring> lines;   // without line ends
  bool crlf = true;
  bool found = false;
};

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view trim(std::wstring_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == L'\r')) s.remove_suffix(1);
  return s;
}

bool same_name(std::wstring_view a, std::wstring_view b) {
  return fold_case(trim(a)) == fold_case(trim(b));
}

ProfileText read_profile(const std::string& host_path) {
  ProfileText text;
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return text;
  text.found = true;
  std::ostringstream all;
  all << in.rdbuf();
  std::string bytes = all.str();
  std::wstring wide;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    wide = plat_internal::from_utf8(std::string_view(bytes).substr(3));
  } else {
    wide = MultiByteToWideChar(kShiftJis, bytes.data(), bytes.size());
  }
  text.crlf = wide.empty() || wide.find(L"\r\n") != std::wstring::npos;
  std::size_t start = 0;
  while (start < wide.size()) {
    std::size_t end = wide.find(L'\n', start);
    if (end == std::wstring::npos) end = wide.size();
    std::wstring line = wide.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    text.lines.push_back(std::move(line));
    start = end + 1;
  }
  return text;
}

// "[name]" -> name; not a section line -> false.
bool section_name(const std::wstring& line, std::wstring_view* name) {
  std::wstring_view t = trim(line);
  if (t.empty() || t.front() != L'[') return false;
  std::size_t close = t.find(L']');
  *name = t.substr(1, close == std::wstring_view::npos ? std::wstring_view::npos : close - 1);
  return true;
}

// "key=value" -> key and value (both trimmed); not a key line -> false.
bool key_line(const std::wstring& line, std::wstring_view* key, std::wstring_view* value) {
  std::wstring_view t = trim(line);
  if (t.empty() || t.front() == L';') return false;
  std::size_t eq = t.find(L'=');
  if (eq == std::wstring_view::npos) return false;
  *key = trim(t.substr(0, eq));
  *value = trim(t.substr(eq + 1));
  return true;
}

// Lines [first, last) of a section's body, or first == npos when it is missing.
struct SectionSpan {
  std::size_t header = std::string::npos, first = 0, last = 0;
};

SectionSpan find_section(const ProfileText& text, std::wstring_view section) {
  SectionSpan span;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    std::wstring_view name;
    if (!section_name(text.lines[i], &name)) continue;
    if (span.header != std::string::npos) {
      span.last = i;
      return span;
    }
    if (same_name(name, section)) {
      span.header = i;
      span.first = i + 1;
    }
  }
  span.last = text.lines.size();
  return span;
}

std::size_t find_key(const ProfileText& text, const SectionSpan& span, std::wstring_view key) {
  for (std::size_t i = span.first; i < span.last; ++i) {
    std::wstring_view k, v;
    if (key_line(text.lines[i], &k, &v) && same_name(k, key)) return i;
  }
  return std::string::npos;
}

int parse_int(std::wstring_view s) {
  std::size_t i = 0;
  while (i < s.size() && (is_blank(s[i]) || s[i] == L'\n' || s[i] == L'\r')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) negative = s[i++] == L'-';
  std::uint32_t value = 0;
  for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i)
    value = value * 10 + static_cast<std::uint32_t>(s[i] - L'0');
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool write_profile(const std::string& host_path, const ProfileText& text) {
  std::wstring all;
  const wchar_t* end = text.crlf ? L"\r\n" : L"\n";
  for (const auto& line : text.lines) {
    all += line;
    all += end;
  }
  std::string bytes = WideCharToMultiByte(kShiftJis, all);
  std::string temp = host_path + ".new";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), host_path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

int GetPrivateProfileIntW(const wchar_t* section, const wchar_t* key, int default_value,
                          const wchar_t* path) {
  if (!section || !key || !path) return default_value;
  ProfileText text = read_profile(ResolveHostPath(path));
  SectionSpan span = find_section(text, section);
  if (span.header == std::string::npos) return default_value;
  std::size_t line = find_key(text, span, key);
  if (line == std::string::npos) return default_value;
  std::wstring_view k, v;
  key_line(text.lines[line], &k, &v);
  if (v.empty()) return default_value;
  return parse_int(v);
}

bool WritePrivateProfileStringW(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                                const wchar_t* path) {
  if (!section || !path) return false;
  std::string host = ResolveHostPath(path);
  ProfileText text = read_profile(host);
  // A last line with nothing on it is only the file's final line end.
  while (!text.lines.empty() && trim(text.lines.back()).empty()) text.lines.pop_back();
  SectionSpan span = find_section(text, section);
  if (!key) {   // remove the whole section
    if (span.header == std::string::npos) return true;
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                     text.lines.begin() + static_cast<std::ptrdiff_t>(span.last));
    return write_profile(host, text);
  }
  if (span.header == std::string::npos) {
    if (!value) return true;
    text.lines.push_back(L"[" + std::wstring(section) + L"]");
    text.lines.push_back(std::wstring(key) + L"=" + value);
    return write_profile(host, text);
  }
  std::size_t line = find_key(text, span, key);
  if (line != std::string::npos) {
    if (!value) {
      text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(line));
    } else {
      std::wstring_view k, v;
      key_line(text.lines[line], &k, &v);
      text.lines[line] = std::wstring(k) + L"=" + value;
    }
    return write_profile(host, text);
  }
  if (!value) return true;
  std::size_t at = span.last;   // after the section's last non-blank line
  while (at > span.first && trim(text.lines[at - 1]).empty()) --at;
  text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at),
                    std::wstring(key) + L"=" + value);
  return write_profile(host, text);
}
