// The steps of the field pass (draw_field), by topic: map tiles and shade,
// characters, overlays and effects, clocks and notices, windows and text.
// draw_field runs them in order once per field frame.
#pragma once

#include <climits>
#include <cstdint>

#include "state/field_state.h"

// Sprites and frames of the pass.
inline constexpr int kTileSprite = 200;          // ground and upper tiles of one row, frames 200-220
inline constexpr int kTileFrame = 200;
inline constexpr int kUpperSubSprite = 232;      // subtractive copies of the upper row
inline constexpr int kUpperShadeSprite = 264;    // shaded copies of the upper row
inline constexpr int kTileColumns = 21;
inline constexpr int kTileRows = 16;
inline constexpr int kFirstCharacterSprite = 460;
inline constexpr int kFirstCharacterCell = 460;  // graphic 0 ends below it
inline constexpr int kHazeSprite = 60;
inline constexpr int kDarknessSprite = 541;
inline constexpr int kFirstLightSprite = 600;
inline constexpr int kRainSprite = 752;
inline constexpr int kFirstSpatterSprite = 821;
inline constexpr int kSpatterSprites = 20;
inline constexpr int kFirstPictureSprite = 850;
inline constexpr int kNameWindowSprite = 1023;
inline constexpr int kSkipIconSprite = 61;

// A chip is 16 pixels square in its sheet and drawn at twice that.
inline constexpr int kChipSize = 16;
inline constexpr std::int32_t kDoubleScale = 512;

bool compare_draw_entries(const DrawListEntry& a, const DrawListEntry& b);

// A difference of two positions, kept inside 32 bits (positions come from data
// files and scripts).
std::int32_t clamped_difference(std::int64_t a, std::int64_t b);

// Counts a frame counter up; one that runs for ever stops at the largest value.
inline void count_up(std::int32_t& counter) {
  if (counter < INT32_MAX) ++counter;
}

// ---- tiles.cpp
void draw_ground_tiles();          // step 2
void step_chip_animation();        // step 3
void update_shade();               // step 4
void draw_upper_layer();           // step 11

// ---- characters.cpp
void build_draw_list();            // step 5
void make_character_sprites();     // step 6
void redraw_over_player();         // step 12

// ---- overlays.cpp
void update_haze();                // step 7
void update_rain();                // step 8
void update_blood_spatter();       // step 9
void update_light_effects();       // step 10
void step_light_pulse();           // after step 12
void update_darkness();            // step 13
void place_light_effects();        // step 14
void update_pictures();            // step 15
void draw_captions();              // step 16
void draw_haze();                  // step 18
void draw_screen_fade();           // step 19

// ---- clocks.cpp
void update_time_limit_clock();    // step 20
void update_nametag_notice();      // step 21

// ---- windows.cpp
void set_up_windows();             // step 17
void draw_message_text();          // step 23
void draw_skip_icon();             // step 24
void draw_choice_texts();          // step 25
