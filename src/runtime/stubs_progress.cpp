// Stand-ins for the progress files until they are written.  They report their
// calls to stand_in_hook.
#include "runtime/progress_files.h"
#include "runtime/stand_in_calls.h"

void load_chk_page() { stand_in_called("load_chk_page"); }
void save_chk_page() { stand_in_called("save_chk_page"); }
int save_game() {
  stand_in_called("save_game");
  return 0;
}
