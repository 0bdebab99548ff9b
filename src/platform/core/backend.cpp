// Back-end selection and the immediate end of the process.
#include "platform/core/backend.h"

#include <unistd.h>

#include "platform/platform.h"

namespace {
const plat_backend::BackendOps* g_backend = &plat_backend::kHeadlessBackend;
bool g_exit_throws = false;
}  // namespace

namespace plat_backend {
const BackendOps& backend() { return *g_backend; }
}  // namespace plat_backend

void SelectBackend(BackendKind kind) {
  g_backend = kind == BackendKind::Sdl ? &plat_backend::kSdlBackend : &plat_backend::kHeadlessBackend;
}

BackendKind CurrentBackend() { return g_backend->kind; }

void SetExitThrows(bool on) { g_exit_throws = on; }

[[noreturn]] void ExitProcess(int code) {
  if (g_exit_throws || g_backend->exit_throws) throw ProcessExit{code};
  // No exit handlers, no static destructors: the window and the audio thread end
  // with the process.
  _exit(code);
}
