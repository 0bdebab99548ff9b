// Puts the whole game state back to its start: the runtime, field and screens
// globals, and the frame regulator at 60 frames a second.
#pragma once

namespace support {

void reset_game_state();

}  // namespace support
