// Start-up through the headless back end: world defaults, settings written back,
// platform set-up, the save folder, and the first frames until the window closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/debug_capture.h"
#include "support/temp_dir.h"
#include "support/title_driver.h"

namespace {

struct ProgramRun {
  int exit_code = -1;
  std::vector<std::string> calls;
  int first_camera_x = 0, first_camera_y = 0;  // as the first frame's picture showed them
};

// Runs the program until it ends; notes the frame of the main loop in which the
// title screen shows its first picture (every frame of the field is drawn and
// presented twice).
ProgramRun run_program(int* title_frame = nullptr) {
  ProgramRun run;
  // Shared with the present hook, which outlives this run.
  auto first_title_picture = std::make_shared<std::size_t>(0);
  support::each_present([first_title_picture] {
    if (chapter_name != L"title") return true;
    *first_title_picture = headless::PresentCount();
    return false;
  });
  headless::AtPresent(1, [&] {
    run.first_camera_x = camera_x;
    run.first_camera_y = camera_y;
  });
  try {
    WinMain();
  } catch (const ProcessExit& e) {
    run.exit_code = e.code;
  }
  if (title_frame && *first_title_picture > 0) *title_frame = static_cast<int>((*first_title_picture - 1) / 2);
  return run;
}

}  // namespace

TEST(StartUp, EmptyFolderWritesSettingsMakesSaveFolderAndRunsUntilClosed) {
  support::TempDir dir;
  support::DebugCapture debug;
  headless::CloseRequestAt(200);
  int title_frame = -1;
  const ProgramRun run = run_program(&title_frame);
  EXPECT_EQ(run.exit_code, 0);

  const std::string ini = dir.read("nightmoth.ini");
  for (const char* key : {"InactivePause=1", "ScreenWidth=640", "VerticalSync=0", "AcceptKey=90",
                          "CancelButtonX=2"})
    EXPECT_NE(ini.find(key), std::string::npos) << key;
  EXPECT_TRUE(dir.exists("save_data"));

  const headless::WindowSetup window = headless::Window();
  EXPECT_EQ(window.main_title, L"Nightmoth (Ver.Apr 26 2016)");
  EXPECT_TRUE(window.windowed);
  EXPECT_TRUE(window.cursor_visible);
  EXPECT_FALSE(window.resizable);
  EXPECT_FALSE(window.run_while_inactive);  // InactivePause 1 pauses while inactive
  EXPECT_FALSE(window.vsync_wait);
  EXPECT_TRUE(window.window_open);
  // The default 640x480 mode fills the back buffer.
  EXPECT_EQ(screen_geometry.left, 0);
  EXPECT_EQ(screen_geometry.top, 0);
  EXPECT_EQ(screen_geometry.right, 640);
  EXPECT_EQ(screen_geometry.bottom, 480);

  // The title request raised at start-up is served on the second frame.
  EXPECT_EQ(title_frame, 1);
  // The viewed-page marks are looked for before the first frame (no file yet).
  EXPECT_NE(debug.text().find(L"load_chk_page(): Could not open file \"save_data/"), std::wstring::npos)
      << debug.text();
  // Frames at 16 ms until the close at 200 ms.
  EXPECT_GE(headless::Now(), 200);
  EXPECT_LE(headless::Now(), 216);

  // World defaults.
  EXPECT_EQ(hp, 30);
  EXPECT_EQ(event_routes.size(), 64u);
  EXPECT_EQ(inventory.size(), 64u);
  EXPECT_EQ(item_names.size(), 64u);
  EXPECT_EQ(item_names[63], L"63:");
  EXPECT_EQ(item_texts.size(), 64u);
  EXPECT_EQ(script_lines, LineList{L"\u25CF"});
  EXPECT_EQ(event_alpha[5], 255000);
  EXPECT_EQ(quake1_on, 10);
  EXPECT_EQ(save_cursor, 1);
  // The first frame moves no camera; later ones bring it to the player.
  EXPECT_EQ(run.first_camera_x, -320);
  EXPECT_EQ(run.first_camera_y, -240);
  EXPECT_EQ(camera_x, 0);
  EXPECT_EQ(camera_y, 0);
  EXPECT_EQ(music_max_volume, 150000);
  EXPECT_EQ(voice_volume, 200000);
  EXPECT_EQ(sprite_full_turn, 65535);
}

TEST(StartUp, SettingsFromTheFilesShapeThePlatformSetUp) {
  support::TempDir dir;
  dir.write("nightmoth.ini",
            "[Game]\nInactivePause=0\n[Display]\nWindowMode=0\nWindowResize=1\nVerticalSync=1\n"
            "ScreenWidth=0\nKeepAspect=1\n[Sound]\nMusicVolume=-1\n");
  dir.write("emberlyn.ini", "BGM_vol=90\nfpsmode 1\n");
  headless::CloseRequestAt(50);
  EXPECT_EQ(run_program().exit_code, 0);
  const headless::WindowSetup window = headless::Window();
  EXPECT_FALSE(window.windowed);
  EXPECT_FALSE(window.cursor_visible);
  EXPECT_TRUE(window.resizable);
  EXPECT_TRUE(window.vsync_wait);
  EXPECT_TRUE(window.run_while_inactive);
  EXPECT_EQ(fps_mode, 1);
  EXPECT_EQ(music_max_volume, 90000);
  // A width below 1 means 640.
  EXPECT_EQ(screen_geometry.right, 640);
  EXPECT_EQ(screen_geometry.bottom, 480);
  // Every key read is written back, VerticalSync included.
  EXPECT_NE(dir.read("nightmoth.ini").find("VerticalSync=1"), std::string::npos);
}

TEST(StartUp, SaveFolderIsLeftAloneWhenItOrItsArchiveExists) {
  {
    support::TempDir dir;
    dir.write("save_data/game_data.dat", "keep");
    headless::CloseRequestAt(20);
    EXPECT_EQ(run_program().exit_code, 0);
    EXPECT_EQ(dir.read("save_data/game_data.dat"), "keep");
  }
  {
    support::TempDir dir;
    dir.write("save_data.bcx", "an archive stands in for the folder");
    headless::Reset();
    headless::CloseRequestAt(20);
    EXPECT_EQ(run_program().exit_code, 0);
    EXPECT_FALSE(dir.exists("save_data"));
  }
}

TEST(StartUp, AFileWhereTheSaveFolderBelongsDoesNotStopTheGame) {
  support::TempDir dir;
  dir.write("save_data", "a file, not a folder");
  headless::CloseRequestAt(50);
  int title_frame = -1;
  EXPECT_EQ(run_program(&title_frame).exit_code, 0);
  EXPECT_EQ(title_frame, 1);  // the frames ran
  EXPECT_EQ(dir.read("save_data"), "a file, not a folder");
}

TEST(StartUp, ASecondCopyEndsAtItsFirstFrameWithCodeZero) {
  support::TempDir dir;
  headless::SetOtherInstanceRunning(true);
  int title_frame = -1;
  const ProgramRun run = run_program(&title_frame);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(title_frame, -1);
  EXPECT_FALSE(headless::Window().window_open);
}
