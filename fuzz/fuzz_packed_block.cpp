// Bytes as a packed block.  The packed-size field is set to the input's length so
// that the token stream itself is explored; the decoded size stays as given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/packed_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // As given: the header checks alone.
  decode_packed_block(data, size, nullptr, 0);
  if (size < kPackedBlockHeaderSize || size > (1u << 20)) return 0;
  std::vector<std::uint8_t> block(data, data + size);
  const auto packed = static_cast<std::uint32_t>(size);
  std::memcpy(block.data() + 4, &packed, 4);
  std::uint32_t decoded;
  std::memcpy(&decoded, block.data(), 4);
  if (decoded > (size - kPackedBlockHeaderSize) * 2049ull) return 0;
  std::vector<std::uint8_t> out(decoded + 1ull);
  decode_packed_block(block.data(), block.size(), out.data(), decoded);
  return 0;
}
