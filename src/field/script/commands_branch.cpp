// Script commands of the interpreter itself: the page end, branch labels,
// flag and HP branches and the two-way choice.
#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "state/field_state.h"

void command_end() {}
void command_branch() {}
void command_startchoice() {}
void command_flagbranch() {}
void command_hpbranch() {}
void command_endchoice() {}
void command_endbranch() {}
