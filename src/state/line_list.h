// The game's universal container of text lines: files, name lists, inventories,
// menus and the running script.
#pragma once

#include <deque>
#include <string>

using LineList = std::deque<std::wstring>;
