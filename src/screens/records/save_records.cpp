// The field lists of the save files.
#include "screens/records/save_records.h"

#include <algorithm>
#include <iterator>

#include "field/data/map_data.h"
#include "platform/platform.h"
#include "runtime/data_names.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Both blocks are 40-byte fields, which hold ten 4-byte words. put_block writes its named values
// and fills the rest of the ten with zeros.
constexpr int kBlockWords = 10;      // the point-music and chaser blocks: named words, then zeros

// Takes the words of a block the file holds into the targets, in order.
void get_block(const unsigned char* at, int present, std::int32_t* const* targets, int count) {
  // A word is taken only when all four of its bytes are present. For example, present 10 fills the
  // first two targets (8 bytes), and the third and later targets keep their values.
  for (int i = 0; i < count && 4 * i + 4 <= present; ++i) *targets[i] = get_word(at + 4 * i);
}

// Writes exactly 40 bytes and ignores the field's size, so every field using it must be at least
// 40 bytes. Values past the tenth are never written.
void put_block(unsigned char* at, const std::int32_t* values, int count) {
  for (int i = 0; i < kBlockWords; ++i) put_word(at + 4 * i, i < count ? values[i] : 0);
}

// ---- names of indices
void put_map_name(unsigned char* at, int size) { put_text(at, size, line_or_empty(map_names, shown_map)); }
// Writing names shown_map, but reading sets current_map. When the text matches no entry of
// map_names, current_map is left as it was.
void get_map_name(const unsigned char* at, int present) {
  const int map = find_line(map_names, get_text(at, present));
  if (map >= 0) current_map = map;
}

// An index outside chara_names is written as an empty text, through line_or_empty.
void put_chaser_graphic(unsigned char* at, int size) {
  put_text(at, size, line_or_empty(chara_names, chaser.graphic));
}
// Only a name found in chara_names changes chaser.graphic. The first matching entry wins.
void get_chaser_graphic(const unsigned char* at, int present) {
  const int graphic = find_line(chara_names, get_text(at, present));
  if (graphic >= 0) chaser.graphic = graphic;
}

void put_chaser_map(unsigned char* at, int size) { put_text(at, size, line_or_empty(map_names, chaser.map)); }
// Like get_map_name, but for the chaser's map. An unmatched name keeps chaser.map as it was.
void get_chaser_map(const unsigned char* at, int present) {
  const int map = find_line(map_names, get_text(at, present));
  if (map >= 0) chaser.map = map;
}

// ---- music
// The slot file keeps a channel's music while it is audible and stays so.
bool audible_for_slot(const MusicChannel& c) {
  // Volume and mode must be nonzero, and the channel must not be stepping toward a zero target.
  // For example, target 0 with step 3 is a fade-out and is dropped, while target 0 with step 0 is
  // kept.
  return c.volume != 0 && c.mode != 0 && (c.target != 0 || c.step == 0);
}
// The suspend file keeps it while it sounds looped and is not fading out.  The
// music a jingle holds silent sounds by what the jingle hands it back at, and
// music the jingle has just handed back sounds while it fades in from silence.
bool audible_for_suspend(const MusicChannel& c, bool held_by_jingle) {
  // While a jingle holds channel 0, its own volume is not looked at. Only the jingle's
  // saved_percent and the looped mode count.
  if (held_by_jingle) return jingle_state.saved_percent > 0 && c.mode == 1;
  const bool fading_in = c.target > 0 && c.step > 0;
  // A zero volume still counts when fading in (target and step both positive). A nonzero step
  // toward target 0 excludes the channel whatever its volume. For example, volume 0, target 80,
  // step 2, mode 1 is kept.
  return (c.volume != 0 || fading_in) && !(c.target == 0 && c.step != 0) && c.mode == 1;
}

