// The settings files and the working volumes.
#include "runtime/settings.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/platform.h"
#include "runtime/text.h"

const SettingsKey kSettingsKeys[kSettingsKeyCount] = {
    {L"Game", L"MenuSleep", 0, &Settings::MenuSleep},
    {L"Game", L"GameSleep", 0, &Settings::GameSleep},
    {L"Game", L"InactivePause", 1, &Settings::InactivePause},
    {L"Game", L"MessageSpeed", 1, &Settings::MessageSpeed},
    {L"Game", L"TextSkipType", 0, &Settings::TextSkipType},
    {L"Display", L"ShowFPS", 0, &Settings::ShowFPS},
    {L"Display", L"WindowMode", 1, &Settings::WindowMode},
    {L"Display", L"WindowResize", 0, &Settings::WindowResize},
    {L"Display", L"ScreenWidth", 640, &Settings::ScreenWidth},
    {L"Display", L"ScreenHeight", 480, &Settings::ScreenHeight},
    {L"Display", L"ScreenRefresh", 60, &Settings::ScreenRefresh},
    {L"Display", L"ResizeFilter", 1, &Settings::ResizeFilter},
    {L"Display", L"KeepAspect", 1, &Settings::KeepAspect},
    {L"Display", L"VerticalSync", 0, &Settings::VerticalSync},
    {L"Sound", L"SoundEnabled", 1, &Settings::SoundEnabled},
    {L"Sound", L"SoundVolume", 75, &Settings::SoundVolume},
    {L"Sound", L"MusicEnabled", 1, &Settings::MusicEnabled},
    {L"Sound", L"MusicVolume", 75, &Settings::MusicVolume},
    {L"Sound", L"VoiceEnabled", 1, &Settings::VoiceEnabled},
    {L"Sound", L"VoiceVolume", 100, &Settings::VoiceVolume},
    {L"Control", L"AcceptKey", 90, &Settings::AcceptKey},
    {L"Control", L"CancelKey", 88, &Settings::CancelKey},
    {L"Control", L"GamepadD", 1, &Settings::GamepadD},
    {L"Control", L"AcceptButtonD", 1, &Settings::AcceptButtonD},
    {L"Control", L"CancelButtonD", 2, &Settings::CancelButtonD},
    {L"Control", L"GamepadX", 1, &Settings::GamepadX},
    {L"Control", L"AcceptButtonX", 1, &Settings::AcceptButtonX},
    {L"Control", L"CancelButtonX", 2, &Settings::CancelButtonX},
};

Settings* settings_init(Settings* record) {
  record->reserved = 0;
  for (const SettingsKey& k : kSettingsKeys) record->*k.field = k.default_value;
  return record;
}

bool settings_load() {
  std::FILE* probe = _wfopen(kSettingsPath, L"r");
  if (!probe) return false;
  std::fclose(probe);
  for (const SettingsKey& k : kSettingsKeys)
    settings->*k.field = GetPrivateProfileIntW(k.section, k.key, k.default_value, kSettingsPath);
  return true;
}

namespace {

std::string settings_file_text() {
  // Every key that is read is written back, so none is lost at the next start:
  // a "[Section]" line before the first key of each section, then "Key=value"
  // lines in table order, CR LF after each line.
  std::wstring text;
  const wchar_t* section = nullptr;
  for (const SettingsKey& k : kSettingsKeys) {
    if (!section || std::wcscmp(section, k.section) != 0) {
      section = k.section;
      text += wformat(L"[%s]\r\n", section);
    }
    text += wformat(L"%s=%d\r\n", k.key, settings->*k.field);
  }
  return WideCharToMultiByte(kCodePageShiftJis, text);
}

}  // namespace

bool settings_save() {
  // The whole file is put in place at once: a program ended during the save
  // leaves the previous file whole.
  const std::string bytes = settings_file_text();
  return WriteFileAtomically(kSettingsPath, bytes.data(), bytes.size());
}

