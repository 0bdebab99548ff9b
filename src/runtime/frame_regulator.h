// Frame pacing shared by every frame loop of the program.
#pragma once

#include "state/runtime_state.h"

void fps_init(float fps);
// Counts a frame and, once per measuring interval, the rate.
float fps_count();
// Counts the frame and waits out the rest of frame_ms since the last wait.
float fps_wait();