// Channel 0 is the music field and channel 1 the ambient field in both layouts. A channel that
// does not pass the check is written as an empty name.
template <int kChannel>
void put_slot_music(unsigned char* at, int size) {
  const MusicChannel& c = music_channels[kChannel];
  put_text(at, size, audible_for_slot(c) ? c.base_name : std::wstring());
}
template <int kChannel>
void put_suspend_music(unsigned char* at, int size) {
  const MusicChannel& c = music_channels[kChannel];
  // Only channel 0 can be held by a jingle. Channel 1 is always judged by its own fade.
  const bool held_by_jingle = kChannel == 0 && jingle_state.active == 1;
  put_text(at, size, audible_for_suspend(c, held_by_jingle) ? c.base_name : std::wstring());
}
// A name from a file that would reach outside the game's folders names nothing.
std::wstring safe_name(const std::wstring& name) { return data_name_is_safe(name) ? name : std::wstring(); }

// The name is read through safe_name, so a name that fails data_name_is_safe leaves the channel
// with an empty base_name.
template <int kChannel>
void get_music(const unsigned char* at, int present) {
  music_channels[kChannel].base_name = safe_name(get_text(at, present));
}

// ---- blocks
void put_chaser_block(unsigned char* at, int) {
  // The order here must match the targets in get_chaser_block. The five words are followed by five
  // zeros.
  const std::int32_t values[] = {chaser.x, chaser.y, chaser.enabled, chaser.entry_x, chaser.entry_y};
  put_block(at, values, 5);
}
void get_chaser_block(const unsigned char* at, int present) {
  std::int32_t* const targets[] = {&chaser.x, &chaser.y, &chaser.enabled, &chaser.entry_x, &chaser.entry_y};
  // A cut block takes only its whole words, as in get_block.
  get_block(at, present, targets, 5);
  // The chaser stands on the map: its positions are brought onto it.
  for (std::int32_t* position : {&chaser.x, &chaser.y, &chaser.entry_x, &chaser.entry_y})
    *position = clamp_to_map(*position);
}

void put_point_bgm_block(unsigned char* at, int) {
  const std::int32_t values[] = {point_bgm.tile_x, point_bgm.tile_y, point_bgm.enabled};
  put_block(at, values, 3);
}
void get_point_bgm_block(const unsigned char* at, int present) {
  std::int32_t* const targets[] = {&point_bgm.tile_x, &point_bgm.tile_y, &point_bgm.enabled};
  get_block(at, present, targets, 3);
}

// Written as held. Only the reading side passes the name through safe_name.
void put_point_bgm_file(unsigned char* at, int size) { put_text(at, size, point_bgm.file_name); }
void get_point_bgm_file(const unsigned char* at, int present) {
  point_bgm.file_name = safe_name(get_text(at, present));
}

// One global serves as both source and target, so a field is read back where it was written from.
constexpr RecordField words(const char* name, int offset, int size, void* global) {
  return {name, offset, size, FieldKind::Words, global, global};
}
constexpr RecordField positions(const char* name, int offset, int size, void* global) {
  return {name, offset, size, FieldKind::Positions, global, global};
}
// Only the text pointer is set. from and into stay null, so the codec uses the wstring alone.
constexpr RecordField text(const char* name, int offset, int size, std::wstring& global) {
  return {name, offset, size, FieldKind::Text, nullptr, nullptr, &global};
}
constexpr RecordField lines(const char* name, int offset, int size, LineList& global) {
  return {name, offset, size, FieldKind::Lines, nullptr, nullptr, nullptr, &global};
}
// Both function pointers are set. The codec calls put on encode and get on decode.
constexpr RecordField custom(const char* name, int offset, int size, void (*put)(unsigned char*, int),
                             void (*get)(const unsigned char*, int)) {
  return {name, offset, size, FieldKind::Custom, nullptr, nullptr, nullptr, nullptr, put, get};
}

// The fields are contiguous and end at 154956, which is kGeneralFileSize. The 9 words of
// slot_faces are indexed by face_index in the screen: two faces per slot, then the third faces.
constexpr RecordField kGeneralFields[] = {
    words("slot_state", 0, 12, slot_state),
    lines("slot_texts", 12, 32000, slot_texts),
    words("viewed_pages_copy", 32012, 122880, viewed_pages_copy),
    words("slot_play_seconds", 154892, 12, slot_play_seconds),
    words("save_cursor", 154904, 4, &save_cursor),
    words("slot_player_graphic", 154908, 12, slot_player_graphic),
    words("slot_faces", 154920, 36, slot_faces),
};

