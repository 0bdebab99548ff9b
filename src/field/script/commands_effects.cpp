// Script commands: screen effects.  Only "fade" holds the script; the others set
// the requests that the camera, the thunder and the field pass act on in later
// frames.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kFadeColourCount = 8;
// The colour words of "fade", by colour index, in the language of the command word.
constexpr const wchar_t* kFadeColoursEnglish[kFadeColourCount] = {
    L"black", L"white", L"red", L"green", L"yellow", L"blue", L"aqua", L"teal"};
constexpr const wchar_t* kFadeColoursJapanese[kFadeColourCount] = {
    L"黒", L"白", L"赤", L"緑", L"黄", L"青", L"水色", L"プール色"};

constexpr std::int32_t kFullCover = 255;
constexpr std::int32_t kImpactStrength = 10;
constexpr std::int32_t kHazeTransition = 30;
constexpr std::int32_t kMapDarkRadius = 1450;
constexpr std::int32_t kShadeUnits = 100;          // the shade is kept in hundredths

constexpr std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// fade: argument 0 "in"/"イン" or "out"/"アウト", 1 frames, 2 colour word.  Fewer
// than one frame counts as one, and more than 255 frames still step by 1, so
// that every fade ends.
void command_fade() {
  const int frames = std::clamp(script_number(script_args[1]), 1, static_cast<int>(kFullCover));
  fade_step = kFullCover / frames;
  const std::wstring& way = script_args[0];
  if (way == L"イン" || way == L"in") {
    fade_in_active = 1;
    fade_alpha = kFullCover;
  } else if (way == L"アウト" || way == L"out") {
    fade_out_active = 1;
    fade_alpha = 0;
  }
  const auto& colours = script_command_word == L"フェード" ? kFadeColoursJapanese : kFadeColoursEnglish;
  for (int i = 0; i < kFadeColourCount; ++i)
    if (script_args[2] == colours[i]) fade_colour = i;
  message_window_open = 0;
}

// shakecamera: argument 0 "ON"/"OFF"; argument 1 "1" names the light quake, any
// other text the strong one.
void command_shakecamera() {
  const ScriptSwitch on = script_switch(script_args[0]);
  if (on == kSwitchNeither) return;
  std::int32_t& quake = script_args[1] == L"1" ? quake2_on : quake1_on;
  quake = on == kSwitchOn ? 1 : 0;
}

void command_rain() {
  const ScriptSwitch on = script_switch(script_args[0]);
  if (on == kSwitchNeither) return;
  rain_on = rain_visible = on == kSwitchOn ? 1 : 0;
}

// setdark: argument 0 the light radius (always taken), 1 "ON" for the script's
// darkness around the player or "OFF" for the map's own setting.
void command_setdark() {
  light_radius = script_number(script_args[0]);
  switch (script_switch(script_args[1])) {
    case kSwitchOn:
      darkness_mode = 2;
      break;
    case kSwitchOff: {
      if (shown_map < 0 || shown_map >= kMapCount) break;
      const std::int32_t darkness = map_settings[shown_map].darkness;
      if (darkness == 0) {
        darkness_mode = 0;
      } else if (darkness == 1) {
        light_radius = kMapDarkRadius;
        darkness_mode = 1;
      }
      break;
    }
    case kSwitchNeither:
      break;
  }
}

// maplight: argument 0 the shade level 0-255, 1 the frames to reach it (fewer
// than one counts as one).  The field pass moves the shade by the step.
void command_maplight() {
  map_shade_target = saturate(static_cast<std::int64_t>(script_number(script_args[0])) * kShadeUnits);
  const int frames = std::max(script_number(script_args[1]), 1);
  keep_shade_on_entry = 0;
  map_shade_step = saturate((static_cast<std::int64_t>(map_shade_target) - map_shade) / frames);
}

void command_impact() { impact_timer = kImpactStrength; }

void command_thunder() { thunder_now = 1; }

void command_spatter() { blood_spatter = 1; }

// haze: argument 0 "ON" with argument 1 naming the kind; anything else clears
// it.  Either way the overlay takes its transition frames.
void command_haze() {
  if (script_switch(script_args[0]) == kSwitchOn) {
    const std::wstring& kind = script_args[1];
    if (kind == L"上" || kind == L"U") {
      haze_mode = 1;
    } else if (kind == L"下" || kind == L"D") {
      haze_mode = 2;
    } else if (kind == L"夕焼け上" || kind == L"sunrise") {
      haze_mode = 3;
    } else if (kind == L"夕焼け下" || kind == L"sunset") {
      haze_mode = 4;
    }
  } else {
    haze_mode = 0;
  }
  haze_timer = kHazeTransition;
}

// movie: the main loop plays the chapter-4 opening later in this frame.
void command_movie() { movie_request = 1; }
