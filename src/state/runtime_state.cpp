// Definitions of the runtime's shared globals, one block per topic.
#include "state/runtime_state.h"

#include <algorithm>

// ---- start-up and main loop
namespace {
// The start values live in a constant so that reset_runtime_state restores exactly what the global
// is defined with. frame_ms is 1000 / 60 = 16.67, truncated to 16, and measure_ms is kFpsMeasureMs
// (800).
constexpr FrameRegulator kStartFrameRegulator = {
    static_cast<std::int32_t>(1000.0f / kTargetFps), 0, 0, 0, 0.0f, 0.0f, kFpsMeasureMs, 0};
}  // namespace
FrameRegulator frame_regulator = kStartFrameRegulator;
std::int32_t map_init_state = 0;
std::int32_t frame_counter = 0;
std::int32_t loaded_map = 0;
std::int32_t shown_map = 0;

// ---- settings files
namespace {
// The 29 values fill Settings in declaration order, so reserved gets the first 0, ScreenWidth 640,
// ScreenHeight 480 and ScreenRefresh 60. Adding or reordering a Settings field shifts every later
// value.
constexpr Settings kBuiltInSettings = {0, 0, 0, 1, 1, 0, 0, 1, 0, 640, 480, 60, 1, 1, 0,
                                       1, 75, 1, 75, 1, 100, 90, 88, 1, 1, 2, 1, 1, 2};
// A writable copy of the constant, reachable from outside only through settings. Writes through
// the pointer never touch kBuiltInSettings, so a reset can copy the defaults back.
Settings default_settings_record = kBuiltInSettings;
}  // namespace
Settings* settings = &default_settings_record;
std::int32_t default_music_volume = 0, default_se_volume = 0, default_voice_volume = 0;
std::int32_t shot_button = 0, jump_button = 0, fps_mode = 0, hokan_check = 0;
std::int32_t message_speed_fallback = 0, voice_check = 0;
std::int32_t music_max_volume = 0, music_volume_setting = 0, se_volume = 0, voice_volume = 0;

// ---- input
InputState input_state{};

// ---- display mode and presentation
ScreenGeometry screen_geometry{};
std::int32_t offscreen_handle = 0;

// ---- text helpers and line lists
std::vector<char> narrow_buffer;
std::vector<wchar_t> wide_buffer;

// ---- bitmap text
wchar_t text_buffer[kTextBufferSize];
std::int32_t kanji_glyphs[kKanjiGlyphCount];

// ---- list and choice windows
LineList menu_entries;
std::int32_t choice_window_cursor[kChoiceCursorCount];
std::int32_t choice_window_result = -1;
LineList selector_entries;
std::vector<std::int32_t> selector_barred;
std::int32_t selector_result = -1;
std::int32_t selector_last_index = 0;
ChoiceWindowState choice_window_state;
SelectorState selector_state;

// ---- sprite layer
std::vector<GraphSlot> graph_slots(16);
std::vector<SpriteFrame> frames(256);
std::vector<std::unique_ptr<Sprite>> sprites(256);
std::int32_t sprite_full_turn = 65535;
std::int32_t pen_x = 0, pen_y = 0;
FillColour fill_colour;

// ---- sound slots and music channels
std::vector<SoundSlot> sound_slots(512);
MusicChannel music_channels[2];
std::int32_t music_slots_lent = 0;
JingleState jingle_state;
PointBgm point_bgm;
LineList se_names;

// ---- chapter resources
std::wstring chapter_name;
LineList chara_names;
LineList face_names;
LineList mapchip_names;
LineList effect_names;
std::int32_t portrait_left_x = 0, portrait_right_x = 0;
std::int32_t mapchip_folder_exists = 0;

// Resets only the play-state subset. reset_runtime_state calls it first and then resets the rest,
// so a global in this subset need not be repeated there.
void reset_runtime_play_state() {
  map_init_state = 0;
  frame_counter = 0;
  loaded_map = 0;
  shown_map = 0;

  menu_entries.clear();
  std::fill(std::begin(choice_window_cursor), std::end(choice_window_cursor), 0);
  choice_window_result = -1;
  choice_window_state = ChoiceWindowState{};

  // Both channels lose their file names and volumes. With music_slots_lent back at 0, music_update
  // no longer leaves the slots' volumes alone.
  music_channels[0] = music_channels[1] = MusicChannel{};
  music_slots_lent = 0;
  jingle_state = JingleState{};
  point_bgm = PointBgm{};
}

void reset_runtime_state() {
  reset_runtime_play_state();
  frame_regulator = kStartFrameRegulator;

  // The record's contents are restored and settings is pointed back at it, because start-up may
  // have pointed settings at a record of its own.
  default_settings_record = kBuiltInSettings;
  settings = &default_settings_record;
  default_music_volume = default_se_volume = default_voice_volume = 0;
  shot_button = jump_button = fps_mode = hokan_check = 0;
  message_speed_fallback = voice_check = 0;
  music_max_volume = music_volume_setting = se_volume = voice_volume = 0;

  input_state = InputState{};
  screen_geometry = ScreenGeometry{};
  offscreen_handle = 0;
  narrow_buffer.clear();
  wide_buffer.clear();

  // Filling text_buffer with L'\0' leaves it an empty zero-terminated string.
  std::fill(std::begin(text_buffer), std::end(text_buffer), L'\0');
  std::fill(std::begin(kanji_glyphs), std::end(kanji_glyphs), 0);

  selector_entries.clear();
  selector_barred.clear();
  selector_result = -1;
  selector_last_index = 0;
  selector_state = SelectorState{};

  // The tables are refilled at the counts they are defined with (16, 256, 256, 512), so held
  // indices stay in range. A new count must be changed in both places.
  graph_slots.assign(16, GraphSlot{});
  frames.assign(256, SpriteFrame{});
  // clear() destroys every owned Sprite, and resize then leaves 256 null pointers, as at
  // definition.
  sprites.clear();
  sprites.resize(256);
  sprite_full_turn = 65535;
  pen_x = pen_y = 0;
  fill_colour = FillColour{};

  sound_slots.assign(512, SoundSlot{});
  se_names.clear();

  chapter_name.clear();
  chara_names.clear();
  face_names.clear();
  mapchip_names.clear();
  effect_names.clear();
  portrait_left_x = portrait_right_x = 0;
  mapchip_folder_exists = 0;
}
