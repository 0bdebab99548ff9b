// Script commands: progress, waiting and screen requests.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_wait() {}
void command_savepoint() {}
void command_credits() {}
void command_badend() {}
void command_prompt() {}
void command_suspendlock() {}
void command_titlescreen() {}
void command_timecount() {}
