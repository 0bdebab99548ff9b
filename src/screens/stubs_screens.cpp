// Empty stand-ins for the screens until they are written.
#include "screens/screens.h"

void title_screen() {}
void staff_roll_screen(int) {}
void game_over_screen() {}
void suspend_load() {}
void save_load_screen(int) {}
void game_menu() {}
void load_chk_page() {}
void save_chk_page() {}
int save_game() { return 0; }
