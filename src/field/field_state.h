// The field's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/text.h"

// ---- shared flags and requests that steer the main loop
// While 1, a choice-window row reading "Suspend" is dimmed and cannot be chosen.
extern std::int32_t suspend_barred;

inline constexpr int kFlagCount = 512;
inline constexpr int kEffectSpriteCount = 150;     // sprites 600..749
extern std::int32_t flags[kFlagCount];
extern std::int32_t current_map;                   // the map to show; differs from loaded_map to load it
extern std::int32_t event_running;                 // 1 while an event page runs
extern std::int32_t last_found_event;
extern std::int32_t hp;
extern std::int32_t player_x, player_y;            // pixels
extern std::int32_t player_step_dir;               // non-zero while a step is under way
extern std::int32_t player_walking;
extern std::int32_t camera_x, camera_y;
extern std::int32_t quake1_on;                     // 1 quakes; any other value is off
extern std::int32_t message_window_y, choice_window_x, face_window_x;
extern std::int32_t layer_override[64];
extern std::int32_t event_alpha[64];               // thousandths: 255000 opaque
extern LineList event_routes;                      // 64 entries
extern LineList inventory;                         // 64 entries
extern std::int32_t event_walk_counter[64];
extern std::int32_t text_skipping;
extern std::int32_t face_shown;
extern std::int32_t map_changed_by_teleport;
extern std::int32_t map_loaded;
extern std::int32_t rain_on, rain_visible;
extern std::int32_t effect_sprite_on[kEffectSpriteCount];
extern std::int32_t darkness_mode, light_radius;
extern std::int32_t haze_mode, haze_alpha;
extern std::int32_t map_shade, keep_shade_on_entry;
extern std::int32_t random_thunder;
extern std::int32_t chaser_barred_here;
extern std::int32_t time_limit_on;
extern std::int32_t movie_request;                 // 1: the chapter-4 opening plays this frame
extern std::int32_t frame_drawn;                   // 1 when this frame produced a new picture

// ---- project data

// ---- map data

// ---- event states and page selection

// ---- chapter map fix-ups

// ---- player, events, chaser, camera

// ---- translated item names

// ---- script loading and command lines
