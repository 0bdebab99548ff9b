// The two settings files: the player's "./nightmoth.ini" (private-profile keys)
// and the read-only "emberlyn.ini" (key and value lines), and the working volumes.
#pragma once

#include "state/runtime_state.h"

inline constexpr const wchar_t* kSettingsPath = L"./nightmoth.ini";
inline constexpr const wchar_t* kExtraSettingsPath = L"emberlyn.ini";
inline constexpr int kSettingsKeyCount = 28;

// Fills the record with the built-in defaults (the reserved word 0) and returns it.
Settings* settings_init(Settings* record);
// Reads every key from "./nightmoth.ini"; false (record unchanged) when it is missing.
bool settings_load();
// Rewrites "./nightmoth.ini" with every key, replacing the whole file in one step;
// false (the old file kept) when it cannot be written.
bool settings_save();
void settings_write_int(const wchar_t* section, const wchar_t* key, int value);
void load_extra_settings();
// music_max_volume, music_volume_setting, se_volume and voice_volume from the settings.
void derive_working_volumes();

// The keys in file order (section, key, default, field).
struct SettingsKey {
  const wchar_t* section;
  const wchar_t* key;
  std::int32_t default_value;
  std::int32_t Settings::*field;
};
extern const SettingsKey kSettingsKeys[kSettingsKeyCount];
