// Hash-chain LZ77 compressor producing packed blocks.
#include "support/packed_compressor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace support {

namespace {

// Lengths 4..8195 fit because extra = length - 4 is split into five low bits in the code byte and
// an optional byte holding the bits above (8191 = 255 × 32 + 31); distances 1..16777216 fit
// because distance - 1 takes at most three little-endian bytes.
constexpr std::uint32_t kMinMatch = 4;
constexpr std::uint32_t kMaxMatch = 8195;
constexpr std::uint32_t kMaxDistance = 16777216;
constexpr int kHashBits = 16;
constexpr int kMaxChain = 24;

void put_u32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Smallest width for the stored distance - 1: distance 256 stores 255 in one byte, while distance
// 257 stores 256 and needs two.
int distance_field_bytes(std::uint32_t distance) {
  std::uint32_t field = distance - 1;
  return field < 0x100 ? 1 : field < 0x10000 ? 2 : 3;
}

// Multiplicative hash of four bytes read in host order, keeping the top kHashBits bits as an index
// into the 65536-entry head table; p must have four readable bytes.
std::uint32_t hash4(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

// Codes at or above the escape move up by one, leaving the escape value itself for the doubled
// escape that literal() writes; with escape 0x10, code 0x10 is written as 0x11 while 0x0F stays
// 0x0F.
std::uint8_t PackedTokenWriter::code_byte(unsigned code) const {
  return static_cast<std::uint8_t>(code >= escape_ ? code + 1 : code);
}

void PackedTokenWriter::literal(std::uint8_t byte) {
  tokens_.push_back(byte);
  if (byte == escape_) tokens_.push_back(byte);
}

// The code byte holds the low five bits of extra in bits 7..3, the extended flag in bit 2 and
// distance_bytes - 1 in bits 1..0. Length 40 at distance 300 gives extra 36 and code 37, then an
// extra byte of 1, then 299 as 0x2B 0x01.
void PackedTokenWriter::match(std::uint32_t length, std::uint32_t distance, int distance_bytes) {
  if (length < kMinMatch || length > kMaxMatch || distance < 1 || distance > kMaxDistance)
    throw std::invalid_argument("match out of range");
  if (distance_bytes == 0) distance_bytes = distance_field_bytes(distance);
  std::uint32_t extra = length - kMinMatch;
  bool extended = extra >= 32;
  unsigned code = ((extra & 31u) << 3) | (extended ? 4u : 0u) | static_cast<unsigned>(distance_bytes - 1);
  tokens_.push_back(escape_);
  tokens_.push_back(code_byte(code));
  if (extended) tokens_.push_back(static_cast<std::uint8_t>(extra >> 5));
  std::uint32_t field = distance - 1;
  for (int i = 0; i < distance_bytes; ++i) tokens_.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
}

// Nine-byte header: the decoded size, then the block's whole size including the header (both
// little-endian), then the escape.
std::string PackedTokenWriter::block(std::uint32_t decoded_size) const {
  std::string out(9, '\0');
  put_u32(out, 0, decoded_size);
  put_u32(out, 4, static_cast<std::uint32_t>(9 + tokens_.size()));
  out[8] = static_cast<char>(escape_);
  out.append(reinterpret_cast<const char*>(tokens_.data()), tokens_.size());
  return out;
}

std::string pack_block(const std::string& data) {
  const auto* src = reinterpret_cast<const std::uint8_t*>(data.data());
  const std::size_t n = data.size();
  std::array<std::size_t, 256> counts{};
  for (std::size_t i = 0; i < n; ++i) ++counts[src[i]];
  // The least frequent byte becomes the escape, the lowest value on ties (0 for empty data), so
  // the doubled-escape literals are as rare as possible.
  auto escape = static_cast<std::uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());

  PackedTokenWriter writer(escape);
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> prev(n, -1);
  // Positions with fewer than four bytes left are never hashed, since hash4 would read past the
  // end.
  auto insert = [&](std::size_t at) {
    if (at + kMinMatch > n) return;
    std::uint32_t h = hash4(src + at);
    prev[at] = head[h];
    head[h] = static_cast<std::int64_t>(at);
  };

  std::size_t i = 0;
  while (i < n) {
    std::uint32_t best_length = 0;
    std::uint32_t best_distance = 0;
    if (i + kMinMatch <= n) {
      // The current position is not inserted yet, so each candidate lies before it and the
      // distance is at least 1; the compare may run on into the bytes being matched, so distance 1
      // repeats a single byte.
      std::int64_t candidate = head[hash4(src + i)];
      std::size_t limit = std::min<std::size_t>(kMaxMatch, n - i);
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
        std::size_t distance = i - static_cast<std::size_t>(candidate);
        // Chains run from the newest position to the oldest, so once one candidate is too far,
        // every later one is too.
        if (distance > kMaxDistance) break;
        const std::uint8_t* a = src + candidate;
        std::size_t length = 0;
        while (length < limit && a[length] == src[i + length]) ++length;
        // Only a strictly longer match replaces the best, so ties keep the nearest candidate.
        if (length > best_length) {
          best_length = static_cast<std::uint32_t>(length);
          best_distance = static_cast<std::uint32_t>(distance);
          if (length == limit) break;
        }
        candidate = prev[static_cast<std::size_t>(candidate)];
      }
    }
    // A match must be shorter than the literals it replaces.
    std::uint32_t cost = best_length >= kMinMatch
                             ? 2u + (best_length - kMinMatch >= 32 ? 1u : 0u) +
                                   static_cast<std::uint32_t>(distance_field_bytes(best_distance))
                             : 0u;
    // Length 4 at distance 300 would cost 4 bytes and stays as literals; at distance 10 it costs 3
    // and becomes a match.
    if (best_length >= kMinMatch && cost < best_length) {
      writer.match(best_length, best_distance);
      // Every covered position is hashed so that later matches can reach into it.
      for (std::uint32_t k = 0; k < best_length; ++k) insert(i + k);
      i += best_length;
    } else {
      writer.literal(src[i]);
      insert(i);
      ++i;
    }
  }
  return writer.block(static_cast<std::uint32_t>(n));
}

}  // namespace support
