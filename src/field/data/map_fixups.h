// Corrections for single maps of single chapters that their data files lack.
// Each does nothing outside its chapter and map.
#pragma once

// Run by map_data_read for the map being loaded: after the layers are read...
void fixup_chap4_map10_tiles(int map);
void fixup_chap5_map20_tiles(int map);
// ...and after the event placements are read.
void fixup_chap4_map10_event(int map);
void fixup_chap5_map11_event(int map);
void fixup_chap5_map26_event3(int map);
void fixup_chap5_map26_event13(int map);

// Run at the end of refresh_event_pages, for current_map (the last one only when
// the map changed since the previous refresh).
void fixup_chap5_map5_event8();
void fixup_chap3_map1_graphics();
void fixup_chap5_map20_event3();

// Run by the "flagbranch" command before it reads its flag.
void fixup_chap3_map20_flags();

// The player's step decision asks these per target tile, in this order, until one
// answers 1 (the tile counts as a wall).  The 93 case of the last one makes that
// tile value walkable for the rest of the visit.
int is_blocked_chap4_map27_28(int row, int column);
int is_blocked_chap5_map32(int row, int column);
int check_chap4_map29_tile(int row, int column);
