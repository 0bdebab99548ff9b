// Script commands: flags, items and HP.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_flag() {}
void command_getitem() {}
void command_tripflags() {}
void command_sethp() {}
void command_getnametag() {}
