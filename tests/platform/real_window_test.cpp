// The real program under a virtual X server: started in an empty folder its window
// appears with the configured title and size, it writes "./nightmoth.ini" and
// keeps running its frames without spinning, a second copy opens no window and ends at once,
// and a close request sent to the window ends the process with code 0.  Without a
// display it ends at once with a message and a non-zero code.  In this process, the
// SDL back end sees keys, focus and a close request sent through the X server.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = support::kRealWindowPatience;

std::string read_file(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

constexpr const char* kWindowTitle = "^Nightmoth \\(Ver\\.Apr 26 2016\\)$";

// Window ids of the windows titled exactly as the program titles its window.
std::vector<unsigned long> find_windows(const std::string& display) {
  return support::find_windows(display, kWindowTitle);
}

// Waits until the program's window is there; the windows found.
std::vector<unsigned long> wait_for_window(const std::string& display) {
  return support::wait_for_windows(display, kWindowTitle, kPatience);
}

// Processor time (user and system) the main thread of a process has used so far, in
// clock ticks; not its helper threads, as a software GPU renders on threads of its own.
long cpu_ticks(pid_t pid) {
  const std::string id = std::to_string(pid);
  const std::string stat = read_file("/proc/" + id + "/task/" + id + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
  std::vector<std::string> fields;
  std::size_t pos = close + 2;
  while (pos < stat.size() && fields.size() < 13) {
    std::size_t end = stat.find(' ', pos);
    if (end == std::string::npos) end = stat.size();
    fields.push_back(stat.substr(pos, end - pos));
    pos = end + 1;
  }
  if (fields.size() < 13) return -1;
  return std::atol(fields[11].c_str()) + std::atol(fields[12].c_str());
}

// Times the main thread of a process has gone to sleep of its own accord so far.
long voluntary_switches(pid_t pid) {
  const std::string id = std::to_string(pid);
  const std::string status = read_file("/proc/" + id + "/task/" + id + "/status");
  const std::string key = "\nvoluntary_ctxt_switches:";
  const std::size_t at = status.find(key);
  if (at == std::string::npos) return -1;
  return std::atol(status.c_str() + at + key.size());
}

// Waits until the program has run frames: its main thread has gone to sleep
// `sleeps` more times (it sleeps at the end of every frame).  False after kPatience.
bool wait_for_frames(pid_t pid, long sleeps) {
  const long start = voluntary_switches(pid);
  if (start < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    const long now = voluntary_switches(pid);
    if (now < 0) return false;
    if (now - start >= sleeps) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// The program started in folder on display, its output in log.
std::unique_ptr<support::ChildProcess> start_game_in(const std::string& folder, const std::string& display,
                                                     const std::string& runtime_dir, const std::string& log) {
  const std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                        "XDG_RUNTIME_DIR=" + runtime_dir, "NIGHTMOTH_CWD=" + folder};
  return std::make_unique<support::ChildProcess>(
      std::vector<std::string>{"sh", "-c", "cd \"$NIGHTMOTH_CWD\" && exec " NIGHTMOTH_GAME_BINARY}, env, log);
}

// Each test on a virtual X server of its own, its output and the programs' in log.
class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    display = support::start_virtual_display(&server, 1024, 768, log);
    ASSERT_FALSE(display.empty()) << read_file(log);
  }

  support::TempDir dir;
  const std::string log = dir.path() + "/run.log";
  std::unique_ptr<support::ChildProcess> server;
  std::string display;
};

TEST_F(RealWindow, OpensWithTitleAndSizeAndEndsOnACloseRequest) {
  ASSERT_TRUE(support::on_path("xdotool")) << "xdotool is needed with Xvfb";
  auto game = start_game_in(dir.path(), display, dir.path(), log);
  const std::vector<unsigned long> windows = wait_for_window(display);
  ASSERT_EQ(windows.size(), 1u) << read_file(log);
  const unsigned long window = windows[0];

  std::string geometry = support::run_command("DISPLAY=" + display + " xdotool getwindowgeometry " +
                             std::to_string(window) + " 2>&1");
  EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;

  // A second copy started now opens no window and ends on its first frame.
  auto second = start_game_in(dir.path(), display, dir.path(), log);
  int status = -1;
  ASSERT_TRUE(second->wait_end(kPatience, &status)) << read_file(log);
  ASSERT_TRUE(WIFEXITED(status)) << status << read_file(log);
  EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(log);
  EXPECT_EQ(find_windows(display).size(), 1u);

  // Started in an empty folder, it wrote its settings file there.
  const std::string ini = read_file(dir.path() + "/nightmoth.ini");
  EXPECT_NE(ini.find("[Display]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ScreenWidth=640"), std::string::npos) << ini;
  EXPECT_NE(ini.find("CancelButtonX=2"), std::string::npos) << ini;

  // It keeps running, pacing its frames by waiting rather than spinning: the main
  // thread sleeps at the end of every frame (at 60 frames a second, at least 60
  // times a second), while a loop standing paused would wake only a few times.
  const long ticks_before = cpu_ticks(game->pid());
  const long sleeps_before = voluntary_switches(game->pid());
  const auto wall_before = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(1s);
  const long ticks_after = cpu_ticks(game->pid());
  const long sleeps_after = voluntary_switches(game->pid());
  const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  ASSERT_GE(ticks_before, 0);
  ASSERT_GE(sleeps_before, 0);
  const double busy = (ticks_after - ticks_before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall_s;
  EXPECT_LT(busy, 0.5) << "the frame loop should sleep between frames";
  EXPECT_GE((sleeps_after - sleeps_before) / wall_s, 60.0) << "the frame loop should be running its frames";

  int first_status = -1;
  EXPECT_FALSE(game->wait_end(0ms, &first_status)) << "the first copy ended early";
  ASSERT_TRUE(support::send_close_request(display, window));
  ASSERT_TRUE(game->wait_end(kPatience, &first_status)) << read_file(log);
  EXPECT_TRUE(WIFEXITED(first_status)) << first_status;
  EXPECT_EQ(WEXITSTATUS(first_status), 0) << read_file(log);
}

// Ctrl+C in the terminal (SIGINT) or a session ending (SIGTERM) ends the program at its
// next frame with code 0, whichever screen's loop runs (here the title's).
TEST_F(RealWindow, EndsWithCodeZeroOnAnInterruptOrTerminateSignal) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    support::TempDir folder;
    auto game = start_game_in(folder.path(), display, dir.path(), log);
    ASSERT_EQ(wait_for_window(display).size(), 1u) << read_file(log);
    ASSERT_EQ(kill(game->pid(), signal_number), 0);
    int status = -1;
    ASSERT_TRUE(game->wait_end(kPatience, &status)) << read_file(log);
    ASSERT_TRUE(WIFEXITED(status)) << status << read_file(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(log);
  }
}

// The picture is composed in software: a window that shows it at its own size
// without the vertical-blank wait draws it without loading OpenGL (a driver of
// tens of megabytes); a window the player may resize, or one that waits for the
// vertical blank, takes the accelerated renderer.
TEST_F(RealWindow, LoadsOpenGlOnlyForAResizableWindowOrTheVerticalBlankWait) {
  struct Case {
    const char* settings;
    bool opengl;
  } cases[] = {
      {"", false},
      {"[Display]\nVerticalSync=1\n", true},
      {"[Display]\nWindowResize=1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    support::TempDir folder;
    if (*c.settings) folder.write("nightmoth.ini", c.settings);
    auto game = start_game_in(folder.path(), display, dir.path(), log);
    const std::vector<unsigned long> windows = wait_for_window(display);
    ASSERT_EQ(windows.size(), 1u) << read_file(log);
    // The renderer starts with the window; once frames run, it has drawn.
    ASSERT_TRUE(wait_for_frames(game->pid(), 60)) << read_file(log);
    const std::string maps = read_file("/proc/" + std::to_string(game->pid()) + "/maps");
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps.find("/libGL.so") != std::string::npos, c.opengl);
    ASSERT_TRUE(support::send_close_request(display, windows[0]));
    int status = -1;
    ASSERT_TRUE(game->wait_end(kPatience, &status)) << read_file(log);
  }
}

// Handles window events (as the program's waits do) until `done` holds.
template <typename Done>
bool pump_until(Done done) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    WaitMilliseconds(10);
  }
  return true;
}

