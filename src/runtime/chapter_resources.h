// The chapter's resources besides its maps: the fixed system images and the
// frames cut from them, the character graphics of its character list, and the
// face, map-chip and effect name lists.
#pragma once

#include "state/runtime_state.h"

inline constexpr int kFirstCharaSlot = 65;     // entry i of chara.lst goes to slot 64 + i
inline constexpr int kLastCharaSlot = 189;     // the chip-set parts use 190 on
inline constexpr int kEffectFirstSlot = 55;    // effect k: slot 54 + k, frame 53 + k

void load_chapter_resources();
