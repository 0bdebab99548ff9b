// The save records: every field of the four layouts against the offsets of the
// test builders, fields read from files the builders make and written where the
// builders read them, round trips, and texts kept within their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screens/records/record_codec.h"
#include "screens/records/save_records.h"
#include "support/field_data_builders.h"
#include "support/save_builders.h"
#include "save_fixture.h"

namespace {

using support::SaveFileBuilder;
using support::SaveRecordShape;
using support::sjis;

// Copies the bytes one for one, so any byte value, including zero and the high bytes of
// double-byte text, passes through unchanged to or from the builder's string.
std::string as_string(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<unsigned char> as_bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// Adds nothing to SaveFixture; every test below runs with that fixture's setup.
class SaveRecords : public SaveFixture {};

// Pairs a codec layout with the builder's shape for the same file. Two layouts may share one
// shape, as the zapping slot and suspend layouts do.
struct LayoutCase {
  const RecordLayout* layout;
  const SaveRecordShape* shape;
  // Compared with the layout's own count before either field table is indexed.
  std::size_t fields;   // of the shape the layout covers
};

// A field's global as the test names it: `count` words (pixel positions when
// `positions`), or a text, or a line list.
struct Landing {
  // At most one of `words`, `text` and `lines` is set; the test looks at them in that order.
  std::int32_t* words = nullptr;
  std::size_t count = 0;
  bool positions = false;
  std::wstring* text = nullptr;
  LineList* lines = nullptr;
};
// Put in every word of a global before decoding, so a word the record does not write stays at this
// value and no longer matches the file.
constexpr std::int32_t kUntouched = -123456789;

// For a slice of a larger array, such as either 256-word half of `flags`.
Landing words_at(std::int32_t* first, std::size_t count) { return {first, count}; }
template <class T>
Landing words_of(T& global) {
  // The global must be whole 32-bit words: a 5-word int32 array gives a count of 5.
  static_assert(sizeof(T) % 4 == 0);
  // Views the global's storage as consecutive int32 words, whatever its declared type.
  return {reinterpret_cast<std::int32_t*>(&global), sizeof(T) / 4};
}
template <class T>
Landing positions_of(T& global) {
  // Same words as words_of, only marked so the test writes pixel positions instead of counting
  // values.
  Landing l = words_of(global);
  l.positions = true;
  return l;
}
// Aggregate order is words, count, positions, text, lines, so only the text pointer is set.
Landing text_of(std::wstring& global) { return {nullptr, 0, false, &global}; }
Landing lines_of(LineList& global) { return {nullptr, 0, false, nullptr, &global}; }

// The words of the global against those of the field in the file; the first that
// differs.
::testing::AssertionResult words_match(const Landing& to, const SaveRecordShape& shape, const std::string& file,
                                       const std::string& field) {
  // `to.count` has already been asserted equal to the field's size / 4, so neither side is read
  // past its end.
  for (std::size_t k = 0; k < to.count; ++k) {
    // Read through the builder's shape, not the codec's layout, so the two are checked
    // independently.
    const std::int32_t in_file = support::field_word(shape, file, field, k);
    if (to.words[k] != in_file)
      return ::testing::AssertionFailure() << "word " << k << " of " << field << ": read " << to.words[k]
                                           << ", the file holds " << in_file;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// Every layout is checked field by field against the builder's shape, and each field is decoded
// alone from a file the builder made.
TEST_F(SaveRecords, EveryFieldLiesWhereTheFileHasIt) {
  // The zapping shape appears twice because the slot and the suspend zapping layouts describe the
  // same file.
  const std::vector<LayoutCase> cases = {
      {&kGeneralLayout, &support::general_file_shape(), 7},
      {&kSlotLayout, &support::slot_file_shape(), 23},
      {&kZappingSlotLayout, &support::zapping_file_shape(), 10},
      {&kZappingSuspendLayout, &support::zapping_file_shape(), 10},
      {&kSuspendLayout, &support::suspend_file_shape(), 36},
  };
  // The fields whose bytes the record turns into other values: what a file
  // holding only that field gives.
  struct Probe {
    // Writes the field's bytes into the builder.
    std::function<void(SaveFileBuilder&)> mark;
    // Runs after decoding and checks the converted value.
    std::function<void()> check;
  };
  // Fields in this map skip the word, text and line check below. Map names become indices ("Attic"
  // gives 2, "Cellar" gives 1), graphic names become numbers, and music names go into the
  // channels.
  const std::map<std::string, Probe> probes = {
      {"map_name", {[](SaveFileBuilder& b) { b.text("map_name", sjis(L"Attic")); },
                    [] { EXPECT_EQ(current_map, 2); }}},
      {"music_name", {[](SaveFileBuilder& b) { b.text("music_name", sjis(L"night.ogg")); },
                      [] { EXPECT_EQ(music_channels[0].base_name, L"night.ogg"); }}},
      {"ambient_name", {[](SaveFileBuilder& b) { b.text("ambient_name", sjis(L"wind.ogg")); },
                        [] { EXPECT_EQ(music_channels[1].base_name, L"wind.ogg"); }}},
      {"chaser_block", {[](SaveFileBuilder& b) { b.words("chaser_block", 300, 10); },
                        [] {
                          // The block is written as 300, 310, 320, and so on. x is word 0, and
                          // entry_y is word 4: 300 + 4 * 10 = 340.
                          EXPECT_EQ(chaser.x, 300);
                          EXPECT_EQ(chaser.entry_y, 340);
                        }}},
      {"chaser_graphic", {[](SaveFileBuilder& b) { b.text("chaser_graphic", sjis(L"ghost.png")); },
                          [] { EXPECT_EQ(chaser.graphic, 2); }}},
      {"chaser_map", {[](SaveFileBuilder& b) { b.text("chaser_map", sjis(L"Cellar")); },
                      [] { EXPECT_EQ(chaser.map, 1); }}},
      {"point_bgm_file", {[](SaveFileBuilder& b) { b.text("point_bgm_file", sjis(L"point.ogg")); },
                          [] { EXPECT_EQ(point_bgm.file_name, L"point.ogg"); }}},
      {"point_bgm_block", {[](SaveFileBuilder& b) { b.words("point_bgm_block", 7, 1); },
                           [] {
                             // The block is 7, 8, 9, …; tile_x is word 0 and enabled is word 2,
                             // which holds 9.
                             EXPECT_EQ(point_bgm.tile_x, 7);
                             EXPECT_EQ(point_bgm.enabled, 9);
                           }}},
  };
  // Where every other field lands, named here rather than taken from the
  // layouts: words (positions: pixel positions on the map), a text or a line list.
  const std::map<std::string, Landing> landings = {
      {"slot_state", words_of(slot_state)},
      {"slot_texts", lines_of(slot_texts)},
      {"viewed_pages_copy", words_of(viewed_pages_copy)},
      {"slot_play_seconds", words_of(slot_play_seconds)},
      {"save_cursor", words_of(save_cursor)},
      {"slot_player_graphic", words_of(slot_player_graphic)},
      {"slot_faces", words_of(slot_faces)},
      {"header", words_of(save_header)},
      {"flags_low", words_at(flags, 256)},
      {"flags_high", words_at(flags + 256, 256)},
      {"map_shade_target", words_of(map_shade_target)},
      {"inventory", lines_of(inventory)},
      {"party_graphics", words_of(party_graphics)},
      {"party_name_0", text_of(party_names[0])},
      {"party_name_1", text_of(party_names[1])},
      {"party_name_2", text_of(party_names[2])},
      {"party", words_of(party)},
      {"party_inventory_0", lines_of(party_inventories[0])},
      {"party_inventory_1", lines_of(party_inventories[1])},
      {"party_inventory_2", lines_of(party_inventories[2])},
      {"party_inventory_3", lines_of(party_inventories[3])},
      {"party_inventory_4", lines_of(party_inventories[4])},
      {"party_set", words_of(party_set)},
      {"chaser_placed", words_of(chaser_placed)},
      {"zap_stored_pos", positions_of(zap_stored_pos)},
      {"zap_stored_graphic", words_of(zap_stored_graphic)},
      {"zap_stored_facing", words_of(zap_stored_facing)},
      {"zap_target_map", words_of(zap_target_map)},
      {"zap_stored_party", words_of(zap_stored_party)},
      {"zap_stored_chapter", words_of(zap_stored_chapter)},
      {"zapping_active", words_of(zapping_active)},
      {"zap_stored_name_0", text_of(zap_stored_names[0])},
      {"zap_stored_name_1", text_of(zap_stored_names[1])},
      {"zap_stored_name_2", text_of(zap_stored_names[2])},
      // The suspend file's events go to the staging tables, not the live ones.
      {"event_states", words_of(staged_event_states)},
      {"event_pos", positions_of(staged_event_pos)},
      {"event_enabled", words_of(staged_event_enabled)},
      {"event_done", words_of(staged_event_done)},
      {"se_loop_flags", words_of(se_loop_flags)},
      {"play_seconds", words_of(play_seconds)},
      {"hp", words_of(hp)},
      {"rain_on", words_of(rain_on)},
      {"player_anim_speed", words_of(player_anim_speed)},
      {"light_radius", words_of(light_radius)},
      {"darkness_mode", words_of(darkness_mode)},
  };
  // Each case runs in its own trace, so a failure names the record and then the field.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.shape->record);
    // Asserted rather than expected: both field tables are indexed by i up to `c.fields`.
    ASSERT_EQ(static_cast<std::size_t>(c.layout->count), c.fields);
    // The running end of the previous field. After the last field it must equal the layout's size.
    std::size_t end = 0;
    for (std::size_t i = 0; i < c.fields; ++i) {
      const RecordField& mine = c.layout->fields[i];
      const support::FieldPlace& theirs = c.shape->fields[i];
      SCOPED_TRACE(theirs.name);
      EXPECT_STREQ(mine.name, theirs.name);
      EXPECT_EQ(static_cast<std::size_t>(mine.offset), theirs.offset);
      EXPECT_EQ(static_cast<std::size_t>(mine.size), theirs.size);
      // The first field must start at 0, and each later one exactly where the one before it ended.
      EXPECT_EQ(theirs.offset, end);   // the fields follow each other without gaps
      end = theirs.offset + theirs.size;
      // A file holding only this field, made by the builder: the record reads it
      // into the field's own global, which held something else before.
      SaveFileBuilder b(*c.shape);
      // A text unique to the field: field 3 writes "T3". It is plain ASCII, so widening it byte by
      // byte gives what decoding should produce.
      const std::string text = "T" + std::to_string(i);
      const std::wstring wide(text.begin(), text.end());
      // Probe fields are handled first and never reach the landing lookup.
      const auto probe = probes.find(theirs.name);
      if (probe != probes.end()) {
        // Each value a probe checks is reset to something decoding must overwrite. -5 is no map or
        // graphic index the probes expect.
        current_map = -5;
        music_channels[0].base_name = music_channels[1].base_name = L"?";
        chaser = ChaserState{};
        chaser.graphic = chaser.map = -5;
        point_bgm = PointBgm{};
        probe->second.mark(b);
        // The file holds only this field's bytes; every other field is left as the builder made
        // it.
        decode_record(*c.layout, as_bytes(b.bytes()));
        probe->second.check();
        continue;
      }
      const auto landing = landings.find(theirs.name);
      // A field in the shape with neither a probe nor a landing fails here until it is named.
      ASSERT_NE(landing, landings.end()) << "no global named for " << theirs.name;
      const Landing& to = landing->second;
      // Word fields are whole 4-byte words, so a 40-byte field is 10 words.
      const std::size_t count = theirs.size / 4;
      if (to.words != nullptr) {
        // Guards the fill and the word loop below from running past the global.
        ASSERT_EQ(to.count, count);
        std::fill(to.words, to.words + count, kUntouched);
        for (std::size_t k = 0; k < count; ++k) {
          // Positions: tiles 5 to 20, in pixels, every word unlike its neighbours.
          const std::int32_t value = to.positions ? static_cast<std::int32_t>(kTileSize * (5 + k % 16))
                                                  : static_cast<std::int32_t>(1000 + 100 * i + k);
          // Written at the field's offset in the builder's shape.
          b.word(theirs.name, k, value);
        }
      } else if (to.text != nullptr) {
        *to.text = L"?";
        b.text(theirs.name, text);
      } else {
        *to.lines = {L"?"};
        // A newline in the text must split it into two lines of the list.
        b.text(theirs.name, text + "\nmore");
      }
      // The same decode for every kind of field; only the landing decides what is checked
      // afterwards.
      decode_record(*c.layout, as_bytes(b.bytes()));
      if (to.words != nullptr) {
        // The global must hold exactly the words the file holds, sentinel-free.
        EXPECT_TRUE(words_match(to, *c.shape, b.bytes(), theirs.name));
      } else if (to.text != nullptr) {
        EXPECT_EQ(*to.text, wide);
      } else {
        // The list is rebuilt from the newline-separated text: "T5\nmore" gives {"T5", "more"}.
        EXPECT_EQ(*to.lines, (LineList{wide, L"more"}));
      }
    }
    // The layout's size leaves nothing after its last field.
    EXPECT_EQ(static_cast<std::size_t>(c.layout->size), end);
  }
  // Byte sizes of the whole records, pinned so that a change to any field shows up here as well.
  EXPECT_EQ(kGeneralLayout.size, 154956);
  EXPECT_EQ(kSlotLayout.size, 34132);
  EXPECT_EQ(kZappingSlotLayout.size, 808);
  // The same size as the zapping slot record, since both use one shape.
  EXPECT_EQ(kZappingSuspendLayout.size, 808);
  EXPECT_EQ(kSuspendLayout.size, 41620);
}

// Fills most slot fields with distinct values at once, so a field read from a neighbour's bytes
// would show up.
TEST_F(SaveRecords, SlotFileFieldsAreReadFromTheirOffsets) {
  const SaveRecordShape& shape = support::slot_file_shape();
  SaveFileBuilder b(shape);
  // A start value with no step counts up by one: flags_low from 1000 gives flags[255] = 1255. The
  // header counts up by 1 from 100.
  b.words("header", 100, 1)
      .text("map_name", sjis(L"Attic"))
      .words("flags_low", 1000)
      .text("music_name", sjis(L"night.ogg"))
      .text("ambient_name", sjis(L"wind.ogg"))
      .word("map_shade_target", 0, 7700)
      .text("inventory", sjis(L"鍵\nランプ"))
      .words("party_graphics", 11)
      .text("party_name_0", sjis(L"ミナ"))
      .text("party_name_1", sjis(L"Ren"))
      .words("party", 21)
      .words("chaser_block", 300, 10)
      .text("chaser_graphic", sjis(L"ghost.png"))
      .text("chaser_map", sjis(L"Cellar"))
      .text("party_inventory_0", sjis(L"a\nb"))
      .text("party_inventory_4", sjis(L"z"))
      .word("party_set", 0, 3)
      .words("flags_high", 5000)
      .text("party_name_2", sjis(L"Sora"))
      .word("chaser_placed", 0, 1);
  // Set before decoding so that the expectation on step_left can show the record left it alone.
  chaser.step_left = -5;
  decode_record(kSlotLayout, as_bytes(b.bytes()));

  for (int i = 0; i < kSaveHeaderWords; ++i) EXPECT_EQ(save_header[i], 100 + i);
  // Comes from the map name "Attic", not from a word.
  EXPECT_EQ(current_map, 2);
  EXPECT_EQ(flags[0], 1000);
  EXPECT_EQ(flags[255], 1255);
  // flags_high fills flags 256 to 511, starting over at 5000.
  EXPECT_EQ(flags[256], 5000);
  EXPECT_EQ(flags[511], 5255);
  EXPECT_EQ(music_channels[0].base_name, L"night.ogg");
  EXPECT_EQ(music_channels[1].base_name, L"wind.ogg");
  EXPECT_EQ(map_shade_target, 7700);
  EXPECT_EQ(inventory, (LineList{L"鍵", L"ランプ"}));
  EXPECT_EQ(party_graphics[0], 11);
  EXPECT_EQ(party_graphics[4], 15);
  EXPECT_EQ(party_names[0], L"ミナ");
  EXPECT_EQ(party_names[1], L"Ren");
  EXPECT_EQ(party_names[2], L"Sora");
  EXPECT_EQ(party[0], 21);
  EXPECT_EQ(party[4], 25);
  EXPECT_EQ(chaser.x, 300);
  // Words 1 to 3 of the block (310, 320 and 330) land in y, enabled and entry_x.
  EXPECT_EQ(chaser.y, 310);
  EXPECT_EQ(chaser.enabled, 320);
  EXPECT_EQ(chaser.entry_x, 330);
  EXPECT_EQ(chaser.entry_y, 340);
  EXPECT_EQ(chaser.step_left, -5);   // the block's last five words are not read
  // "ghost.png" gives graphic 2, and "Cellar" gives map 1, as in the probes.
  EXPECT_EQ(chaser.graphic, 2);
  EXPECT_EQ(chaser.map, 1);
  EXPECT_EQ(party_inventories[0], (LineList{L"a", L"b"}));
  EXPECT_EQ(party_inventories[4], (LineList{L"z"}));
  EXPECT_EQ(party_set, 3);
  EXPECT_EQ(chaser_placed, 1);
}

// Sets every global the slot record writes, then reads the encoded bytes back through the
// builder's shape.
TEST_F(SaveRecords, SlotFileFieldsAreWrittenToTheirOffsets) {
  const SaveRecordShape& shape = support::slot_file_shape();
  for (int i = 0; i < kSaveHeaderWords; ++i) save_header[i] = 40 + i;
  // The written map name follows shown_map, not current_map: 3 is expected to come out as
  // "Garden".
  shown_map = 3;
  // flags_low word 255 is 255 * 3 = 765, and flags_high word 0 is flags[256] = 768.
  for (int i = 0; i < kFlagCount; ++i) flags[i] = i * 3;
  music_channels[0] = MusicChannel{L"BGM/night.ogg", 200000, 200000, 0, 1, 0, L"night.ogg"};
  // Target volume 0 with a negative step, so the ambient name is expected to be written empty.
  music_channels[1] = MusicChannel{L"chap1/SE/wind.ogg", 90000, 0, -500, 1, 0, L"wind.ogg"};   // fading out
  map_shade_target = 123;
  inventory = {L"Key", L"Lamp"};
  for (int k = 0; k < 5; ++k) party_graphics[k] = 60 + k, party[k] = 70 + k;
  party_names[0] = L"Ann";
  party_names[1] = L"Bo";
  party_names[2] = L"Cy";
  chaser = ChaserState{};
  // step_left is 99, yet the block's last five words are expected to be 0, because only its first
  // five come from the chaser.
  chaser.x = 1, chaser.y = 2, chaser.enabled = 1, chaser.entry_x = 4, chaser.entry_y = 5, chaser.step_left = 99;
  // Graphic 3 is expected to be written as "maid.png", and map 1 as "Cellar".
  chaser.graphic = 3;
  chaser.map = 1;
  party_inventories[2] = {L"x", L"y"};
  party_set = 2;
  chaser_placed = 1;
  // Encoding reads only globals; the byte count must match the builder's shape.
  const std::string bytes = as_string(encode_record(kSlotLayout));

  ASSERT_EQ(bytes.size(), shape.size);
  for (int i = 0; i < kSaveHeaderWords; ++i) EXPECT_EQ(support::field_word(shape, bytes, "header", i), 40 + i);
  EXPECT_EQ(support::field_text(shape, bytes, "map_name"), "Garden");
  EXPECT_EQ(support::field_word(shape, bytes, "flags_low", 255), 765);
  EXPECT_EQ(support::field_word(shape, bytes, "flags_high", 0), 768);
  EXPECT_EQ(support::field_text(shape, bytes, "music_name"), "night.ogg");
  EXPECT_EQ(support::field_text(shape, bytes, "ambient_name"), "");   // fading out: not kept
  EXPECT_EQ(support::field_word(shape, bytes, "map_shade_target"), 123);
  EXPECT_EQ(support::field_text(shape, bytes, "inventory"), "Key\nLamp");
  EXPECT_EQ(support::field_word(shape, bytes, "party_graphics", 4), 64);
  EXPECT_EQ(support::field_text(shape, bytes, "party_name_0"), "Ann");
  EXPECT_EQ(support::field_text(shape, bytes, "party_name_1"), "Bo");
  EXPECT_EQ(support::field_text(shape, bytes, "party_name_2"), "Cy");
  EXPECT_EQ(support::field_word(shape, bytes, "party", 2), 72);
  // x, y, enabled, entry_x and entry_y, then five zero words.
  const std::vector<std::int32_t> block = {1, 2, 1, 4, 5, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < block.size(); ++i)
    EXPECT_EQ(support::field_word(shape, bytes, "chaser_block", i), block[i]) << i;
  EXPECT_EQ(support::field_text(shape, bytes, "chaser_graphic"), "maid.png");
  EXPECT_EQ(support::field_text(shape, bytes, "chaser_map"), "Cellar");
  EXPECT_EQ(support::field_text(shape, bytes, "party_inventory_2"), "x\ny");
  EXPECT_EQ(support::field_text(shape, bytes, "party_inventory_3"), "");
  EXPECT_EQ(support::field_word(shape, bytes, "party_set"), 2);
  EXPECT_EQ(support::field_word(shape, bytes, "chaser_placed"), 1);
}

// Which channel states keep their music name: the slot file wants a channel
// that is audible and not fading out, the suspend file one that also loops.
TEST_F(SaveRecords, MusicNamesAreKeptOnlyForMusicThatGoesOn) {
  // Volume, target, step and mode are the channel values that decide whether the name is kept.
  struct Case {
    const char* what;
    std::int32_t volume, target, step, mode;
    bool slot_keeps, suspend_keeps;
  };
  // In these rows the slot file drops the name when the mode is 0, the volume and target are 0, or
  // the channel fades to 0. The suspend file also drops it for any mode but 1.
  const std::vector<Case> cases = {
      {"looped, steady", 100000, 100000, 0, 1, true, true},
      {"looped, fading in", 1000, 100000, 400, 1, true, true},
      {"looped, fading out", 100000, 0, -400, 1, false, false},
      {"silent", 0, 0, 0, 1, false, false},
      {"played once", 100000, 100000, 0, 0, false, false},
      {"other mode", 100000, 100000, 0, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only channel 0 varies; it feeds the music_name field of both records.
    music_channels[0] = MusicChannel{L"BGM/m.ogg", c.volume, c.target, c.step, c.mode, 0, L"m.ogg"};
    // Both records are encoded from the same channel state, so the rows compare the two rules
    // directly.
    const std::string slot = as_string(encode_record(kSlotLayout));
    const std::string suspend = as_string(encode_record(kSuspendLayout));
    EXPECT_EQ(support::field_text(support::slot_file_shape(), slot, "music_name"), c.slot_keeps ? "m.ogg" : "");
    EXPECT_EQ(support::field_text(support::suspend_file_shape(), suspend, "music_name"),
              c.suspend_keeps ? "m.ogg" : "");
  }
}

TEST_F(SaveRecords, GeneralFileFieldsBothWays) {
  const SaveRecordShape& shape = support::general_file_shape();
  SaveFileBuilder b(shape);
  // slot_state counts up from 0, so slot_state[2] is 2. The third line of slot_texts is a single
  // space, which must survive as its own line.
  b.words("slot_state", 0)
      .text("slot_texts", sjis(L"入口\nCellar door\n "))
      .word("viewed_pages_copy", 30719, 1)
      .words("slot_play_seconds", 3725, 100)
      .word("save_cursor", 0, 2)
      .words("slot_player_graphic", 7)
      .words("slot_faces", 30);
  decode_record(kGeneralLayout, as_bytes(b.bytes()));
  EXPECT_EQ(slot_state[2], 2);
  EXPECT_EQ(slot_texts, (LineList{L"入口", L"Cellar door", L" "}));
  EXPECT_EQ(viewed_pages_copy[30719], 1);
  // Starts at 3725 and steps by 100, so slot 1 is 3825.
  EXPECT_EQ(slot_play_seconds[1], 3825);
  EXPECT_EQ(save_cursor, 2);
  EXPECT_EQ(slot_player_graphic[2], 9);
  EXPECT_EQ(slot_faces[8], 38);
  // Re-encoding what was just read must give the builder's file byte for byte, untouched fields
  // and padding included.
  EXPECT_EQ(as_string(encode_record(kGeneralLayout)), b.bytes());
}

TEST_F(SaveRecords, ZappingRecordsBothWays) {
  const SaveRecordShape& shape = support::zapping_file_shape();
  SaveFileBuilder b(shape);
  // x then y, stepping by 32: 640 and 672.
  b.words("zap_stored_pos", 640, 32)
      .word("zap_stored_graphic", 0, 3)
      .word("zap_stored_facing", 0, 1)
      .word("zap_target_map", 0, 2)
      .words("zap_stored_party", 4)
      .word("zap_stored_chapter", 0, 2)
      .word("zapping_active", 0, 1)
      .text("zap_stored_name_0", sjis(L"ユキ"))
      .text("zap_stored_name_2", sjis(L"Kai"));
  decode_record(kZappingSlotLayout, as_bytes(b.bytes()));
  EXPECT_EQ(zap_stored_pos[0], 640);
  EXPECT_EQ(zap_stored_pos[1], 672);
  EXPECT_EQ(zap_stored_graphic, 3);
  EXPECT_EQ(zap_stored_facing, 1);
  EXPECT_EQ(zap_target_map, 2);
  EXPECT_EQ(zap_stored_party[2], 6);
  EXPECT_EQ(zap_stored_chapter, 2);
  EXPECT_EQ(zapping_active, 1);
  EXPECT_EQ(zap_stored_names[0], L"ユキ");
  // Name 1 was never written, so it decodes as empty.
  EXPECT_EQ(zap_stored_names[1], L"");
  EXPECT_EQ(zap_stored_names[2], L"Kai");
  EXPECT_EQ(as_string(encode_record(kZappingSlotLayout)), b.bytes());
  // The suspend's side-episode file has the same layout, names and all; one of an
  // older suspend, the record alone, is read without touching the names.
  EXPECT_EQ(as_string(encode_record(kZappingSuspendLayout)), b.bytes());
  // Both values are changed so the short read below can show which fields it reaches.
  zap_stored_names[0] = L"kept";
  zapping_active = 0;
  // Only the first 40 bytes. The expectations show these reach zapping_active but none of the
  // names.
  decode_record(kZappingSuspendLayout, as_bytes(b.bytes().substr(0, 40)));
  EXPECT_EQ(zapping_active, 1);
  EXPECT_EQ(zap_stored_names[0], L"kept");
  // The full file still gives the names to the same layout.
  decode_record(kZappingSuspendLayout, as_bytes(b.bytes()));
  EXPECT_EQ(zap_stored_names[0], L"ユキ");
  EXPECT_EQ(zap_stored_names[2], L"Kai");
}

TEST_F(SaveRecords, SuspendFileFieldsBothWays) {
  const SaveRecordShape& shape = support::suspend_file_shape();
  SaveFileBuilder b(shape);
  // The header is first zeroed, then words 0 and 1 are set to 96 and 160.
  b.words("header", 0, 0)
      .word("header", 0, 96)
      .word("header", 1, 160)
      .text("map_name", sjis(L"Cellar"))
      .words("flags_low", 1)
      .words("event_states", 100000)
      .words("event_pos", 2000)
      .words("event_enabled", 300000)
      .words("event_done", 400000)
      .words("se_loop_flags", 500000)
      .word("play_seconds", 0, 3725)
      .word("hp", 0, 12)
      .text("party_name_2", sjis(L"Sora"))
      .text("point_bgm_file", sjis(L"BGM/clock.ogg"))
      .words("point_bgm_block", 9, 1)
      .words("chaser_block", 50)
      .text("chaser_graphic", sjis(L"hero.png"))
      .text("chaser_map", sjis(L"Garden"))
      .word("rain_on", 0, 1)
      .word("player_anim_speed", 0, 6)
      .word("light_radius", 0, 900)
      .word("darkness_mode", 0, 1)
      .text("party_inventory_1", sjis(L"rope"))
      .word("party_set", 0, 1)
      .words("flags_high", 2)
      .word("chaser_placed", 0, 1);
  decode_record(kSuspendLayout, as_bytes(b.bytes()));
  // "Cellar" gives map 1.
  EXPECT_EQ(current_map, 1);
  // flags_low counts up from 1, so flags[255] is 256; flags_high starts over at 2.
  EXPECT_EQ(flags[255], 256);
  EXPECT_EQ(flags[256], 2);
  std::int32_t first_state[20];
  // The first 20 words of staged entry 0, copied out as plain words. Each staged entry takes 20
  // words of the field.
  std::memcpy(first_state, &staged_event_states[0], sizeof first_state);
  EXPECT_EQ(first_state[0], 100000);
  EXPECT_EQ(first_state[19], 100019);
  // reserved[8] is word 19 of entry 63: 100000 + 63 * 20 + 19.
  EXPECT_EQ(staged_event_states[63].reserved[8], 100000 + 63 * 20 + 19);
  // Two words per entry: x of entry 1 is word 2 (2002), and y of entry 63 is word 127 (2127).
  EXPECT_EQ(staged_event_pos[1].x, 2002);
  EXPECT_EQ(staged_event_pos[63].y, 2127);
  EXPECT_EQ(staged_event_enabled[5], 300005);
  EXPECT_EQ(staged_event_done[63], 400063);
  EXPECT_EQ(event_pos[1].x, 0);   // the live tables are left for the main loop
  EXPECT_EQ(se_loop_flags[255], 500255);
  EXPECT_EQ(play_seconds, 3725);
  EXPECT_EQ(hp, 12);
  EXPECT_EQ(party_names[2], L"Sora");
  // The point music file keeps its folder; unlike the music names, it is stored as written.
  EXPECT_EQ(point_bgm.file_name, L"BGM/clock.ogg");
  EXPECT_EQ(point_bgm.tile_x, 9);
  // Words 1 and 2 of the block (9, 10, 11, 12) give tile_y and enabled.
  EXPECT_EQ(point_bgm.tile_y, 10);
  EXPECT_EQ(point_bgm.enabled, 11);
  // The block counts up from 50, and entry_y is word 4. "hero.png" gives graphic 1, and "Garden"
  // gives map 3.
  EXPECT_EQ(chaser.entry_y, 54);
  EXPECT_EQ(chaser.graphic, 1);
  EXPECT_EQ(chaser.map, 3);
  EXPECT_EQ(rain_on, 1);
  EXPECT_EQ(player_anim_speed, 6);
  EXPECT_EQ(light_radius, 900);
  EXPECT_EQ(darkness_mode, 1);
  EXPECT_EQ(party_inventories[1], (LineList{L"rope"}));
  EXPECT_EQ(party_set, 1);
  EXPECT_EQ(chaser_placed, 1);

  // Written from the live tables.
  for (int k = 0; k < kEventsPerMap; ++k) {
    // Writing uses the live tables; the staged ones filled above are not what gets encoded.
    event_states[k].graphic = k;
    event_pos[k] = EventPosition{k * 32, k * 64};
    // The enabled field is written from event_enabled_snapshot.
    event_enabled_snapshot[k] = k % 2;
    event_done[k] = 1;
  }
  const std::string bytes = as_string(encode_record(kSuspendLayout));
  // Word 1 of entry 7 holds that entry's graphic.
  EXPECT_EQ(support::field_word(shape, bytes, "event_states", 20 * 7 + 1), 7);
  // Word 1 of entry 9 is its y, 9 * 64.
  EXPECT_EQ(support::field_word(shape, bytes, "event_pos", 2 * 9 + 1), 9 * 64);
  // Entry 3 is odd, so its snapshot value is 3 % 2 = 1.
  EXPECT_EQ(support::field_word(shape, bytes, "event_enabled", 3), 1);
  EXPECT_EQ(support::field_word(shape, bytes, "event_done", 63), 1);
  EXPECT_EQ(support::field_text(shape, bytes, "point_bgm_file"), "BGM/clock.ogg");
  // The block's fourth word is written as 0, though the file decoded above held 12 there.
  EXPECT_EQ(support::field_word(shape, bytes, "point_bgm_block", 3), 0);
}

// Texts are cut to leave room for their zero byte, never inside a double-byte
// character, and are read within their field when a file has no zero byte.
TEST_F(SaveRecords, TextsStayWithinTheirFields) {
  // Encoded texts must be cut to fit, and decoded texts must stop at their field's end.
  const SaveRecordShape& shape = support::slot_file_shape();
  // 300 ASCII characters are cut to 255, one byte short of the 256-byte field, leaving the last
  // byte for the zero.
  party_names[0] = std::wstring(300, L'a');
  party_names[1] = std::wstring(200, L'あ');   // 400 bytes
  const std::string bytes = as_string(encode_record(kSlotLayout));
  EXPECT_EQ(support::field_text(shape, bytes, "party_name_0"), std::string(255, 'a'));
  // 127 double-byte characters take 254 bytes. A 128th would fill bytes 254 and 255 and leave no
  // room for the zero, so it is dropped whole rather than split.
  EXPECT_EQ(support::field_text(shape, bytes, "party_name_1"), sjis(std::wstring(127, L'あ')));

  SaveFileBuilder b(shape);
  // Each name fills its 256-byte field with no zero byte. Reading party_name_0 must stop at its
  // end instead of running into party_name_1's 'c's.
  b.text("party_name_0", std::string(256, 'b')).text("party_name_1", std::string(256, 'c'));
  b.text("chaser_graphic", std::string(256, 'd'));
  decode_record(kSlotLayout, as_bytes(b.bytes()));
  // All 256 bytes are taken as text when no zero byte is found.
  EXPECT_EQ(party_names[0], std::wstring(256, L'b'));
  EXPECT_EQ(party_names[1], std::wstring(256, L'c'));

  party_names[2] = L"☃ snow";   // not in code page 932
  // A character code page 932 lacks is written as '?', and the rest of the text is kept.
  const std::string with_question = as_string(encode_record(kSlotLayout));
  EXPECT_EQ(support::field_text(shape, with_question, "party_name_2"), "? snow");
}

// A file shorter than the record fills only the fields, and the whole words, that it holds.
TEST_F(SaveRecords, ShorterDataFillsWhatItHolds) {
  const SaveRecordShape& shape = support::slot_file_shape();
  SaveFileBuilder b(shape);
  // flags_low counts up from 1, so flags[9] would be 10.
  b.words("flags_low", 1).text("map_name", sjis(L"Hall")).words("header", 7);
  // Every flag and the map are set beforehand so that untouched values can be told apart.
  for (int& f : flags) f = -1;
  current_map = 3;
  // Cut in the middle of the flags: 10 whole words and part of the 11th.
  std::vector<unsigned char> cut = as_bytes(b.bytes().substr(0, 592 + 42));
  decode_record(kSlotLayout, cut);
  // The map name lies before the cut and is still read: "Hall" gives 0 in place of the 3 set
  // above.
  EXPECT_EQ(current_map, 0);
  EXPECT_EQ(flags[9], 10);
  // The partly present 11th word is not read at all, so it keeps its -1.
  EXPECT_EQ(flags[10], -1);
  EXPECT_EQ(flags[511], -1);
}
