// Script commands: screen effects.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_fade() {}
void command_shakecamera() {}
void command_rain() {}
void command_setdark() {}
void command_maplight() {}
void command_impact() {}
void command_thunder() {}
void command_spatter() {}
void command_haze() {}
void command_movie() {}
