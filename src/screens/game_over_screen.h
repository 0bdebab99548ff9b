// The game-over screen's pieces that tests look at.
#pragma once

inline constexpr int kGameOverHandCount = 5;   // "system_graphic/hand0.png" .. "hand4.png"

// The hand image of an ending: the ending itself below 5, 9 - ending from 5 on
// (drawn mirrored); -1 when that is no hand image (no hand is drawn).
int game_over_hand_number(int ending);
