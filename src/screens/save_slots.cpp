// The save slots' files: reading the general file, the faces the panels show,
// writing a slot and loading it back.
#include "screens/save_slots.h"

#include <algorithm>
#include <string>

#include "field/data/map_data.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/records/save_records.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Each panel face is cut as a 48 by 48 frame from the top-left corner of its picture.
constexpr int kPanelFaceSize = 48;
constexpr int kMainFaces = 6;             // faces [0..5]: the first two of each slot
constexpr int kChaserEnterDelay = 200;
constexpr int kMusicFadeFrames = 240;
constexpr int kMusicLooped = 1;
constexpr int kFacingDown = 2;
constexpr const wchar_t* kEmptySlotText = L" ";
constexpr const wchar_t* kNoFacePicture = L"system_graphic/black.png";

// Maps face index k to its graph slot: 0 to 5 go to 21 to 26, and 6 to 8 skip to 28 to 30. For
// example, k = 7 gives 28 + 7 - 6 = 29.
int face_graph(int k) { return k < kMainFaces ? kPanelFaceGraph + k : kPanelThirdFaceGraph + k - kMainFaces; }

// A slot's file counts as old when save_file_size reports fewer than kOldSlotFileSize bytes for
// it.
bool slot_file_is_old(int slot) { return save_file_size(slot_file_path(slot)) < kOldSlotFileSize; }

}  // namespace

bool read_general_file() {
  const auto bytes = read_save_file(general_file_path(), kGeneralFileSize);
  if (!bytes) return false;
  decode_record(kGeneralLayout, *bytes);
  while (slot_texts.size() < static_cast<std::size_t>(kSaveSlotCount)) slot_texts.push_back(kEmptySlotText);
  // A stored cursor outside 1 to kSaveSlotCount is pulled to the nearer end, so 0 becomes 1.
  save_cursor = std::clamp(save_cursor, 1, kSaveSlotCount);
  return true;
}

// The two shifts run in order, and the second test sees the already shifted value: 51 becomes 54
// and then 55, 50 becomes only 51, 10 becomes 11, and 0 to 6 stay as they are.
int renumber_old_face(int face) {
  if (face > 50) face += 3;
  if (face > 6) face += 1;
  return face;
}

// The face the old list's line of the value names, by its number in face_names,
// so that it shows the same picture; a value whose name is not listed there (or
// that has no line in the old list) stays as it is.
int translate_old_face(int face, const LineList& old_faces) {
  // A negative number, or one with no line in the old list, is returned untouched; an empty list
  // therefore leaves every face as it is.
  if (face < 0 || face >= static_cast<int>(old_faces.size())) return face;
  const std::wstring& name = old_faces[static_cast<std::size_t>(face)];
  // A linear search, where the first equal name in face_names gives the new number.
  for (int j = 0; j < static_cast<int>(face_names.size()); ++j)
    if (face_names[static_cast<std::size_t>(j)] == name) return j;
  return face;
}

LineList read_old_face_list() {
  LineList list;
  read_text_lines(kOldFaceListPath, list);
  return list;
}

void update_shown_faces() {
  // Works on a copy, so slot_faces keeps the numbers the general file holds.
  std::copy(std::begin(slot_faces), std::end(slot_faces), slot_faces_shown);
  bool old_file[kSaveSlotCount];
  for (int s = 0; s < kSaveSlotCount; ++s) old_file[s] = slot_file_is_old(s);
  // Only the six main faces are renumbered, and j / 2 is their slot (j = 3 is slot 1). Faces 6 to
  // 8 are never changed.
  for (int j = 0; j < kMainFaces; ++j)
    if (old_file[j / 2]) slot_faces_shown[j] = renumber_old_face(slot_faces_shown[j]);
  // The old list is read once for all faces. Translation runs after renumbering, so it looks up
  // the already renumbered number.
  const LineList old_faces = read_old_face_list();
  for (int j = 0; j < kMainFaces; ++j) {
    // Only slots whose state is 1 are translated, and face 0 is skipped so that it keeps its black
    // picture.
    if (slot_state[j / 2] == 1 && slot_faces_shown[j] != 0)
      slot_faces_shown[j] = translate_old_face(slot_faces_shown[j], old_faces);
  }
}