std::string root_window_id(const std::string& display) {
  std::string info = support::run_command("DISPLAY=" + display + " xwininfo -root 2>/dev/null");
  size_t at = info.find("Window id: ");
  if (at == std::string::npos) return "";
  at += 11;
  return info.substr(at, info.find(' ', at) - at);
}

// The SDL back end of this process on the virtual display: keys, focus, blocking
// while inactive and the close request.
void keys_focus_and_close(const std::string& display, const std::string& log) {
  const std::string x = "DISPLAY=" + display + " ";
  SelectBackend(BackendKind::Sdl);
  SetMainWindowTitle(L"Nightmoth (Ver.Apr 26 2016)");
  SetRunWhileInactive(1);
  ASSERT_EQ(InitLibrary(), 0);
  std::vector<unsigned long> windows;
  ASSERT_TRUE(pump_until([&] { return !(windows = find_windows(display)).empty(); }));
  const std::string window = std::to_string(windows[0]);
  support::run_command(x + "xdotool windowfocus --sync " + window);
  ASSERT_TRUE(pump_until([] { return IsWindowActive() == 1; }));

  struct KeyCase {
    const char* keysym;
    int dik;
  } keys[] = {{"Return", 28}, {"Left", 203}, {"KP_Enter", 156}, {"z", 44}, {"Escape", 1}, {"KP_4", 75}};
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.keysym);
    support::run_command(x + "xdotool keydown " + k.keysym);
    EXPECT_TRUE(pump_until([&] { return IsKeyDown(k.dik) != 0; }));
    support::run_command(x + "xdotool keyup " + k.keysym);
    EXPECT_TRUE(pump_until([&] { return IsKeyDown(k.dik) == 0; }));
  }

  // Focus elsewhere: running while inactive reads no keys.
  const std::string root = root_window_id(display);
  ASSERT_FALSE(root.empty());
  support::run_command(x + "xdotool windowfocus " + root);
  ASSERT_TRUE(pump_until([] { return IsWindowActive() == 0; }));
  EXPECT_EQ(IsKeyDown(28), 0);

  // Not running while inactive: an input read waits until the window has focus again.
  SetRunWhileInactive(0);
  support::ChildProcess refocus({"sh", "-c", "sleep 0.3; xdotool windowfocus " + window}, {}, log);
  EXPECT_EQ(IsKeyDown(28), 0);
  EXPECT_EQ(IsWindowActive(), 1);

  ASSERT_TRUE(support::send_close_request(display, windows[0]));
  EXPECT_TRUE(pump_until([] { return WasCloseRequested(0) > 0; }));
}

