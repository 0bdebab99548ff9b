// The game executable: picks the real back end and runs the game.
#include "game/startup.h"
#include "platform/platform.h"

int main() {
  SelectBackend(BackendKind::Sdl);
  WinMain();
}
