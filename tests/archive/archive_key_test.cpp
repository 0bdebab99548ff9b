/*
 * Tests the archive key helpers. fill_archive_key repeats a key string into a fixed 12-byte key,
 * and derive_archive_key treats a null string and an empty one alike, giving a key unlike the
 * fallback. xor_archive_data and xor_archive_copy pick each byte's key byte from its absolute
 * position, so a region can be processed whole or in pieces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_key.h"

namespace {

// Takes exactly kArchiveKeySize bytes, zero bytes included, so whole keys compare and print as
// strings.
std::string key_text(const ArchiveKey& key) {
  return std::string(reinterpret_cast<const char*>(key.bytes), kArchiveKeySize);
}

// The 12-character results fix the key size at 12. Shorter strings repeat from their start, so
// "abcde" gives "abcdeabcdeab", and characters past the twelfth are dropped.
TEST(ArchiveKey, FillRepeatsTheKeyStringThenItsFirstBytes) {
  struct Case {
    const char* key;
    const char* filled;
  } cases[] = {
      {"a", "aaaaaaaaaaaa"},
      {"abcde", "abcdeabcdeab"},
      {"abcdefghijk", "abcdefghijka"},
      {"abcdefghijkl", "abcdefghijkl"},
      {"abcdefghijklm", "abcdefghijkl"},
  };
  for (const Case& c : cases) {
    ArchiveKey key;
    fill_archive_key(c.key, &key);
    EXPECT_EQ(key_text(key), c.filled) << c.key;
  }
}

// A null string and "" must derive the same key, and that key must differ from the fallback, so an
// empty setting never selects the fallback.
TEST(ArchiveKey, EmptyKeyStringCountsAsNone) {
  ArchiveKey none, empty;
  derive_archive_key(nullptr, &none);
  derive_archive_key("", &empty);
  EXPECT_EQ(key_text(none), key_text(empty));
  ArchiveKey fallback;
  fallback_archive_key(&fallback);
  EXPECT_NE(key_text(none), key_text(fallback));
}

// Pins the derived key of the project's key string: every archive made so far
// depends on these bytes.
TEST(ArchiveKey, DerivedKeyOfTheDefaultKeyStringIsPinned) {
  ArchiveKey key;
  derive_archive_key("qbzmelkwyra", &key);
  const std::uint8_t expected[kArchiveKeySize] = {0x8E, 0x26, 0xD3, 0x37, 0xAC, 0x39,
                                                  0x57, 0x44, 0x01, 0xB1, 0x80, 0x8E};
  EXPECT_EQ(0, std::memcmp(key.bytes, expected, kArchiveKeySize));
}

TEST(ArchiveKey, XorFollowsThePositionAndSplitsFreely) {
  ArchiveKey key;
  derive_archive_key("testkey", &key);
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    // Short pieces, and pieces of several whole vector groups with a remainder.
    const std::size_t length = round % 3 == 0 ? 200 + random() % 600 : random() % 80;
    // Positions past 2^40 check that the modulo-12 key index is taken on the full 64-bit position.
    const std::uint64_t position = (random() % 3 == 0) ? (1ull << 40) + random() % 100 : random() % 100;
    // The split runs from 0 to length inclusive, so one of the two pieces can be empty.
    const std::size_t split = length ? random() % (length + 1) : 0;
    std::vector<std::uint8_t> data(length);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> whole = data, pieces = data;
    xor_archive_data(whole.data(), whole.size(), position, key);
    for (std::size_t i = 0; i < length; ++i)
      ASSERT_EQ(whole[i], data[i] ^ key.bytes[(position + i) % kArchiveKeySize]);
    xor_archive_data(pieces.data(), split, position, key);
    // The second piece starts at position + split, so two calls must equal one call over the whole
    // region.
    xor_archive_data(pieces.data() + split, length - split, position + split, key);
    ASSERT_EQ(whole, pieces);
    // XOR is its own inverse, so applying the key a second time restores the input.
    xor_archive_data(whole.data(), whole.size(), position, key);
    ASSERT_EQ(whole, data);
    std::vector<std::uint8_t> copy(length);
    // pieces now holds the keyed bytes, so the copying form must write the same result into a
    // separate buffer.
    xor_archive_copy(copy.data(), data.data(), length, position, key);
    ASSERT_EQ(copy, pieces);
  }
}

}  // namespace