void load_panel_faces() {
  for (int k = 0; k < kSlotFaceCount; ++k) {
    const int graph = face_graph(k);
    const int face = slot_faces_shown[k];
    // Face 0 loads the black picture, faces 1 up to face_names.size() - 1 load their file, and
    // negatives or larger numbers free the graph. The frame is cut in every case.
    if (face == 0) {
      graph_load(graph, kNoFacePicture);
    } else if (face > 0 && face < static_cast<int>(face_names.size())) {
      graph_load(graph, (L"face/" + face_names[static_cast<std::size_t>(face)]).c_str());
    } else {
      graph_free(graph);
    }
    frame_cut(graph, graph, 0, 0, kPanelFaceSize, kPanelFaceSize);
  }
}

bool write_slot_files(int slot) {
  // The header is filled before any record is encoded, so all three files take the current state.
  fill_save_header();
  StagedWrite write;
  // The && chain stops at the first staging that fails. Whatever was staged is then discarded, and
  // the files on disk stay as they were.
  const bool staged = stage_file(write, slot_file_path(slot), encode_record(kSlotLayout)) &&
                      stage_file(write, zapping_slot_file_path(slot), encode_record(kZappingSlotLayout)) &&
                      stage_file(write, general_file_path(), encode_record(kGeneralLayout));
  if (!staged) {
    discard_staged(write);
    return false;
  }
  return commit_staged(write);
}

// The same threshold that load_slot requires before it decodes anything.
bool slot_file_loadable(int slot) { return save_file_size(slot_file_path(slot)) >= kSaveHeadBytes; }

void restart_saved_music() {
  // Volumes are stored in thousandths. Channel 0 plays from BGM/ and channel 1 from the chapter's
  // SE folder, both fading in over 240 frames and looping.
  music_play(L"BGM/" + music_channels[0].base_name, music_max_volume / 1000, kMusicFadeFrames, kMusicLooped, 0);
  music_play(wformat(L"%s/SE/%s", chapter_name.c_str(), music_channels[1].base_name.c_str()), se_volume / 1000,
             kMusicFadeFrames, kMusicLooped, 1);
}

void settle_loaded_game(int grid) {
  // A position off the map (a damaged file) is brought onto its edge.
  player_x = clamp_to_map(save_header[0]) / grid * grid;
  player_y = clamp_to_map(save_header[1]) / grid * grid;
  player_graphic = save_header[2];
  endings_mask = save_header[3];
  // A character set with no party list falls back to set 0.
  if (party_set < 0 || party_set >= kPartyListCount) party_set = 0;
  camera_x = player_x - kScreenWidth / 2;
  camera_y = player_y - kScreenHeight / 2;
  // -1 names no map, so the current map is loaded again.
  loaded_map = -1;
  player_step_dir = 0;
  player_facing = kFacingDown;
  restart_saved_music();
}

void load_slot(int slot) {
  const auto bytes = read_save_file(slot_file_path(slot), kSlotFileSize);
  // A missing file, or one shorter than the header, leaves the game unchanged.
  if (!bytes || bytes->size() < static_cast<std::size_t>(kSaveHeadBytes)) return;
  decode_record(kSlotLayout, *bytes);
  // Files of the old size hold the two party graphics under their old numbers.
  if (bytes->size() < static_cast<std::size_t>(kOldSlotFileSize)) {
    party_graphics[0] = renumber_old_face(party_graphics[0]);
    party_graphics[1] = renumber_old_face(party_graphics[1]);
  }
  // Translates every party graphic except 0, as update_shown_faces does for the panels.
  if (slot_state[slot] == 1) {
    const LineList old_faces = read_old_face_list();
    for (std::int32_t& face : party_graphics)
      if (face != 0) face = translate_old_face(face, old_faces);
  }
  // Grid 1 keeps the saved position exactly.
  settle_loaded_game(1);
  // Play time comes from the slot's entry in the general file, not from the slot file.
  play_seconds = slot_play_seconds[slot];

  keep_shade_on_entry = 1;
  chaser_reposition = 1;
  if (chaser.enabled == 1) {
    chaser_hold_after_load = 1;
    chaser.enter_delay = kChaserEnterDelay;
  }
  // The side-episode file is optional; when it cannot be read, the side-episode state is left as
  // it stands.
  if (const auto zapping = read_save_file(zapping_slot_file_path(slot), kZappingSlotFileSize))
    decode_record(kZappingSlotLayout, *zapping);
}
