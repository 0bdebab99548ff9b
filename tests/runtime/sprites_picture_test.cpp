// The sprite layer drawn into a 640x480 picture: transforms, blending, fades and
// frames wider than their image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "runtime/sprites.h"
#include "support/image_files.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

namespace {

using support::SpritePicture;
// Every pixel that no sprite covers is expected to keep this value, so each check also catches
// stray writes around a frame.
constexpr std::uint32_t kBackground = SpritePicture::kBackground;
// The same tag is passed to every coded image and to source_colour, so a drawn pixel matches
// source_colour only when it came from those exact source coordinates.
constexpr std::uint32_t kTag = 0xFF800000u;

// The colour the coded image holds at (x, y); comparing a screen pixel with it shows which source
// pixel was drawn there.
std::uint32_t source_colour(int x, int y) { return support::coded_colour(kTag, x, y); }

void image_in_slot(int slot, int w, int h) {
  ASSERT_GT(support::coded_image_in_slot(slot, kTag, w, h), 0);
}

}  // namespace

TEST(SpritesPicture, TransformFlagsOnTheFrame) {
  SpritePicture picture;
  image_in_slot(3, 8, 6);
  pen_x = 2;
  pen_y = 1;
  // The frame's source corner comes from the pen, so this frame reads source columns 2 to 5 and
  // rows 1 to 2.
  ASSERT_EQ(frame_define(20, 3, 4, 2), 0);   // source (2, 1), 4 x 2
  struct Case {
    int flags;
    int left, top;          // where the frame lands for a pivot at (100, 100)
    bool flip_x, flip_y;
  };
  // Only centring moves the frame: it shifts by half the frame's size, 4 / 2 = 2 left and 2 / 2 =
  // 1 up, which gives (98, 99). Mirroring and turning upside down change only which source pixel
  // lands where.
  const std::vector<Case> cases = {
      {0, 100, 100, false, false},
      {kSpriteCentred, 98, 99, false, false},
      {kSpriteMirror, 100, 100, true, false},
      {kSpriteUpsideDown, 100, 100, false, true},
      {kSpriteMirror | kSpriteUpsideDown, 100, 100, true, true},
      {kSpriteCentred | kSpriteMirror, 98, 99, true, false},
      {kSpriteCentred | kSpriteUpsideDown, 98, 99, false, true},
      {kSpriteCentred | kSpriteMirror | kSpriteUpsideDown, 98, 99, true, true},
  };
  for (const Case& c : cases) {
    picture.clear();
    ASSERT_EQ(sprite_create(5, 20), 0);
    sprites[5]->flags = c.flags;
    sprite_set_pos(5, 100, 100);
    sprites_draw(5, 1, kDrawOnly);
    const std::vector<std::uint32_t> px = picture.pixels();
    // The scanned window covers the frame at both placements plus a margin, so pixels outside the
    // frame are checked too.
    for (int y = 96; y < 104; ++y) {
      for (int x = 94; x < 106; ++x) {
        const int u = x - c.left, v = y - c.top;
        std::uint32_t expected = kBackground;
        if (u >= 0 && u < 4 && v >= 0 && v < 2) {
          // A mirrored column u reads source column 3 - u. For example, u = 0 reads source x = 2 +
          // 3 = 5, the frame's right edge.
          expected = source_colour(2 + (c.flip_x ? 3 - u : u), 1 + (c.flip_y ? 1 - v : v));
        }
        // The picture is stored row by row, 640 pixels to a row.
        ASSERT_EQ(px[static_cast<std::size_t>(y) * 640 + x], expected) << "flags " << std::hex << c.flags << std::dec
                                              << " at " << x << "," << y;
      }
    }
  }
}

TEST(SpritesPicture, ScaleAndQuarterTurnAboutThePivot) {
  SpritePicture picture;
  image_in_slot(3, 4, 2);
  ASSERT_EQ(frame_define(20, 3, -1, -1), 0);
  ASSERT_EQ(sprite_create(5, 20), 0);
  sprite_set_pos(5, 200, 200);
  // A y scale of 0 takes the x scale, so 512 doubles both axes. The 4 x 2 image then covers 8 x 4
  // pixels, from 200 to 207 and from 200 to 203.
  sprite_set_scale(5, 512, 0);
  sprites_draw(5, 1, kDrawOnly);
  EXPECT_EQ(picture.at(200, 200), source_colour(0, 0));
  EXPECT_EQ(picture.at(207, 203), source_colour(3, 1));
  EXPECT_EQ(picture.at(208, 200), kBackground);
  EXPECT_EQ(picture.at(200, 204), kBackground);

  // A quarter turn clockwise on the screen: the frame's top row becomes its
  // right-hand column, going down.
  picture.clear();
  ASSERT_EQ(sprite_create(6, 20), 0);
  sprite_set_pos(6, 300, 300);
  // The checks place source row 0 down column 299 and row 1 in column 298, left of the pivot.
  // Nothing is drawn at the pivot's own column.
  sprites[6]->angle = sprite_full_turn / 4;
  sprites_draw(6, 1, kDrawOnly);
  EXPECT_EQ(picture.at(299, 300), source_colour(0, 0));
  EXPECT_EQ(picture.at(299, 303), source_colour(3, 0));
  EXPECT_EQ(picture.at(298, 300), source_colour(0, 1));
  EXPECT_EQ(picture.at(300, 300), kBackground);
}

