// Zero-fills a plain table (arrays of integers and plain records), for the state
// resets.
#pragma once

#include <cstring>
#include <type_traits>

template <class T>
void zero_fill(T& table) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(&table, 0, sizeof table);
}
