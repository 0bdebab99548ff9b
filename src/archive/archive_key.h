// The archive key: derivation from the key string and the XOR that scrambles and
// unscrambles every region of an archive file.
#pragma once

#include <cstdint>

inline constexpr int kArchiveKeySize = 12;

struct ArchiveKey {
  std::uint8_t bytes[kArchiveKeySize];
};

// The key string the game's archives are made with (a build setting).
const char* default_archive_key_string();

// Fills the 12 key bytes from a key string (null or empty: the fill bytes), then
// transforms each byte by the operation of its position.
void derive_archive_key(const char* key_string, ArchiveKey* out);
// The fixed key tried when an archive's magic does not come out with the derived one.
void fallback_archive_key(ArchiveKey* out);
// The 12 bytes before the per-position transform (the repeated key string, or the
// fill bytes); exposed so that the fill rule can be checked on its own.
void fill_archive_key(const char* key_string, ArchiveKey* out);

// buffer[i] ^= key[(position + i) % 12].  The same call scrambles and unscrambles.
void xor_archive_data(void* buffer, std::uint64_t length, std::uint64_t position,
                      const ArchiveKey& key);
// destination[i] = source[i] ^ key[(position + i) % 12]; the two may be the same.
void xor_archive_copy(void* destination, const void* source, std::uint64_t length,
                      std::uint64_t position, const ArchiveKey& key);
