// Script commands: parties and side episodes.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_editparty() {}
void command_setplayer() {}
void command_startzap() {}
void command_dozap() {}
void command_endzap() {}
