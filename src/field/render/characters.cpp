// Characters on the field: the draw list of the player, the events, the three
// followers on the player's trail, the chaser and the side-episode partner, its
// sorting by priority and depth, the character sprites cut from their sheets,
// and the redraw of characters that stand above the upper layer.
#include <algorithm>
#include <cstdint>

#include "field/movement/movement.h"
#include "field/render/field_render.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr std::int32_t kCellBase = 448;
constexpr std::int32_t kCellsPerGraphic = 12;
constexpr std::int32_t kCellsPerFacing = 3;
constexpr std::int32_t kFrameStanding = 1;
constexpr std::int32_t kDefaultAnimSpeed = 9;
constexpr std::int32_t kChaserAnimFrames = 9;
constexpr std::int32_t kOpaque = 255000;
constexpr int kFirstEvent = 1;
constexpr int kTrailGap = 10;                    // followers stand 10, 20 and 30 trail points back
constexpr int kFollowerEase = 3;

constexpr int kFirstCharacterSlot = 65;          // cell 460 is graphic 1 in slot 65
constexpr int kSmallSheetHeight = 64;            // 16 x 32 frames
constexpr int kLargeSheetHeight = 128;           // 24 x 48 frames
constexpr int kFramesPerSheetRow = 6;
constexpr std::int32_t kSmallScale = 512;
constexpr std::int32_t kLargeScale = 307;
constexpr std::int32_t kCharacterLift = 32;      // sprites stand one tile above their position

// The cell of a character frame; wraps instead of overflowing on values read
// from data files.
std::int32_t character_cell(std::int32_t graphic, std::int32_t facing, std::int32_t frame) {
  const std::uint32_t cell = static_cast<std::uint32_t>(kCellBase) +
                             static_cast<std::uint32_t>(kCellsPerGraphic) * static_cast<std::uint32_t>(graphic) +
                             static_cast<std::uint32_t>(kCellsPerFacing) * static_cast<std::uint32_t>(facing) +
                             static_cast<std::uint32_t>(frame);
  return static_cast<std::int32_t>(cell);
}

// The frame shown by a pose word while a character stands.
std::int32_t pose_frame(std::int32_t pose) {
  if (pose == 0) return 1;
  if (pose == 2) return 2;
  return 0;
}

// One step of a walk cycle once the counter has reached the threshold: the
// frames shown run 1, 2, 1, 0.
void step_walk(std::int32_t& counter, std::int64_t threshold, std::int32_t& step, std::int32_t& frame) {
  if (counter < threshold) return;
  ++step;
  if (step == 1 || step == 3) frame = 1;
  if (step == 2) frame = 2;
  if (step == 4) {
    frame = 0;
    step = 0;
  }
  counter = 0;
}

void add_events() {
  for (int k = kFirstEvent; k < kEventsPerMap; ++k) {
    DrawListEntry& e = draw_list[k + 1];
    const EventState& ev = event_states[k];
    if (game_menu_open == 0) count_up(event_walk_counter[k]);
    const std::int32_t speed = ev.anim_speed == 0 ? kDefaultAnimSpeed : ev.anim_speed;
    step_walk(event_walk_counter[k], static_cast<std::int64_t>(speed) - 1, event_walk_step[k], event_walk_frame[k]);
    if (event_enabled[k] == 0) {
      e.cell = -1;
      continue;
    }
    if (ev.graphic == 0) continue;
    const std::int32_t f = ev.walking == 1 ? event_walk_frame[k] : pose_frame(ev.pose);
    e.cell = character_cell(ev.graphic, ev.facing, f);
    e.x = event_pos[k].x;
    e.y = event_pos[k].y;
    e.priority = ev.priority;
    e.alpha = event_alpha[k];
    e.over_player = layer_override[k];
  }
}

void add_player() {
  count_up(player_anim_timer);
  if (player_anim_speed == 0) player_anim_speed = kDefaultAnimSpeed;
  step_walk(player_anim_timer, static_cast<std::int64_t>(player_anim_speed) - 1, player_walk_step, player_walk_frame);
  std::int32_t f;
  if (player_moving == 1 || player_walking == 1) {
    f = player_walk_frame;
  } else if (event_running != 1) {
    f = kFrameStanding;
  } else {
    f = pose_frame(player_pose);
  }
  DrawListEntry& e = draw_list[kDrawPlayer];
  e.cell = character_cell(player_graphic, player_facing, f);
  e.x = player_x;
  e.y = player_y;
  e.alpha = kOpaque;
  e.over_player = layer_override[0];
  e.priority = 0;
}

// Moves one coordinate a third of the way to the target, then a pixel more.
void close_in(std::int32_t& v, std::int32_t target) {
  v = static_cast<std::int32_t>(v + (static_cast<std::int64_t>(target) - v) / kFollowerEase);
  if (v < target) ++v;
  if (v > target) --v;
}

