// The sprite layer's tables: frames, sprites, scales, fades and rejections.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/sprites.h"
#include "support/sprite_picture.h"

namespace {

using support::enlarge_sprite_tables;

// These tests look only at the tables, not at pixels: the image is pretended.
void pretend_image(int slot, int w, int h) { graph_slots[slot] = GraphSlot{1000 + slot, w, h}; }

}  // namespace

// A positive pen wraps modulo the image size: 300 % 256 = 44 and 450 % 200 = 50. A negative pen
// counts back from the far edge: -300 gives 256 - 44 = 212, -1 gives 199, and -256 gives 0. A size
// of -1 on either axis takes the whole image and ignores the pen.
TEST(FrameDefine, SourceOffsetFollowsThePenWithItsSign) {
  enlarge_sprite_tables();
  pretend_image(5, 256, 200);
  struct Case {
    int pen_x, pen_y, width, height;
    SpriteFrame expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 32, 16, {5, 0, 0, 32, 16}},
      {-48, 96, 896, 736, {5, 208, 96, 896, 736}},
      {-96, 192, 896, 736, {5, 160, 192, 896, 736}},
      {300, 450, 8, 8, {5, 44, 50, 8, 8}},
      {-300, -1, 8, 8, {5, 212, 199, 8, 8}},
      {-256, 0, 8, 8, {5, 0, 0, 8, 8}},
      {77, 77, -1, 0, {5, 0, 0, 256, 200}},    // whole image, pen ignored
      {77, 77, 5, -1, {5, 0, 0, 256, 200}},
  };
  for (const Case& c : cases) {
    // Clearing the frame before each case stops a previous case's values from passing the checks.
    frames[9] = SpriteFrame{};
    pen_x = c.pen_x;
    pen_y = c.pen_y;
    ASSERT_EQ(frame_define(9, 5, c.width, c.height), 0);
    const SpriteFrame& f = frames[9];
    EXPECT_EQ(f.graph_slot, c.expected.graph_slot);
    EXPECT_EQ(f.src_x, c.expected.src_x) << "pen " << c.pen_x << "," << c.pen_y;
    EXPECT_EQ(f.src_y, c.expected.src_y) << "pen " << c.pen_x << "," << c.pen_y;
    EXPECT_EQ(f.width, c.expected.width);
    EXPECT_EQ(f.height, c.expected.height);
  }
}

// A zero size only moves the frame to the new slot. The old offsets and sizes are kept, even
// though they no longer match the new image.
TEST(FrameDefine, WidthZeroOnlyRebindsTheSlot) {
  enlarge_sprite_tables();
  pretend_image(5, 64, 64);
  pretend_image(6, 32, 32);
  frames[30] = SpriteFrame{5, 3, 4, 10, 11};
  ASSERT_EQ(frame_define(30, 6, 0, 0), 0);
  EXPECT_EQ(frames[30].graph_slot, 6);
  EXPECT_EQ(frames[30].src_x, 3);
  EXPECT_EQ(frames[30].src_y, 4);
  EXPECT_EQ(frames[30].width, 10);
  EXPECT_EQ(frames[30].height, 11);
}

TEST(FrameDefine, RejectsNumberZeroOutOfRangeAndEmptySlots) {
  enlarge_sprite_tables();
  pretend_image(5, 64, 64);
  frames[9] = SpriteFrame{2, 1, 1, 1, 1};
  struct Case {
    int frame, slot;
  };
  // The calls rejected here are frame numbers 0, 1024 and -1, and slots 0, 256 and 7; slot 7 holds
  // no image. A rejected call leaves frame 9 as it was.
  for (const Case c : {Case{0, 5}, Case{1024, 5}, Case{-1, 5}, Case{9, 0}, Case{9, 256}, Case{9, 7}}) {
    EXPECT_EQ(frame_define(c.frame, c.slot, 8, 8), -1) << c.frame << " on slot " << c.slot;
  }
  EXPECT_EQ(frames[9].graph_slot, 2);
  EXPECT_EQ(frames[9].width, 1);
}

