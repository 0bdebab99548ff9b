// Script commands: map, movement and characters.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_teleport() {}
void command_eventmove() {}
void command_gfxchange() {}
void command_layeroverride() {}
void command_setchase() {}
void command_endchase() {}
