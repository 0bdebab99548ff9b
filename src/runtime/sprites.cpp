// The sprite layer: graph slots, frames and sprites over the platform's images.
#include "runtime/sprites.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Value returned when an index or state check refuses a request; 0 means the request was carried
// out.
constexpr int kResultRejected = -1;

// Graph slot 0 and frame 0 are never valid, so a frame whose graph_slot is 0 counts as unbound;
// sprite 0 passes its check below, and only sprite_create and sprite_set_pos turn it away
// themselves.
bool graph_index_ok(int slot) { return slot >= 1 && slot < static_cast<int>(graph_slots.size()); }
bool frame_index_ok(int frame) { return frame >= 1 && frame < static_cast<int>(frames.size()); }
bool sprite_index_ok(int sprite) { return sprite >= 0 && sprite < static_cast<int>(sprites.size()); }

// Null both for an index outside the table and for an empty entry, so callers need only one test.
Sprite* live_sprite(int sprite) {
  if (!sprite_index_ok(sprite)) return nullptr;
  return sprites[sprite].get();
}

// Steps a fade by one drawing pass: the step is added until less than a whole
// step remains, then the alpha lands on its target.
void step_fade(Sprite& s) {
  // Integer division truncating toward zero decides whether a whole step still fits. Example:
  // alpha 100, target 0, step -30 gives 70, 40, 10; then 10 / -30 is 0, so alpha lands on 0.
  if (s.alpha_step == 0 || s.alpha == s.alpha_target) return;
  if ((s.alpha - s.alpha_target) / s.alpha_step == 0) {
    s.alpha = s.alpha_target;
  } else {
    s.alpha += s.alpha_step;
  }
}

// Replaces the slot's image by a tiled copy of the given size.  When the copy
// can't be made the slot keeps its image; false then.
bool retile_slot(GraphSlot& slot, int width, int height) {
  // The old image is freed only after the tiled copy exists, so a failed copy leaves the slot as
  // it was.
  const GraphHandle tiled = graph_make_tiled(slot.handle, width, height);
  if (tiled < 1) return false;
  FreeGraph(slot.handle);
  slot.handle = tiled;
  return true;
}

// The sub-image showing a frame's rectangle of its slot, or -1 when there is
// none for this pass.  Frames reaching past the image make the slot's image a
// tiled copy first (once; later frames reuse it).
GraphHandle frame_sub_image(const SpriteFrame& frame, GraphSlot& slot) {
  int iw = 0, ih = 0;
  QueryGraphSize(slot.handle, &iw, &ih);
  bool tiling_failed = false;
  // Example: a 64-pixel-wide image and a frame at src_x 40, width 40 reach 80, so the copy is made
  // 104 wide and the rectangle fits. Only the handle grows; slot.width and slot.height keep the
  // loaded size.
  if (frame.src_x + frame.width > iw) {
    if (retile_slot(slot, frame.width + iw, ih)) {
      QueryGraphSize(slot.handle, &iw, &ih);
    } else {
      tiling_failed = true;
    }
  }
  if (frame.src_y + frame.height > ih) {
    if (retile_slot(slot, iw, frame.height + ih)) {
      QueryGraphSize(slot.handle, &iw, &ih);
    } else {
      tiling_failed = true;
    }
  }
  int x = frame.src_x, y = frame.src_y, w = frame.width, h = frame.height;
  const bool inside = x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= iw && y + h <= ih;
  // A rectangle still outside after a successful tiling (negative origin, zero size) shows nothing
  // this pass.
  if (!inside) {
    if (!tiling_failed) return -1;
    // Without a tiled copy the frame shows the part of its rectangle the image has.
    const int x2 = std::min(x + w, iw), y2 = std::min(y + h, ih);
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = x2 - x;
    h = y2 - y;
    if (w <= 0 || h <= 0) return -1;
  }
  // A fresh sub-image on each call; sprites_draw frees it right after drawing.
  return CreateSubGraph(x, y, w, h, slot.handle);
}

}  // namespace

// Resizing keeps existing entries; new sprite entries are null, so they count as free.
void graph_table_resize(int count) { graph_slots.resize(count); }
void frame_table_resize(int count) { frames.resize(count); }
void sprite_table_resize(int count) { sprites.resize(count); }

// The old image is freed first, so a failed load leaves the slot empty. Returns the handle (not
// above 0 on failure), or 0 for a slot outside the table.
int graph_load(int slot, const wchar_t* path) {
  if (!graph_index_ok(slot)) return 0;
  graph_free(slot);
  const GraphHandle handle = LoadImageToGraph(path, 0);
  if (handle > 0) {
    GraphSlot& g = graph_slots[slot];
    g.handle = handle;
    QueryGraphSize(handle, &g.width, &g.height);
  }
  return handle;
}

int graph_free(int slot) {
  if (!graph_index_ok(slot)) return kResultRejected;
  GraphSlot& g = graph_slots[slot];
  FreeGraph(g.handle);
  // Clears width and height too, so frame_define refuses the slot until an image is loaded again.
  g = GraphSlot{};
  return 0;
}

