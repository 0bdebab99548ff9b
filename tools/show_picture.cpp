// Opens the real window at the given screen size and presents a known 640x480
// picture the way the game does (clear, stretch into the kept-aspect rectangle),
// for a real-window check of the SDL picture path.
//
//   show_picture WIDTH HEIGHT SECONDS [FILTER [MARK]]
//
// With MARK 1 a white 10x10 square is also drawn on the back buffer at (0, 0)
// after the picture, which the SDL back end can only show from software.
// The picture: red, green, blue and grey quarters (200 in each lit channel);
// the bars are (16, 16, 16).  The window is titled "Nightmoth picture check".
#include <cstdlib>

#include "platform/platform.h"
#include "runtime/display.h"

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 960;
  const int height = argc > 2 ? std::atoi(argv[2]) : 540;
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 5;
  const int filter = argc > 4 ? std::atoi(argv[4]) : kFilterNearest;
  const bool mark = argc > 5 && std::atoi(argv[5]) != 0;
  SelectBackend(BackendKind::Sdl);
  SetMainWindowTitle(L"Nightmoth picture check");
  ChangeWindowMode(1);
  if (SetScreenResolution(width, height, 32, 60) != 0) return 2;
  if (InitLibrary() != 0) return 3;

  const GraphHandle picture = CreateDrawableGraph(640, 480, 1);
  SelectDrawTarget(picture);
  SetBlending(kBlendNone, 255);
  DrawRectangle(0, 0, 320, 240, PackColor(200, 0, 0), 1);
  DrawRectangle(320, 0, 640, 240, PackColor(0, 200, 0), 1);
  DrawRectangle(0, 240, 320, 480, PackColor(0, 0, 200), 1);
  DrawRectangle(320, 240, 640, 480, PackColor(200, 200, 200), 1);

  const ScreenGeometry r = compute_screen_geometry(width, height, true);
  const std::int32_t end = ReadMillisecondClock() + seconds * 1000;
  while (ReadMillisecondClock() < end) {
    SelectDrawTarget(kBackBuffer);
    SetClearColor(16, 16, 16);
    ClearDrawTarget();
    SetBlending(kBlendNone, 255);
    SetSamplingFilter(filter);
    DrawGraphStretched(r.left, r.top, r.right, r.bottom, picture, 0);
    if (mark) DrawRectangle(0, 0, 10, 10, PackColor(255, 255, 255), 1);
    PresentBackBuffer();
    if (WasCloseRequested(0) > 0 || WasClosedByLibrary() > 0) break;
    WaitMilliseconds(16);
  }
  ExitProcess(0);
}
