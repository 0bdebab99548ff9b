// Save-file records as lists of fields: one list per record writes the file and
// reads it back, field by field at fixed byte offsets, little-endian words and
// code-page-932 texts in fixed widths.  Also the files themselves: read up to a
// record's size, and written through temporary files that are put in place
// together once all of them are complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/progress_files.h"
#include "state/line_list.h"

enum class FieldKind {
  Words,   // 32-bit words: written from `from` (zeros when null), read into `into` (dropped when null)
  Positions,  // event pixel positions: as Words, but each word read is held within kPositionLimit
  Text,    // one text, cut to fit with its zero byte; read up to its first zero byte
  Lines,   // a line list joined with line feeds, as a text
  Custom,  // `put` fills the field, `get` takes what the file holds of it
};

struct RecordField {
  const char* name;
  std::int32_t offset;        // bytes from the start of the file
  std::int32_t size;          // bytes
  FieldKind kind;
  const void* from = nullptr;
  void* into = nullptr;
  std::wstring* text = nullptr;
  LineList* lines = nullptr;
  void (*put)(unsigned char* at, int size) = nullptr;
  // present: the bytes of the field the file holds (1 to size).
  void (*get)(const unsigned char* at, int present) = nullptr;
};

struct RecordLayout {
  const RecordField* fields;
  int count;
  int size;                   // bytes of the whole record
};

// ---- field pieces, for the Custom fields (words: put_word / get_word of the
// progress files)
// `size` bytes: the text in code page 932 ("?" for what it cannot hold), cut at a
// character boundary so that its zero byte fits, zeros after it.
void put_text(unsigned char* at, int size, const std::wstring& text);
// The text of a field: up to its first zero byte, or all `present` bytes.
std::wstring get_text(const unsigned char* at, int present);
void put_lines(unsigned char* at, int size, const LineList& lines);
void get_lines(const unsigned char* at, int present, LineList& lines);

// ---- whole records
// The record's bytes from the globals its fields name.
std::vector<unsigned char> encode_record(const RecordLayout& layout);
// Takes what `bytes` hold into the globals, field by field in file order: a field
// cut by the end of the data takes the part there is (whole words, the text up to
// the end), and the fields after it keep their values.
void decode_record(const RecordLayout& layout, const std::vector<unsigned char>& bytes);

// ---- files
// Up to max_bytes of a file on disk; nullopt when it cannot be opened.
std::optional<std::vector<unsigned char>> read_save_file(const std::wstring& path, int max_bytes);
// The size of a file on disk; -1 when there is none.
long long save_file_size(const std::wstring& path);

// A set of files written together: each is first written whole (checked and
// flushed) beside its place, and only when every one of them was, they are moved
// into place in the order they were added.  An ended process leaves each file
// old or new.
struct StagedWrite {
  std::vector<std::wstring> paths;    // in the order they go into place
};
// Writes a file's new contents beside it; false when that failed.
bool stage_file(StagedWrite& write, const std::wstring& path, const std::vector<unsigned char>& bytes);
// Moves the staged files into place in order; false when one could not be (that
// one and those after it stay as they were).  The staged files left are removed.
bool commit_staged(StagedWrite& write);
// Removes the staged files without touching the files in place.
void discard_staged(StagedWrite& write);
