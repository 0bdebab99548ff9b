// Player movement and event triggers, event movement and the chaser.
#pragma once

#include <cstdint>

inline constexpr int kFacingUp = 0;
inline constexpr int kFacingRight = 1;
inline constexpr int kFacingDown = 2;
inline constexpr int kFacingLeft = 3;

inline constexpr int kFloorTriggerFlagBase = 247;  // attribute 4-6 raises flag 251-253
inline constexpr int kChaserCatchFlag = 250;
inline constexpr int kChaserEnterDelay = 200;

// One frame of the player's walk, then the trigger scan; may start a page.
void update_player_movement();
// The event whose page should start this frame, 0 for none.
int check_event_trigger();
// One frame of every self-moving event of the shown map.
void update_event_movement();
void event_random_walk(int event);
void event_approach_player(int event);
void event_follow_route(int event);
// One frame of the chaser; called by the field renderer.
void update_chaser();

// True when the tile lies within the extent of event e of the shown map.
bool tile_in_event_extent(int event, int tile_x, int tile_y);
// Counts a cool-down down by one without passing the integer limit.
inline void count_down(std::int32_t& value) {
  if (value > INT32_MIN) --value;
}
