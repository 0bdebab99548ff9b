// The per-map data file, the chip sets and the attribute lookup shared by the
// movement code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/field_state.h"

inline constexpr std::uint32_t kMapFileBytes = 302120;
inline constexpr int kChipPartSlotBase = 189;     // part k is drawn from graph slot 189 + k
inline constexpr int kChipAnimSlotBase = 6;       // its animation image from slot 6 + k

// The names of the parts of chip set name, in part order, found in listing (the
// names of the chapter's map-chip images).  A name whose sixth and fifth
// characters from the end are "01" starts a set of several parts, which must be
// listed in ascending order; at most kMaxChipParts.  Any other name is one part.
std::vector<std::wstring> chip_set_parts(const std::wstring& name, const LineList& listing);

// The attribute of a tile value; a value outside the table counts as a wall.
std::int32_t chip_attribute(std::int32_t value);

// The tile value of a cell given by tile column and row (always in that order);
// a cell outside the 128 x 128 map reads kOutsideMap.
inline constexpr std::int32_t kOutsideMap = -1;
std::int32_t map_cell(const MapLayer& layer, int column, int row);
// The attribute of a cell: a cell outside the map, or one whose value lies outside
// the attribute table, reads as a wall.
std::int32_t map_cell_attribute(const MapLayer& layer, int column, int row);
// The top-left pixel of the last tile, on either axis.
inline constexpr std::int32_t kLastTilePixel = (kMapSide - 1) * kTileSize;
// A pixel position brought onto the map (0 to kLastTilePixel): for the player
// and the chaser, which stand on the map.
std::int32_t clamp_to_map(std::int64_t pixels);
// Events and the stored side-episode leader may stand off the map (routes and
// scripted moves know no edge).  Their positions, from map data, save files and
// scripts alike, are held within kPositionLimit pixels either way (tiles within
// 32,768): every real position, on the map or parked off it, is left as it is,
// and every step, reach and camera offset added later stays far inside 32 bits.
// Each move holds its result there again.
inline constexpr std::int32_t kPositionLimit = 1 << 20;
std::int32_t hold_position(std::int64_t pixels);
// Row `part` (0 to kMaxChipParts - 1) of the animation table for chip `chip`
// (0 to kChipAnimChips - 1); 0 outside the table.
std::int32_t chip_anim_row(int chip, int part);
