// Empty stand-ins for the field's play entry points (movement, interpreter,
// renderer, opening) until they are written.
#include "field/field.h"

void update_player_movement() {}
int check_event_trigger() { return 0; }
void update_event_movement() {}
void update_camera() {}
void update_thunder() {}
int run_event_script() { return 0; }
void draw_field() {}
void play_layout_movie() {}
