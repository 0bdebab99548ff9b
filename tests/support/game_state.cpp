/*
 * Resets the runtime, field and screens state, then restarts the frame regulator at kTargetFps.
 */
#include "support/game_state.h"

#include "runtime/frame_regulator.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace support {

void reset_game_state() {
  reset_runtime_state();
  reset_field_state();
  reset_screens_state();
  fps_init(kTargetFps);
}

}  // namespace support
