/*
 * Describes four save records as ordered tables of named fields, each an offset and a byte size,
 * and builds or reads record bytes through those tables. The shape functions return function-local
 * statics, built on first call and kept for the rest of the program, so SaveFileBuilder can hold a
 * reference to its shape. A builder starts as a zero-filled string of the record's size. Each
 * setter looks its field up by name with field_place and writes inside that field, and bytes()
 * hands out the result. field_word and field_text read the same places back from any byte string,
 * and an unknown field name throws std::invalid_argument everywhere.
 */
#include "support/save_builders.h"

#include <stdexcept>

#include "support/progress_builders.h"

namespace support {

const SaveRecordShape& general_file_shape() {
  // The fields tile the record without gaps: each offset is the previous offset plus its size, and
  // 154920 + 36 gives the record size 154956.
  static const SaveRecordShape shape{"general file", 154956,
                                     {{"slot_state", 0, 12},
                                      {"slot_texts", 12, 32000},
                                      {"viewed_pages_copy", 32012, 122880},
                                      {"slot_play_seconds", 154892, 12},
                                      {"save_cursor", 154904, 4},
                                      {"slot_player_graphic", 154908, 12},
                                      {"slot_faces", 154920, 36}}};
  return shape;
}

const SaveRecordShape& slot_file_shape() {
  // The first seven fields, header through inventory, sit at the same offsets as in the suspend
  // file; the two records part only after inventory ends at 6740.
  static const SaveRecordShape shape{"slot file", 34132,
                                     {{"header", 0, 80},
                                      {"map_name", 80, 512},
                                      {"flags_low", 592, 1024},
                                      {"music_name", 1616, 512},
                                      {"ambient_name", 2128, 512},
                                      {"map_shade_target", 2640, 4},
                                      {"inventory", 2644, 4096},
                                      {"party_graphics", 6740, 20},
                                      {"party_name_0", 6760, 256},
                                      {"party_name_1", 7016, 256},
                                      {"party", 7272, 20},
                                      {"chaser_block", 7292, 40},
                                      {"chaser_graphic", 7332, 256},
                                      {"chaser_map", 7588, 256},
                                      {"party_inventory_0", 7844, 5000},
                                      {"party_inventory_1", 12844, 5000},
                                      {"party_inventory_2", 17844, 5000},
                                      {"party_inventory_3", 22844, 5000},
                                      {"party_inventory_4", 27844, 5000},
                                      {"party_set", 32844, 4},
                                      {"flags_high", 32848, 1024},
                                      {"party_name_2", 33872, 256},
                                      {"chaser_placed", 34128, 4}}};
  return shape;
}

const SaveRecordShape& zapping_file_shape() {
  // Ten fields end at 40 + 3 * 256 = 808, and the first seven of them fit in 40 bytes.
  static const SaveRecordShape shape{"zapping file", 808,
                                     {{"zap_stored_pos", 0, 8},
                                      {"zap_stored_graphic", 8, 4},
                                      {"zap_stored_facing", 12, 4},
                                      {"zap_target_map", 16, 4},
                                      {"zap_stored_party", 20, 12},
                                      {"zap_stored_chapter", 32, 4},
                                      {"zapping_active", 36, 4},
                                      {"zap_stored_name_0", 40, 256},
                                      {"zap_stored_name_1", 296, 256},
                                      {"zap_stored_name_2", 552, 256}}};
  return shape;
}

const SaveRecordShape& suspend_file_shape() {
  // These fields are also tiled without gaps and end at 41616 + 4 = 41620.
  static const SaveRecordShape shape{"suspend file", 41620,
                                     {{"header", 0, 80},
                                      {"map_name", 80, 512},
                                      {"flags_low", 592, 1024},
                                      {"music_name", 1616, 512},
                                      {"ambient_name", 2128, 512},
                                      {"map_shade_target", 2640, 4},
                                      {"inventory", 2644, 4096},
                                      {"event_states", 6740, 5120},
                                      {"event_pos", 11860, 512},
                                      {"event_enabled", 12372, 256},
                                      {"event_done", 12628, 256},
                                      {"se_loop_flags", 12884, 1024},
                                      {"play_seconds", 13908, 4},
                                      {"hp", 13912, 4},
                                      {"party_graphics", 13916, 20},
                                      {"party_name_0", 13936, 256},
                                      {"party_name_1", 14192, 256},
                                      {"party_name_2", 14448, 256},
                                      {"party", 14704, 20},
                                      {"point_bgm_file", 14724, 256},
                                      {"point_bgm_block", 14980, 40},
                                      {"chaser_block", 15020, 40},
                                      {"chaser_graphic", 15060, 256},
                                      {"chaser_map", 15316, 256},
                                      {"rain_on", 15572, 4},
                                      {"player_anim_speed", 15576, 4},
                                      {"light_radius", 15580, 4},
                                      {"darkness_mode", 15584, 4},
                                      {"party_inventory_0", 15588, 5000},
                                      {"party_inventory_1", 20588, 5000},
                                      {"party_inventory_2", 25588, 5000},
                                      {"party_inventory_3", 30588, 5000},
                                      {"party_inventory_4", 35588, 5000},
                                      {"party_set", 40588, 4},
                                      {"flags_high", 40592, 1024},
                                      {"chaser_placed", 41616, 4}}};
  return shape;
}

const FieldPlace& field_place(const SaveRecordShape& shape, const std::string& field) {
  // This is a linear search by name in which the first field with that name wins; the exception
  // text names both the record and the field.
  for (const FieldPlace& place : shape.fields)
    if (field == place.name) return place;
  throw std::invalid_argument(std::string(shape.record) + " has no field " + field);
}

// The shape is held by reference, so it must outlive the builder; the statics behind the four
// shape functions do.
SaveFileBuilder::SaveFileBuilder(const SaveRecordShape& shape) : shape_(shape), bytes_(shape.size, '\0') {}

SaveFileBuilder& SaveFileBuilder::word(const std::string& field, std::size_t index, std::int32_t value) {
  const FieldPlace& place = field_place(shape_, field);
  // A word must end inside its field: for the 12-byte slot_state, index 2 ends at 12 and passes,
  // while index 3 ends at 16 and throws std::out_of_range.
  if (4 * index + 4 > place.size) throw std::out_of_range(field + ": word beyond the field");
  put_i32(bytes_, place.offset + 4 * index, value);
  return *this;
}

SaveFileBuilder& SaveFileBuilder::words(const std::string& field, std::int32_t first, std::int32_t step) {
  const FieldPlace& place = field_place(shape_, field);
  // Writes size / 4 words; on the 20-byte party field, words("party", 7, 2) writes 7, 9, 11, 13
  // and 15.
  for (std::size_t i = 0; i < place.size / 4; ++i) put_i32(bytes_, place.offset + 4 * i, first + step * static_cast<std::int32_t>(i));
  return *this;
}

SaveFileBuilder& SaveFileBuilder::text(const std::string& field, const std::string& bytes) {
  const FieldPlace& place = field_place(shape_, field);
  const std::size_t n = bytes.size() < place.size ? bytes.size() : place.size;
  // The whole field is zeroed first, so a shorter text leaves no tail of an earlier one. Then at
  // most the field's size is copied, so 300 bytes put into a 256-byte name keep 256 bytes and no
  // zero byte.
  bytes_.replace(place.offset, place.size, std::string(place.size, '\0'));
  bytes_.replace(place.offset, n, bytes, 0, n);
  return *this;
}

std::int32_t field_word(const SaveRecordShape& shape, const std::string& bytes, const std::string& field,
                        std::size_t index) {
  const FieldPlace& place = field_place(shape, field);
  // Reads from the same place word() writes to: offset + 4 * index.
  return get_i32(bytes, place.offset + 4 * index);
}

std::string field_text(const SaveRecordShape& shape, const std::string& bytes, const std::string& field) {
  const FieldPlace& place = field_place(shape, field);
  const std::string raw = bytes.substr(place.offset, place.size);
  // find returns npos when the field has no zero byte, and substr(0, npos) then keeps the whole
  // field. The first substr throws std::out_of_range when the offset lies past the end of bytes.
  return raw.substr(0, raw.find('\0'));
}

}  // namespace support
