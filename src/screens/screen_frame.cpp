// The end of a screen's own frame.
#include "screens/screen_frame.h"

#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/frame_regulator.h"

void screen_close_check() {
  if (WasClosedByLibrary() > 0 || WasCloseRequested(0) > 0) ExitProcess(0);
}

void screen_frame_end() {
  present_frame();
  SteamAPI_RunCallbacks();
  screen_close_check();
  fps_wait();
}
