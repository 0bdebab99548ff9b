/*
 * Tests the platform's life cycle in virtual time: how the process ends, what the setup calls
 * record, and when close and quit requests are seen. It also covers how input, drawing and sound
 * calls block while the window is inactive, what headless::Reset clears, and the single-instance
 * lock file. ExitProcess throws ProcessExit when throwing is on, and the helpers rely on catching
 * it to learn when and with what code the program ended. Events are scheduled ahead through the
 * headless API, and the clock then moves only through waits, blocking calls and presents.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/platform.h"
#include "support/scoped_backend.h"
#include "support/temp_dir.h"

namespace {

// The DIK number the key table maps to SDL_SCANCODE_RETURN.
constexpr int kEnter = 28;

// The close checks every frame loop of the game runs: present, close check, message
// pump, close check, 16 ms wait.  Returns the virtual time at which the process ended.
std::int32_t run_frames_until_exit(int max_frames) {
  // The catch is the only way the loop ends early; -1 means max_frames frames passed with no exit.
  try {
    for (int frame = 0; frame < max_frames; ++frame) {
      PresentBackBuffer();
      // Frames present at 0, 16, 32, 48, 64 and so on, so any request made between two frames is
      // acted on at the next frame's time at the earliest.
      if (WasClosedByLibrary() > 0 || WasCloseRequested(0) > 0) ExitProcess(0);
      if (PumpWindowMessages() != 0) ExitProcess(0);
      if (WasClosedByLibrary() > 0 || WasCloseRequested(0) > 0) ExitProcess(0);
      WaitMilliseconds(16);
    }
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 0);
    return headless::Now();
  }
  return -1;
}

// The code ExitProcess threw with, or "none" when it threw nothing.
std::string exit_code_thrown(int code) {
  try {
    ExitProcess(code);
  } catch (const ProcessExit& e) {
    return std::to_string(e.code);
  }
  // Reached only if ExitProcess returned instead of throwing.
  return "none";
}

// Tests see every end of the process, whichever back end they picked: a test that
// picked SDL can't end the run with a status of its own.
TEST(LifeCycle, ExitProcessThrowsToTheHarnessWhateverTheBackEnd) {
  // Each back end is selected in turn; the ScopedBackend object lives for one iteration of this
  // loop.
  for (BackendKind kind : {BackendKind::Headless, BackendKind::Sdl}) {
    support::ScopedBackend backend(kind);
    for (int code : {0, 3, -1}) {
      SCOPED_TRACE(kind == BackendKind::Sdl ? "SDL" : "headless");
      EXPECT_EQ(exit_code_thrown(code), std::to_string(code));
    }
  }
}

// The program's setting: the SDL back end ends the process at once with the code;
// the headless one throws all the same.
TEST(LifeCycleDeathTest, WithoutTheTestSettingTheSdlBackEndEndsTheProcess) {
  // With the threadsafe style, the death statement runs in a newly started copy of the test
  // binary. So turning throwing off and choosing SDL there affects only that child, which has to
  // exit with status 7.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetExitThrows(false);
        SelectBackend(BackendKind::Sdl);
        ExitProcess(7);
      },
      testing::ExitedWithCode(7), "");
  // The parent still runs the headless back end, so even with throwing off the code 5 comes back
  // as a throw. Throwing is turned back on because the other tests catch ProcessExit.
  SetExitThrows(false);
  EXPECT_EQ(exit_code_thrown(5), "5");
  SetExitThrows(true);
}

TEST(LifeCycle, SetUpCallsAreRecordedAndInitLibraryOpensTheWindow) {
  EXPECT_FALSE(headless::Window().initialised);
  // Calls made before InitLibrary are only recorded. The window opens inside InitLibrary, and
  // SetRunWhileInactive, called after it, still reaches the same record.
  SetFlipVSyncWait(1);
  SetMainWindowTitle(L"Nightmoth (Ver.Apr 26 2016)");
  ChangeWindowMode(0);
  SetCursorVisible(0);
  SetWindowResizable(1, 1);
  SetLogFileOutput(0);
  const AppIcon* icon = LoadAppIcon();
  // A later SetWindowTitle sets title, while main_title keeps the value from SetMainWindowTitle.
  SetWindowTitle(L"Second title");
  SetWindowClassIcon(icon);
  EXPECT_FALSE(headless::Window().window_open);
  EXPECT_EQ(InitLibrary(), 0);
  SetRunWhileInactive(1);

  headless::WindowSetup w = headless::Window();
  EXPECT_EQ(w.main_title, L"Nightmoth (Ver.Apr 26 2016)");
  EXPECT_EQ(w.title, L"Second title");
  EXPECT_FALSE(w.windowed);
  EXPECT_FALSE(w.cursor_visible);
  EXPECT_TRUE(w.resizable);
  EXPECT_TRUE(w.vsync_wait);
  EXPECT_FALSE(w.log_file_output);
  EXPECT_TRUE(w.run_while_inactive);
  EXPECT_EQ(w.icon, icon);
  EXPECT_TRUE(w.initialised);
  EXPECT_TRUE(w.window_open);
  EXPECT_TRUE(plat_internal::vsync_requested());
  EXPECT_FALSE(plat_internal::window_mode_windowed());
  EXPECT_TRUE(plat_internal::library_initialised());
  EXPECT_EQ(plat_life::sdl::window(), nullptr);   // headless opens no SDL window
  EXPECT_EQ(IsWindowActive(), 1);
  EXPECT_EQ(WasClosedByLibrary(), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
}

TEST(LifeCycle, TheShippedIconIsASmallOpaqueMothOnTransparentCorners) {
  const AppIcon* icon = LoadAppIcon();
  ASSERT_NE(icon, nullptr);
  // A second load returns the very same pointer.
  EXPECT_EQ(icon, LoadAppIcon());
  ASSERT_EQ(icon->width, 32);
  ASSERT_EQ(icon->height, 32);
  // The top byte is alpha. Index 16 * 32 + 16 = 528 is row 16, column 16 of the 32x32 icon.
  EXPECT_EQ(icon->pixels[0] >> 24, 0u);                   // corner
  EXPECT_EQ(icon->pixels[16 * 32 + 16] >> 24, 0xFFu);     // centre
}

// One close scenario: the script that schedules it, the virtual time the frame loop has to end at,
// and what the close check and the pump report afterwards.
struct CloseCase {
  const char* name;
  void (*script)();
  std::int32_t exit_time;
  bool close_requested;
  int pump_result;
};

// Worked times: a request at 50 falls in the wait from 48 to 64, so the frame at 64 ends the run.
// A request at 0 is already seen by the first close check, so the run ends at 0.
const CloseCase kCloseCases[] = {
    // The window's close button at 50 ms is seen at the pump of the 64 ms wait; the
    // next close check after the present ends the process.
    {"close", [] { headless::CloseRequestAt(50); }, 64, true, 0},
    // The message pump reporting the end ends it at the pump itself.
    {"quit", [] { headless::QuitAt(50); }, 64, false, -1},
    {"close at once", [] { headless::CloseRequestAt(0); }, 0, true, 0},
};

TEST(LifeCycle, CloseAndQuitEndTheProcessAtTheNextCloseCheck) {
  for (const CloseCase& c : kCloseCases) {
    SCOPED_TRACE(c.name);
    // Reset before each case so the clock and events of the previous scenario don't carry over.
    headless::Reset();
    InitLibrary();
    c.script();
    EXPECT_EQ(run_frames_until_exit(100), c.exit_time);
    EXPECT_EQ(WasCloseRequested(0), c.close_requested ? 1 : 0);
    EXPECT_EQ(WasCloseRequested(0), c.close_requested ? 1 : 0);   // stays set
    // After a quit the pump keeps reporting -1; after a close it keeps reporting 0.
    EXPECT_EQ(PumpWindowMessages(), c.pump_result);
    // Closes from the window or the pump never show up through WasClosedByLibrary.
    EXPECT_EQ(WasClosedByLibrary(), 0);
  }
}

TEST(LifeCycle, EventsCanBeScriptedByFrame) {
  InitLibrary();
  // Present counts start at 1. Action 3 runs in the third present (at 32 ms), so Enter reads held
  // from the third frame. Both actions for 5 run in the fifth present at 64: they release Enter
  // and request the close that ends the loop.
  headless::AtPresent(3, [] { headless::KeyAt(headless::Now(), kEnter, true); });
  headless::AtPresent(5, [] { headless::CloseRequestAt(headless::Now()); });
  headless::AtPresent(5, [] { headless::KeyAt(headless::Now(), kEnter, false); });
  std::vector<int> held;
  try {
    for (int frame = 0; frame < 10; ++frame) {
      PresentBackBuffer();
      held.push_back(IsKeyDown(kEnter));
      if (WasCloseRequested(0) > 0) ExitProcess(0);
      WaitMilliseconds(16);
    }
  } catch (const ProcessExit&) {
  }
  EXPECT_EQ(held, (std::vector<int>{0, 0, 1, 1, 0}));
  EXPECT_EQ(headless::PresentCount(), 5u);
  EXPECT_EQ(headless::Now(), 64);
}

TEST(LifeCycle, ASecondCopyOpensNoWindowAndEndsOnItsFirstFrame) {
  // With another instance marked as running, InitLibrary returns kInitOtherCopyRuns. It marks the
  // library initialised but opens no window, and WasClosedByLibrary then makes the frame loop end
  // at 0.
  headless::SetOtherInstanceRunning(true);
  SetMainWindowTitle(L"Nightmoth (Ver.Apr 26 2016)");
  EXPECT_EQ(InitLibrary(), kInitOtherCopyRuns);
  EXPECT_FALSE(headless::Window().window_open);
  EXPECT_TRUE(headless::Window().initialised);
  EXPECT_GT(WasClosedByLibrary(), 0);
  EXPECT_NE(PumpWindowMessages(), 0);
  EXPECT_EQ(run_frames_until_exit(100), 0);
}

TEST(LifeCycle, InactiveWindowBlocksInputUntilActiveAgain) {
  InitLibrary();
  headless::KeyAt(0, kEnter, true);
  // Focus is lost at 100 but is only noticed once the clock passes that time. The key read then
  // moves the clock to the reactivation at 600, counting 600 - 120 = 480 ms as blocked.
  headless::ActiveAt(100, false);
  headless::ActiveAt(600, true);
  EXPECT_EQ(IsKeyDown(kEnter), 1);
  WaitMilliseconds(120);                 // the loss of focus is seen here; waiting never blocks
  EXPECT_EQ(IsWindowActive(), 0);
  EXPECT_EQ(headless::Now(), 120);
  EXPECT_EQ(IsKeyDown(kEnter), 1);       // blocks until 600, then reads
  EXPECT_EQ(headless::Now(), 600);
  EXPECT_EQ(headless::BlockedMs(), 480);
  EXPECT_EQ(IsWindowActive(), 1);

  // Each blocking entry point waits the same way.
  headless::ActiveAt(700, false);
  headless::ActiveAt(750, true);
  headless::ActiveAt(800, false);
  headless::ActiveAt(1000, true);
  // Trace: the wait reaches 700, where focus is lost, and the XInput read blocks until 750 (50
  // ms). The wait to 800 loses focus again, and the direct read blocks until 1000 (200 ms).
  WaitMilliseconds(100);
  XPadState x;
  ReadPadXInput(1, &x);
  EXPECT_EQ(headless::Now(), 750);
  WaitMilliseconds(50);
  DirectPadState d;
  ReadPadDirectInput(1, &d);
  EXPECT_EQ(headless::Now(), 1000);
  EXPECT_EQ(headless::BlockedMs(), 480 + 50 + 200);
}

// Drawing, presenting, starting a sound and loading an image wait like the input
// reads: the whole game stands still until the window is active again.
TEST(LifeCycle, DrawingSoundStartAndImageLoadWaitWhileInactive) {
  // Every call listed here has to block in the same way as the input reads.
  struct BlockingCall {
    const char* name;
    void (*call)();
  } calls[] = {
      {"PresentBackBuffer", [] { PresentBackBuffer(); }},
      {"ClearDrawTarget", [] { ClearDrawTarget(); }},
      {"DrawRectangle", [] { DrawRectangle(0, 0, 10, 10, PackColor(255, 0, 0), 1); }},
      {"DrawGraphStretched", [] { DrawGraphStretched(0, 0, 640, 480, -1, 0); }},
      {"DrawGraphRotatedScaled", [] { DrawGraphRotatedScaled(0, 0, 0, 0, 1, 1, 0, -1, 0, 0); }},
      {"BlendGraphRect", [] { BlendGraphRect(-1, 0, 0, -1, 0, 0, 1, 1, 255, 0); }},
      {"StartSound", [] { StartSound(-1, kPlayOnce, 1); }},
      {"LoadImageToGraph", [] { LoadImageToGraph(L"missing.png", 0); }},
  };
  for (const BlockingCall& c : calls) {
    SCOPED_TRACE(c.name);
    headless::Reset();
    InitLibrary();
    // Inactive from 10 to 250. After the 20 ms wait the window reads inactive, so each call has to
    // block 250 - 20 = 230 ms.
    headless::ActiveAt(10, false);
    headless::ActiveAt(250, true);
    WaitMilliseconds(20);
    ASSERT_EQ(IsWindowActive(), 0);
    c.call();
    EXPECT_EQ(headless::Now(), 250);
    EXPECT_EQ(headless::BlockedMs(), 230);
    EXPECT_EQ(IsWindowActive(), 1);
  }
  // Calls that only record a choice never wait.
  headless::Reset();
  InitLibrary();
  headless::ActiveAt(0, false);
  WaitMilliseconds(5);
  SetBlending(kBlendAlpha, 128);
  SetClearColor(1, 2, 3);
  SelectDrawTarget(kBackBuffer);
  // The clock read returns the virtual 5 ms without waiting for the window.
  EXPECT_EQ(ReadMillisecondClock(), 5);
  EXPECT_EQ(headless::BlockedMs(), 0);
}

TEST(LifeCycle, RunningWhileInactiveReadsEmptyInputWithoutBlocking) {
  InitLibrary();
  // With running while inactive switched on, inactive reads return neutral input and don't block.
  // The held Enter, the pad's A button and its trigger all read as released or 0, and no time
  // counts as blocked.
  SetRunWhileInactive(1);
  XPadState pad{};
  pad.buttons[kXA] = 1;
  pad.left_trigger = 255;
  headless::XPadAt(0, 1, pad);
  headless::KeyAt(0, kEnter, true);
  headless::ActiveAt(10, false);
  WaitMilliseconds(16);
  EXPECT_EQ(IsWindowActive(), 0);
  EXPECT_EQ(IsKeyDown(kEnter), 0);
  XPadState read{};
  // The pad still reads as connected (0), only with its state emptied.
  EXPECT_EQ(ReadPadXInput(1, &read), 0);
  EXPECT_EQ(read.buttons[kXA], 0);
  EXPECT_EQ(read.left_trigger, 0);
  EXPECT_EQ(headless::Now(), 16);
  EXPECT_EQ(headless::BlockedMs(), 0);
}

TEST(LifeCycle, ACloseWhileBlockedEndsTheBlock) {
  InitLibrary();
  headless::ActiveAt(0, false);
  headless::CloseRequestAt(300);
  headless::ActiveAt(900, true);
  // Reactivation comes only at 900, but the close request at 300 wakes the wait. The window stays
  // inactive, and the next frame loop ends at 300.
  plat_internal::wait_while_inactive();
  EXPECT_EQ(headless::Now(), 300);
  EXPECT_EQ(WasCloseRequested(0), 1);
  EXPECT_EQ(IsKeyDown(kEnter), 0);   // still inactive: nothing held
  EXPECT_EQ(run_frames_until_exit(10), 300);
}

TEST(LifeCycle, BlockingWithNothingToWakeItIsATestError) {
  headless::ActiveAt(0, false);
  // While inactive with no later event to wake it, the virtual clock could never move, so the read
  // throws std::logic_error.
  EXPECT_THROW(IsKeyDown(kEnter), std::logic_error);
}

TEST(LifeCycle, ResetStartsAfresh) {
  static int hook_runs = 0;
  // Two hooks are registered; Reset has to run both, which brings the counter to 2.
  plat_internal::add_headless_reset_hook([] { ++hook_runs; });
  plat_internal::add_headless_reset_hook([] { ++hook_runs; });
  SetWindowTitle(L"x");
  InitLibrary();
  headless::SetDisplayModes({{320, 240, 16, 60}});
  headless::KeyAt(0, kEnter, true);
  headless::CloseRequestAt(5);
  headless::ActiveAt(0, false);
  headless::ActiveAt(10, true);
  IsKeyDown(kEnter);
  ASSERT_GT(headless::BlockedMs(), 0);
  // This action fails the test if it ever runs after the reset below.
  headless::AtPresent(0, [] { ADD_FAILURE() << "a frame action outlived the reset"; });
  hook_runs = 0;
  headless::Reset();
  PumpWindowMessages();
  EXPECT_EQ(hook_runs, 2);
  EXPECT_EQ(headless::Now(), 0);
  EXPECT_EQ(headless::BlockedMs(), 0);
  EXPECT_EQ(IsKeyDown(kEnter), 0);
  EXPECT_EQ(WasCloseRequested(0), 0);
  EXPECT_EQ(IsWindowActive(), 1);
  EXPECT_FALSE(headless::Window().initialised);
  EXPECT_TRUE(headless::Window().title.empty());
  // After Reset the display modes list holds more than the single mode set above. An empty list
  // can also be set explicitly.
  EXPECT_GT(plat_internal::headless_display_modes().size(), 1u);
  headless::SetDisplayModes({});
  EXPECT_TRUE(plat_internal::headless_display_modes().empty());
}

TEST(InstanceLock, ASecondHolderOfTheSameTitleIsRefused) {
  support::TempDir dir;
  const std::wstring title = L"Nightmoth (Ver.Apr 26 2016)";
  // A non-negative result is a descriptor holding the lock. kInstanceLockHeld means another holder
  // has the same title, and kInstanceLockUnavailable means no lock file could be used.
  int first = plat_internal::try_instance_lock(title, dir.path());
  ASSERT_GE(first, 0);
  EXPECT_EQ(plat_internal::try_instance_lock(title, dir.path()), plat_internal::kInstanceLockHeld);
  int other = plat_internal::try_instance_lock(L"Another game", dir.path());
  EXPECT_GE(other, 0);
  EXPECT_NE(plat_internal::instance_lock_path(title, dir.path()),
            plat_internal::instance_lock_path(L"Another game", dir.path()));
  close(first);   // the first copy ended
  // Closing the first descriptor let go of the lock, so the same title can be taken again.
  int again = plat_internal::try_instance_lock(title, dir.path());
  EXPECT_GE(again, 0);
  close(again);
  close(other);
}

TEST(InstanceLock, ALinkPlantedAtTheLockPathIsNotFollowed) {
  support::TempDir dir;
  const std::wstring title = L"Nightmoth (Ver.Apr 26 2016)";
  const std::string target = dir.path() + "/elsewhere";
  // A symlink sits where the lock file would go and points at a path that doesn't exist. The lock
  // has to refuse it without creating that target.
  ASSERT_EQ(symlink(target.c_str(), plat_internal::instance_lock_path(title, dir.path()).c_str()), 0);
  EXPECT_EQ(plat_internal::try_instance_lock(title, dir.path()), plat_internal::kInstanceLockUnavailable);
  EXPECT_FALSE(dir.exists("elsewhere"));
}

TEST(InstanceLock, NoPlaceForTheLockLetsTheProgramRun) {
  // A folder that can't hold the lock gives kInstanceLockUnavailable rather than
  // kInstanceLockHeld.
  EXPECT_EQ(plat_internal::try_instance_lock(L"t", "/nonexistent/folder"),
            plat_internal::kInstanceLockUnavailable);
}

}  // namespace