// The fields are contiguous, and chaser_placed ends at 34132, which is kSlotFileSize. The header
// and map name fill the first 592 bytes (kSaveHeadBytes). flags is split into two 256-word halves
// (flags and flags + 256), with other fields between them.
constexpr RecordField kSlotFields[] = {
    words("header", 0, 80, save_header),
    custom("map_name", 80, 512, put_map_name, get_map_name),
    words("flags_low", 592, 1024, flags),
    custom("music_name", 1616, 512, put_slot_music<0>, get_music<0>),
    custom("ambient_name", 2128, 512, put_slot_music<1>, get_music<1>),
    words("map_shade_target", 2640, 4, &map_shade_target),
    lines("inventory", 2644, 4096, inventory),
    words("party_graphics", 6740, 20, party_graphics),
    text("party_name_0", 6760, 256, party_names[0]),
    text("party_name_1", 7016, 256, party_names[1]),
    words("party", 7272, 20, party),
    custom("chaser_block", 7292, 40, put_chaser_block, get_chaser_block),
    custom("chaser_graphic", 7332, 256, put_chaser_graphic, get_chaser_graphic),
    custom("chaser_map", 7588, 256, put_chaser_map, get_chaser_map),
    lines("party_inventory_0", 7844, 5000, party_inventories[0]),
    lines("party_inventory_1", 12844, 5000, party_inventories[1]),
    lines("party_inventory_2", 17844, 5000, party_inventories[2]),
    lines("party_inventory_3", 22844, 5000, party_inventories[3]),
    lines("party_inventory_4", 27844, 5000, party_inventories[4]),
    words("party_set", 32844, 4, &party_set),
    words("flags_high", 32848, 1024, flags + 256),
    text("party_name_2", 33872, 256, party_names[2]),
    words("chaser_placed", 34128, 4, &chaser_placed),
};

// The same list serves the slot's and the suspend's side-episode layouts. The first 40 bytes are
// the record proper (kZappingRecordBytes), and the three names end at 808. zap_stored_pos is read
// as positions, so both of its words are held within the limit.
constexpr RecordField kZappingFields[] = {
    positions("zap_stored_pos", 0, 8, zap_stored_pos),
    words("zap_stored_graphic", 8, 4, &zap_stored_graphic),
    words("zap_stored_facing", 12, 4, &zap_stored_facing),
    words("zap_target_map", 16, 4, &zap_target_map),
    words("zap_stored_party", 20, 12, zap_stored_party),
    words("zap_stored_chapter", 32, 4, &zap_stored_chapter),
    words("zapping_active", 36, 4, &zapping_active),
    // The record goes on with the stored names.
    text("zap_stored_name_0", 40, 256, zap_stored_names[0]),
    text("zap_stored_name_1", 296, 256, zap_stored_names[1]),
    text("zap_stored_name_2", 552, 256, zap_stored_names[2]),
};