TEST(SpritesPicture, AlphaBlendAndFades) {
  SpritePicture picture;
  // A uniform image of one colour, placed straight into slot 3 with its size, so that blend
  // results are plain per-channel arithmetic.
  const GraphHandle plain = headless::MakeGraph(2, 2, std::vector<std::uint32_t>(4, 0xFF80C040));
  graph_slots[3] = GraphSlot{plain, 2, 2};
  ASSERT_EQ(frame_define(20, 3, -1, -1), 0);
  // This is a snapshot taken before any drawing; later checks compare whole pictures against it.
  const std::vector<std::uint32_t> before = picture.pixels();

  ASSERT_EQ(sprite_create(1, 20), 0);
  sprite_set_pos(1, 10, 10);
  sprite_set_alpha(1, 0);                       // never drawn, in either mode
  // With a count of 0 the pass reaches sprites from the first number onward. The checks below show
  // sprites 2, 3, 4 and 9 all drawn by one such pass.
  sprites_draw(0, 0, kDrawStepFades);
  sprites_draw(0, 0, kDrawOnly);
  EXPECT_EQ(picture.pixels(), before);

  ASSERT_EQ(sprite_create(2, 20), 0);
  sprite_set_pos(2, 20, 10);
  sprites[2]->blend = kSpriteBlendAdd;
  ASSERT_EQ(sprite_create(3, 20), 0);
  sprite_set_pos(3, 30, 10);
  sprites[3]->blend = kSpriteBlendSub;
  ASSERT_EQ(sprite_create(4, 20), 0);
  sprite_set_pos(4, 40, 10);
  ASSERT_EQ(sprite_create(9, 20), 0);
  sprite_set_pos(9, 50, 10);
  sprites[9]->alpha = 0;
  sprites[9]->alpha_step = 30;
  sprites[9]->alpha_target = 255;
  sprites_draw(2, 0, kDrawStepFades);
  // Adding gives 0x80 + 0x10 = 0x90 in red. The expected sums imply a background of 0x10, 0x20 and
  // 0x30 per channel.
  EXPECT_EQ(picture.at(20, 10), 0xFF90E070u);   // added to the background
  // Subtracting gives 0x10 - 0x80 in red, which would go below zero, so every channel ends at 0.
  EXPECT_EQ(picture.at(30, 10), 0xFF000000u);   // taken from it (floored at 0)
  EXPECT_EQ(picture.at(40, 10), 0xFF80C040u);
  // Alpha 30 of 255 over the background, the fade's first pass.
  const std::uint32_t faded = picture.at(50, 10);
  EXPECT_EQ(sprites[9]->alpha, 30);
  EXPECT_NE(faded, kBackground);
  // One pass has stepped the alpha to 30. Red should then lie about 30/255 of the way from 0x10 to
  // 0x80, near 0x1D, well inside these bounds.
  EXPECT_LT((faded >> 16) & 0xFF, 0x30u);
  EXPECT_GT((faded >> 16) & 0xFF, 0x10u);

  // Mode 2 neither draws nor steps.
  picture.clear();
  sprites_draw(1, 0, 2);
  EXPECT_EQ(picture.pixels(), before);
  EXPECT_EQ(sprites[9]->alpha, 30);
}

