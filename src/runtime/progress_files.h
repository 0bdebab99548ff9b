// The progress files: "save_data/game_data.dat" (endings, name tags, unlock
// notices) and "save_data/<chapter>_chk_page.dat" (the viewed-page marks).  The
// interpreter writes them during play and the screens read them, so they sit
// below both.
#pragma once

void load_chk_page();
void save_chk_page();
// 1 when the file is in place, 0 otherwise.
int save_game();
