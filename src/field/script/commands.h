// The handlers of the script commands, one section per file.  Each reads its
// arguments from script_args (field/data/script_loading.h) and steers the
// interpreter through the blocker globals of state/field_state.h.
#pragma once

// ---- commands_branch.cpp: page end, branches and choices
void command_end();           // "END": ends the page
void command_branch();        // "branch", "▼": a label reached in normal flow
void command_startchoice();
void command_flagbranch();
void command_hpbranch();
void command_endchoice();     // end markers: nothing in normal flow
void command_endbranch();

// ---- commands_message.cpp: message window text
void command_oldtext();
void command_showtext();      // "showtext" and "newtext"

// ---- commands_flags.cpp: flags, items and HP
void command_flag();
void command_getitem();
void command_tripflags();
void command_sethp();
void command_getnametag();

// ---- commands_sound.cpp: sound and music
void command_bgm();
void command_bgmvol();
void command_se();
void command_ambientse();
void command_jingle();
void command_voice();
void command_bgmpoint();
void command_stopsound();

// ---- commands_map.cpp: map, movement and characters
void command_teleport();
void command_eventmove();
void command_gfxchange();
void command_layeroverride();
void command_setchase();
void command_endchase();

// ---- commands_effects.cpp: screen effects
void command_fade();
void command_shakecamera();
void command_rain();
void command_setdark();
void command_maplight();
void command_impact();
void command_thunder();
void command_spatter();
void command_haze();
void command_movie();

// ---- commands_pictures.cpp: pictures, portraits and captions
void command_showface();
void command_portrait();
void command_setbmp();
void command_subtitle();
void command_fadesub();
void command_showcutin();
void command_hidecutin();

// ---- commands_party.cpp: parties and side episodes
void command_editparty();
void command_setplayer();
void command_startzap();
void command_dozap();
void command_endzap();

// ---- commands_progress.cpp: progress, waiting and screen requests
void command_wait();
void command_savepoint();
void command_credits();
void command_badend();
void command_prompt();
void command_suspendlock();
void command_titlescreen();
void command_timecount();
