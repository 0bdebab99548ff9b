// Windows and text of the field pass: portraits, the message window with its
// face, name and lines, the choice window with its bar and texts, the skip icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/render/field_pass_fixture.h"
#include "field/render/field_render.h"
#include "runtime/chapter_resources.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/sprite_picture.h"

namespace {

// Colour of the name window image, the only window image that is not black, so its pixels can be
// found on the picture.
constexpr std::uint32_t kNameWindow = 0xFF2060A0u;

class Windows : public FieldPassTest {
 protected:
  // All images are written before load_chapter_resources runs. The font sheet is filled from
  // kFontTag so that glyph_colour can recognise each letter.
  void SetUp() override {
    FieldPassTest::SetUp();
    system_image("name_window.png", 64, 24, kNameWindow);
    // The window images are black, so only the text and the name window show.
    for (const char* name : {"message_window.png", "message_yazirusi.png", "face_waku.png", "select_line.png",
                             "Window_skip.png", "null.png"})
      system_image(name, 32, 16, kBlack);
    // The sizes matter: frame 51's source position is checked against the 300-pixel width of the
    // first pattern.
    system_image("waku_moyou1.png", 300, 128, kBlack);
    system_image("waku_moyou2.png", 200, 32, kBlack);
    dir.write("system_graphic/font.png",
              support::png_bytes(support::PngKind::Rgba, 512, 560, support::coded_pixels(kFontTag, 512, 560)));
    load_chapter_resources();
  }
  static const Sprite* sprite(int n) { return sprites[n].get(); }
  // Returns frame, x and y of a sprite, or an empty vector when the slot is empty, so a missing
  // sprite fails the comparison instead of being dereferenced.
  static std::vector<int> place(int n) {
    const Sprite* s = sprites[n].get();
    if (s == nullptr) return {};
    return {s->frame, s->x, s->y};
  }
  // Runs the pass until the value stops changing; the values it took.
  template <class F>
  std::vector<int> eased(F value, int calls) {
    std::vector<int> out;
    for (int i = 0; i < calls; ++i) {
      draw_field();
      out.push_back(value());
    }
    return out;
  }
};

}  // namespace

TEST_F(Windows, MessageWindowEasesAFifthOfTheWayAndRestsShortOfItsPlace) {
  message_window_y = 500;
  message_window_open = 1;
  // Each call moves the window by (y - 350) / 5, truncated: 500 to 470, 470 to 446 (120 / 5), 446
  // to 427. At 355 the step is 1, reaching 354, where 4 / 5 is 0 and the window stops.
  const std::vector<int> ys = eased([] { return message_window_y; }, 20);
  EXPECT_EQ((std::vector<int>(ys.begin(), ys.begin() + 4)), (std::vector<int>{470, 446, 427, 412}));
  EXPECT_EQ(ys[16], 355);
  EXPECT_EQ(ys[17], 354);   // at rest after 18 calls
  EXPECT_EQ(ys[19], 354);
  EXPECT_EQ(place(16), (std::vector<int>{4, 0, 354}));
  // Closing sends it down to 500, and any other value to 0.
  message_window_open = 0;
  // Closing moves from 354 toward 500: 146 / 5 = 29 gives 383. With a target of 0, the step is 383
  // / 5 = 76, which gives 307.
  EXPECT_EQ(eased([] { return message_window_y; }, 1)[0], 383);
  message_window_open = 7;
  EXPECT_EQ(eased([] { return message_window_y; }, 1)[0], 307);
}

TEST_F(Windows, FaceFrameFollowsTheWindowAndGoesFurtherWithoutAFace) {
  frame_define(930, 10, -1, -1);   // a face picture
  face_window_x = -130;
  message_window_open = 1;
  face_shown = 1;
  draw_field();
  // The frame is drawn at the x from before the call, then x moves a fifth of the way to 56: 186 /
  // 5 = 37. The face sits 14 to the right of the frame and 17 below it.
  EXPECT_EQ(place(22), (std::vector<int>{10, -130, 229}));
  EXPECT_EQ(place(23), (std::vector<int>{930, -116, 246}));
  EXPECT_EQ(sprite(23)->scale_x, 512);
  EXPECT_EQ(face_window_x, -130 + 186 / 5);
  face_shown = 0;
  face_window_x = 56;
  draw_field();
  EXPECT_EQ(sprite(23), nullptr);
  // Without a face the target is -150, so from 56 the step is 206 / 5 = 41, and sprite 23 is
  // removed.
  EXPECT_EQ(face_window_x, 56 - 206 / 5);
}

