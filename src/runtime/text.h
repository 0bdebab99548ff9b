// Text helpers: line lists, Shift-JIS (code page 932) conversions, bitmap-font
// text widths, case-insensitive comparisons, path extensions and the debug log.
#pragma once

#include <istream>
#include <string>

#include "state/line_list.h"

inline constexpr int kCodePageShiftJis = 932;
inline constexpr int kDoubleByteAdvance = 21;  // pixels per double-byte character
inline constexpr int kSingleByteAdvance = 10;  // pixels per single-byte character

// ---- line lists
void lines_push(LineList& list, const std::wstring& text);
void lines_erase(LineList& list, int index);  // out-of-range index: nothing
// Line `index` of the list; an empty line for an index outside it.
const std::wstring& line_at(const LineList& list, int index);
// Clears the list and fills it with the lines of text (length in characters, or -1
// up to the terminating zero).  Carriage returns are dropped.  Null text: 0, list
// untouched.
int lines_split(const wchar_t* text, LineList& list, int length);
// Joins the entries with line feeds into n characters; zero-fills what is left.
// 0, or -1 when the buffer is null or has no room for the next entry.
int lines_join(int n, wchar_t* buffer, const LineList& list);
// Appends the lines of a wide stream (carriage returns kept).
int lines_read_stream(LineList& list, std::wistream& stream);

// ---- files and conversions
// Reads a whole code-page-932 text file through the file operations.  A file that
// cannot be opened gives 0 and leaves the list as it was.
int read_text_lines(const wchar_t* path, LineList& list);
inline int read_text_lines(const std::wstring& path, LineList& list) {
  return read_text_lines(path.c_str(), list);
}
bool file_exists(const wchar_t* path);
inline bool file_exists(const std::wstring& path) { return file_exists(path.c_str()); }
// Appends the names of the files of folder that match pattern, in listing order:
// the archive-aware listing, or the disk folder's when that lists nothing.  Only
// names are added, never an empty entry.  Returns the number added.
int list_folder_names(const wchar_t* pattern, const wchar_t* folder, LineList& list);
// Code-page-932 bytes (up to the first zero byte, at most length) to lines.
int sjis_to_lines(int length, const char* bytes, LineList& list);
// The lines joined with line feeds, in code page 932, into exactly n bytes (zero
// filled after the text, cut at n).  Returns the text's byte count written.
int lines_to_sjis(int n, char* buffer, const LineList& list);
// Shared conversion buffers: each result lives until the next call of its kind.
const char* to_sjis_temp(const wchar_t* text);
const wchar_t* from_sjis_temp(const char* bytes, int length);  // -1: up to the zero byte
int sjis_byte_length(const wchar_t* text);
inline int sjis_byte_length(const std::wstring& text) { return sjis_byte_length(text.c_str()); }
int sjis_text_width(const char* text);
int text_width(const wchar_t* text);
inline int text_width(const std::wstring& text) { return text_width(text.c_str()); }
// True for the bytes that start a double-byte character.
bool sjis_is_lead_byte(unsigned char byte);

// ---- comparisons, paths, log
bool wcs_equal_nocase(const wchar_t* a, const wchar_t* b);
bool wstring_equal_nocase(const std::wstring& a, const std::wstring& b);
// Replaces the extension of the last path component (from its last '.') by
// extension (given with its own '.'); a name without a '.' stays as it is.
std::wstring path_change_extension(const std::wstring& path, const std::wstring& extension);
// One debugger line: the text in pieces of at most 4095 characters, then "\n".
void debug_log(const wchar_t* text);
inline void debug_log(const std::wstring& text) { debug_log(text.c_str()); }
