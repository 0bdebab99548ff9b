// Builders of the progress files for tests: "save_data/game_data.dat" and a
// chapter's viewed-page file.  Every field is placed at its byte offset here on
// its own, so a reader or writer that places a field wrongly disagrees with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace support {

class GameDataBuilder {
 public:
  static constexpr std::size_t kFileBytes = 2228;
  static constexpr std::size_t kVersionAt = 0;
  static constexpr std::size_t kEndingsHeadAt = 4;
  static constexpr std::size_t kTextAt = 204;
  static constexpr std::size_t kTextBytes = 1024;
  static constexpr std::size_t kNameTagsAt = 1228;
  static constexpr std::size_t kEndingsAt = 1628;
  static constexpr std::size_t kUnlockNoticesAt = 2028;

  GameDataBuilder();  // version 3, everything else zero

  GameDataBuilder& version(std::int32_t value);
  GameDataBuilder& endings_head(std::size_t index, std::int32_t value);   // 0..49
  GameDataBuilder& ending(std::size_t index, std::int32_t value);         // 0..99
  GameDataBuilder& name_tag(std::size_t index, std::int32_t value);       // 0..99
  GameDataBuilder& unlock_notice(std::size_t index, std::int32_t value);  // 0..49
  // The text block's bytes, zero-padded (cut at 1024; no zero byte is added when
  // they fill the block).
  GameDataBuilder& text(const std::string& bytes);
  // The 32-bit word at a byte offset.
  GameDataBuilder& word_at(std::size_t offset, std::int32_t value);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class ChkPageBuilder {
 public:
  static constexpr std::size_t kFileBytes = 122880;

  ChkPageBuilder();  // every page unread
  // The mark of one event page, at (map x 640 + event x 10 + page) x 4.
  ChkPageBuilder& viewed(int map, int event, int page, std::int32_t value = 1);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A little-endian 32-bit word into bytes at offset.
void put_i32(std::string& bytes, std::size_t offset, std::int32_t value);
std::int32_t get_i32(const std::string& bytes, std::size_t offset);

}  // namespace support
