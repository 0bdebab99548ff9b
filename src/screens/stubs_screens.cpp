// Stand-ins for the screens until they are written.  They report their calls to
// stand_in_hook.
#include "runtime/stand_in_calls.h"
#include "screens/screens.h"

void staff_roll_screen(int mode) { stand_in_called("staff_roll_screen", mode); }
void game_over_screen() { stand_in_called("game_over_screen"); }
void suspend_load() { stand_in_called("suspend_load"); }
void save_load_screen(int mode) { stand_in_called("save_load_screen", mode); }
void game_menu() { stand_in_called("game_menu"); }
void victims_screen() { stand_in_called("victims_screen"); }
