// Checks on file names read from the game's data lists and scripts.
#include "runtime/data_names.h"

bool data_name_is_safe(const std::wstring& name) {
  if (!name.empty() && (name[0] == L'/' || name[0] == L'\\')) return false;
  if (name.find(L':') != std::wstring::npos) return false;
  // A ".." component, between separators of either kind.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = name.size();
    if (name.compare(start, end - start, L"..") == 0) return false;
    start = end + 1;
  }
  return true;
}
