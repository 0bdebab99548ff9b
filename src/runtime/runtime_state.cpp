// Definitions of the runtime's shared globals, one block per topic.
#include "runtime/runtime_state.h"

// ---- start-up and main loop
FrameRegulator frame_regulator{};
std::int32_t map_init_state = 0;
std::int32_t frame_counter = 0;
std::int32_t loaded_map = 0;
std::int32_t shown_map = 0;

// ---- settings files
namespace {
Settings default_settings_record = {0, 0, 0, 1, 1, 0, 0, 1, 0, 640, 480, 60, 1, 1, 0,
                                    1, 75, 1, 75, 1, 100, 90, 88, 1, 1, 2, 1, 1, 2};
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

// ---- list and choice windows

// ---- sprite layer

// ---- sound slots and music channels

// ---- chapter resources
