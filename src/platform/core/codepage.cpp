// Code-page conversions: 932 (Shift-JIS, every text of the game) and 936, 949,
// 950 (names inside archives made on other systems).
//
// Each code page is turned into two lookup tables at its first use, from iconv's
// converter of the same name, so a conversion is a table walk:
//   - a lead byte followed by a byte of the trail range is one character; a pair
//     the code page leaves undefined gives the default character;
//   - a lead byte with no trail byte after it (at the end, or before a byte that
//     cannot trail, such as 0 or a line feed) gives the default character alone,
//     and the next byte is read on its own;
//   - the default character is U+30FB for 932 and "?" for the others;
//   - exactly the given length is converted: zero bytes are characters too.
// Code page 932 adds the Windows single-byte rules that iconv lacks: 0x80 is
// U+0080, 0xA0 is U+F8F0, 0xFD-0xFF are U+F8F1-U+F8F3, in both directions.
// Wide to multibyte writes "?" for every character the code page cannot hold
// (no near matches).  When a character has several codes, iconv's choice wins.
// Code page 0 is the platform's code page (GetCharCodePage); before InitLibrary
// that is the system code page, which this layer takes to be 932 as well.
#include <iconv.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

constexpr int kShiftJis = 932;
constexpr std::uint16_t kNone = 0xFFFF;
// The platform's character kind (GetCharCodeKind): Shift-JIS lead bytes.
constexpr int kCharKindShiftJis = 1;

struct ByteRange {
  unsigned char first, last;
};

struct CodePageInfo {
  int number;
  const char* iconv_name;
  wchar_t default_char;
  std::vector<ByteRange> leads, trails;
};

const std::array<CodePageInfo, 4> kCodePages{{
    {932, "CP932", 0x30FB, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}},
    {936, "CP936", L'?', {{0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}},
    {949, "CP949", L'?', {{0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}},
    {950, "CP950", L'?', {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}},
}};

struct CodePageTables {
  std::array<bool, 256> lead{};
  std::array<bool, 256> trail{};
  std::array<std::uint16_t, 256> single{};
  std::vector<std::uint16_t> pair;     // (lead << 8 | trail) -> character
  std::vector<std::uint16_t> encode;   // character -> byte (< 0x100) or lead << 8 | trail
  wchar_t default_char = L'?';
};

std::array<CodePageTables, kCodePages.size()> g_tables;
std::array<std::once_flag, kCodePages.size()> g_built;

// One character from iconv, or kNone.
std::uint16_t iconv_decode(iconv_t cd, const unsigned char* bytes, std::size_t n) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {static_cast<char>(bytes[0]), n > 1 ? static_cast<char>(bytes[1]) : '\0'};
  char* in_p = in;
  std::size_t in_left = n;
  unsigned char out[8];
  char* out_p = reinterpret_cast<char*>(out);
  std::size_t out_left = sizeof out;
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0 || out_left != sizeof out - 4)
    return kNone;
  std::uint32_t c = out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
  return c < 0xFFFF ? static_cast<std::uint16_t>(c) : kNone;
}

// iconv's code for one character, or kNone.
std::uint16_t iconv_encode(iconv_t cd, std::uint16_t c) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  unsigned char in[4] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8), 0, 0};
  char* in_p = reinterpret_cast<char*>(in);
  std::size_t in_left = sizeof in;
  unsigned char out[8];
  char* out_p = reinterpret_cast<char*>(out);
  std::size_t out_left = sizeof out;
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) return kNone;
  std::size_t n = sizeof out - out_left;
  if (n == 1) return out[0];
  if (n == 2) return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
  return kNone;
}

