// Page selection for the events of the shown map and the tile hit test.
#pragma once

#include "field/field_state.h"

inline constexpr int kRefreshPages = 0;
inline constexpr int kRefreshMapEntry = 2;

// True when the map number addresses one of the 48 maps.
bool map_number_valid(int map);

// True when flag is a game flag (0-511) that is on (equal to 1).
bool flag_is_on(int flag);
