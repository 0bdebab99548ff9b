// Definitions of the field's shared globals.
#include "field/field_state.h"

// ---- shared flags and requests that steer the main loop
std::int32_t suspend_barred = 0;
std::int32_t flags[kFlagCount];
std::int32_t current_map = 0;
std::int32_t event_running = 0;
std::int32_t last_found_event = 0;
std::int32_t hp = 0;
std::int32_t player_x = 0, player_y = 0;
std::int32_t player_step_dir = 0;
std::int32_t player_walking = 0;
std::int32_t camera_x = 0, camera_y = 0;
std::int32_t quake1_on = 0;
std::int32_t message_window_y = 0, choice_window_x = 0, face_window_x = 0;
std::int32_t layer_override[64];
std::int32_t event_alpha[64];
LineList event_routes;
LineList inventory;
std::int32_t event_walk_counter[64];
std::int32_t text_skipping = 0;
std::int32_t face_shown = 0;
std::int32_t map_changed_by_teleport = 0;
std::int32_t map_loaded = 0;
std::int32_t rain_on = 0, rain_visible = 0;
std::int32_t effect_sprite_on[kEffectSpriteCount];
std::int32_t darkness_mode = 0, light_radius = 0;
std::int32_t haze_mode = 0, haze_alpha = 0;
std::int32_t map_shade = 0, keep_shade_on_entry = 0;
std::int32_t random_thunder = 0;
std::int32_t chaser_barred_here = 0;
std::int32_t time_limit_on = 0;
std::int32_t movie_request = 0;
std::int32_t frame_drawn = 0;

// ---- project data

// ---- map data

// ---- event states and page selection

// ---- chapter map fix-ups

// ---- player, events, chaser, camera

// ---- translated item names

// ---- script loading and command lines
