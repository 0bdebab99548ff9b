// The configuration menu of the title screen: display, text and sound settings,
// changed in memory at once and written to "./nightmoth.ini" when the menu is
// left.  A new resolution or screen mode takes effect at the next start, so
// leaving with one of them changed ends the program once the file is written.
#include <string>

#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/choice_windows.h"
#include "runtime/display.h"
#include "runtime/input.h"
#include "runtime/settings.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/screens.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kRowPosition = 310;
constexpr int kBackRow = 12;
constexpr int kFirstMarkerSprite = 514;   // the title's ending markers, 514..523
constexpr int kMarkerSprites = 10;
constexpr int kFirstSystemSound = 1;
constexpr int kLastSystemSound = 12;
constexpr int kToggleDelay = 60;
constexpr int kMessageSpeedFast = 2;
constexpr int kVolumeMax = 100;
constexpr int kSaveFailedLineY = 430;
constexpr const wchar_t* kSaveFailedText = L"The settings could not be saved.";

enum class RowKind {
  Resolution,   // display_mode_index
  ScreenMode,   // window_mode_choice
  Toggle,       // a Settings field, 0 or 1
  Step,         // a Settings field counted up and down
  Back,
};

struct ConfigRow {
  RowKind kind;
  const wchar_t* format;
  std::int32_t Settings::*field;
  int delay;         // frames before left or right acts again
  int accept_step;   // Step and Resolution rows
};

const ConfigRow kRows[kConfigRowCount] = {
    {RowKind::Resolution, L"Resolution: %d x %d (%dHz)", nullptr, 15, 1},
    {RowKind::ScreenMode, L"Screen Mode: %s", nullptr, kToggleDelay, 0},
    {RowKind::Toggle, L"Screen Filtering: %s", &Settings::ResizeFilter, kToggleDelay, 0},
    {RowKind::Toggle, L"Keep Aspect Ratio: %s", &Settings::KeepAspect, kToggleDelay, 0},
    {RowKind::Step, L"Message Speed: %s", &Settings::MessageSpeed, 20, 1},
    {RowKind::Toggle, L"Text Skip Mode: %s", &Settings::TextSkipType, kToggleDelay, 0},
    {RowKind::Toggle, L"Sound Effects: %s", &Settings::SoundEnabled, kToggleDelay, 0},
    {RowKind::Step, L"Sound Volume: %3d%%", &Settings::SoundVolume, 3, 5},
    {RowKind::Toggle, L"Background Music: %s", &Settings::MusicEnabled, kToggleDelay, 0},
    {RowKind::Step, L"Music Volume: %3d%%", &Settings::MusicVolume, 3, 5},
    {RowKind::Toggle, L"Voices: %s", &Settings::VoiceEnabled, kToggleDelay, 0},
    {RowKind::Step, L"Voice Volume: %3d%%", &Settings::VoiceVolume, 3, 5},
    {RowKind::Back, L"Back", nullptr, 0, 0},
};

std::int32_t toggled(std::int32_t value) { return value == 0 ? 1 : 0; }
const wchar_t* enabled_text(std::int32_t value) { return value != 0 ? L"Enabled" : L"Disabled"; }
const wchar_t* window_text(bool windowed) { return windowed ? L"Windowed" : L"Full Screen"; }

const wchar_t* message_speed_text(std::int32_t speed) {
  if (speed == 0) return L"Slow";
  return speed >= kMessageSpeedFast ? L"Fast" : L"Normal";
}

std::wstring row_text(int row) {
  const ConfigRow& r = kRows[row];
  switch (r.kind) {
    case RowKind::Resolution: {
      if (display_mode_index == display_mode_index_running)
        return wformat(r.format, settings->ScreenWidth, settings->ScreenHeight, settings->ScreenRefresh);
      const DisplayMode mode = get_configured_display_mode();
      return wformat(L"Resolution: %d x %d (%dHz) (requires restart)", mode.width, mode.height,
                     mode.refresh_hz);
    }
    case RowKind::ScreenMode:
      if (window_mode_choice == window_mode_at_entry)
        return wformat(r.format, window_text(settings->WindowMode != 0));
      return wformat(L"Screen Mode: %s (requires restart)", window_text(window_mode_choice));
    case RowKind::Toggle:
      if (r.field == &Settings::TextSkipType)
        return wformat(r.format, settings->TextSkipType == 0 ? L"Viewed Text Only" : L"Any Text");
      return wformat(r.format, enabled_text(settings->*r.field));
    case RowKind::Step:
      if (r.field == &Settings::MessageSpeed) return wformat(r.format, message_speed_text(settings->MessageSpeed));
      return wformat(r.format, settings->*r.field);
    case RowKind::Back:
      break;
  }
  return r.format;
}

void build_rows() {
  selector_entries.clear();
  for (int row = 0; row < kConfigRowCount; ++row) selector_entries.push_back(row_text(row));
  if (selector_barred.size() < static_cast<std::size_t>(kConfigRowCount))
    selector_barred.resize(kConfigRowCount);
  for (int row = 0; row < kConfigRowCount; ++row) selector_barred[row] = 0;
}

// Changes a row by `step` (left -1, right +1, or the accept step); toggles ignore
// the amount.
void change_row(int row, int step) {
  const ConfigRow& r = kRows[row];
  switch (r.kind) {
    case RowKind::Resolution:
      display_mode_index += step;
      break;
    case RowKind::ScreenMode:
      window_mode_choice = !window_mode_choice;
      break;
    case RowKind::Toggle:
      settings->*r.field = toggled(settings->*r.field);
      break;
    case RowKind::Step:
      settings->*r.field += step;
      break;
    case RowKind::Back:
      break;
  }
}

