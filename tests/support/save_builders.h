// Builders of the save files for tests: the general file, a slot file, the
// side-episode (zapping) file and the suspend file.  Each field is placed from
// this file's own table of offsets, so a reader or writer that puts a field
// elsewhere disagrees with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct FieldPlace {
  const char* name;
  std::size_t offset;
  std::size_t size;   // bytes
};

// The records: their fields in file order and their sizes.
struct SaveRecordShape {
  const char* record;
  std::size_t size;
  std::vector<FieldPlace> fields;
};
const SaveRecordShape& general_file_shape();       // 154,956 bytes
const SaveRecordShape& slot_file_shape();          // 34,132 bytes
const SaveRecordShape& zapping_file_shape();       // 808 bytes (the suspend's is its first 40)
const SaveRecordShape& suspend_file_shape();       // 41,620 bytes

const FieldPlace& field_place(const SaveRecordShape& shape, const std::string& field);

class SaveFileBuilder {
 public:
  explicit SaveFileBuilder(const SaveRecordShape& shape);   // all zero
  // The index-th 32-bit word of a field.
  SaveFileBuilder& word(const std::string& field, std::size_t index, std::int32_t value);
  // Every word of a field: first, first + step, ...
  SaveFileBuilder& words(const std::string& field, std::int32_t first, std::int32_t step = 1);
  // A text field's bytes, zero-filled after them and cut at the field's end (no
  // zero byte when they fill it).
  SaveFileBuilder& text(const std::string& field, const std::string& bytes);
  const std::string& bytes() const { return bytes_; }

 private:
  const SaveRecordShape& shape_;
  std::string bytes_;
};

// Reading fields back out of a file's bytes.
std::int32_t field_word(const SaveRecordShape& shape, const std::string& bytes, const std::string& field,
                        std::size_t index = 0);
// The field's bytes up to its first zero byte.
std::string field_text(const SaveRecordShape& shape, const std::string& bytes, const std::string& field);

}  // namespace support