void build(const CodePageInfo& info, CodePageTables& t) {
  t.default_char = info.default_char;
  for (const auto& r : info.leads)
    for (unsigned b = r.first; b <= r.last; ++b) t.lead[b] = true;
  for (const auto& r : info.trails)
    for (unsigned b = r.first; b <= r.last; ++b) t.trail[b] = true;
  t.single.fill(kNone);
  t.pair.assign(0x10000, kNone);
  t.encode.assign(0x10000, kNone);
  std::vector<std::uint8_t> codes_of(0x10000, 0);

  iconv_t dec = iconv_open("UTF-32LE", info.iconv_name);
  if (dec != reinterpret_cast<iconv_t>(-1)) {
    for (unsigned b = 0; b < 256; ++b) {
      unsigned char bytes[2] = {static_cast<unsigned char>(b), 0};
      if (!t.lead[b]) {
        t.single[b] = iconv_decode(dec, bytes, 1);
        continue;
      }
      for (unsigned tr = 0; tr < 256; ++tr) {
        if (!t.trail[tr]) continue;
        bytes[1] = static_cast<unsigned char>(tr);
        t.pair[b << 8 | tr] = iconv_decode(dec, bytes, 2);
      }
    }
    iconv_close(dec);
  } else {
    for (unsigned b = 0; b < 0x80; ++b) t.single[b] = static_cast<std::uint16_t>(b);
  }
  if (info.number == kShiftJis) {
    t.single[0x80] = 0x0080;
    t.single[0xA0] = 0xF8F0;
    t.single[0xFD] = 0xF8F1;
    t.single[0xFE] = 0xF8F2;
    t.single[0xFF] = 0xF8F3;
  }

  // The reverse table: single bytes first, then pairs in code order; a character
  // reached from several codes takes the code iconv itself writes for it.
  auto note = [&](std::uint16_t c, std::uint16_t code) {
    if (c == kNone) return;
    if (t.encode[c] == kNone) t.encode[c] = code;
    if (codes_of[c] < 2) ++codes_of[c];
  };
  for (unsigned b = 0; b < 256; ++b) note(t.single[b], static_cast<std::uint16_t>(b));
  for (unsigned code = 0; code < 0x10000; ++code) note(t.pair[code], static_cast<std::uint16_t>(code));
  iconv_t enc = iconv_open(info.iconv_name, "UTF-32LE");
  if (enc != reinterpret_cast<iconv_t>(-1)) {
    for (unsigned c = 0; c < 0x10000; ++c) {
      if (codes_of[c] < 2) continue;
      std::uint16_t code = iconv_encode(enc, static_cast<std::uint16_t>(c));
      bool decodes_back = code != kNone &&
                          (code < 0x100 ? t.single[code] == c : t.pair[code] == c);
      if (decodes_back) t.encode[c] = code;
    }
    iconv_close(enc);
  }
}

// The tables of a code page (0 = the platform's), or null for one we do not know.
const CodePageTables* tables_for(int code_page) {
  if (code_page == 0) code_page = GetCharCodePage();
  if (code_page == 0) code_page = kShiftJis;   // the system code page
  for (std::size_t i = 0; i < kCodePages.size(); ++i) {
    if (kCodePages[i].number != code_page) continue;
    std::call_once(g_built[i], [i] { build(kCodePages[i], g_tables[i]); });
    return &g_tables[i];
  }
  return nullptr;
}

}  // namespace

std::wstring MultiByteToWideChar(int code_page, const char* bytes, std::size_t length) {
  std::wstring out;
  const CodePageTables* t = tables_for(code_page);
  if (!t || !bytes) return out;
  out.reserve(length);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    unsigned b = p[i];
    std::uint16_t c;
    if (t->lead[b]) {
      if (i + 1 < length && t->trail[p[i + 1]]) {
        c = t->pair[b << 8 | p[i + 1]];
        i += 2;
      } else {
        c = kNone;
        i += 1;
      }
    } else {
      c = t->single[b];
      i += 1;
    }
    out += c == kNone ? t->default_char : static_cast<wchar_t>(c);
  }
  return out;
}

std::string WideCharToMultiByte(int code_page, std::wstring_view text) {
  std::string out;
  const CodePageTables* t = tables_for(code_page);
  if (!t) return out;
  out.reserve(text.size() * 2);
  for (wchar_t wc : text) {
    auto c = static_cast<std::uint32_t>(wc);
    std::uint16_t code = c < 0x10000 ? t->encode[c] : kNone;
    if (code == kNone) {
      out += '?';
    } else if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

int GetCharCodePage() { return plat_internal::library_initialised() ? kShiftJis : 0; }

// Double-byte characters start with 0x81-0x9F or 0xE0-0xFC.
int GetCharCodeKind() { return kCharKindShiftJis; }
