// A compressor for packed blocks (the inverse of the game's decoder), for test
// fixtures, benchmarks and the sample-data builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Token-level writer, for hand-made and damaged blocks.
class PackedTokenWriter {
 public:
  explicit PackedTokenWriter(std::uint8_t escape) : escape_(escape) {}
  void literal(std::uint8_t byte);
  // A match of length 4..8195 at distance 1..16777216, with the smallest
  // distance field unless distance_bytes (1..3) asks for a wider one.
  void match(std::uint32_t length, std::uint32_t distance, int distance_bytes = 0);
  // Raw token bytes, for damaged blocks.
  void raw(std::uint8_t byte) { tokens_.push_back(byte); }
  // The whole block: header (decoded_size, packed_size) and the tokens.
  std::string block(std::uint32_t decoded_size) const;
  // A code byte as it appears after the escape.
  std::uint8_t code_byte(unsigned code) const;

 private:
  std::uint8_t escape_;
  std::vector<std::uint8_t> tokens_;
};

// Compresses data into a packed block (escape = the least frequent byte).
std::string pack_block(const std::string& data);

}  // namespace support