TEST_F(RealWindow, KeysFocusAndCloseReachTheSdlBackEnd) {
  ASSERT_TRUE(support::on_path("xdotool")) << "xdotool is needed with Xvfb";
  ASSERT_TRUE(support::on_path("xwininfo")) << "xwininfo is needed with Xvfb";
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);

  // In a child that ends with _exit, as the program does: SDL's video start leaves
  // allocations of system libraries behind that the leak checker would report, and
  // this process must not keep a connection to a display that ends with the test.
  // The child's failures print as usual; its exit code says whether there were any.
  const int code = support::run_in_child(
      [&] {
        keys_focus_and_close(display, log);
        return ::testing::Test::HasFailure() ? 1 : 0;
      },
      6 * kPatience);
  EXPECT_EQ(code, 0) << "the window checks failed or did not end" << read_file(log);
}

TEST(RealProgram, EndsWithAMessageWhenItsWindowCannotOpen) {
  // No X server answers on this display and no Wayland server on this socket, so
  // the window cannot open: neither with the X driver asked for by name, nor when
  // SDL is left to fall back on a driver that draws off screen, where the program
  // would otherwise run on unseen and uncloseable.
  const char* drivers[] = {"SDL_VIDEODRIVER=x11", "SDL_VIDEODRIVER="};
  for (const char* driver : drivers) {
    SCOPED_TRACE(driver);
    support::TempDir dir;
    const std::string log = dir.path() + "/run.log";
    const std::vector<std::string> env = {"DISPLAY=:31999", "WAYLAND_DISPLAY=nightmoth-no-server",
                                          driver, "SDL_AUDIODRIVER=dummy",
                                          "XDG_RUNTIME_DIR=" + dir.path()};
    support::ChildProcess game({NIGHTMOTH_GAME_BINARY}, env, log);
    int status = -1;
    ASSERT_TRUE(game.wait_end(kPatience, &status)) << read_file(log);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(read_file(log).find("could not be started"), std::string::npos) << read_file(log);
  }
}

}  // namespace
