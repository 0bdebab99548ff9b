// Stand-ins for the screens until they are written.  They report their calls to
// stand_in_hook.
#include "runtime/stand_in_calls.h"
#include "screens/screens.h"

void staff_roll_screen(int mode) { stand_in_called("staff_roll_screen", mode); }
void game_over_screen() { stand_in_called("game_over_screen"); }
void victims_screen() { stand_in_called("victims_screen"); }
