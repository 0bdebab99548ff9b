/*
 * Starts Xvfb as a ChildProcess that reports its display number through a pipe, then works on that
 * server's windows with outside tools: xdotool finds windows and their geometry, ImageMagick's
 * import reads their pixels, and run_command collects each tool's standard output. Closing a
 * window goes through libX11 loaded at run time. ChildProcess and run_in_child fork; their waits
 * poll with WNOHANG every 20 ms until the process ends or the patience runs out.
 */
#include "support/virtual_display.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

// Last: the X11 header defines short macro names (None, Bool, Status ...).
#include <X11/Xlib.h>

namespace support {

// Tries each ':'-separated folder of PATH, or of /usr/bin:/bin when PATH is unset; an empty entry,
// as in "a::b" or a trailing ':', yields the candidate "/program".
bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string run_command(const std::string& command) {
  std::string out;
  // Reads standard output to its end; standard error is not captured, the exit status is dropped,
  // and a failed popen gives an empty string.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env, const std::string& log_path,
                           int keep_fd) {
  pid_ = fork();
  // Only the child goes on; the parent keeps pid_, which is -1 when fork failed, so the destructor
  // then does nothing.
  if (pid_ != 0) return;
  // The child starts with the default signal actions and no signal blocked, as a
  // program started from a terminal does: a test program run as a background job
  // of a shell ignores interrupts, and its children would inherit that.
  for (int s : {SIGINT, SIGQUIT, SIGTERM}) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // putenv keeps the pointer, not a copy; the strings stay valid in the child's copy of the
  // caller's memory until execvp hands the environment on.
  for (const std::string& assignment : env) putenv(const_cast<char*>(assignment.c_str()));
  // Appends, so several children can share one log; when it cannot be opened, output goes where
  // the parent's did.
  const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (log >= 0) {
    dup2(log, 1);
    dup2(log, 2);
  }
  // Clears close-on-exec so this descriptor survives execvp; start_virtual_display passes the
  // pipe's write end this way.
  if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

ChildProcess::~ChildProcess() {
  // A child that wait_end has not reaped is killed and waited for, so none is left behind as a
  // zombie.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::wait_end(std::chrono::milliseconds patience, int* status) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Checked before the deadline, so a zero patience still looks once; after a false return the
    // child runs on until the destructor kills it.
    if (waitpid(pid_, status, WNOHANG) == pid_) {
      reaped_ = true;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int run_in_child(const std::function<int()>& body, std::chrono::milliseconds patience) {
  // Flushing before fork keeps buffered stdio output from being written by both processes; the
  // child flushes its own and uses _exit, skipping the atexit handlers and static destructors of
  // its copied state.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string start_virtual_display(std::unique_ptr<ChildProcess>* server, int width, int height,
                                  const std::string& log_path) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  // -noreset: the server stays as it is when its last client leaves (a program that
  // ended, each xdotool call) instead of starting afresh, so that a program started
  // just then never meets a server in the middle of a reset.
  *server = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24",
                               "-nolisten", "tcp", "-noreset"},
      std::vector<std::string>{}, log_path, fds[1]);
  // The parent's copy of the write end must go, or a server that dies without writing would never
  // give end of file.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + kRealWindowPatience;
  // Reads the number a byte at a time until its newline, end of file or a read error; each poll
  // waits at most 100 ms so the deadline is rechecked. Output "1\n" gives ":1".
  while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 100) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

std::vector<unsigned long> find_windows(const std::string& display, const std::string& name_regex) {
  const std::string ids =
      run_command("DISPLAY=" + display + " xdotool search --name '" + name_regex + "' 2>/dev/null");
  std::vector<unsigned long> found;
  const char* p = ids.c_str();
  for (;;) {
    char* end = nullptr;
    // strtoul skips the newlines between xdotool's decimal ids; the first text that is not a
    // number ends the list, so no output gives no ids.
    const unsigned long id = std::strtoul(p, &end, 10);
    if (end == p) break;
    found.push_back(id);
    p = end;
  }
  return found;
}

std::vector<unsigned long> wait_for_windows(const std::string& display, const std::string& name_regex,
                                            std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    std::vector<unsigned long> windows = find_windows(display, name_regex);
    if (!windows.empty() || std::chrono::steady_clock::now() >= deadline) return windows;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::vector<std::uint32_t> capture_window(const std::string& display, unsigned long window,
                                          int* width, int* height) {
  const std::string geometry = run_command("DISPLAY=" + display + " xdotool getwindowgeometry " +
                                           std::to_string(window) + " 2>/dev/null");
  const std::size_t at = geometry.find("Geometry: ");
  // The size comes from xdotool's "Geometry: WxH" line; import's raw 8-bit RGB must then hold
  // exactly three bytes a pixel, so 640x480 needs 921600 bytes, and a window resized between the
  // two commands gives an empty result.
  if (at == std::string::npos || std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", width, height) != 2)
    return {};
  const std::string rgb = run_command("DISPLAY=" + display + " import -window " +
                                      std::to_string(window) + " -depth 8 rgb:- 2>/dev/null");
  const std::size_t n = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height);
  if (rgb.size() != n * 3) return {};
  std::vector<std::uint32_t> px(n);
  for (std::size_t i = 0; i < n; ++i)
    px[i] = 0xFF000000u | static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[3 * i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[3 * i + 1])) << 8 |
            static_cast<unsigned char>(rgb[3 * i + 2]);
  return px;
}

bool send_close_request(const std::string& display, unsigned long window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open_display = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
  auto intern_atom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
  auto send_event = reinterpret_cast<decltype(&XSendEvent)>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(x11, "XFlush"));
  auto close_display = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
  bool sent = false;
  // All five functions must resolve, or nothing is sent and the library is unloaded.
  if (open_display && intern_atom && send_event && flush && close_display) {
    if (Display* d = open_display(display.c_str())) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = intern_atom(d, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(intern_atom(d, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      // With no event mask the message goes to the client that made the window; true means only
      // that XSendEvent succeeded, not that the window closed.
      sent = send_event(d, window, False, NoEventMask, &event) != 0;
      flush(d);
      close_display(d);
    }
  }
  dlclose(x11);
  return sent;
}

}  // namespace support
