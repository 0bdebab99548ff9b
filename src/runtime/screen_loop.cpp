// Shared steps of the frame loops.
#include "runtime/screen_loop.h"

#include <algorithm>

#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/frame_regulator.h"
#include "state/runtime_state.h"

// The picture is created once and reused by later frames; each call still reselects and clears it.
void offscreen_begin(int red, int green, int blue) {
  if (offscreen_handle == 0) offscreen_handle = CreateDrawableGraph(kScreenWidth, kScreenHeight, 1);
  SelectDrawTarget(offscreen_handle);
  SetClearColor(red, green, blue);
  ClearDrawTarget();
}

void screen_close_check() {
  // Either close signal ends the process here, and the caller never resumes.
  if (WasClosedByLibrary() > 0 || WasCloseRequested(0) > 0) ExitProcess(0);
}

void present_and_check_close() {
  present_frame();
  SteamAPI_RunCallbacks();
  screen_close_check();
}

void screen_frame_end() {
  present_and_check_close();
  fps_wait();
}

void cover_screen(int red, int green, int blue, int alpha) {
  // A clear cover changes nothing.
  if (alpha <= 0) return;
  // An alpha above 255 is held to 255, so 300 covers the picture fully.
  SetBlending(kBlendAlpha, std::min(alpha, 255));
  DrawRectangle(0, 0, kScreenWidth, kScreenHeight, PackColor(red, green, blue), 1);
}
