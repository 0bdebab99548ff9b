/*
 * Forks a child that runs work. The parent waits on a pipe until the child signals it has started,
 * sleeps delay_us, then sends SIGKILL and reaps the child.
 */
#include "support/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

bool kill_child_during(const std::function<void()>& work, unsigned delay_us) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    const char go = 1;
    // The byte is sent before work, so the delay counts from the start of work.
    if (write(ready[1], &go, 1) != 1) _exit(2);
    work();
    _exit(0);
  }
  close(ready[1]);
  char go = 0;
  const bool started = read(ready[0], &go, 1) == 1;
  close(ready[0]);
  usleep(delay_us);
  kill(child, SIGKILL);
  int status = 0;
  return waitpid(child, &status, 0) == child && started;
}

}  // namespace support