void add_followers() {
  const EventPosition here{player_x, player_y};
  if (shown_map != follower_trail_map) {
    std::fill(std::begin(follower_trail), std::end(follower_trail), here);
    std::fill(std::begin(follower_pos), std::end(follower_pos), here);
    follower_trail_map = shown_map;
  }
  if (player_step_dir != 0 || move_in_progress != 0) {
    follower_trail[0] = here;
    follower_facing_trail[0] = player_facing;
    for (int i = kFollowerTrailLength - 1; i >= 1; --i) {
      follower_trail[i] = follower_trail[i - 1];
      follower_facing_trail[i] = follower_facing_trail[i - 1];
    }
  }
  for (int j = 0; j < kFollowerCount; ++j) {
    const int k = kTrailGap * (j + 1);
    close_in(follower_pos[j].x, follower_trail[k].x);
    close_in(follower_pos[j].y, follower_trail[k].y);
    follower_facing[j] = follower_facing_trail[k];
    DrawListEntry& e = draw_list[kDrawFirstFollower + j];
    const std::int32_t f = player_moving == 1 ? player_walk_frame : kFrameStanding;
    e.cell = character_cell(party[j], follower_facing[j], f);
    e.x = follower_pos[j].x;
    e.y = follower_pos[j].y;
    e.alpha = kOpaque;
    e.over_player = layer_override[0];
  }
}

void add_chaser() {
  if (event_running == 0 && game_menu_open == 0) count_up(chaser_walk_counter);
  update_chaser();
  if (chaser.present != 1) return;
  step_walk(chaser_walk_counter, kChaserAnimFrames, chaser_walk_step, chaser_walk_frame);
  DrawListEntry& e = draw_list[kDrawChaser];
  e.cell = character_cell(chaser.graphic, chaser.facing, chaser_walk_frame);
  e.x = chaser.x;
  e.y = chaser.y;
  e.alpha = kOpaque;
  e.over_player = layer_override[0];
}

void add_partner() {
  if (zap_target_map != shown_map) return;
  DrawListEntry& e = draw_list[kDrawPartner];
  e.cell = character_cell(zap_stored_graphic, zap_stored_facing, kFrameStanding);
  e.x = zap_stored_pos[0];
  e.y = zap_stored_pos[1];
  e.alpha = kOpaque;
  e.over_player = 0;
}

// Sets frame and sprite 460 + i up for a cell; false when the cell's sheet is
// missing, of an unknown kind, or its slot lies outside the graph table.
bool make_character_frame(int i, std::int32_t cell) {
  const std::int64_t d = static_cast<std::int64_t>(cell) - kFirstCharacterCell;
  const std::int64_t slot = kFirstCharacterSlot + d / kCellsPerGraphic;
  if (slot < 1 || slot >= graph_count()) return false;
  int s = static_cast<int>(d % kCellsPerGraphic);
  int w = 0, h = 0;
  if (QueryGraphSize(graph_slots[slot].handle, &w, &h) != 0) return false;
  int fw, fh;
  if (h == kSmallSheetHeight) {
    fw = 16;
    fh = 32;
  } else if (h == kLargeSheetHeight) {
    fw = 24;
    fh = 48;
  } else {
    return false;
  }
  int sy = 0;
  if (s >= kFramesPerSheetRow) {
    sy = fh;
    s -= kFramesPerSheetRow;
  }
  // The large sheets start each frame one pixel left of its column.
  pen_x = fw * s - (fw == 24 ? 1 : 0);
  pen_y = sy;
  if (frame_define(kFirstCharacterSprite + i, static_cast<int>(slot), fw, fh) != 0) return false;
  if (sprite_create(kFirstCharacterSprite + i, kFirstCharacterSprite + i) != 0) return false;
  character_frame_width[i] = fw;
  return true;
}

}  // namespace

bool compare_draw_entries(const DrawListEntry& a, const DrawListEntry& b) {
  if (a.priority != b.priority) return a.priority < b.priority;
  return a.y < b.y;
}

std::int32_t clamped_difference(std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a - b, INT32_MIN, INT32_MAX));
}

void build_draw_list() {
  for (int s = 280; s <= 344; ++s) sprite_delete(s);
  for (int i = 0; i < kDrawListSize; ++i) draw_list[i] = DrawListEntry{0, 0, 0, 0, 0, 0, 0, i};
  add_events();
  add_player();
  add_followers();
  add_chaser();
  add_partner();
  for (DrawListEntry& e : draw_list)
    if (e.priority == 2) e.priority = 3;
  for (DrawListEntry& e : draw_list)
    if (e.priority == 0) e.priority = 2;
  std::sort(std::begin(draw_list), std::end(draw_list), compare_draw_entries);
}

void make_character_sprites() {
  for (int i = 0; i < kDrawListSize; ++i) sprite_delete(kFirstCharacterSprite + i);
  for (int i = 0; i < kDrawListSize; ++i) {
    const DrawListEntry& e = draw_list[i];
    if (e.cell < kFirstCharacterCell || hokan_check != 0) continue;
    if (!make_character_frame(i, e.cell)) continue;
    Sprite& s = *sprites[kFirstCharacterSprite + i];
    s.x = clamped_difference(e.x, camera_x);
    s.y = clamped_difference(e.y, static_cast<std::int64_t>(camera_y) + kCharacterLift);
    const std::int32_t scale = character_frame_width[i] == 16 ? kSmallScale : kLargeScale;
    s.scale_x = scale;
    s.scale_y = scale;
    s.alpha = std::clamp(e.alpha / 1000, 0, 255);
    s.alpha_step = 0;
    s.alpha_target = 0;
  }
  if (frame_drawn == 1) sprites_draw(kFirstCharacterSprite, kDrawListSize, kDrawOnly);
}

void redraw_over_player() {
  for (int i = 0; i < kDrawListSize; ++i)
    if (draw_list[i].over_player != 0) sprites_draw(kFirstCharacterSprite + i, 1, kDrawStepFades);
}
