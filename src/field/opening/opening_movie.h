// The chapter-4 opening: picture layers moved, turned, scaled and faded along
// key frames in time with the music.
#pragma once

#include <cstdint>

#include "state/field_state.h"
#include "state/line_list.h"

inline constexpr const wchar_t* kOpeningRayFile = L"chap4/bitmap/rayout/opening.ray";
inline constexpr const wchar_t* kLayoutFolder = L"chap4/bitmap/rayout";
inline constexpr int kRayHeaderBytes = 400;
inline constexpr int kRayFirstGraphSlot = 100;   // image k: graph slot 100 + k
inline constexpr int kRayFirstFrame = 850;       // image k: frame 850 + k; layer l: sprite 850 + l
inline constexpr int kRayDefaultEnd = 100;
// Key values.
inline constexpr int kRayX = 0, kRayY = 1, kRayAngle = 2, kRayScale = 3, kRayOpacity = 5;
inline constexpr int kRayOffsetX = 192, kRayOffsetY = 96;

// Fills the key-frame tables from kOpeningRayFile.  A file that cannot be opened,
// or whose layer count is outside 0..256, leaves the tables as they were.
void read_opening_ray();
// Appends the names of the folder's "*.png" images (archives first, else the disk
// folder) to the list; returns how many.
int list_layout_images(LineList& list);
// The animation's clock from the music's playing position: 64 units a second at
// 44.1 kHz; 0 when the music slot holds no sound.
std::int64_t layout_clock();
// The ten values of a layer at clock t: linear between the keys around t, the last
// key's values after it (ray_key_a and ray_key_b follow the search).
void ray_layer_values(int layer, std::int32_t t, std::int32_t (&values)[kRayValueCount]);
// Shows layer l at clock t on its sprite (or frees it); image_count: images listed.
void update_ray_layer(int layer, std::int32_t t, int image_count);
