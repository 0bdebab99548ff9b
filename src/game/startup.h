// Program start-up and the main loop.
#pragma once

inline constexpr const wchar_t* kWindowTitle = L"Nightmoth (Ver.Apr 26 2016)";
inline constexpr int kPlayTimeFrames = 60;  // frames per second of play time

// The program's entry; never returns (the process ends inside the loop).
[[noreturn]] void WinMain();
void setup_display_and_platform();
// Makes the folder "save_data" exist (an archive of it counts).
void ensure_save_folder();
// One frame; always true.  first_frame skips input, field logic, map
// initialisation and the screen requests.
bool main_loop_step(bool first_frame);
