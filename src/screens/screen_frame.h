// The end of a frame of a screen that runs a loop of its own: the picture is
// presented, the store is served, a closed window ends the program, and the rest
// of the frame's 16 milliseconds is waited out.
#pragma once

void screen_frame_end();
// Ends the program at once when the window was closed (by the user or the platform).
void screen_close_check();
