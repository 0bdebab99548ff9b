// Script commands: pictures, portraits and captions.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_showface() {}
void command_portrait() {}
void command_setbmp() {}
void command_subtitle() {}
void command_fadesub() {}
void command_showcutin() {}
void command_hidecutin() {}
