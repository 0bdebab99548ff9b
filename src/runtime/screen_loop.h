// The steps that every frame loop of the program shares: the off-screen picture
// at the start of a frame, and the present, store callbacks, close checks and
// pacing at its end.
#pragma once

// Makes the 640x480 off-screen picture when there is none yet, selects it as the
// draw target and clears it to the colour.
void offscreen_begin(int red, int green, int blue);
// Ends the program at once when the window was closed (by the user or the platform).
void screen_close_check();
// Presents the off-screen picture, runs the store callbacks and ends the program
// when the window was closed.
void present_and_check_close();
// The end of a frame of a loop of its own: present_and_check_close, then the
// rest of the frame's 16 milliseconds is waited out (fps_wait).
void screen_frame_end();
// Covers the whole 640x480 picture with a colour at an alpha (held to 0..255).
void cover_screen(int red, int green, int blue, int alpha);