// Re-creating a sprite discards every field set since. The position comes from the pen, the scale
// resets to 256 (one to one, as the doubled draw at 512 shows) and the alpha to 255.
TEST(SpriteCreate, FreshRecordAtThePenReplacingAnyOld) {
  enlarge_sprite_tables();
  frames[12].graph_slot = 5;   // the slot need not hold an image yet
  pen_x = 33;
  pen_y = -7;
  ASSERT_EQ(sprite_create(821, 12), 0);
  Sprite& s = *sprites[821];
  s.flags = kSpriteMirror;
  s.alpha = 3;
  s.scale_x = 9;
  s.blend = 2;
  pen_x = 1;
  pen_y = 2;
  ASSERT_EQ(sprite_create(821, 12), 0);
  const Sprite& fresh = *sprites[821];
  EXPECT_EQ(fresh.frame, 12);
  EXPECT_EQ(fresh.flags, 0);
  EXPECT_EQ(fresh.x, 1);
  EXPECT_EQ(fresh.y, 2);
  EXPECT_EQ(fresh.angle, 0);
  EXPECT_EQ(fresh.scale_x, 256);
  EXPECT_EQ(fresh.scale_y, 256);
  EXPECT_EQ(fresh.alpha, 255);
  EXPECT_EQ(fresh.alpha_step, 0);
  EXPECT_EQ(fresh.alpha_target, 0);
  EXPECT_EQ(fresh.blend, 0);
}

TEST(SpriteCreate, Rejections) {
  enlarge_sprite_tables();
  frames[12].graph_slot = 5;
  frames[13].graph_slot = 0;
  frames[14].graph_slot = 300;
  struct Case {
    int sprite, frame;
  };
  // The calls rejected here are sprite numbers 0 and 1024, frame numbers 0 and 1024, a frame bound
  // to slot 0 and a frame bound to slot 300. None of them leaves an entry behind.
  for (const Case c : {Case{0, 12}, Case{1024, 12}, Case{3, 0}, Case{3, 1024}, Case{3, 13}, Case{3, 14}}) {
    EXPECT_EQ(sprite_create(c.sprite, c.frame), -1) << "sprite " << c.sprite << " frame " << c.frame;
  }
  EXPECT_FALSE(sprites[3]);
}

TEST(SpriteSetters, ScaleAlphaAndPositionRules) {
  enlarge_sprite_tables();
  frames[12].graph_slot = 5;
  ASSERT_EQ(sprite_create(4, 12), 0);
  struct Case {
    int x, y, expect_x, expect_y;
  };
  // A y of 0 copies x, a negative x ends at 0, and a negative y ends at 0 rather than copying x,
  // as the final case shows.
  for (const Case c : {Case{512, 0, 512, 512}, Case{-5, -5, 0, 0}, Case{128, 64, 128, 64},
                       Case{-5, 0, 0, 0}, Case{300, -1, 300, 0}}) {
    ASSERT_EQ(sprite_set_scale(4, c.x, c.y), 0);
    EXPECT_EQ(sprites[4]->scale_x, c.expect_x) << c.x << "," << c.y;
    EXPECT_EQ(sprites[4]->scale_y, c.expect_y) << c.x << "," << c.y;
  }
  sprites[4]->alpha_step = 10;
  sprites[4]->alpha_target = 200;
  // Setting the alpha stores it unclamped and cancels any fade in progress.
  ASSERT_EQ(sprite_set_alpha(4, 300), 0);
  EXPECT_EQ(sprites[4]->alpha, 300);   // stored as given
  EXPECT_EQ(sprites[4]->alpha_step, 0);
  EXPECT_EQ(sprites[4]->alpha_target, 0);
  ASSERT_EQ(sprite_set_pos(4, -20, 40), 0);
  EXPECT_EQ(sprites[4]->x, -20);
  EXPECT_EQ(sprites[4]->y, 40);

  EXPECT_EQ(sprite_set_pos(0, 1, 1), -1);
  EXPECT_EQ(sprite_set_pos(5, 1, 1), -1);    // empty entry
  EXPECT_EQ(sprite_set_scale(5, 1, 1), -1);
  EXPECT_EQ(sprite_set_alpha(1024, 1), -1);
}

