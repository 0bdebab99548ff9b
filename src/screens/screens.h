// Entry points of the screens and saved progress that the runtime and the field call.
#pragma once

#include "platform/platform.h"

void title_screen();
void staff_roll_screen(int mode);
void game_over_screen();
// Reads the current chapter's suspend file back and deletes it (a file too short
// to hold its header and map name is refused and moved aside as "<name>.bad").
void suspend_load();
// One frame of the save (mode 0) or load (mode 1) screen.
void save_load_screen(int mode);
// One frame of the in-game menu.
void game_menu();
// Writes the current chapter's suspend file and its side-episode file, both or
// neither: false when they could not be written (the files on disk stay as they
// were).
bool suspend_save();
void victims_screen();

// ---- configuration menu (state 76 of the title screen)
// At every (re)start of the title screen: the display mode and the screen mode the
// program runs with, which the menu's choices are compared against.
void configuration_menu_restart();
// On "Configuration" in the main menu: the cursor on the first row.  The title
// screen sets title_hover = 7 and its state to 76.
void configuration_menu_open();
// One frame of the menu, after the title's background, picture and sprites are
// drawn.  title_music_switched: the second title song runs.  True when the menu
// was left for the main menu (the title screen then sets its state to 13 and
// marker_row to -1).  Leaving with a changed resolution or screen mode ends the
// process once the settings are written.
bool configuration_menu(bool title_music_switched);

// ---- achievements and statistics
// A full recount of the progress reported to the store.
void update_achievements();
// The store the reports go to, fetched anew before every operation:
// SteamUserStats, or a test's stand-in around it.
extern StoreUserStats* (*achievement_store)();
void unlock_achievement(int index);

// ---- victims screen
// The "Victims" browser over the victims list, with its own frame loop; returns
// when the player leaves with the cancel key, after writing the progress file.
void victims_screen();
