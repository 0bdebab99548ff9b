/*
 * Writes fixed-size progress files byte by byte. Each builder starts from a zero-filled buffer of
 * its file's size, and every setter stores a little-endian 32-bit word at an offset computed here,
 * returning the builder so that calls chain.
 */
#include "support/progress_builders.h"

namespace support {

void put_i32(std::string& bytes, std::size_t offset, std::int32_t value) {
  // Going through uint32 stores a negative value as its two's-complement bytes; offset + 4 must
  // lie within the buffer, since nothing checks it.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t get_i32(const std::string& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  // Casting through unsigned char keeps bytes at or above 0x80 from sign-extending into the upper
  // bits.
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

GameDataBuilder::GameDataBuilder() : bytes_(kFileBytes, '\0') { version(3); }

GameDataBuilder& GameDataBuilder::version(std::int32_t value) { return word_at(kVersionAt, value); }

// Entry index goes at 4 + 4 × index, so index 49 ends at byte 204, where the text block begins.
GameDataBuilder& GameDataBuilder::endings_head(std::size_t index, std::int32_t value) {
  return word_at(kEndingsHeadAt + 4 * index, value);
}

GameDataBuilder& GameDataBuilder::ending(std::size_t index, std::int32_t value) {
  return word_at(kEndingsAt + 4 * index, value);
}

GameDataBuilder& GameDataBuilder::name_tag(std::size_t index, std::int32_t value) {
  return word_at(kNameTagsAt + 4 * index, value);
}

GameDataBuilder& GameDataBuilder::unlock_notice(std::size_t index, std::int32_t value) {
  return word_at(kUnlockNoticesAt + 4 * index, value);
}

GameDataBuilder& GameDataBuilder::text(const std::string& bytes) {
  const std::size_t n = bytes.size() < kTextBytes ? bytes.size() : kTextBytes;
  // The whole block is zeroed first, so a shorter text leaves no tail from an earlier call.
  bytes_.replace(kTextAt, kTextBytes, std::string(kTextBytes, '\0'));
  bytes_.replace(kTextAt, n, bytes, 0, n);
  return *this;
}

GameDataBuilder& GameDataBuilder::word_at(std::size_t offset, std::int32_t value) {
  put_i32(bytes_, offset, value);
  return *this;
}

ChkPageBuilder::ChkPageBuilder() : bytes_(kFileBytes, '\0') {}

ChkPageBuilder& ChkPageBuilder::viewed(int map, int event, int page, std::int32_t value) {
  // Ten words per event and 640 per map: map 1, event 2, page 3 lands at (640 + 20 + 3) × 4 =
  // 2652, and the 122880-byte file holds 30720 words.
  put_i32(bytes_, static_cast<std::size_t>(map * 640 + event * 10 + page) * 4, value);
  return *this;
}

}  // namespace support
