// Program start-up and the main loop.
#pragma once

// The program's entry; never returns in practice (the process ends inside the loop).
int WinMain();
bool main_loop_step(bool first_frame);
