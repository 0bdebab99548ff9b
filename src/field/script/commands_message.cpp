// Script commands: message window text.
#include "field/script/commands.h"
#include "field/script/interpreter.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_oldtext() {}
void command_showtext() {}

void text_skip_step() {}
bool message_text_step() { return true; }
