// Packed-block decoder.
#include "archive/packed_block.h"

#include <cstring>

namespace {

std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Copies length bytes from distance bytes back; an overlapping source repeats its
// last distance bytes, exactly as a byte-by-byte copy would.
void copy_match(std::uint8_t* dst, std::size_t distance, std::size_t length) {
  const std::uint8_t* src = dst - distance;
  if (distance >= length) {
    std::memcpy(dst, src, length);
    return;
  }
  if (distance == 1) {
    std::memset(dst, *src, length);
    return;
  }
  // Chunks that double: distance, 2 x distance, ... all from the same source start.
  std::size_t done = 0;
  std::size_t chunk = distance;
  while (done + chunk <= length) {
    std::memcpy(dst + done, src, chunk);
    done += chunk;
    chunk = done + distance;  // bytes src .. dst+done are now a repeat of the pattern
  }
  std::memcpy(dst + done, src, length - done);
}

}  // namespace

std::int64_t decode_packed_block(const std::uint8_t* block, std::size_t block_size,
                                 std::uint8_t* out, std::size_t out_size) {
  if (!block || block_size < kPackedBlockHeaderSize) return -1;
  const std::uint32_t decoded_size = read_u32(block);
  const std::uint32_t packed_size = read_u32(block + 4);
  if (packed_size != block_size) return -1;
  if (!out) return decoded_size;
  if (decoded_size != out_size) return -1;

  const std::uint8_t escape = block[8];
  const std::uint8_t* in = block + kPackedBlockHeaderSize;
  const std::uint8_t* const in_end = block + block_size;
  std::uint8_t* o = out;
  std::uint8_t* const out_end = out + out_size;

  while (in < in_end) {
    // A run of literals up to the next escape byte.
    const auto* next_escape =
        static_cast<const std::uint8_t*>(std::memchr(in, escape, static_cast<std::size_t>(in_end - in)));
    const std::uint8_t* run_end = next_escape ? next_escape : in_end;
    std::size_t run = static_cast<std::size_t>(run_end - in);
    if (run > static_cast<std::size_t>(out_end - o)) return -1;
    std::memcpy(o, in, run);
    o += run;
    in = run_end;
    if (in == in_end) break;

    // An escape: an escaped literal or a match.
    if (in_end - in < 2) return -1;
    const std::uint8_t c = in[1];
    in += 2;
    if (c == escape) {
      if (o == out_end) return -1;
      *o++ = escape;
      continue;
    }
    const unsigned code = c > escape ? c - 1u : c;
    const unsigned distance_bytes = (code & 3u) + 1;
    if (distance_bytes == 4) return -1;  // no valid block uses this code
    std::size_t length = code >> 3;
    if (code & 4u) {
      if (in == in_end) return -1;
      length |= static_cast<std::size_t>(*in++) << 5;
    }
    length += kPackedMinMatch;
    if (static_cast<std::size_t>(in_end - in) < distance_bytes) return -1;
    std::size_t distance = in[0];
    if (distance_bytes > 1) distance |= static_cast<std::size_t>(in[1]) << 8;
    if (distance_bytes > 2) distance |= static_cast<std::size_t>(in[2]) << 16;
    distance += 1;
    in += distance_bytes;
    if (distance > static_cast<std::size_t>(o - out)) return -1;
    if (length > static_cast<std::size_t>(out_end - o)) return -1;
    copy_match(o, distance, length);
    o += length;
  }
  if (o != out_end) return -1;
  return decoded_size;
}
