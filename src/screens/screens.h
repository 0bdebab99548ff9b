// Entry points of the screens and saved progress that the runtime and the field call.
#pragma once

void title_screen();
void staff_roll_screen(int mode);
void game_over_screen();
void suspend_load();
void save_load_screen(int mode);
void game_menu();