// The first 6740 bytes match kSlotFields field for field. Only the music writers differ: they use
// the suspend's audibility rule. The last field ends at 41620, which is kSuspendFileSize.
constexpr RecordField kSuspendFields[] = {
    words("header", 0, 80, save_header),
    custom("map_name", 80, 512, put_map_name, get_map_name),
    words("flags_low", 592, 1024, flags),
    custom("music_name", 1616, 512, put_suspend_music<0>, get_music<0>),
    custom("ambient_name", 2128, 512, put_suspend_music<1>, get_music<1>),
    words("map_shade_target", 2640, 4, &map_shade_target),
    lines("inventory", 2644, 4096, inventory),
    // The events go to the staging tables; the main loop applies them at the next
    // map initialisation.
    RecordField{"event_states", 6740, 5120, FieldKind::Words, event_states, staged_event_states},
    RecordField{"event_pos", 11860, 512, FieldKind::Positions, event_pos, staged_event_pos},
    RecordField{"event_enabled", 12372, 256, FieldKind::Words, event_enabled_snapshot, staged_event_enabled},
    RecordField{"event_done", 12628, 256, FieldKind::Words, event_done, staged_event_done},
    words("se_loop_flags", 12884, 1024, se_loop_flags),
    words("play_seconds", 13908, 4, &play_seconds),
    words("hp", 13912, 4, &hp),
    words("party_graphics", 13916, 20, party_graphics),
    text("party_name_0", 13936, 256, party_names[0]),
    text("party_name_1", 14192, 256, party_names[1]),
    text("party_name_2", 14448, 256, party_names[2]),
    words("party", 14704, 20, party),
    custom("point_bgm_file", 14724, 256, put_point_bgm_file, get_point_bgm_file),
    custom("point_bgm_block", 14980, 40, put_point_bgm_block, get_point_bgm_block),
    custom("chaser_block", 15020, 40, put_chaser_block, get_chaser_block),
    custom("chaser_graphic", 15060, 256, put_chaser_graphic, get_chaser_graphic),
    custom("chaser_map", 15316, 256, put_chaser_map, get_chaser_map),
    words("rain_on", 15572, 4, &rain_on),
    words("player_anim_speed", 15576, 4, &player_anim_speed),
    words("light_radius", 15580, 4, &light_radius),
    words("darkness_mode", 15584, 4, &darkness_mode),
    lines("party_inventory_0", 15588, 5000, party_inventories[0]),
    lines("party_inventory_1", 20588, 5000, party_inventories[1]),
    lines("party_inventory_2", 25588, 5000, party_inventories[2]),
    lines("party_inventory_3", 30588, 5000, party_inventories[3]),
    lines("party_inventory_4", 35588, 5000, party_inventories[4]),
    words("party_set", 40588, 4, &party_set),
    words("flags_high", 40592, 1024, flags + 256),
    words("chaser_placed", 41616, 4, &chaser_placed),
};

// chapter_name fills the %s of the format; the slot number fills the %d of slot_path.
std::wstring chapter_path(const wchar_t* format) { return wformat(format, chapter_name.c_str()); }
std::wstring slot_path(const wchar_t* format, int slot) { return wformat(format, chapter_name.c_str(), slot); }

}  // namespace

// Each count is taken from its array, so adding a field needs no count change. The two
// side-episode layouts share one field list and have equal sizes.
const RecordLayout kGeneralLayout = {kGeneralFields, static_cast<int>(std::size(kGeneralFields)), kGeneralFileSize};
const RecordLayout kSlotLayout = {kSlotFields, static_cast<int>(std::size(kSlotFields)), kSlotFileSize};
const RecordLayout kZappingSlotLayout = {kZappingFields, static_cast<int>(std::size(kZappingFields)),
                                         kZappingSlotFileSize};
const RecordLayout kSuspendLayout = {kSuspendFields, static_cast<int>(std::size(kSuspendFields)), kSuspendFileSize};
const RecordLayout kZappingSuspendLayout = {kZappingFields, static_cast<int>(std::size(kZappingFields)),
                                            kZappingSuspendFileSize};

std::wstring general_file_path() { return chapter_path(L"save_data/%s_save_data_general.dat"); }
std::wstring slot_file_path(int slot) { return slot_path(L"save_data/%s_save_data_local%d.dat", slot); }
std::wstring zapping_slot_file_path(int slot) { return slot_path(L"save_data/%s_save_zapping_local%d.dat", slot); }
std::wstring suspend_file_path() { return chapter_path(L"save_data/%s_save_tyukan.dat"); }
std::wstring zapping_suspend_file_path() { return chapter_path(L"save_data/%s_save_zapping_tyukan.dat"); }

// The whole header (80 bytes, 20 words) is zeroed first, so only words 0 to 3 carry values.
void fill_save_header() {
  std::fill(std::begin(save_header), std::end(save_header), 0);
  save_header[0] = player_x;
  save_header[1] = player_y;
  save_header[2] = player_graphic;
  save_header[3] = endings_mask;
}

// A negative or past-the-end index gives an empty text rather than reading outside the list.
std::wstring line_or_empty(const LineList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(index)];
}

// With duplicate entries, the lowest index is returned.
int find_line(const LineList& list, const std::wstring& text) {
  const auto it = std::find(list.begin(), list.end(), text);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