int graph_count() { return static_cast<int>(graph_slots.size()); }

// Unlike graph_index_ok, this accepts index 0.
GraphSlot& graph_slot_at(int index) {
  assert(index >= 0 && index < graph_count());
  return graph_slots[index];
}

SpriteFrame& frame_at(int index) {
  assert(index >= 0 && index < static_cast<int>(frames.size()));
  return frames[index];
}

std::unique_ptr<Sprite>& sprite_slot_at(int index) {
  assert(sprite_index_ok(index));
  return sprites[index];
}

Sprite* sprite_get(int sprite) { return live_sprite(sprite); }

// width 0 only binds the frame to the slot and keeps its rectangle. A negative width or height
// takes the whole image. Otherwise the size is taken as given and the origin is the pen position
// wrapped into the image. Example: image 64 wide, pen_x 70 gives src_x 6.
int frame_define(int frame, int slot, int width, int height) {
  if (!frame_index_ok(frame) || !graph_index_ok(slot)) return kResultRejected;
  const GraphSlot& g = graph_slots[slot];
  if (g.handle == 0) return kResultRejected;
  SpriteFrame& f = frames[frame];
  f.graph_slot = slot;
  if (width == 0) return 0;
  if (width < 0 || height < 0) {
    f.src_x = 0;
    f.src_y = 0;
    f.width = g.width;
    f.height = g.height;
  } else {
    f.width = width;
    f.height = height;
    f.src_x = g.width != 0 ? pen_x % g.width : 0;
    f.src_y = g.height != 0 ? pen_y % g.height : 0;
  }
  // C++ remainders keep the dividend's sign: pen_x -10 on a 64-wide image gives -10, then 54.
  if (f.src_x < 0) f.src_x += g.width;
  if (f.src_y < 0) f.src_y += g.height;
  return 0;
}

// Whatever sprite stood at the index is destroyed and replaced. The frame needs only a valid slot
// index, not a loaded image; the sprite starts at the pen position.
int sprite_create(int sprite, int frame) {
  if (sprite < 1 || !sprite_index_ok(sprite) || !frame_index_ok(frame)) return kResultRejected;
  if (!graph_index_ok(frames[frame].graph_slot)) return kResultRejected;
  auto record = std::make_unique<Sprite>();
  record->frame = frame;
  record->x = pen_x;
  record->y = pen_y;
  sprites[sprite] = std::move(record);
  return 0;
}

bool sprite_place(int sprite, int frame, int x, int y) {
  // The position is set even when creation is refused, so a sprite already at that index is then
  // moved.
  const bool made = sprite_create(sprite, frame) == 0;
  sprite_set_pos(sprite, x, y);
  return made;
}

int sprite_set_pos(int sprite, int x, int y) {
  Sprite* s = sprite >= 1 ? live_sprite(sprite) : nullptr;
  if (s == nullptr) return kResultRejected;
  s->x = x;
  s->y = y;
  return 0;
}

// Scales are in 1/256ths (256 is unscaled, see sprites_draw). A y scale of 0 copies x; negatives
// become 0. Example: (512, 0) doubles both axes.
int sprite_set_scale(int sprite, int scale_x, int scale_y) {
  Sprite* s = live_sprite(sprite);
  if (s == nullptr) return kResultRejected;
  if (scale_x < 0) scale_x = 0;
  if (scale_y == 0) scale_y = scale_x;
  if (scale_y < 0) scale_y = 0;
  s->scale_x = scale_x;
  s->scale_y = scale_y;
  return 0;
}

int sprite_set_alpha(int sprite, int alpha) {
  Sprite* s = live_sprite(sprite);
  if (s == nullptr) return kResultRejected;
  s->alpha = alpha;
  // Zeroing the step stops any fade, so the new alpha holds.
  s->alpha_step = 0;
  s->alpha_target = 0;
  return 0;
}

// Only 20 entries from start are searched, fewer at the table's end; 0 when all of them are taken,
// -1 for a start outside the table.
int sprite_find_free(int start) {
  const int size = static_cast<int>(sprites.size());
  if (start < 0 || start >= size) return kResultRejected;
  const int end = std::min(start + 20, size);
  for (int n = start; n < end; ++n) {
    if (!sprites[n]) return n;
  }
  return 0;
}

// Unlike sprite creation, index 0 may be deleted here.
int sprite_delete(int sprite) {
  if (!sprite_index_ok(sprite)) return kResultRejected;
  sprites[sprite].reset();
  return 0;
}

int sprites_delete8(int start) {
  const int size = static_cast<int>(sprites.size());
  if (start < 0 || start >= size) return kResultRejected;
  const int end = std::min(start + 8, size);
  for (int n = start; n < end; ++n) sprites[n].reset();
  return 0;
}

