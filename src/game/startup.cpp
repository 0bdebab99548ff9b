// Program start-up: world defaults, settings, platform set-up, then the loop.
#include "game/startup.h"

#include <cstdio>
#include <string>

#include "archive/file_ops.h"
#include "field/field.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/progress_files.h"
#include "runtime/settings.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/play_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr std::uint32_t kDirectoryBit = 0x4000;
constexpr int kExitPlatformFailed = 1;

// The play state's start values (a chapter start sets the same ones again),
// the tables' sizes, the item names that stand until a project replaces them and
// the message speed the second settings file may change.
void set_world_defaults() {
  frame_table_resize(kFrameCount);
  sprite_table_resize(kSpriteCount);
  crt_srand(static_cast<std::uint32_t>(CurrentTimeSeconds()));
  set_play_start_values();
  for (int i = 0; i < kItemCount; ++i) lines_push(item_names, wformat(L"%d:", i));
  item_texts.resize(kItemCount);
  message_speed_fallback = 1;
}

}  // namespace

void setup_display_and_platform() {
  SetFlipVSyncWait(settings->VerticalSync >= 1 ? 1 : 0);
  SetMainWindowTitle(kWindowTitle);
  ChangeWindowMode(settings->WindowMode >= 1 ? 1 : 0);
  set_screen_mode(has_32bit_display_mode() ? 32 : 16,
                  settings->ScreenWidth < 1 ? kScreenWidth : settings->ScreenWidth,
                  settings->ScreenHeight < 1 ? kScreenHeight : settings->ScreenHeight,
                  settings->ScreenRefresh < 1 ? kDefaultRefresh : settings->ScreenRefresh, false);
  SetCursorVisible(settings->WindowMode >= 1 ? 1 : 0);
  SetWindowResizable(settings->WindowResize >= 1 ? 1 : 0, 1);
  SetLogFileOutput(0);
  SelectVolumeCurve(1);
  SetNewGraphAlphaChannel(1);
  set_use_archives(1);
  set_archive_extension(L"bcx");
  set_archive_priority(0);
  set_archive_key_string(archive_key_setting().c_str());
  install_loader_file_access();
  const AppIcon* icon = LoadAppIcon();
  SetWindowTitle(kWindowTitle);
  SetWindowClassIcon(icon);
  SteamAPI_Init();
  SteamUserStats()->FetchCurrentStats();
  const int started = InitLibrary();
  if (started != 0 && started != kInitOtherCopyRuns) {
    // Nothing can be shown or played on a platform that did not start.  (A second
    // copy of the program opens no window and ends at its first close check.)
    std::fputs("Nightmoth: the window, graphics, sound or input could not be started.\n", stderr);
    ExitProcess(kExitPlatformFailed);
  }
  SetRunWhileInactive(settings->InactivePause < 1 ? 1 : 0);
}

void ensure_save_folder() {
  if (archive_exists(L"save_data")) return;
  WStat status{};
  if (_wstat(L"save_data", &status) == 0 && (status.st_mode & kDirectoryBit) != 0) return;
  _wmkdir(L"save_data");  // a failure shows later as progress files that do not open
}

void WinMain() {
  set_world_defaults();
  static Settings record;  // lives as long as the program
  settings = settings_init(&record);
  settings_load();
  load_extra_settings();
  settings_save();
  derive_working_volumes();
  sprite_full_turn = kSpriteFullTurn;
  graph_table_resize(kGraphSlotCount);
  ChangeWindowMode(1);
  SetCursorVisible(1);
  setup_display_and_platform();
  SetColorKey(0, 0, 0);
  sound_setup();
  ensure_save_folder();
  load_chk_page();
  load_project();
  title_request = 1;
  refresh_event_pages(0);
  bool first = true;
  while (main_loop_step(first)) first = false;
  ExitProcess(0);
}
