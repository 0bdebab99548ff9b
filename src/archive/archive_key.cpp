// Archive key derivation and the keyed XOR.
#include "archive/archive_key.h"

#include <immintrin.h>

#include <cstring>

namespace {

// The fixed choices of the key scheme.  Archives written by our tools depend on
// every value here: changing one makes all existing archives unreadable.
constexpr std::uint8_t kFillByte = 0xA7;      // stands in for a missing key string
constexpr std::uint8_t kFallbackByte = 0x5E;  // every byte of the fallback key

// Each operation is a bijection on one byte, so two filled bytes that differ still differ after
// the transform.
enum class KeyOp : std::uint8_t {
  Not, SwapNibbles, RotateLeft3, RotateRight3, Xor, SwapThenNot, RotateLeftThenNot,
  RotateRightThenNot, SwapThenXor,
};

struct KeyTransform {
  KeyOp op;
  std::uint8_t constant;  // for the XOR operations
};

// Entry i transforms key byte i in derive_archive_key; the array has exactly kArchiveKeySize
// entries, so every position has one operation and none is shared.
constexpr KeyTransform kKeyTransforms[kArchiveKeySize] = {
    {KeyOp::Not, 0},           {KeyOp::SwapNibbles, 0},       {KeyOp::RotateLeft3, 0},
    {KeyOp::Xor, 0x5A},        {KeyOp::RotateRight3, 0},      {KeyOp::SwapThenNot, 0},
    {KeyOp::Xor, 0x3C},        {KeyOp::RotateLeftThenNot, 0}, {KeyOp::SwapThenXor, 0x96},
    {KeyOp::RotateRightThenNot, 0}, {KeyOp::Xor, 0xE1},       {KeyOp::Not, 0},
};

// The nibble swap and both 3-bit rotations only permute the bits of one byte; rotate_right3 undoes
// rotate_left3, and swap_nibbles undoes itself.
std::uint8_t swap_nibbles(std::uint8_t b) { return static_cast<std::uint8_t>((b << 4) | (b >> 4)); }
std::uint8_t rotate_left3(std::uint8_t b) { return static_cast<std::uint8_t>((b << 3) | (b >> 5)); }
std::uint8_t rotate_right3(std::uint8_t b) { return static_cast<std::uint8_t>((b >> 3) | (b << 5)); }

// Maps one byte through the operation of t; the constant is read only by Xor and SwapThenXor, and
// the other operations ignore it.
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
  // Reached only for a value outside the enumerators, which passes the byte through unchanged.
  return b;
}

}  // namespace

const char* default_archive_key_string() { return NIGHTMOTH_ARCHIVE_KEY; }

// Repeats the key string across the 12 bytes and cuts the last copy short. Example: "abcde" (5
// bytes) is copied at 0 and 5, the loop stops at at = 10, and the final memcpy writes "ab" into
// bytes 10 and 11. A string longer than 12 is cut to its first 12 bytes, so the loop runs once and
// the final copy has length zero.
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

// Filling must come first, because the operation of position i works on filled byte i and not on
// byte i of the string.
void derive_archive_key(const char* key_string, ArchiveKey* out) {
  fill_archive_key(key_string, out);
  for (int i = 0; i < kArchiveKeySize; ++i)
    out->bytes[i] = apply_transform(kKeyTransforms[i], out->bytes[i]);
}

void fallback_archive_key(ArchiveKey* out) {
  std::memset(out->bytes, kFallbackByte, kArchiveKeySize);
}

namespace {

// 96 is a multiple of 12 (eight keys) and equals three 32-byte vectors, so AVX2 handles one group
// per iteration; AVX-512 needs two groups to make three 64-byte vectors.
constexpr std::size_t kGroup = 8 * kArchiveKeySize;  // 96 bytes: whole keys and vectors

// XORs whole 96-byte groups with the key pattern (the key eight times).
void xor_groups_plain(std::uint8_t* d, const std::uint8_t* s, std::uint64_t groups,
                      const std::uint8_t* pattern) {
  // The pattern is turned into 64-bit words once, and memcpy is used for both the data and the
  // pattern, so s and d need no alignment.
  std::uint64_t words[kGroup / 8];
  std::memcpy(words, pattern, sizeof words);
  for (; groups > 0; --groups, s += kGroup, d += kGroup) {
    std::uint64_t v[kGroup / 8];
    std::memcpy(v, s, sizeof v);
    for (std::size_t i = 0; i < kGroup / 8; ++i) v[i] ^= words[i];
    std::memcpy(d, v, sizeof v);
  }
}

__attribute__((target("avx2"))) void xor_groups_avx2(std::uint8_t* d, const std::uint8_t* s,
                                                     std::uint64_t groups,
                                                     const std::uint8_t* pattern) {
  const __m256i k0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern));
  const __m256i k1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + 32));
  const __m256i k2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + 64));
  for (; groups > 0; --groups, s += kGroup, d += kGroup) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 64));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_xor_si256(a, k0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), _mm256_xor_si256(b, k1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 64), _mm256_xor_si256(c, k2));
  }
}