TEST_F(Windows, WaitingArrowBobsOnlyWhileAMessageWaitsUnlocked) {
  message_window_y = 350;
  message_window_open = 1;
  message_waiting = 1;
  struct Case {
    int timer, offset;
  };
  // 40 sin(t * 1000 / 65535 * 2 pi), cut, kept short of 40, then a quarter.
  for (const Case& c : {Case{1, 0}, Case{16, 9}, Case{33, 0}, Case{49, -9}, Case{65, 0}}) {
    // The timer is set one short of each case's t. The arrow stands at x 590, 90 below the window
    // top plus the offset. At t = 16 the sine gives about 39.97, cut to 39, and a quarter of that
    // is 9.
    message_arrow_timer = c.timer - 1;
    draw_field();
    EXPECT_EQ(place(17), (std::vector<int>{5, 590, 350 + 90 + c.offset})) << c.timer;
    EXPECT_EQ(sprite(17)->flags, kSpriteCentred);
  }
  message_key_locked = 1;
  // With the key locked, the arrow sprite is removed even though a message still waits.
  draw_field();
  EXPECT_EQ(sprite(17), nullptr);
}

TEST_F(Windows, MovingPatternsScrollTheirFramesEachCall) {
  message_window_y = 350;
  message_window_open = 1;
  window_pattern_offset = 9;
  draw_field();
  EXPECT_EQ(::frames[51].src_x, 300 - 10);
  EXPECT_EQ(::frames[52].src_x, 20);
  EXPECT_EQ((std::vector<int>{::frames[51].width, ::frames[51].height, ::frames[52].width, ::frames[52].height}),
            (std::vector<int>{960, 128, 960, 32}));
  EXPECT_EQ(place(11), (std::vector<int>{51, 320, 480}));
  EXPECT_EQ(place(10), (std::vector<int>{52, 320, 420}));
  EXPECT_EQ(sprite(11)->angle, -1800);
  EXPECT_EQ(sprite(10)->angle, 1500);
  // The offset goes up by one per call and wraps at the top of int32. The call above therefore
  // moved it from 9 to 10, giving frame 51 the source 300 - 10 and frame 52 the source 20.
  window_pattern_offset = 0x7FFFFFFF;   // wraps on
  draw_field();
  EXPECT_EQ(window_pattern_offset, INT32_MIN);
}

TEST_F(Windows, NameWindowSpeakerAndLinesStandAtTheirPenPositions) {
  message_window_y = 350;
  message_window_open = 1;
  speaker_name = L"A";
  message_lines_shown[0] = L"B";
  message_lines_shown[1] = L"C";
  message_lines_shown[2] = L"D";
  frames();
  // The name window uses frame 1023 at (19, 335). The lines are 26 pixels apart, at 377, 403 and
  // 429, and the pen is back at (0, 0) after the pass.
  EXPECT_EQ(place(kNameWindowSprite), (std::vector<int>{1023, 19, 335}));
  EXPECT_EQ(at(20, 336), kNameWindow);
  EXPECT_EQ(at(40, 344), glyph_colour('A'));
  EXPECT_EQ(at(40, 377), glyph_colour('B'));
  EXPECT_EQ(at(40, 403), glyph_colour('C'));
  EXPECT_EQ(at(40, 429), glyph_colour('D'));
  EXPECT_EQ(pen_x, 0);
  EXPECT_EQ(pen_y, 0);
  // Without a speaker no name window is drawn; the lines still are.
  speaker_name.clear();
  // The sprite is deleted by hand, so an empty slot afterwards shows the pass did not place it
  // again.
  sprite_delete(kNameWindowSprite);
  frames();
  EXPECT_EQ(sprite(kNameWindowSprite), nullptr);
  EXPECT_EQ(at(20, 336), kBlack);
  EXPECT_EQ(at(40, 377), glyph_colour('B'));
}

TEST_F(Windows, PortraitsSlideInMirroredAndTheCentreOneFades) {
  portrait_left_x = 0;
  portrait_right_x = 640;
  portrait_left_shown = 1;
  portrait_left_mirrored = 1;
  portrait_right_shown = 0;
  draw_field();
  EXPECT_EQ(place(4), (std::vector<int>{30, 0, 256}));   // placed before easing
  EXPECT_EQ(sprite(4)->flags, kSpriteCentred | kSpriteMirror);
  // Each portrait's x moves a fifth of the way toward its target. The right portrait, not shown,
  // heads to 1024, a step of 384 / 5 from 640.
  EXPECT_EQ(portrait_left_x, 21);
  EXPECT_EQ(place(5), (std::vector<int>{31, 640, 256}));
  EXPECT_EQ(sprite(5)->flags, kSpriteCentred);
  EXPECT_EQ(portrait_right_x, 640 + 384 / 5);

  portrait_centre_shown = 1;
  // Alpha climbs 15 per call, so 17 calls reach 255. On the way out it falls 15 per call, reaching
  // 15 after 16 calls and 0 on the 17th, when sprite 12 is removed.
  std::vector<int> alphas = eased([] { return portrait_centre_alpha; }, 18);
  EXPECT_EQ(alphas[0], 15);
  EXPECT_EQ(alphas[16], 255);   // opaque after 17 calls
  EXPECT_EQ(place(12), (std::vector<int>{32, 320, 256}));
  EXPECT_EQ(sprite(12)->alpha, 255);
  portrait_centre_shown = 0;
  alphas = eased([] { return portrait_centre_alpha; }, 16);
  EXPECT_EQ(alphas[15], 15);
  EXPECT_NE(sprite(12), nullptr);
  EXPECT_EQ(eased([] { return portrait_centre_alpha; }, 1)[0], 0);   // gone after 17 calls
  EXPECT_EQ(sprite(12), nullptr);
}

