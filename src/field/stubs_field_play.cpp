// Stand-ins for the field's play entry points (movement, interpreter, renderer,
// opening) until they are written.  They report their calls to stand_in_hook.
#include "field/field.h"
#include "runtime/stand_in_calls.h"

void update_camera() { stand_in_called("update_camera"); }
void update_thunder() { stand_in_called("update_thunder"); }
void draw_field() { stand_in_called("draw_field"); }
void play_layout_movie() { stand_in_called("play_layout_movie"); }
