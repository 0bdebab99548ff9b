// Script files of the maps: one block per event page, from a "SCRIPT<event>,<page>"
// line to "END_SCRIPT".  A started page runs the block's lines and then "END".
#include "field/data/script_loading.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "field/data/map_data.h"
#include "field/field.h"
#include "platform/platform.h"
#include "runtime/data_names.h"
#include "runtime/text.h"
#include "state/runtime_state.h"

namespace {

const wchar_t kBlockEnd[] = L"END_SCRIPT";
const wchar_t kEmptyPageLine[] = L"end";
const wchar_t kPageEndLine[] = L"END";

bool is_blank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

wchar_t ascii_upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - (L'a' - L'A') : c; }

bool equal_ascii_nocase(const std::wstring& text, const wchar_t* word) {
  std::size_t i = 0;
  for (; word[i] != 0; ++i) {
    if (i >= text.size() || ascii_upper(text[i]) != word[i]) return false;
  }
  return i == text.size();
}

}  // namespace

// Only the first line equal to the header, such as "SCRIPT3,1" for event 3 and page 1, starts the
// block. Its lines run up to "END_SCRIPT" or the end of the list. A missing or empty block yields
// {"end", "END"}. Note that page comes before event in the arguments.
void load_event_page_script(int page, int event) {
  script_map = current_map;
  script_event = event;
  script_page = page;
  script_page_loaded = 1;
  script_lines.clear();

  const std::wstring header = wformat(L"SCRIPT%d,%d", event, page);
  for (std::size_t i = 0; i < script_map_lines.size(); ++i) {
    if (script_map_lines[i] != header) continue;
    for (std::size_t j = i + 1; j < script_map_lines.size(); ++j) {
      if (script_map_lines[j] == kBlockEnd) break;
      lines_push(script_lines, script_map_lines[j]);
    }
    break;
  }
  if (script_lines.empty()) lines_push(script_lines, kEmptyPageLine);
  lines_push(script_lines, kPageEndLine);
}

// Example: "msg:\"a,b\",c" gives name "msg". The leading quote opens a quoted argument, and the
// comma inside it is passed over. The closing quote ends argument "a,b" and is erased together
// with the comma after it, leaving "c" as the last argument.
void parse_command_line(const std::wstring& line, std::wstring& name,
                        std::wstring (&args)[kScriptArgCount]) {
  std::wstring text = line;
  name.clear();

  // The command word ends at the first ':'; a leading ':' is dropped.
  while (name.empty()) {
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) {
      name = text;
      return;
    }
    name = text.substr(0, colon);
    text.erase(0, colon + 1);
  }

  std::size_t search = 0;
  bool quoted = false;
  int count = 0;
  // At most kScriptArgCount arguments are taken and the rest of the line is ignored. Entries past
  // the last argument are not cleared here.
  while (count < kScriptArgCount && !text.empty()) {
    if (!quoted && search == 0 && text[0] == L'"') {
      text.erase(0, 1);
      quoted = true;
      continue;
    }
    const std::size_t at = text.find_first_of(L",\"", search);
    if (at == std::wstring::npos) {
      args[count++] = text;
      return;
    }
    if (text[at] == L',') {
      if (quoted) {
        search = at + 1;
      } else {
        args[count++] = text.substr(0, at);
        text.erase(0, at + 1);
        search = 0;
      }
      continue;
    }
    // A double quote: ordinary outside quotes and after a backslash.
    if (!quoted || (at > 0 && text[at - 1] == L'\\')) {
      search = at + 1;
      continue;
    }
    args[count++] = text.substr(0, at);
    quoted = false;
    // A closing quote at the very end of the line ends parsing.
    if (at + 1 >= text.size()) return;
    text.erase(0, at + 2);  // the quote and the one character after it
    search = 0;
  }
}

// Leading blanks and one sign are accepted, and digits are read until the first non-digit, so
// "12ab" gives 12 and "" gives 0. The cap at INT_MAX + 1 lets "-2147483648" reach INT_MIN. Larger
// magnitudes saturate: "99999999999" gives INT_MAX and "-99999999999" gives INT_MIN.
int script_number(const std::wstring& arg) {
  std::size_t i = 0;
  while (i < arg.size() && is_blank(arg[i])) ++i;
  bool negative = false;
  if (i < arg.size() && (arg[i] == L'+' || arg[i] == L'-')) {
    negative = arg[i] == L'-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < arg.size() && arg[i] >= L'0' && arg[i] <= L'9'; ++i) {
    value = value * 10 + (arg[i] - L'0');
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

// The whole argument must match, ignoring ASCII case only: "on" is on, "onx" is neither.
ScriptSwitch script_switch(const std::wstring& arg) {
  if (equal_ascii_nocase(arg, L"ON")) return kSwitchOn;
  if (equal_ascii_nocase(arg, L"OFF")) return kSwitchOff;
  return kSwitchNeither;
}

// Either self-name selects the event whose page is loaded; anything else is read as a number.
int script_event_selector(const std::wstring& arg) {
  if (arg == L"このイベント" || arg == L"this") return script_event;
  return script_number(arg);
}

// Facings 0 to 3 are up, right, down, left, each written as a kanji or a letter; any other word
// gives -1.
int script_facing(const std::wstring& arg) {
  static const wchar_t* const kWords[4][2] = {
      {L"上", L"U"}, {L"右", L"R"}, {L"下", L"D"}, {L"左", L"L"}};
  for (int facing = 0; facing < 4; ++facing) {
    if (arg == kWords[facing][0] || arg == kWords[facing][1]) return facing;
  }
  return -1;
}

std::wstring script_file_path(const std::wstring& prefix, const std::wstring& name,
                              const std::wstring& extension) {
  // A refused name yields an empty path. A non-empty extension replaces the one in the name.
  if (!data_name_is_safe(name)) return std::wstring();
  const std::wstring path = prefix + name;
  return extension.empty() ? path : path_change_extension(path, extension);
}

std::wstring chapter_file_path(const std::wstring& folder, const std::wstring& name,
                               const std::wstring& extension) {
  // Without a chapter the result is empty, so no path begins at the drive root.
  if (chapter_name.empty()) return std::wstring();
  return script_file_path(chapter_name + L"/" + folder, name, extension);
}

int script_list_index(const LineList& list, const std::wstring& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int script_map_index(const std::wstring& name) {
  const int i = script_list_index(map_names, name);
  // A name found beyond the first kMapCount entries counts as not found.
  return i >= 0 && i < kMapCount ? i : -1;
}

int script_screen_position(const std::wstring& arg) {
  return std::clamp(script_number(arg), -kScreenPositionLimit, kScreenPositionLimit);
}

// The tile number is scaled in 64 bits and held within kPositionLimit. script_tile_pixels then
// clamps that onto the map, so tile -3 becomes 0 there.
std::int32_t script_tile_position(const std::wstring& arg) {
  return hold_position(static_cast<std::int64_t>(script_number(arg)) * kTileSize);
}

std::int32_t script_tile_pixels(const std::wstring& arg) { return clamp_to_map(script_tile_position(arg)); }
