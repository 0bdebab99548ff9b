// Program start-up and the main loop.
#include "runtime/startup.h"

#include "platform/platform.h"

bool main_loop_step(bool) { return true; }

int WinMain() {
  InitLibrary();
  for (;;) {
    PresentBackBuffer();
    // Either close signal ends the process at once, so WinMain never returns.
    if (WasClosedByLibrary() > 0 || WasCloseRequested(0) > 0) ExitProcess(0);
    if (PumpWindowMessages() != 0) ExitProcess(0);
    // A 16 ms wait paces the loop at roughly sixty passes a second.
    WaitMilliseconds(16);
  }
}
