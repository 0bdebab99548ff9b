// The formatter with the wide-printf rules, and the random generator.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(Wformat, FollowsTheWidePrintfRules) {
  // These are narrow bytes that %S must turn into the two wide characters shown in the expected
  // text.
  const char* narrow_sjis = "\x82\xA0\x82\xA2";
  struct Case {
    std::wstring got;
    std::wstring want;
  } cases[] = {
      {wformat(L"%d:", 7), L"7:"},
      {wformat(L"%s/SCRIPT_MAP%d.dat", L"chap1", 12), L"chap1/SCRIPT_MAP12.dat"},
      {wformat(L"%s/mapchip/%S.ata", L"chap2", "tiles"), L"chap2/mapchip/tiles.ata"},
      {wformat(L"[%S]", narrow_sjis), L"[\u3042\u3044]"},
      {wformat(L"%02d:%02d:%02d", 1, 2, 345), L"01:02:345"},
      {wformat(L"%3d%%", 5), L"  5%"},
      {wformat(L"%-5s|%5s|", L"ab", L"cd"), L"ab   |   cd|"},
      {wformat(L"%.2s", L"abcdef"), L"ab"},
      {wformat(L"Resolution: %d x %d (%dHz)", 640, 480, 60), L"Resolution: 640 x 480 (60Hz)"},
      {wformat(L"%ls and %hs", L"wide", "narrow"), L"wide and narrow"},
      {wformat(L"%c%c%C", L'\u3042', L'b', 'c'), L"\u3042bc"},
      {wformat(L"%i %u %x %X %o", -3, 4000000000u, 255, 255, 8), L"-3 4000000000 ff FF 10"},
      {wformat(L"%ld %lld %I64d", -5, static_cast<long long>(-1) << 40, 12345678901LL),
       L"-5 -1099511627776 12345678901"},
      {wformat(L"%+d % d %05d %-4d|", 3, 3, -42, 9), L"+3  3 -0042 9   |"},
      {wformat(L"%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 2.25), L"   1|2  |2.2"},
      {wformat(L"%.3f %6.1f %e", 3.14159, -2.0, 1500.0), L"3.142   -2.0 1.500000e+03"},
      {wformat(L"%s|%S", static_cast<const wchar_t*>(nullptr), static_cast<const char*>(nullptr)),
       L"(null)|(null)"},
      {wformat(L"100%% %q"), L"100% %q"},
      {wformat(L"end %"), L"end %"},
      {wformat(L"plain"), L"plain"},
  };
  // These follow the wide-printf rules, not standard C. %s and %c take wide text, %S and %C
  // narrow, and %hs and %ls are explicit. A null string prints "(null)". An unknown conversion
  // such as %q is copied as written, and a lone trailing % is kept. %.*f with precision 1 turns
  // 2.25 into "2.2".
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  // A null format gives an empty string instead of failing.
  EXPECT_EQ(wformat(nullptr), L"");
  std::wstring long_text(5000, L'x');
  // A 5000-character argument comes through whole, so arguments are not cut to a fixed buffer
  // size.
  EXPECT_EQ(wformat(L"<%s>", long_text.c_str()), L"<" + long_text + L">");
  // A width of 300 is under the 1024 bound, so all 300 characters are produced.
  EXPECT_EQ(wformat(L"%0300d", 1).size(), 300u);
}

// Widths and precisions count up to 1024; larger ones, written or passed through
// "*", count as 1024 (no overflow of the count, no unbounded padding or digits).
TEST(Wformat, WidthAndPrecisionAreClampedTo1024) {
  const std::wstring long_text(5000, L'x');
  const std::wstring pad1023(1023, L' ');
  struct Case {
    const char* what;
    std::wstring got;
    std::wstring want;
  } cases[] = {
      {"width at the bound", wformat(L"%1024d", 1), pad1023 + L"1"},
      {"width over it", wformat(L"%1025d", 1), pad1023 + L"1"},
      {"largest int width", wformat(L"%2147483647d", 1), pad1023 + L"1"},
      {"width past any int", wformat(L"%99999999999999999999d|", 1), pad1023 + L"1|"},
      {"star width", wformat(L"%*d", INT_MAX, 1), pad1023 + L"1"},
      {"least star width", wformat(L"%*d|", INT_MIN, 1), L"1" + pad1023 + L"|"},
      {"string width", wformat(L"%5000s", L"a"), pad1023 + L"a"},
      {"string precision", wformat(L"%.999999999s", long_text.c_str()), std::wstring(1024, L'x')},
      {"star string precision", wformat(L"%.*s", INT_MAX, long_text.c_str()), std::wstring(1024, L'x')},
      {"negative star precision is none", wformat(L"%.*s", -1, L"abc"), L"abc"},
      {"integer precision", wformat(L"%.2147483647d", 7), std::wstring(1023, L'0') + L"7"},
      {"float precision", wformat(L"%.*f", INT_MAX, 1.5), L"1.5" + std::wstring(1023, L'0')},
  };
  // A negative "*" width left-justifies, and its size is clamped, so INT_MIN gives "1" and 1023
  // spaces. A clamped precision gives 1024 digits: 1023 zeros before the 7, or 1.5 followed by
  // 1023 zeros.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CrtRandom, ProducesTheKnownSequence) {
  // Each step sets seed = seed * 214013 + 2531011 modulo 2^32 and returns bits 16 to 30. With seed
  // 1: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41.
  crt_srand(1);
  std::vector<int> first;
  for (int i = 0; i < 4; ++i) first.push_back(crt_rand());
  EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500}));
  // Reseeding restarts the same sequence.
  crt_srand(1);
  EXPECT_EQ(crt_rand(), 41);
  // The seed wraps at 32 bits and the result keeps 15 bits.
  crt_srand(0xFFFFFFFFu);
  // Unsigned arithmetic wraps here exactly as the generator's seed does.
  std::uint32_t seed = 0xFFFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(crt_rand(), static_cast<int>((seed >> 16) & 0x7fff));
  // Every result stays within 0 to 32767.
  for (int i = 0; i < 1000; ++i) {
    int r = crt_rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 0x7fff);
  }
}

}  // namespace
