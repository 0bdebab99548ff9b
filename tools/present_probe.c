/* A probe for the real program's figures, loaded with LD_PRELOAD: it stands in
 * for SDL_RenderPresent, hands every call on to SDL's own and then appends the
 * CLOCK_MONOTONIC time of each of the first kLoggedPresents presents, one line
 * "<seconds> <nanoseconds>", to the file named by NIGHTMOTH_PRESENT_LOG.  The
 * game ends with _exit, so every line is written when it happens; a write costs
 * one system call a frame.  Without the variable it only forwards. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

enum { kLoggedPresents = 3600 };

typedef void (*PresentFunction)(void*);

static PresentFunction next_present;
static int log_fd = -2; /* -2: not opened yet; -1: no log */
static long logged;

static void log_present(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (log_fd == -2) {
    const char* path = getenv("NIGHTMOTH_PRESENT_LOG");
    log_fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }
  if (log_fd < 0 || logged >= kLoggedPresents) return;
  char line[48];
  const int n = snprintf(line, sizeof line, "%lld %ld\n", (long long)now.tv_sec, now.tv_nsec);
  if (n > 0 && write(log_fd, line, (size_t)n) == n) ++logged;
}

void SDL_RenderPresent(void* renderer) {
  if (!next_present) next_present = (PresentFunction)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (next_present) next_present(renderer);
  log_present();
}
