// Event-page scripts: loading a page's lines from the map's script file, cutting
// a command line into its word and arguments, and reading arguments.
#pragma once

#include <string>

#include "state/field_state.h"

// Splits one script line into its command word and up to twelve arguments.
// Arguments past those found are left as they were (the interpreter empties
// them before each line).
void parse_command_line(const std::wstring& line, std::wstring& name,
                        std::wstring (&args)[kScriptArgCount]);

// A number argument: leading blanks, an optional sign, decimal digits up to the
// first other character; no digits give 0.
int script_number(const std::wstring& arg);

enum ScriptSwitch : int { kSwitchNeither = -1, kSwitchOff = 0, kSwitchOn = 1 };
// "ON" or "OFF" in any mix of ASCII letter case; anything else is neither.
ScriptSwitch script_switch(const std::wstring& arg);

// "このイベント" or "this" is the running event; anything else is a number.
int script_event_selector(const std::wstring& arg);

// "上"/"U", "右"/"R", "下"/"D", "左"/"L" give 0 to 3; any other word -1.
int script_facing(const std::wstring& arg);

// A file name written in a script (a voice, a picture, a piece of music): the
// name with prefix put in front and, when extension is not empty, its extension
// replaced by extension.  Empty when the name would leave the game folder: an
// absolute name, one with a drive, or one with a ".." component.  Every command
// that opens a file a script names goes through here.
std::wstring script_file_path(const std::wstring& prefix, const std::wstring& name,
                              const std::wstring& extension);
// The same for a file under one of the current chapter's folders (folder such
// as "bitmap/"); also empty while no chapter is set, where the chapter's folder
// would be the root of the disk.
std::wstring chapter_file_path(const std::wstring& folder, const std::wstring& name,
                               const std::wstring& extension);

// The first line of the list equal to name, or -1 (names from scripts look up
// maps, characters, effects and faces this way).
int script_list_index(const LineList& list, const std::wstring& name);
// A map name's number; a name not listed, or listed past the 48 maps, is -1.
int script_map_index(const std::wstring& name);
// A tile argument in pixels (times 32); a tile off the map gives the map's edge
// (for the player, the chaser and the route builder).
std::int32_t script_tile_pixels(const std::wstring& arg);
// A tile argument in pixels held within kPositionLimit: a tile off the map stays
// off it (where a party may be parked).
std::int32_t script_tile_position(const std::wstring& arg);
// A screen position argument (a caption's or a picture's x or y) in pixels, held
// within kScreenPositionLimit either way: far outside the 640 x 480 picture, and
// near enough that the pen steps and image sizes drawing adds to it stay in range.
inline constexpr int kScreenPositionLimit = 1 << 20;
int script_screen_position(const std::wstring& arg);
