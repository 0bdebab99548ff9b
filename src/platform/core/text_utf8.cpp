// UTF-8 host names <-> wide text, the case folding of file names and the
// Windows-style wildcard match.
#include <string>
#include <string_view>

#include "platform/core/internal.h"

namespace plat_internal {

namespace {

// Stray bytes of a name that is not UTF-8 are carried as U+DC80 + (byte - 0x80).
constexpr wchar_t kEscapeBase = 0xDC00;

void put_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string to_utf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    auto c = static_cast<std::uint32_t>(wc);
    if (c >= 0xDC80 && c <= 0xDCFF) {
      out += static_cast<char>(c - kEscapeBase);   // an escaped stray byte
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      put_utf8(out, 0xFFFD);
    } else {
      put_utf8(out, c);
    }
  }
  return out;
}

std::wstring from_utf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
      continue;
    }
    int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : -1;
    std::uint32_t c = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : (b & 0x1Fu);
    bool ok = extra > 0;
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        if (i + static_cast<std::size_t>(k) >= bytes.size()) { ok = false; break; }
        auto t = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if ((t & 0xC0) != 0x80) { ok = false; break; }
        c = (c << 6) | (t & 0x3Fu);
      }
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (ok && ((extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) || c > 0x10FFFF ||
               (c >= 0xD800 && c <= 0xDFFF)))
      ok = false;
    if (ok) {
      out += static_cast<wchar_t>(c);
      i += static_cast<std::size_t>(extra) + 1;
    } else {
      out += static_cast<wchar_t>(kEscapeBase + b);
      ++i;
    }
  }
  return out;
}

// Upper-casing of ASCII, Latin-1, Greek, Cyrillic and full-width Latin letters:
// the letters that can differ only in case in the names the game uses.
wchar_t fold_case(wchar_t c) {
  if (c >= L'a' && c <= L'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

std::wstring fold_case(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = fold_case(c);
  return out;
}

namespace {

// "*" any run, "?" exactly one character; both sides already folded.
bool match_folded(std::wstring_view p, std::wstring_view n) {
  std::size_t pi = 0, ni = 0, star_p = std::wstring_view::npos, star_n = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == L'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == L'*') {
      star_p = pi++;
      star_n = ni;
    } else if (star_p != std::wstring_view::npos) {
      pi = star_p + 1;
      ni = ++star_n;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == L'*') ++pi;
  return pi == p.size();
}

}  // namespace

bool wildcard_match(std::wstring_view pattern, std::wstring_view name) {
  std::wstring p = fold_case(pattern);
  std::wstring n = fold_case(name);
  if (match_folded(p, n)) return true;
  // As on Windows, a final ".*" also matches a name without an extension
  // ("*.*" matches everything) and a final "." matches the end of the name.
  if (p.size() >= 2 && p.ends_with(L".*")) {
    std::wstring_view stem(p.data(), p.size() - 2);
    if (n.find(L'.') == std::wstring::npos && match_folded(stem, n)) return true;
  }
  if (!p.empty() && p.back() == L'.' && n.find(L'.') == std::wstring::npos)
    return match_folded(std::wstring_view(p.data(), p.size() - 1), n);
  return false;
}

}  // namespace plat_internal