// Starts at 1, so entry 0 is kept.
void sprites_delete_all() {
  for (int n = 1; n < static_cast<int>(sprites.size()); ++n) sprites[n].reset();
}

// The pen stays at (x, y) afterwards, which is where later sprite_create calls put their sprites.
int frame_cut(int frame, int slot, int x, int y, int width, int height) {
  pen_x = x;
  pen_y = y;
  return frame_define(frame, slot, width, height);
}

// x and y overwrite the pen position sprite_create gave the sprite.
Sprite* sprite_place(int sprite, int frame, int flags, int x, int y) {
  if (sprite_create(sprite, frame) != 0) return nullptr;
  Sprite* s = sprites[sprite].get();
  s->flags = flags;
  s->x = x;
  s->y = y;
  return s;
}

void sprites_draw(int first, int count, int mode) {
  const int size = static_cast<int>(sprites.size());
  // first 0 means "from 1"; a count of 0 or less, or one reaching past the table, draws through
  // the last entry.
  if (first == 0) first = 1;
  assert(first >= 1 && first < size);
  if (first < 1 || first >= size) return;
  if (count <= 0 || count > size - first) count = size - first;
  // The angle conversion uses pi in single precision.
  const double pi = static_cast<double>(static_cast<float>(M_PI));

  for (int n = first; n < first + count; ++n) {
    Sprite* s = sprites[n].get();
    if (s == nullptr) continue;
    // kDrawStepFades steps each fade, then draws; kDrawOnly draws without stepping; any other mode
    // draws nothing. Fades step even for sprites that are then skipped.
    if (mode == kDrawStepFades) {
      step_fade(*s);
    } else if (mode != kDrawOnly) {
      continue;
    }
    if (!frame_index_ok(s->frame)) continue;
    const SpriteFrame& frame = frames[s->frame];
    if (!graph_index_ok(frame.graph_slot)) continue;
    GraphSlot& slot = graph_slots[frame.graph_slot];

    GraphHandle sub = -1;
    if (slot.handle != 0) {
      // A zero alpha skips the sprite before any sub-image is cut or image retiled.
      if (s->alpha == 0) continue;
      sub = frame_sub_image(frame, slot);
    }

    // The angle is a fraction of sprite_full_turn per turn; with 65535, an angle of 16384 is about
    // a quarter turn.
    double angle = static_cast<double>(s->angle) / sprite_full_turn * 2.0 * pi;
    const double scale_x = s->scale_x / 256.0;
    const double scale_y = s->scale_y / 256.0;
    double cx = 0.0, cy = 0.0;
    if (s->flags & kSpriteCentred) {
      cx = frame.width * 0.5;
      cy = frame.height * 0.5;
    }
    int mirror = (s->flags & kSpriteMirror) ? 1 : 0;
    // A half turn with the mirror toggled shows the frame upside down without left-right
    // mirroring.
    if (s->flags & kSpriteUpsideDown) {
      angle += pi;
      mirror = !mirror;
      if (!(s->flags & kSpriteCentred)) {
        cx = frame.width;
        cy = frame.height;
      }
    }

    // The sprite's alpha is passed to whichever blend mode is chosen.
    switch (s->blend) {
      case kSpriteBlendAdd: SetBlending(kBlendAdd, s->alpha); break;
      case kSpriteBlendSub: SetBlending(kBlendSub, s->alpha); break;
      default: SetBlending(kBlendAlpha, s->alpha); break;
    }
    // Slots without an image leave sub at -1, so only blending is set for them.
    if (sub > 0) {
      DrawGraphRotatedScaled(s->x, s->y, static_cast<int>(cx), static_cast<int>(cy), scale_x,
                             scale_y, angle, sub, 1, mirror);
      FreeGraph(sub);
    }
  }
}

// -1 for no source; a failed target is returned as the platform gave it; an empty source yields
// the blank target. Example: a 64-wide source into width 104 copies columns at 0 (64 wide) and 64
// (40 wide).
GraphHandle graph_make_tiled(GraphHandle source, int width, int height) {
  if (source < 1) return -1;
  const GraphHandle tiled = CreateDrawableGraph(width, height, 1);
  if (tiled < 1) return tiled;
  int sw = 0, sh = 0;
  QueryGraphSize(source, &sw, &sh);
  if (sw <= 0 || sh <= 0) return tiled;
  for (int y = 0; y < height; y += sh) {
    const int row_h = std::min(sh, height - y);
    for (int x = 0; x < width; x += sw) {
      const int col_w = std::min(sw, width - x);
      BlendGraphRect(tiled, x, y, source, 0, 0, col_w, row_h, 255, 0);
    }
  }
  return tiled;
}

void fill_box(int x1, int y1, int x2, int y2) {
  // The fill colour's alpha sets the blending; the rectangle is drawn filled.
  SetBlending(kBlendAlpha, fill_colour.alpha);
  DrawRectangle(x1, y1, x2, y2, PackColor(fill_colour.red, fill_colour.green, fill_colour.blue), 1);
}