// 192 bytes are three 64-byte vectors and a whole number of keys; a single group left over after
// the pairs goes to xor_groups_plain.
__attribute__((target("avx512f"))) void xor_groups_avx512(std::uint8_t* d, const std::uint8_t* s,
                                                           std::uint64_t groups,
                                                           const std::uint8_t* pattern) {
  // Two groups (192 bytes, three 64-byte vectors) at a time.
  std::uint8_t twice[2 * kGroup];
  std::memcpy(twice, pattern, kGroup);
  std::memcpy(twice + kGroup, pattern, kGroup);
  const __m512i k0 = _mm512_loadu_si512(twice);
  const __m512i k1 = _mm512_loadu_si512(twice + 64);
  const __m512i k2 = _mm512_loadu_si512(twice + 128);
  for (; groups >= 2; groups -= 2, s += 2 * kGroup, d += 2 * kGroup) {
    const __m512i a = _mm512_loadu_si512(s);
    const __m512i b = _mm512_loadu_si512(s + 64);
    const __m512i c = _mm512_loadu_si512(s + 128);
    _mm512_storeu_si512(d, _mm512_xor_si512(a, k0));
    _mm512_storeu_si512(d + 64, _mm512_xor_si512(b, k1));
    _mm512_storeu_si512(d + 128, _mm512_xor_si512(c, k2));
  }
  xor_groups_plain(d, s, groups, pattern);
}

using XorGroups = void (*)(std::uint8_t*, const std::uint8_t*, std::uint64_t, const std::uint8_t*);

XorGroups pick_xor_groups() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return xor_groups_avx512;
  return __builtin_cpu_supports("avx2") ? xor_groups_avx2 : xor_groups_plain;
}

// Set once during static initialization, so every later call uses the routine matching the CPU
// features reported at start-up.
const XorGroups xor_groups = pick_xor_groups();

}  // namespace

void xor_archive_copy(void* destination, const void* source, std::uint64_t length,
                      std::uint64_t position, const ArchiveKey& key) {
  constexpr std::uintptr_t kVectorAlign = 64;
  auto* d = static_cast<std::uint8_t*>(destination);
  const auto* p = static_cast<const std::uint8_t*>(source);
  // k is the key index of the current byte; for example, position 14 gives k = 2.
  unsigned k = static_cast<unsigned>(position % kArchiveKeySize);
  // Byte by byte up to a 64-byte boundary of the destination, so that the
  // vector groups never store across cache lines.
  while (length > 0 && reinterpret_cast<std::uintptr_t>(d) % kVectorAlign != 0) {
    *d++ = *p++ ^ key.bytes[k];
    k = (k + 1) % kArchiveKeySize;
    --length;
  }
  // A group is a whole number of keys, so its pattern may start at any key index.
  std::uint8_t pattern[kGroup];
  // Because 96 is a multiple of 12, a pattern that starts at key index k lines up with every
  // group. The tail byte i also sits at key index (k + i) % 12, which is pattern[i].
  for (std::size_t i = 0; i < kGroup; ++i) pattern[i] = key.bytes[(k + i) % kArchiveKeySize];
  const std::uint64_t groups = length / kGroup;
  xor_groups(d, p, groups, pattern);
  d += groups * kGroup;
  p += groups * kGroup;
  length -= groups * kGroup;
  // Fewer than 96 bytes remain here, so the pattern covers the whole tail.
  for (std::uint64_t i = 0; i < length; ++i) d[i] = p[i] ^ pattern[i];
}

void xor_archive_data(void* buffer, std::uint64_t length, std::uint64_t position,
                      const ArchiveKey& key) {
  // Destination and source are the same buffer, so the bytes are scrambled or unscrambled in
  // place.
  xor_archive_copy(buffer, buffer, length, position, key);
}
