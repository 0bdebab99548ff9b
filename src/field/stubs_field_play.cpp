// Stand-in for the chapter-4 opening until it is written.  It reports its calls
// to stand_in_hook.
#include "field/field.h"
#include "runtime/stand_in_calls.h"

void play_layout_movie() { stand_in_called("play_layout_movie"); }