TEST_F(Windows, ChoiceWindowSlidesInAndItsBarClosesOnTheCursor) {
  choice_window_x = 640;
  choice_bar_y = 17700;   // where a frame without input left it
  choice_open = 1;
  choice_state = 2;
  choice_cursor = 1;
  draw_field();
  // The window moves a fifth of the way to 160: (640 - 160) / 5 = 96.
  EXPECT_EQ(choice_window_x, 544);
  EXPECT_EQ(choice_window_y, 160);
  EXPECT_EQ(place(18), (std::vector<int>{6, 544, 160}));
  // From the first line (17700) a quarter of the way to the second, and a unit.
  EXPECT_EQ(choice_bar_y, 17700 + 650 + 1);
  // Sprites 19 to 21 stand at the bar's y divided by 100, plus 14: 18351 / 100 = 183.
  EXPECT_EQ(place(19), (std::vector<int>{58, 576, 183 + 14}));
  EXPECT_EQ(place(20), (std::vector<int>{59, 584, 183 + 14}));
  EXPECT_EQ(place(21), (std::vector<int>{7, 840, 183 + 14}));
  EXPECT_EQ(sprite(20)->scale_x, 4096);
  EXPECT_EQ(sprite(20)->scale_y, 255);
  std::vector<int> bars = eased([] { return choice_bar_y; }, 40);
  // Over 40 calls the bar never steps back and ends on the second line, at 20300.
  for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_LE(bars[i - 1], bars[i]);
  EXPECT_EQ(bars.back(), 20300);
  // Any other cursor leaves the bar; when no input is taken the bar goes home.
  choice_cursor = 5;
  draw_field();
  EXPECT_EQ(choice_bar_y, 20300);
  // State 1 sends the bar back to the first line and removes sprites 19 and 21.
  choice_state = 1;
  draw_field();
  EXPECT_EQ(choice_bar_y, 17700);
  EXPECT_EQ(sprite(19), nullptr);
  EXPECT_EQ(sprite(21), nullptr);
}

TEST_F(Windows, ChoiceTextsAreCentredAndTheUnchosenOneDimmed) {
  choice_window_x = 160;
  choice_open = 1;
  choice_texts[0] = L"Yes";
  choice_texts[1] = L"No";
  struct Case {
    int cursor;
    int first, second;  // transparency; -1 not drawn
  };
  // "Yes" starts at 160 + 168 - 15, "No" at 160 + 168 - 10.
  for (const Case& c : {Case{0, 0, 128}, Case{-1, 0, 128}, Case{1, 128, 0}, Case{2, -1, -1}}) {
    // A cursor of -1 draws like cursor 0, and a cursor of 2 draws neither text. The unchosen text
    // has transparency 128, so it shows at 255 - 128 of its colour.
    choice_cursor = c.cursor;
    frames();
    auto expect = [&](int x, int y, char letter, int transparency) {
      if (transparency < 0) {
        EXPECT_EQ(at(x, y), kBlack) << c.cursor;
      } else {
        EXPECT_TRUE(near_colour(at(x, y), scaled_colour(glyph_colour(letter), 255 - transparency), 1)) << c.cursor;
      }
    };
    // The two texts lie on rows 26 pixels apart, at 187 and 213.
    expect(313, 187, 'Y', c.first);
    expect(318, 213, 'N', c.second);
  }
}

TEST_F(Windows, SkipIconSlidesInWhileSkippingAndOutOnThe21stCallAfter) {
  text_skipping = 1;
  draw_field();
  // The icon moves a fifth of the way to 10 and is placed at the new x, -118. The portraits and
  // face frame, by contrast, are placed before their x moves.
  EXPECT_EQ(skip_icon_x, -150 + 160 / 5);
  EXPECT_EQ(place(kSkipIconSprite), (std::vector<int>{62, -118, 440}));
  draw_field();
  text_skipping = 0;
  std::vector<int> targets;
  for (int i = 0; i < 22; ++i) {
    draw_field();
    targets.push_back(skip_icon_target);
  }
  // After skipping stops, targets[i] is the target after i + 1 calls: the 20th call still aims at
  // 10, and the 21st aims at -150.
  EXPECT_EQ(targets[19], 10);
  EXPECT_EQ(targets[20], -150);
}
