// The list widgets the menus call once per frame: the choice window, the item
// window and the centred vertical selector.
#pragma once

#include "state/runtime_state.h"

// choice_window_update styles and modes.
inline constexpr int kChoiceStyleNarrow = 128;
inline constexpr int kChoiceStyleWide = 512;
inline constexpr int kChoiceInteractive = 0;
inline constexpr int kChoiceInformation = 2;

// One choice window over menu_entries at (x, y) on sprites first..first+5;
// an interactive one moves its cursor choice_window_cursor[first] and reports a
// choice in choice_window_result.
void choice_window_update(int x, int y, int style, int first, int mode);
// The item description window over menu_entries on sprites 50 to 52.
void item_window_draw();
// The selector over selector_entries, centred on y centre_y.  Returns the
// current row, or -2 on cancel; sets selector_result.
int vertical_selector_update(int first_row, int centre_y);
