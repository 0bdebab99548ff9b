// Code-page conversions: every Shift-JIS double-byte code, the Windows byte rules,
// characters the code page cannot hold, and the archive code pages.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

std::wstring decode(int cp, const std::string& bytes) {
  return MultiByteToWideChar(cp, bytes.data(), bytes.size());
}

bool is_lead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

TEST(CodePage932, EveryDoubleByteCodeRoundTrips) {
  int mapped = 0, same_bytes = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!is_trail(trail)) continue;
      std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      std::wstring wide = decode(932, code);
      ASSERT_EQ(wide.size(), 1u) << std::hex << lead << trail;
      if (wide[0] == 0x30FB && code != "\x81\x45") continue;   // undefined: the default character
      ++mapped;
      std::string back = WideCharToMultiByte(932, wide);
      ASSERT_EQ(back.size(), 2u) << std::hex << lead << " " << trail;
      EXPECT_EQ(decode(932, back), wide) << std::hex << lead << " " << trail;
      if (back == code) ++same_bytes;
    }
  }
  // JIS X 0208 with the vendor rows and the user-defined area; the codes that do
  // not come back byte for byte are the duplicate vendor rows.
  EXPECT_GT(mapped, 9000);
  EXPECT_GT(same_bytes, mapped - 400);
}

TEST(CodePage932, SingleBytesAndKnownCharacters) {
  struct Case {
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {"A~\\", L"A~\\"},
      {"\x80", L"\u0080"},
      {"\xA0", L"\uF8F0"},
      {"\xFD\xFE\xFF", L"\uF8F1\uF8F2\uF8F3"},
      {"\xB1\xDF", L"\uFF71\uFF9F"},             // half-width katakana
      {"\x82\xA0\x8A\xBF", L"\u3042\u6F22"},
      {"\x81\x5F\x81\x60", L"\uFF3C\uFF5E"},
      {"\x87\x40", L"\u2460"},
      {"\xF0\x40", L"\uE000"},                   // user-defined area
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(932, c.bytes), c.wide);
    EXPECT_EQ(WideCharToMultiByte(932, c.wide), c.bytes);
  }
}

TEST(CodePage932, BrokenBytesDecodeSafely) {
  struct Case {
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {"\x82", L"\u30FB"},                                   // a lead byte at the end
      {"ab\x82", L"ab\u30FB"},
      {std::string("\x82\0z", 3), std::wstring(L"\u30FB\0z", 3)},  // zero is not a trail byte
      {"\x82\n", L"\u30FB\n"},
      {"\x85\x40", L"\u30FB"},                               // an undefined pair
  };
  for (const auto& c : cases) EXPECT_EQ(decode(932, c.bytes), c.wide);
  // Only the given length is read.
  EXPECT_EQ(MultiByteToWideChar(932, "\x82\xA0\x82\xA2", 3), L"\u3042\u30FB");
  EXPECT_EQ(MultiByteToWideChar(932, "xyz", 0), L"");
}

TEST(CodePage932, CharactersWithoutACodeBecomeQuestionMarks) {
  struct Case {
    std::wstring wide;
    std::string bytes;
  } cases[] = {
      {L"\u00E9", "?"},
      {L"caf\u00E9!", "caf?!"},
      {L"a\U0001F600b", "a?b"},
      {L"\u0E01\u3042", "?\x82\xA0"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(WideCharToMultiByte(932, c.wide), c.bytes);
}

TEST(CodePages, ArchiveCodePagesAndTheDefault) {
  struct Case {
    int cp;
    std::string bytes;
    std::wstring wide;
  } cases[] = {
      {936, "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
      {949, "\xC7\xD1\xB1\xDB", L"\uD55C\uAE00"},
      {950, "\xA4\xA4\xA4\xE5", L"\u4E2D\u6587"},
      {0, "\x82\xA0", L"\u3042"},
      {932, "abc", L"abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.cp, c.bytes), c.wide) << c.cp;
    EXPECT_EQ(WideCharToMultiByte(c.cp, c.wide), c.bytes) << c.cp;
  }
  EXPECT_EQ(WideCharToMultiByte(949, L"\u3042\u00E9x"), "\xAA\xA2?x");
  EXPECT_EQ(decode(950, "\xA4"), L"?");
  EXPECT_EQ(decode(12345, "abc"), L"");   // a code page this layer does not know
}

}  // namespace

namespace {

TEST(CodePages, PlatformCodePageIsSetByInitLibrary) {
  EXPECT_EQ(GetCharCodePage(), 0);                       // the system code page
  EXPECT_EQ(WideCharToMultiByte(0, L"\u3042"), "\x82\xA0");   // which is taken as 932
  InitLibrary();
  EXPECT_EQ(GetCharCodePage(), 932);
  EXPECT_EQ(MultiByteToWideChar(0, "\x82\xA0", 2), L"\u3042");
}

}  // namespace
