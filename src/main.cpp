// The game executable: picks the real back end and runs the game.
#include "platform/platform.h"
#include "runtime/startup.h"

int main() {
  SelectBackend(BackendKind::Sdl);
  WinMain();
}
