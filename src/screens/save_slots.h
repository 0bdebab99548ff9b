// The three save slots of a chapter and the files behind them: the general file
// with the slots' entries, and each slot's game and side-episode files.  Used by
// the save and load screen.
#pragma once

#include "state/line_list.h"

// Graph slots (and frames) of the panel faces: 21-26 hold slot_faces_shown[0..5],
// 28-30 hold slot_faces_shown[6..8].
inline constexpr int kPanelFaceGraph = 21;
inline constexpr int kPanelThirdFaceGraph = 28;
// The face list of the older version, one name per line.
inline constexpr const wchar_t* kOldFaceListPath = L"face/face_listOLD.txt";

// The opening's read of the general file into the slot entries: true when the
// file was there.  The description lines are made three at least and save_cursor
// is kept within 1 to 3.
bool read_general_file();
// slot_faces_shown from slot_faces: the faces of slots whose file is missing or
// of the older version take the newer numbers, and those of slots saved by the
// older version are translated through the old face list.  slot_faces itself
// keeps the numbers the general file holds.
void update_shown_faces();
// The panel faces into graph slots and frames 21-26 and 28-30 (face 0 a black
// picture, a number outside face_names nothing).
void load_panel_faces();
// Writes the slot's file, its side-episode file and the general file, all three
// or none: false when one of them could not be written (the files on disk are
// then as they were).
bool write_slot_files(int slot);
// The slot's file is there and holds its header and map name.
bool slot_file_loadable(int slot);
// Puts the game saved in the slot back (its file must be loadable).
void load_slot(int slot);

// Face numbers of the older version.
int renumber_old_face(int face);
int translate_old_face(int face, const LineList& old_faces);
LineList read_old_face_list();

// After a slot or suspend record was read: the player from save_header (the
// position snapped to `grid` pixels), a character set without a list dropped, the
// camera on the player, the map loaded again at the main loop's next map step,
// and the saved music started again.
void settle_loaded_game(int grid);

// Starts the music and ambience named by music_channels' base names again, as a
// load or resume does.
void restart_saved_music();
