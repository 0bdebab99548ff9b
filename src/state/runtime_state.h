// The runtime's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "state/line_list.h"

// ---- start-up and main loop
inline constexpr float kTargetFps = 60.0f;
inline constexpr std::int32_t kFpsMeasureMs = 800;
// Paces every frame loop of the program; at program start it paces kTargetFps
// frames a second.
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
inline constexpr int kTextBufferSize = 1000;
inline constexpr int kKanjiGlyphCount = 65536;
extern wchar_t text_buffer[kTextBufferSize];     // the text text_draw draws, zero-terminated
extern std::int32_t kanji_glyphs[kKanjiGlyphCount];

// ---- list and choice windows
inline constexpr int kChoiceCursorCount = 1024;
extern LineList menu_entries;
extern std::int32_t choice_window_cursor[kChoiceCursorCount];
extern std::int32_t choice_window_result;
extern LineList selector_entries;
extern std::vector<std::int32_t> selector_barred;   // per row, 1 = dim and not selectable
extern std::int32_t selector_result;                // -1 undecided, -2 cancelled, else the row
extern std::int32_t selector_last_index;
// What the widgets keep between calls.
struct ChoiceWindowState {
  std::int32_t previous_direction = 0;
  std::int32_t previous_accept_held = 0;
  std::int32_t style = 0;
  std::int32_t bar_y = 0;
  std::int32_t bar_set = 0;
};
struct SelectorState {
  std::int32_t active = 0;
  std::int32_t row = 0;
  std::int32_t scroll = 0;
  std::int32_t previous_direction = 0;
};
extern ChoiceWindowState choice_window_state;
extern SelectorState selector_state;

// ---- sprite layer
struct GraphSlot {
  std::int32_t handle = 0;       // platform image; 0 = empty
  std::int32_t width = 0;        // size of the image as loaded
  std::int32_t height = 0;
};
struct SpriteFrame {
  std::int32_t graph_slot = 0;
  std::int32_t src_x = 0, src_y = 0;
  std::int32_t width = 0, height = 0;
};
struct Sprite {
  std::int32_t frame = 0;
  std::int32_t flags = 0;
  std::int32_t x = 0, y = 0;     // screen position of the pivot
  std::int32_t angle = 0;        // sprite_full_turn units make a full turn
  std::int32_t scale_x = 256, scale_y = 256;
  std::int32_t alpha = 255;      // 0 invisible .. 255 opaque
  std::int32_t alpha_step = 0;   // per drawing pass; 0 = no fade
  std::int32_t alpha_target = 0;
  std::int32_t blend = 0;        // 0 alpha, 1 additive, 2 subtractive
};
struct FillColour {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};
extern std::vector<GraphSlot> graph_slots;
extern std::vector<SpriteFrame> frames;
extern std::vector<std::unique_ptr<Sprite>> sprites;
extern std::int32_t sprite_full_turn;
extern std::int32_t pen_x, pen_y;
extern FillColour fill_colour;

// ---- sound slots and music channels
struct SoundSlot {
  std::int32_t handle = 0;       // platform sound; 0 or below = none
  std::int32_t play_type = 0;    // 1 played once, 3 looped
};
struct MusicChannel {
  std::wstring file_name;        // last file started, as passed
  std::int32_t volume = 0;       // thousandths of the platform scale
  std::int32_t target = 0;
  std::int32_t step = 0;
  std::int32_t mode = 0;         // 1 looped, 0 once, other values don't start it
  std::int32_t restart = 0;      // 1 = start the slot at the next music_update
  std::wstring base_name;        // file name after its last "/"
};
struct JingleState {
  std::int32_t active = 0;
  std::int32_t timer = 0;
  std::int32_t saved_percent = 0;
};
struct PointBgm {
  std::int32_t enabled = 0;
  std::int32_t tile_x = 0, tile_y = 0;
  std::int32_t volume_source = 0;  // 1 se volume, 2 voice volume, else music volume
  std::int32_t factor = 0;         // nearness 0..1000
  std::wstring file_name;
};
extern std::vector<SoundSlot> sound_slots;
extern MusicChannel music_channels[2];
// 1 while the music slots play songs the channels did not start (the title's
// songs over the load screen): music_update leaves their volumes alone until a
// channel loads a song into its slot again or the channels are reset.
extern std::int32_t music_slots_lent;
extern JingleState jingle_state;
extern PointBgm point_bgm;
extern LineList se_names;

// ---- chapter resources
extern std::wstring chapter_name;                   // "title", "chap1" ... ; empty before a chapter
extern LineList chara_names;
extern LineList face_names;
extern LineList mapchip_names;
extern LineList effect_names;
extern std::int32_t portrait_left_x, portrait_right_x;
extern std::int32_t mapchip_folder_exists;

// Puts the play state back to the values the globals are defined with, as the
// program holds them before start-up sets its start values: the main loop's map
// and play-time counters, the in-game menu's choice windows, the music channels,
// the jingle and the positional music.  The settings, input, display, sprite and
// sound tables, the title's selector and the chapter's resources are kept.  A
// chapter start calls it through reset_play_state (state/play_state.h).
void reset_runtime_play_state();
// Puts every global above back to the value it is defined with (the tables'
// platform handles are forgotten, not freed).
void reset_runtime_state();