void settings_write_int(const wchar_t* section, const wchar_t* key, int value) {
  const std::wstring text = wformat(L"%d", value);
  WritePrivateProfileStringW(section, key, text.c_str(), kSettingsPath);
}

namespace {

struct ExtraKey {
  const wchar_t* key;
  std::int32_t* global;  // null: accepted, no effect
};

// In the order the keys are compared.
const ExtraKey kExtraKeys[] = {
    {L"screen", nullptr},
    {L"BGM_vol", &default_music_volume},
    {L"SE_vol", &default_se_volume},
    {L"VOICE_vol", &default_voice_volume},
    {L"shot_button", &shot_button},
    {L"jump_button", &jump_button},
    {L"video", nullptr},
    {L"fpsmode", &fps_mode},
    {L"firstname", nullptr},
    {L"lastname", nullptr},
    {L"hokan_check", &hokan_check},
    {L"message_speed", &message_speed_fallback},
    {L"voice_chk", &voice_check},
};

// Decimal conversion: leading blanks and a sign, digits up to the first other
// character, 0 without digits.  Out-of-range values saturate.
std::int32_t parse_decimal(const std::wstring& token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == L' ' || token[i] == L'\t')) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == L'+' || token[i] == L'-')) negative = token[i++] == L'-';
  long long value = 0;
  for (; i < token.size() && token[i] >= L'0' && token[i] <= L'9'; ++i) {
    value = value * 10 + (token[i] - L'0');
    if (value > 2147483648LL) value = 2147483648LL;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<std::int32_t>(value);
}

}  // namespace

void load_extra_settings() {
  voice_check = 1;
  LineList lines;
  if (read_text_lines(kExtraSettingsPath, lines) == 0) {
    default_se_volume = 150;
    default_music_volume = 150;
    shot_button = 1;
    jump_button = 0;
    default_voice_volume = 200;
    voice_check = 1;
    fps_mode = 0;
    message_speed_fallback = 1;
    return;
  }
  for (const std::wstring& line : lines) {
    // The key ends at a space or an '='.
    std::size_t start = line.find_first_not_of(L" =");
    if (start == std::wstring::npos) continue;
    std::size_t end = line.find_first_of(L" =", start);
    if (end == std::wstring::npos) end = line.size();
    const std::wstring key = line.substr(start, end - start);
    if (key == L"end") break;
    for (const ExtraKey& k : kExtraKeys) {
      if (key != k.key) continue;
      // The value is the next token after the key's one separator, separated by
      // spaces only: "key=1", "key= 1" and "key 1" give 1, "key = 1" gives 0.
      if (end >= line.size()) break;
      const std::size_t value_start = line.find_first_not_of(L' ', end + 1);
      if (value_start == std::wstring::npos) break;  // no value: the line is ignored
      std::size_t value_end = line.find(L' ', value_start);
      if (value_end == std::wstring::npos) value_end = line.size();
      if (k.global) *k.global = parse_decimal(line.substr(value_start, value_end - value_start));
      break;
    }
  }
}

namespace {

// A settings volume (percent x 2000) or a second-file volume (x 1000) on the working
// scale; 0 when switched off.  Values no menu sets saturate instead of wrapping.
std::int32_t working_volume(std::int32_t enabled, std::int32_t percent, std::int32_t fallback) {
  if (enabled < 1) return 0;
  const std::int64_t value = percent >= 0 ? std::int64_t{percent} * 2000 : std::int64_t{fallback} * 1000;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace

void derive_working_volumes() {
  music_max_volume = working_volume(settings->MusicEnabled, settings->MusicVolume, default_music_volume);
  music_volume_setting = music_max_volume;
  se_volume = working_volume(settings->SoundEnabled, settings->SoundVolume, default_se_volume);
  voice_volume = working_volume(settings->VoiceEnabled, settings->VoiceVolume, default_voice_volume);
}
