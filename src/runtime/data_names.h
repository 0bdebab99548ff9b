// Checks on file names read from the game's data lists.
#pragma once

#include <string>

// True for a relative name that stays inside the folder it is joined to: not
// absolute, no drive, no ".." component ("a..b" is an ordinary name).
bool data_name_is_safe(const std::wstring& name);
