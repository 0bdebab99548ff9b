// Tables of heap records addressed by 1-based numbers (0 is never a valid one).
#pragma once

#include <cstdint>
#include <vector>

// Stores record in the first free entry of table and returns its number.
template <class T>
std::intptr_t store_in_free_slot(std::vector<T*>& table, T* record) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!table[i]) {
      table[i] = record;
      return static_cast<std::intptr_t>(i + 1);
    }
  table.push_back(record);
  return static_cast<std::intptr_t>(table.size());
}
