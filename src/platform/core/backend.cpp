// Back-end selection and the immediate end of the process.
#include <unistd.h>

#include "platform/platform.h"

namespace {
BackendKind g_backend = BackendKind::Headless;
}

void SelectBackend(BackendKind kind) { g_backend = kind; }

BackendKind CurrentBackend() { return g_backend; }

[[noreturn]] void ExitProcess(int code) {
  if (g_backend == BackendKind::Headless) throw ProcessExit{code};
  // No exit handlers, no static destructors: the window and the audio thread end
  // with the process.
  _exit(code);
}
