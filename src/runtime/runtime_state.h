// The runtime's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- start-up and main loop
// Paces every frame loop of the program.
struct FrameRegulator {
  std::int32_t frame_ms;          // 1000 / target rate, truncated
  std::int32_t wait_ms;           // waited at the end of the last frame (<= 0: none)
  std::int32_t last_tick;         // tick taken after the last wait
  std::int32_t now_tick;          // tick taken before the last wait
  float frames_counted;
  float fps;                      // last measured rate
  std::int32_t measure_ms;
  std::int32_t last_measure_tick;
};
extern FrameRegulator frame_regulator;
extern std::int32_t map_init_state;  // 2 once the shown map's events are initialised
extern std::int32_t frame_counter;   // frames towards the next second of play time
extern std::int32_t loaded_map;      // differs from current_map: load current_map
extern std::int32_t shown_map;

// ---- settings files
// The player's settings ("./nightmoth.ini"): 29 words, the first reserved.
struct Settings {
  std::int32_t reserved;
  std::int32_t MenuSleep, GameSleep, InactivePause, MessageSpeed, TextSkipType;
  std::int32_t ShowFPS, WindowMode, WindowResize, ScreenWidth, ScreenHeight, ScreenRefresh,
      ResizeFilter, KeepAspect, VerticalSync;
  std::int32_t SoundEnabled, SoundVolume, MusicEnabled, MusicVolume, VoiceEnabled, VoiceVolume;
  std::int32_t AcceptKey, CancelKey, GamepadD, AcceptButtonD, CancelButtonD, GamepadX,
      AcceptButtonX, CancelButtonX;
};
// Points at a record with the built-in defaults until start-up makes its own.
extern Settings* settings;
// From "emberlyn.ini".
extern std::int32_t default_music_volume, default_se_volume, default_voice_volume;
extern std::int32_t shot_button, jump_button, fps_mode, hokan_check;
extern std::int32_t message_speed_fallback, voice_check;
// Working volumes, thousandths of the platform scale (255000 is full).
extern std::int32_t music_max_volume, music_volume_setting, se_volume, voice_volume;

// ---- input
// This frame's input, written only by input_poll.
struct InputState {
  std::int32_t direction_bits;   // 1 left, 2 up, 4 right, 8 down
  std::int32_t accept_held, accept_pressed;
  std::int32_t cancel_held, cancel_pressed;
  std::int32_t accept_latch, cancel_latch;  // 1 once released since the last press
};
extern InputState input_state;

// ---- display mode and presentation
// Where the 640x480 picture goes on the back buffer.
struct ScreenGeometry {
  std::int32_t left, top, right, bottom;
};
extern ScreenGeometry screen_geometry;
// The 640x480 off-screen picture; made by the first screen that draws (0 before).
extern std::int32_t offscreen_handle;

// ---- text helpers and line lists
// Shared conversion buffers of to_sjis_temp and from_sjis_temp.
extern std::vector<char> narrow_buffer;
extern std::vector<wchar_t> wide_buffer;

// ---- bitmap text

// ---- list and choice windows

// ---- sprite layer

// ---- sound slots and music channels

// ---- chapter resources
