// Checks on file names read from the game's data lists.
#include "runtime/data_names.h"

bool data_name_is_safe(const std::wstring& name) {
  if (!name.empty() && (name[0] == L'/' || name[0] == L'\\')) return false;
  if (name.find(L':') != std::wstring::npos) return false;
  return name.find(L"..") == std::wstring::npos;
}
