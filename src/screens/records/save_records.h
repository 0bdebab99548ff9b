// The layouts of the save files and where they lie.  %s in each name is
// chapter_name.
//   general file        "save_data/%s_save_data_general.dat"     the three slots' entries
//   slot file           "save_data/%s_save_data_local%d.dat"     one saved game (slot 0-2)
//   zapping slot file   "save_data/%s_save_zapping_local%d.dat"  its side-episode state
//   suspend file        "save_data/%s_save_tyukan.dat"           the suspended chapter
//   zapping suspend     "save_data/%s_save_zapping_tyukan.dat"   its side-episode state
#pragma once

#include <string>

#include "screens/records/record_codec.h"

inline constexpr int kGeneralFileSize = 154956;
inline constexpr int kSlotFileSize = 34132;
inline constexpr int kZappingSlotFileSize = 808;
inline constexpr int kSuspendFileSize = 41620;
// The suspend's side-episode file is laid out as the slot's: the side-episode
// record, then the stored names.
inline constexpr int kZappingSuspendFileSize = kZappingSlotFileSize;
// The side-episode record without the names: what older suspends wrote.
inline constexpr int kZappingRecordBytes = 40;
// A slot or suspend file must hold its header and map name to be loaded at all.
inline constexpr int kSaveHeadBytes = 592;
// Slot files below this size were written by an older version (older face numbers).
inline constexpr int kOldSlotFileSize = 8000;

extern const RecordLayout kGeneralLayout;
extern const RecordLayout kSlotLayout;
extern const RecordLayout kZappingSlotLayout;
extern const RecordLayout kSuspendLayout;
extern const RecordLayout kZappingSuspendLayout;

std::wstring general_file_path();
std::wstring slot_file_path(int slot);
std::wstring zapping_slot_file_path(int slot);
std::wstring suspend_file_path();
std::wstring zapping_suspend_file_path();

// save_header for a new slot or suspend file: the player's position, graphic and
// endings_mask, then zeros.
void fill_save_header();

// The slot file's and the suspend file's heads name the player's map and the
// chaser by name; these give the names from the indices on writing.
std::wstring line_or_empty(const LineList& list, int index);
// The first entry of the list equal to the text, or -1.
int find_line(const LineList& list, const std::wstring& text);