std::int32_t wrapped(std::int32_t value, std::int32_t last) {
  if (value > last) return 0;
  if (value < 0) return last;
  return value;
}

void wrap_values() {
  settings->MessageSpeed = wrapped(settings->MessageSpeed, kMessageSpeedFast);
  settings->SoundVolume = wrapped(settings->SoundVolume, kVolumeMax);
  settings->MusicVolume = wrapped(settings->MusicVolume, kVolumeMax);
  settings->VoiceVolume = wrapped(settings->VoiceVolume, kVolumeMax);
  const int count = count_display_modes();
  if (display_mode_index >= count) {
    display_mode_index = 0;
  } else if (display_mode_index < 0 && display_mode_index != kNoDisplayMode) {
    display_mode_index = count - 1;
  }
}

void apply_volumes(bool title_music_switched) {
  derive_working_volumes();
  const int effects = static_cast<int>(se_names.size());
  for (int slot = kSoundFirstEffect; slot < kSoundFirstEffect + effects && slot <= kSoundLastEffect; ++slot)
    sound_set_volume(slot, se_volume / 1000);
  for (int slot = kFirstSystemSound; slot <= kLastSystemSound; ++slot) sound_set_volume(slot, se_volume / 1000);
  sound_set_volume(kSoundMusic, music_volume_setting / 1000);
  sound_set_volume(kSoundAmbience, music_volume_setting / 1000);
  if (title_music_switched) sound_set_volume(kSoundMusic, music_max_volume / 1000);
}

bool restart_needed() {
  return display_mode_index != display_mode_index_running || window_mode_choice != window_mode_at_entry;
}

// Takes the choices into the settings and writes them.  True when the menu is
// left: the file was written, or it could not be written twice in a row (the
// player is told the first time and can still leave).
bool leave_menu() {
  const Settings running = *settings;
  if (display_mode_index != display_mode_index_running && display_mode_index != kNoDisplayMode &&
      display_mode_index >= 0 && display_mode_index < count_display_modes()) {
    const DisplayMode mode = get_configured_display_mode();
    settings->ScreenWidth = mode.width;
    settings->ScreenHeight = mode.height;
    settings->ScreenRefresh = mode.refresh_hz;
  }
  if (window_mode_choice != window_mode_at_entry) settings->WindowMode = window_mode_choice ? 1 : 0;
  const bool failed_before = config_save_failed;
  config_save_failed = !settings_save();
  if (config_save_failed) {
    // Nothing was kept for a new start, so the running picture and what the
    // rows call running stay as the program was started.
    settings->ScreenWidth = running.ScreenWidth;
    settings->ScreenHeight = running.ScreenHeight;
    settings->ScreenRefresh = running.ScreenRefresh;
    settings->WindowMode = running.WindowMode;
  }
  if (config_save_failed && !failed_before) {
    selector_result = 0;
    return false;   // stay, with the line saying so
  }
  selector_result = 0;
  // The new resolution or screen mode needs a new start, unless it could not be
  // kept for that start.
  if (!config_save_failed && restart_needed()) ExitProcess(0);
  config_save_failed = false;
  return true;
}

void draw_save_failed_line() {
  pen_x = kScreenWidth / 2 - text_width(kSaveFailedText) / 2;
  pen_y = kSaveFailedLineY;
  text_set(kSaveFailedText);
  text_draw(0);
}

}  // namespace

void configuration_menu_restart() {
  display_mode_index = display_mode_index_running =
      find_display_mode_index(settings->ScreenWidth, settings->ScreenHeight, settings->ScreenRefresh);
  window_mode_choice = window_mode_at_entry = settings->WindowMode > 0;
}

void configuration_menu_open() {
  config_last_row = 0;
  config_save_failed = false;
  selector_last_index = 0;
  selector_result = 0;
}

bool configuration_menu(bool title_music_switched) {
  for (int s = 0; s < kMarkerSprites; ++s) sprite_delete(kFirstMarkerSprite + s);
  build_rows();
  const int row = vertical_selector_update(config_last_row, kRowPosition);
  const int bits = input_state.direction_bits;
  bool left = false;

  if (config_repeat_delay <= 0 && (bits == kDirLeft || bits == kDirRight) && row >= 0 && row < kBackRow) {
    change_row(row, bits == kDirLeft ? -1 : 1);
    config_repeat_delay = kRows[row].delay;
  }
  if (selector_result >= 0 && selector_result < kBackRow && config_repeat_delay <= 0) {
    config_last_row = selector_result;
    change_row(selector_result, kRows[selector_result].accept_step);
    selector_result = 0;
  } else if ((selector_result == -2 || selector_result == kBackRow) && config_repeat_delay <= 0) {
    left = leave_menu();
  }

  if (config_repeat_delay > 0) --config_repeat_delay;
  if (bits == 0) config_repeat_delay = 0;
  wrap_values();
  set_screen_mode(has_32bit_display_mode() ? 32 : 16, settings->ScreenWidth, settings->ScreenHeight,
                  settings->ScreenRefresh, true);
  apply_volumes(title_music_switched);
  if (config_save_failed && !left) draw_save_failed_line();
  return left;
}
