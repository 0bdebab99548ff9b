// Bytes as a save file: the first byte picks the record (general file, slot file,
// the slot's side-episode file, suspend file) and how the rest makes the file:
// written as it stands (files cut anywhere), or as patches over the whole file
// the game writes from a fresh state, seven bytes a patch (three of offset, four
// of a word), so that a short input reaches every field of files of up to 150 KB.
// The file is loaded the way the game loads it, and the main loop then runs a few
// frames of the field on what was loaded: the map load (a resume's staged events
// put back), the events' moves, the chaser, the camera and the field pass.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/sprites.h"
#include "screens/records/record_codec.h"
#include "screens/records/save_records.h"
#include "screens/save_slots.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/field_data_builders.h"

namespace {

enum Record { kGeneral, kSlot, kZappingSlot, kSuspend, kRecordCount };
constexpr std::uint8_t kPatchMode = 0x10;
constexpr std::size_t kPatchBytes = 7;
constexpr int kFieldFrames = 8;
constexpr int kMapInitialised = 2;
constexpr int kMapHandedOver = -1;   // as the title leaves it for a new chapter
constexpr int kNoMapLoaded = -2;

void write_file(const std::wstring& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ResolveHostPath(path).c_str(), "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// Every map of the chapter holds events 1 to 8, each with a page that moves it
// (at random, toward the player, after the player), so that the positions and
// states a file gives them are walked in the frames after the load.
void write_chapter_maps() {
  constexpr int kPageMoveTypeWord = 3 + 4;   // after the condition words
  support::MapDataBuilder map;
  for (int e = 1; e <= 8; ++e) map.place(e, e, 2, 1, 1).page_word(e, 0, kPageMoveTypeWord, 1 + e % 3);
  _wmkdir(L"chap1");
  _wmkdir(L"chap1/mapdata");
  for (int m = 0; m < 3; ++m) {
    const std::wstring path = L"chap1/mapdata/mapdata" + std::to_wstring(m) + L".dat";
    write_file(path, reinterpret_cast<const std::uint8_t*>(map.bytes().data()), map.bytes().size());
  }
  const std::string names = support::sjis_lines({L"Hall", L"Cellar", L"Attic"});
  write_file(L"chap1/maplist.lst", reinterpret_cast<const std::uint8_t*>(names.data()), names.size());
}

// The back end is started once and started afresh every so many runs, so that
// its sound log stays small.  Runs take place in a folder of their own with the
// chapter's maps and the old face list the slot readers translate through.
void start_back_end() {
  static int runs = 0;
  static bool folder_made = false;
  if (!folder_made) {
    folder_made = true;
    char folder[] = "/tmp/nightmoth-fuzz-saves-XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
      _wmkdir(L"save_data");
      _wmkdir(L"face");
      const char list[] = "f1.png\nf3.png\nold.png\nf2.png\n";
      write_file(L"face/face_listOLD.txt", reinterpret_cast<const std::uint8_t*>(list), sizeof list - 1);
      write_chapter_maps();
    }
  }
  if (runs++ % 20000 != 0) return;
  headless::Reset();
  InitLibrary();
  SetRunWhileInactive(1);
}

void chapter_lists() {
  chapter_name = L"chap1";
  map_names = {L"Hall", L"Cellar", L"Attic"};
  chara_names = {L"head", L"hero.png", L"ghost.png"};
  face_names = {L"none", L"f1.png", L"f2.png", L"f3.png"};
  graph_table_resize(kGraphSlotCount);
  frame_table_resize(kFrameCount);
  sprite_table_resize(kSpriteCount);
}

// The record as the game writes it from the state of the moment, with each
// patch's word put at its offset (cut by the file's end).
std::vector<std::uint8_t> patched(const RecordLayout& layout, const std::uint8_t* patches, std::size_t length) {
  std::vector<std::uint8_t> file = encode_record(layout);
  for (std::size_t i = 0; i + kPatchBytes <= length; i += kPatchBytes) {
    const std::size_t offset = (patches[i] | patches[i + 1] << 8 | patches[i + 2] << 16) % file.size();
    for (std::size_t b = 0; b < 4 && offset + b < file.size(); ++b) file[offset + b] = patches[i + 3 + b];
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_back_end();
  // The state resets forget the field's off-screen picture, not the back end.
  FreeGraph(offscreen_handle);
  reset_field_state();
  reset_runtime_state();
  reset_screens_state();
  chapter_lists();
  if (size == 0) return 0;
  const int record = data[0] % kRecordCount;
  const std::uint8_t* bytes = data + 1;
  std::size_t length = size - 1;
  if (data[0] & kPatchMode) {
    const RecordLayout* const layouts[kRecordCount] = {&kGeneralLayout, &kSlotLayout, &kZappingSlotLayout,
                                                        &kSuspendLayout};
    static std::vector<std::uint8_t> file;
    file = patched(*layouts[record], bytes, length);
    bytes = file.data();
    length = file.size();
  }
  for (int s = 0; s < kSaveSlotCount; ++s) {
    _wremove(slot_file_path(s).c_str());
    _wremove(zapping_slot_file_path(s).c_str());
  }
  _wremove(general_file_path().c_str());
  _wremove(suspend_file_path().c_str());
  _wremove(zapping_suspend_file_path().c_str());

  switch (record) {
    case kGeneral:
      write_file(general_file_path(), bytes, length);
      // Slot 0 of the older version, slot 1 of this one, slot 2 missing.
      write_file(slot_file_path(0), bytes, length < 7000 ? length : 7000);
      write_file(slot_file_path(1), bytes, length);
      if (read_general_file()) {
        update_shown_faces();
        load_panel_faces();
      }
      break;
    case kSlot:
    case kZappingSlot: {
      slot_state[0] = (data[0] >> 2) & 3;
      if (record == kSlot) {
        write_file(slot_file_path(0), bytes, length);
      } else {
        const std::uint8_t head[kSaveHeadBytes] = {};
        write_file(slot_file_path(0), head, sizeof head);
        write_file(zapping_slot_file_path(0), bytes, length);
      }
      if (slot_file_loadable(0)) load_slot(0);
      break;
    }
    default:
      write_file(suspend_file_path(), bytes, length);
      write_file(zapping_suspend_file_path(), bytes, std::min<std::size_t>(length, kZappingSuspendFileSize));
      suspend_load();
      break;
  }

  // The frame of the load ends with the map loaded and the field drawn.  A slot
  // is loaded on the field, whose map stays initialised; a resume comes from the
  // title, so the next frame initialises the map and puts back its events.
  loaded_map = kNoMapLoaded;
  map_init_state = kMapInitialised;
  main_loop_step(true);
  if (record == kSuspend) map_init_state = kMapHandedOver;
  for (int frame = 0; frame < kFieldFrames; ++frame) main_loop_step(false);
  return 0;
}
