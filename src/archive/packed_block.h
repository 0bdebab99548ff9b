// Packed blocks: a 9-byte header (decoded size, packed size, escape byte) and an
// LZ77-style token stream in which the escape byte introduces a match or an
// escaped literal.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kPackedBlockHeaderSize = 9;
inline constexpr std::uint32_t kPackedMinMatch = 4;
inline constexpr std::uint32_t kPackedMaxMatch = 8195;
inline constexpr std::uint32_t kPackedMaxDistance = 16777216;

// Decodes a whole block of block_size bytes into out, which holds out_size bytes.
// Returns the decoded size, or -1 when the block is corrupt: a header that
// disagrees with block_size or out_size, a token cut short, a match reaching
// before the output start or past its end, an invalid match code, or tokens that
// leave part of the output unwritten.  With a null out only the header is checked
// and the decoded size returned (no token is read).
std::int64_t decode_packed_block(const std::uint8_t* block, std::size_t block_size,
                                 std::uint8_t* out, std::size_t out_size);
