// The sprite layer: graph slots (images), frames (rectangles cut from them) and
// sprites (placements of a frame on the screen), drawn into the current target.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "state/runtime_state.h"

// Sprite flag bits.
inline constexpr std::int32_t kSpriteCentred = 0x4;      // pivot at the frame's centre
inline constexpr std::int32_t kSpriteMirror = 0x1000;    // mirrored left to right
inline constexpr std::int32_t kSpriteUpsideDown = 0x2000;

// Sprite blend values.
inline constexpr std::int32_t kSpriteBlendAlpha = 0;
inline constexpr std::int32_t kSpriteBlendAdd = 1;
inline constexpr std::int32_t kSpriteBlendSub = 2;

// sprites_draw modes.
inline constexpr int kDrawStepFades = 0;
inline constexpr int kDrawOnly = 1;

// Table sizes at program start and after start-up has enlarged them.
inline constexpr int kInitialGraphSlots = 16;
inline constexpr int kInitialFrames = 256;
inline constexpr int kInitialSprites = 256;
inline constexpr int kGraphSlotCount = 256;
inline constexpr int kFrameCount = 1024;
inline constexpr int kSpriteCount = 1024;
inline constexpr std::int32_t kSpriteFullTurn = 65535;

// Start-up enlarges the tables once, before the first image is loaded; entries
// already there keep their contents, new ones start empty.
void graph_table_resize(int count);
void frame_table_resize(int count);
void sprite_table_resize(int count);

int graph_load(int slot, const wchar_t* path);
int graph_free(int slot);
int graph_count();
GraphSlot& graph_slot_at(int index);
SpriteFrame& frame_at(int index);
std::unique_ptr<Sprite>& sprite_slot_at(int index);
// The live sprite at an index, or null (none there, or outside the table).
Sprite* sprite_get(int sprite);

int frame_define(int frame, int slot, int width, int height);

int sprite_create(int sprite, int frame);
// A fresh sprite on the frame, put at (x, y); false when it couldn't be made.
bool sprite_place(int sprite, int frame, int x, int y);
int sprite_set_pos(int sprite, int x, int y);
int sprite_set_scale(int sprite, int scale_x, int scale_y);
int sprite_set_alpha(int sprite, int alpha);
int sprite_find_free(int start);
int sprite_delete(int sprite);
int sprites_delete8(int start);
// Every sprite from 1 on.
void sprites_delete_all();
// frame_define of a width x height rectangle at (x, y) of the slot's image.
int frame_cut(int frame, int slot, int x, int y, int width, int height);
// A fresh sprite on a frame, with the flags, at (x, y); null when it is refused.
Sprite* sprite_place(int sprite, int frame, int flags, int x, int y);

void sprites_draw(int first, int count, int mode);
GraphHandle graph_make_tiled(GraphHandle source, int width, int height);

void fill_box(int x1, int y1, int x2, int y2);
