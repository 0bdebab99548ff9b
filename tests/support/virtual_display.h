// Real-window checks: a virtual X server, child processes and window captures.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace support {

// How long a real-window check waits for what it needs (the server, a window, a
// picture, a process's end).  Every wait polls for its condition and ends as soon
// as it holds, so the limit only decides when to give up: it is generous because
// the machine may be busy (other builds and tests), and a busy machine makes
// everything slow, never wrong.
inline constexpr std::chrono::seconds kRealWindowPatience{90};

bool on_path(const std::string& program);
// Output of a shell command.
std::string run_command(const std::string& command);

// A child process, ended (if still running) when the object goes.
class ChildProcess {
 public:
  // argv[0] is looked up on PATH; env entries are "NAME=value"; the child's output
  // goes to log_path; keep_fd stays open in the child.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& log_path, int keep_fd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  pid_t pid() const { return pid_; }
  // Waits for the end; false when it did not end in time.  *status as waitpid gives it.
  bool wait_end(std::chrono::milliseconds patience, int* status);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// Runs body in a forked copy of this process, which ends with _exit(body's
// result), so that what body starts (SDL's video, a connection to a display that
// goes away with the test) stays out of this process.  Returns the copy's exit
// code, or -1 when it did not end within patience (it is then killed) or did not
// end by exiting.
int run_in_child(const std::function<int()>& body, std::chrono::milliseconds patience);

// Starts Xvfb with one screen of the given size on a free display; returns ":N"
// (and the server in *server), or "" on failure.
std::string start_virtual_display(std::unique_ptr<ChildProcess>* server, int width, int height,
                                  const std::string& log_path);

// Window ids of the windows whose name matches the regular expression.
std::vector<unsigned long> find_windows(const std::string& display, const std::string& name_regex);
// Looks for them every 50 ms until at least one is there or patience has passed.
std::vector<unsigned long> wait_for_windows(const std::string& display, const std::string& name_regex,
                                            std::chrono::milliseconds patience);

// The window's pixels as 0xFFRRGGBB rows (ImageMagick's import); empty on failure.
std::vector<std::uint32_t> capture_window(const std::string& display, unsigned long window,
                                          int* width, int* height);

// Asks the window to close the way a window manager's close button does: a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.  False when it could not be sent.
bool send_close_request(const std::string& display, unsigned long window);

}  // namespace support
