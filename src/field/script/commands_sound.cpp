// Script commands: sound and music.
#include "field/script/commands.h"

#include "field/data/script_loading.h"
#include "state/field_state.h"

void command_bgm() {}
void command_bgmvol() {}
void command_se() {}
void command_ambientse() {}
void command_jingle() {}
void command_voice() {}
void command_bgmpoint() {}
void command_stopsound() {}