// sprite_find_free(n) looks at a window of 20 entries starting at n and returns 0 when all of them
// are used. With 821 to 840 filled, the window from 822 reaches 841.
TEST(SpriteTable, FindFreeDeleteAndDeleteEight) {
  enlarge_sprite_tables();
  frames[12].graph_slot = 5;
  EXPECT_EQ(sprite_find_free(821), 821);
  for (int n = 821; n <= 840; ++n) ASSERT_EQ(sprite_create(n, 12), 0);
  EXPECT_EQ(sprite_find_free(821), 0);
  EXPECT_EQ(sprite_find_free(822), 841);
  EXPECT_EQ(sprite_find_free(1024), -1);
  for (int n = 1010; n < 1024; ++n) ASSERT_EQ(sprite_create(n, 12), 0);
  EXPECT_EQ(sprite_find_free(1010), 0);      // the window is cut at the table's end

  // This clears the eight entries 833 to 840 and leaves its neighbour 832 untouched.
  EXPECT_EQ(sprites_delete8(833), 0);
  for (int n = 833; n <= 840; ++n) EXPECT_FALSE(sprites[n]) << n;
  EXPECT_TRUE(sprites[832]);
  EXPECT_EQ(sprites_delete8(1020), 0);        // cut at the end
  EXPECT_FALSE(sprites[1023]);
  EXPECT_EQ(sprites_delete8(1024), -1);
  EXPECT_EQ(sprite_delete(832), 0);
  EXPECT_EQ(sprite_delete(832), 0);           // an empty entry stays empty
  EXPECT_EQ(sprite_delete(1024), -1);
}

TEST(SpritesDraw, FadeStepsOncePerPassInModeZeroOnly) {
  enlarge_sprite_tables();
  frames[12].graph_slot = 5;
  ASSERT_EQ(sprite_create(7, 12), 0);
  Sprite& s = *sprites[7];
  s.alpha = 0;
  s.alpha_step = 30;
  s.alpha_target = 255;
  std::vector<int> seen;
  for (int pass = 0; pass < 10; ++pass) {
    sprites_draw(0, 0, kDrawStepFades);
    seen.push_back(s.alpha);
  }
  // Each mode-0 pass adds the step. The ninth pass, 240 + 30 = 270, stops at the target 255, and
  // later passes keep it there.
  EXPECT_EQ(seen, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 255, 255}));

  s.alpha = 200;
  s.alpha_step = -50;
  s.alpha_target = 0;
  sprites_draw(7, 1, kDrawOnly);
  EXPECT_EQ(s.alpha, 200);
  sprites_draw(7, 1, 2);          // any other mode neither steps nor draws
  EXPECT_EQ(s.alpha, 200);
  seen.clear();
  for (int pass = 0; pass < 5; ++pass) {
    sprites_draw(1, 0, kDrawStepFades);
    seen.push_back(s.alpha);
  }
  // A negative step fades down in the same way and stops at 0.
  EXPECT_EQ(seen, (std::vector<int>{150, 100, 50, 0, 0}));
}

TEST(SpriteTable, SizesAtStartAndAfterEnlarging) {
  EXPECT_EQ(graph_count(), kInitialGraphSlots);
  EXPECT_EQ(static_cast<int>(frames.size()), kInitialFrames);
  EXPECT_EQ(static_cast<int>(sprites.size()), kInitialSprites);
  frames[3].width = 77;
  enlarge_sprite_tables();
  // Enlarging grows the tables and keeps their contents, as the frame width set before shows.
  EXPECT_EQ(graph_count(), kGraphSlotCount);
  EXPECT_EQ(frames[3].width, 77);
  EXPECT_EQ(static_cast<int>(sprites.size()), kSpriteCount);
  EXPECT_EQ(graph_load(0, L"x.png"), 0);
  EXPECT_EQ(graph_load(256, L"x.png"), 0);
  EXPECT_EQ(graph_free(0), -1);
  EXPECT_EQ(graph_free(256), -1);
}
