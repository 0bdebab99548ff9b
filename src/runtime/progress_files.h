// The progress files: "save_data/game_data.dat" (endings, name tags, unlock
// notices) and "save_data/<chapter>_chk_page.dat" (the viewed-page marks), and the
// victims list read with them.  The interpreter writes them during play and the
// screens read them, so they sit below both.
//
// Both files are raw little-endian images (GameData, ChkPageFile in
// state/screens_state.h) opened directly on disk, never through an archive.  A
// file is written to a temporary file in the same folder, checked, flushed and
// renamed over the old one, so an interrupted write leaves the old or the new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "state/screens_state.h"

inline constexpr const wchar_t* kGameDataPath = L"save_data/game_data.dat";
inline constexpr const wchar_t* kChkPagePathFormat = L"save_data/%s_chk_page.dat";
inline constexpr const wchar_t* kVictimsListPath = L"system_graphic/dead_list.txt";

// One field of a record: where it lies in the file and what it holds.  The same
// list writes the file and reads it back.
enum class ProgressFieldKind {
  Version,  // kGameDataVersion when written; read and dropped
  Words,    // little-endian 32-bit words from and to `words`
  Text,     // game_data_text joined with line feeds, code page 932, zero-filled
};
struct ProgressField {
  const char* name;
  std::int32_t offset;
  std::int32_t size;   // bytes
  ProgressFieldKind kind;
  std::int32_t* words;
};
inline constexpr int kGameDataFieldCount = 6;
inline constexpr int kChkPageFieldCount = 1;
extern const ProgressField kGameDataFields[kGameDataFieldCount];
extern const ProgressField kChkPageFields[kChkPageFieldCount];

// Writes size bytes as the whole new contents of a game path: a temporary file in
// the same folder ("<path>.tmp"), every write and the close checked, flushed to
// disk, then renamed over the old file.  False (the old file untouched, the temporary removed) when
// any step fails.
bool replace_file(const std::wstring& path, const void* data, std::size_t size);

// Writes GameData from endings, name_tags, unlock_notices and game_data_text.
// 1 when the file is in place, 0 otherwise (the old file is then left as it was).
int save_game();
// Reads GameData into the globals when the file exists (a missing file is silent
// and changes nothing; one that cannot be opened gives a debug line), then the
// victims list.
void load_game();
// Writes viewed_pages to the current chapter's file (chapter_name); a debug line
// when it cannot be written.  1 when the file is in place, 0 otherwise.
int save_chk_page();
// Reads the current chapter's file into viewed_pages; when it cannot be opened, a
// debug line and viewed_pages keeps its contents.
void load_chk_page();

// "save_data/<chapter>_chk_page.dat" of the current chapter.
std::wstring chk_page_path();
// Fills victim_lines from the victims list (through the archive-aware file
// operations) and victim_field1..3 from its lines.
void load_victims_list();
// Fields 1, 2 and 3 of a victims-list line (the texts after the first, second and
// third backslash, each up to the next backslash or the end); a field that is not
// there is empty.
void split_victim_line(const std::wstring& line, std::wstring& field1, std::wstring& field2,
                       std::wstring& field3);

// A little-endian 32-bit word of a save-file image, as every record keeps them.
void put_word(unsigned char* at, std::int32_t value);
std::int32_t get_word(const unsigned char* at);
