/*
 * Tests decode_packed_block on blocks made by hand, by support::PackedTokenWriter and by
 * support::pack_block. A block starts with the decoded size and the whole block's size as 4-byte
 * little-endian numbers, then one escape byte. In the tokens a byte other than the escape is a
 * literal, and the escape starts a match code or marks a literal equal to the escape value. The
 * decoder returns the decoded size, or a negative number on corruption.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "archive/packed_block.h"
#include "support/packed_compressor.h"

namespace {

using support::PackedTokenWriter;

// Decodes a block made as a string; nullopt-like empty optional on corruption.
bool decode(const std::string& block, std::size_t out_size, std::string* out) {
  std::vector<std::uint8_t> buffer(out_size + 1);  // +1: never a null pointer
  const auto* in = reinterpret_cast<const std::uint8_t*>(block.data());
  const std::int64_t result = decode_packed_block(in, block.size(), buffer.data(), out_size);
  if (result < 0) return false;
  // Success must report exactly the size asked for; a negative result makes the helper return
  // false.
  EXPECT_EQ(static_cast<std::size_t>(result), out_size);
  out->assign(reinterpret_cast<const char*>(buffer.data()), out_size);
  return true;
}

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

TEST(PackedBlock, HandMadeBlocksDecode) {
  struct Case {
    const char* name;
    std::string block;
    std::string expected;
  };
  std::vector<Case> cases;
  // A literal, then a match of length 4 at distance 1.
  cases.push_back({"literal then run", bytes({5, 0, 0, 0, 13, 0, 0, 0, 0x00, 0x41, 0x00, 0x01, 0x00}),
                   std::string(5, 'A')});
  {
    PackedTokenWriter w(0x7F);
    w.literal('x');
    w.literal(0x7F);
    w.literal('y');
    // With escape 0x7F the middle literal equals the escape, so it must be written escaped and
    // still come out as the plain byte.
    cases.push_back({"escaped literal", w.block(3), bytes({'x', 0x7F, 'y'})});
  }
  {
    PackedTokenWriter w(0x00);
    // Escape 0 with no tokens decodes to an empty string.
    cases.push_back({"no tokens", w.block(0), ""});
  }
  {
    // Code byte 0xFF after escape 0x10: code 0xFE is length bits 31, extension, 2-byte field.
    PackedTokenWriter w(0x10);
    w.literal('a');
    w.literal('b');
    // After 'a','b', length 8195 at distance 2 gives 8197 bytes: 4098 "ab" pairs and a final 'a'.
    w.match(8195, 2, 2);
    std::string expected;
    for (int i = 0; i < 8197 / 2; ++i) expected += "ab";
    expected += "a";
    cases.push_back({"longest match", w.block(8197), expected});
  }
  {
    // Overlap: distance 3 below length 10 repeats the last three bytes.
    PackedTokenWriter w(0xFE);
    for (char c : std::string("abc")) w.literal(static_cast<std::uint8_t>(c));
    // The copy must run byte by byte so bytes it writes feed its own later bytes: 3 literals, 10
    // copied and 'z' make 14.
    w.match(10, 3);
    w.literal('z');
    cases.push_back({"overlap copy", w.block(14), "abcabcabcabcaz"});
  }
  {
    // A wide distance field for a near distance, and a far non-overlapping copy.
    PackedTokenWriter w(0x01);
    std::string text = "0123456789";
    for (char c : text) w.literal(static_cast<std::uint8_t>(c));
    // Length 5 at distance 10 repeats "01234"; at position 15, length 4 at distance 6 starts at
    // "9", giving "9012" and 19 bytes.
    w.match(5, 10, 3);
    w.match(4, 6, 1);
    cases.push_back({"three-byte field", w.block(19), "0123456789012349012"});
  }
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(decode(c.block, c.expected.size(), &out)) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(PackedBlock, EscapeCodesSkipTheEscapeValue) {
  // With escape 0x20 the code 0x20 is written 0x21 and the code 0x1F stays 0x1F.
  PackedTokenWriter w(0x20);
  EXPECT_EQ(w.code_byte(0x1F), 0x1F);
  EXPECT_EQ(w.code_byte(0x20), 0x21);
  // 0x21 after the escape: code 0x20 = length 8, one-byte field.
  std::string block = bytes({12, 0, 0, 0, 16, 0, 0, 0, 0x20, 'a', 'b', 'c', 'd', 0x20, 0x21, 0x03});
  std::string out;
  ASSERT_TRUE(decode(block, 12, &out));
  EXPECT_EQ(out, "abcdabcdabcd");
}

TEST(PackedBlock, FarthestDistanceReachesTheFirstByte) {
  constexpr std::size_t kPrefix = kPackedMaxDistance;
  std::string prefix(kPrefix, '\0');
  std::mt19937 random(3);
  // Literal values run 1 to 200, so none equals the escape 0xFF and each takes one byte.
  for (auto& c : prefix) c = static_cast<char>(random() % 200 + 1);
  PackedTokenWriter w(0xFF);
  for (char c : prefix) w.literal(static_cast<std::uint8_t>(c));
  // From position kPackedMaxDistance the farthest distance reaches byte 0, so the copy repeats the
  // first four prefix bytes.
  w.match(4, kPackedMaxDistance);
  std::string out;
  ASSERT_TRUE(decode(w.block(kPrefix + 4), kPrefix + 4, &out));
  EXPECT_EQ(out.substr(kPrefix), prefix.substr(0, 4));
}

TEST(PackedBlock, NullOutputOnlyReportsTheSize) {
  // The tokens are garbage: with no output they are never read.
  std::string block = bytes({0x34, 0x12, 0, 0, 11, 0, 0, 0, 0x00, 0x00, 0x07});
  const auto* in = reinterpret_cast<const std::uint8_t*>(block.data());
  // With a null output the result is the header's decoded size, 0x1234 from the little-endian
  // bytes 0x34 0x12.
  EXPECT_EQ(decode_packed_block(in, block.size(), nullptr, 0), 0x1234);
}

TEST(PackedBlock, CorruptBlocksFail) {
  struct Case {
    const char* name;
    std::string block;
    std::size_t out_size;
  };
  // Builds a header that fits the given tokens: block size 9 (8 header bytes and the escape) plus
  // the token count, so each case differs from a valid block only in its named fault.
  auto with_sizes = [](std::uint32_t decoded, std::string tokens, int escape) {
    std::string b;
    const std::uint32_t packed = static_cast<std::uint32_t>(9 + tokens.size());
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(decoded >> (8 * i)));
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(packed >> (8 * i)));
    b.push_back(static_cast<char>(escape));
    return b + tokens;
  };
  // For example "distance before the start" copies from farther back than the two bytes written,
  // "match past the output end" asks for a 4-byte match after one byte where 3 fit, and "tokens
  // short of the size" gives three literals for four.
  std::vector<Case> cases = {
      {"header cut short", bytes({4, 0, 0, 0, 9, 0, 0}), 4},
      {"packed size disagrees", bytes({1, 0, 0, 0, 12, 0, 0, 0, 0, 'a'}), 1},
      {"decoded size disagrees with the entry", with_sizes(2, "ab", 0), 3},
      {"escape at the end", with_sizes(2, bytes({'a', 0}), 0), 2},
      {"extension byte missing", with_sizes(40, bytes({'a', 0, 0x04 + 1}), 0), 40},
      {"distance byte missing", with_sizes(5, bytes({'a', 0, 0x01 + 1, 0x00}), 0), 5},
      {"distance before the start", with_sizes(6, bytes({'a', 'b', 0, 1, 0x05}), 0), 6},
      {"match past the output end", with_sizes(3, bytes({'a', 0, 1, 0x00}), 0), 3},
      {"literals past the output end", with_sizes(2, "abc", 0), 2},
      {"tokens short of the size", with_sizes(4, "abc", 0), 4},
      {"distance code 3", with_sizes(5, bytes({'a', 0, 0x03 + 1}), 0), 5},
      {"escaped literal past the end", with_sizes(1, bytes({'a', 0, 0}), 0), 1},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_FALSE(decode(c.block, c.out_size, &out)) << c.name;
  }
}

TEST(PackedBlock, CompressorRoundTrips) {
  std::mt19937 random(11);
  std::string noise(50000, '\0');
  for (auto& c : noise) c = static_cast<char>(random());
  std::string text;
  while (text.size() < 200000) text += "The moth circles the lamp; " + std::to_string(random() % 50) + "\n";
  std::string mixed = text.substr(0, 30000) + noise.substr(0, 20000) + std::string(70000, 'q') + text;
  // Inputs cover empty, one byte, four bytes, random noise, repetitive text, a mix holding a
  // 70000-byte run, and long uniform runs; each must round-trip exactly.
  const std::string inputs[] = {"", "a", "abcd", noise, text, mixed, std::string(100000, '\xAB'),
                                std::string(3000, '\0') + std::string(3000, '\xFF')};
  for (const std::string& input : inputs) {
    const std::string block = support::pack_block(input);
    std::string out;
    ASSERT_TRUE(decode(block, input.size(), &out)) << input.size();
    EXPECT_EQ(out, input);
  }
  // The repetitive text must pack to under a quarter of its size.
  EXPECT_LT(support::pack_block(text).size(), text.size() / 4);
}

}  // namespace
