// Archive key derivation and the keyed XOR.
#include "archive/archive_key.h"

#include <cstring>

namespace {

// The fixed choices of the key scheme.  Archives written by our tools depend on
// every value here: changing one makes all existing archives unreadable.
constexpr std::uint8_t kFillByte = 0xA7;      // stands in for a missing key string
constexpr std::uint8_t kFallbackByte = 0x5E;  // every byte of the fallback key

enum class KeyOp : std::uint8_t {
  Not, SwapNibbles, RotateLeft3, RotateRight3, Xor, SwapThenNot, RotateLeftThenNot,
  RotateRightThenNot, SwapThenXor,
};

struct KeyTransform {
  KeyOp op;
  std::uint8_t constant;  // for the XOR operations
};

constexpr KeyTransform kKeyTransforms[kArchiveKeySize] = {
    {KeyOp::Not, 0},           {KeyOp::SwapNibbles, 0},       {KeyOp::RotateLeft3, 0},
    {KeyOp::Xor, 0x5A},        {KeyOp::RotateRight3, 0},      {KeyOp::SwapThenNot, 0},
    {KeyOp::Xor, 0x3C},        {KeyOp::RotateLeftThenNot, 0}, {KeyOp::SwapThenXor, 0x96},
    {KeyOp::RotateRightThenNot, 0}, {KeyOp::Xor, 0xE1},       {KeyOp::Not, 0},
};

std::uint8_t swap_nibbles(std::uint8_t b) { return static_cast<std::uint8_t>((b << 4) | (b >> 4)); }
std::uint8_t rotate_left3(std::uint8_t b) { return static_cast<std::uint8_t>((b << 3) | (b >> 5)); }
std::uint8_t rotate_right3(std::uint8_t b) { return static_cast<std::uint8_t>((b >> 3) | (b << 5)); }

std::uint8_t apply_transform(const KeyTransform& t, std::uint8_t b) {
  switch (t.op) {
    case KeyOp::Not: return static_cast<std::uint8_t>(~b);
    case KeyOp::SwapNibbles: return swap_nibbles(b);
    case KeyOp::RotateLeft3: return rotate_left3(b);
    case KeyOp::RotateRight3: return rotate_right3(b);
    case KeyOp::Xor: return static_cast<std::uint8_t>(b ^ t.constant);
    case KeyOp::SwapThenNot: return static_cast<std::uint8_t>(~swap_nibbles(b));
    case KeyOp::RotateLeftThenNot: return static_cast<std::uint8_t>(~rotate_left3(b));
    case KeyOp::RotateRightThenNot: return static_cast<std::uint8_t>(~rotate_right3(b));
    case KeyOp::SwapThenXor: return static_cast<std::uint8_t>(swap_nibbles(b) ^ t.constant);
  }
  return b;
}

}  // namespace

const char* default_archive_key_string() { return NIGHTMOTH_ARCHIVE_KEY; }

void fill_archive_key(const char* key_string, ArchiveKey* out) {
  std::size_t length = key_string ? std::strlen(key_string) : 0;
  if (length == 0) {
    std::memset(out->bytes, kFillByte, kArchiveKeySize);
    return;
  }
  if (length > kArchiveKeySize) length = kArchiveKeySize;
  std::size_t at = 0;
  while (at + length <= kArchiveKeySize) {
    std::memcpy(out->bytes + at, key_string, length);
    at += length;
  }
  std::memcpy(out->bytes + at, key_string, kArchiveKeySize - at);
}

void derive_archive_key(const char* key_string, ArchiveKey* out) {
  fill_archive_key(key_string, out);
  for (int i = 0; i < kArchiveKeySize; ++i)
    out->bytes[i] = apply_transform(kKeyTransforms[i], out->bytes[i]);
}

void fallback_archive_key(ArchiveKey* out) {
  std::memset(out->bytes, kFallbackByte, kArchiveKeySize);
}

void xor_archive_data(void* buffer, std::uint64_t length, std::uint64_t position,
                      const ArchiveKey& key) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  unsigned k = static_cast<unsigned>(position % kArchiveKeySize);
  // Up to the next key index 0.
  while (length > 0 && k != 0) {
    *p++ ^= key.bytes[k];
    k = (k + 1) % kArchiveKeySize;
    --length;
  }
  // Whole 24-byte groups (the key twice) as three 64-bit words.
  std::uint64_t words[3];
  std::uint8_t twice[2 * kArchiveKeySize];
  std::memcpy(twice, key.bytes, kArchiveKeySize);
  std::memcpy(twice + kArchiveKeySize, key.bytes, kArchiveKeySize);
  std::memcpy(words, twice, sizeof words);
  while (length >= sizeof twice) {
    std::uint64_t v[3];
    std::memcpy(v, p, sizeof v);
    v[0] ^= words[0];
    v[1] ^= words[1];
    v[2] ^= words[2];
    std::memcpy(p, v, sizeof v);
    p += sizeof twice;
    length -= sizeof twice;
  }
  for (std::uint64_t i = 0; i < length; ++i) p[i] ^= twice[i];
}