TEST(SpritesPicture, FrameWiderThanItsImageIsTiled) {
  SpritePicture picture;
  image_in_slot(43, 256, 256);
  const GraphHandle loaded = graph_slots[43].handle;
  pen_x = -48;
  pen_y = 96;
  // A negative pen wraps from the image's far edge: -48 gives 256 - 48 = 208. The frame is larger
  // than the 256 x 256 image in both directions.
  ASSERT_EQ(frame_define(48, 43, 896, 736), 0);
  EXPECT_EQ(frames[48].src_x, 208);
  EXPECT_EQ(frames[48].src_y, 96);
  ASSERT_EQ(sprite_create(8, 48), 0);
  sprite_set_pos(8, 0, 0);
  // Drawing replaces the slot's handle with a tiled copy. The copy measures the frame's size plus
  // one image in each direction, while the slot's recorded size stays 256.
  sprites_draw(8, 1, kDrawStepFades);

  int w = 0, h = 0;
  EXPECT_NE(graph_slots[43].handle, loaded);
  QueryGraphSize(graph_slots[43].handle, &w, &h);
  EXPECT_EQ(w, 896 + 256);
  EXPECT_EQ(h, 736 + 256);
  EXPECT_EQ(graph_slots[43].width, 256);
  EXPECT_EQ(graph_slots[43].height, 256);
  const std::vector<std::uint32_t> px = picture.pixels();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Every screen pixel repeats the image with wrap-around: screen x reads source column (208 +
      // x) % 256, so x = 48 reads column 0 again.
      ASSERT_EQ(px[static_cast<std::size_t>(y) * 640 + x], source_colour((208 + x) % 256, (96 + y) % 256))
          << x << "," << y;
    }
  }

  const GraphHandle tiled = graph_slots[43].handle;
  sprites_draw(8, 1, kDrawStepFades);
  // A second draw finds the tiled copy already in place and keeps it.
  EXPECT_EQ(graph_slots[43].handle, tiled);    // reused, no further copy
  ASSERT_EQ(frame_define(46, 43, -1, -1), 0);
  // A whole-image frame takes the slot's recorded 256 x 256, not the enlarged copy's size.
  EXPECT_EQ(frames[46].width, 256);
  EXPECT_EQ(frames[46].height, 256);
}

TEST(SpritesPicture, FailedTilingKeepsTheImageAndDrawsWhatFits) {
  SpritePicture picture;
  image_in_slot(43, 256, 256);
  const GraphHandle loaded = graph_slots[43].handle;
  pen_x = 200;
  pen_y = 0;
  // A width this large gets no tiled copy. The frame still draws, cut to the image, from source
  // column 200 to 255.
  ASSERT_EQ(frame_define(48, 43, 40000, 100), 0);   // far too wide for any copy
  ASSERT_EQ(sprite_create(8, 48), 0);
  sprite_set_pos(8, 10, 10);
  sprites_draw(8, 1, kDrawStepFades);
  EXPECT_EQ(graph_slots[43].handle, loaded);
  EXPECT_EQ(picture.at(10, 10), source_colour(200, 0));
  // The 56 source columns 200 to 255 land on screen x 10 to 65, and source rows 0 to 99 land on
  // screen y 10 to 109, so (65, 109) shows source (255, 99).
  EXPECT_EQ(picture.at(65, 109), source_colour(255, 99));
  EXPECT_EQ(picture.at(66, 10), kBackground);

  // The slot still serves other frames.
  pen_x = 0;
  pen_y = 0;
  ASSERT_EQ(frame_define(47, 43, 16, 16), 0);
  ASSERT_EQ(sprite_create(9, 47), 0);
  sprite_set_pos(9, 300, 300);
  sprites_draw(9, 1, kDrawOnly);
  EXPECT_EQ(picture.at(315, 315), source_colour(15, 15));
}

TEST(SpritesPicture, ImageLoadedFromAPngFile) {
  support::TempDir dir;
  SpritePicture picture;
  dir.write("chara/Girl.png",
            support::png_bytes(support::PngKind::Rgba, 12, 10, support::coded_pixels(kTag, 12, 10)));
  // The request differs from the file on disk in letter case and in its separator, yet it loads. A
  // positive return means success.
  EXPECT_GT(graph_load(7, L"chara\\girl.png"), 0);
  EXPECT_EQ(graph_slots[7].width, 12);
  EXPECT_EQ(graph_slots[7].height, 10);
  pen_x = 4;
  pen_y = 2;
  ASSERT_EQ(frame_define(70, 7, 3, 3), 0);
  ASSERT_EQ(sprite_create(70, 70), 0);
  sprite_set_pos(70, 5, 6);
  sprites_draw(70, 1, kDrawOnly);
  EXPECT_EQ(picture.at(5, 6), source_colour(4, 2));
  // Screen (7, 8) is two pixels into the frame on each axis, so it shows source (4 + 2, 2 + 2).
  EXPECT_EQ(picture.at(7, 8), source_colour(6, 4));

  // A failed load empties the slot. Its handle and width drop to 0, so the next frame_define on it
  // fails.
  EXPECT_LT(graph_load(7, L"missing.png"), 1);
  EXPECT_EQ(graph_slots[7].handle, 0);
  EXPECT_EQ(graph_slots[7].width, 0);
  EXPECT_EQ(frame_define(70, 7, 3, 3), -1);
}
