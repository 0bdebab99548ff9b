// Overlays of the field pass, each alone: haze, rain, blood spatter, the light
// effects of events, darkness, pictures, captions and the screen fade; then all
// of them in one picture with the message window, each in its layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/render/captions.h"
#include "field/render/field_pass_fixture.h"
#include "field/render/field_render.h"
#include "platform/platform.h"
#include "runtime/chapter_resources.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/crt_sequence.h"
#include "support/sprite_picture.h"

namespace {

constexpr std::uint32_t kFogTop = 0xFFC08040u, kFogBottom = 0xFF4080C0u;
constexpr std::uint32_t kRain = 0xFF402010u;
constexpr std::uint32_t kDark = 0xFF5050A0u;
constexpr std::uint32_t kPicture = 0xFF30C060u;

class Overlays : public FieldPassTest {
 protected:
  void SetUp() override {
    FieldPassTest::SetUp();
    std::vector<std::uint32_t> fog(320 * 127, kFogTop);
    std::fill(fog.begin() + 320 * 64, fog.end(), kFogBottom);
    system_image("fog.png", 320, 127, fog);
    system_image("fog_orange.png", 320, 127, fog);
    system_image("rain.png", 256, 256, kRain);
    system_image("dark.png", 128, 128, kDark);
    system_image("save_blood1.png", 128, 128, 0xFFFF0000u);
    system_image("save_blood2.png", 32, 32, 0xFFC00000u);
    for (const char* name : {"effect_rousoku.png", "effect_onryou_blue.png", "effect_hinotama_blue.png",
                             "effect_hinotama_red.png"})
      system_image(name, 32, 32, 0xFF202020u);
    dir.write("system_graphic/font.png",
              support::png_bytes(support::PngKind::Rgba, 512, 560, support::coded_pixels(kFontTag, 512, 560)));
    load_chapter_resources();
  }
  static const Sprite* sprite(int n) { return sprites[n].get(); }
};

}  // namespace

TEST_F(Overlays, HazeKindsLieWhereTheySayAndFadeInToTheirLimit) {
  struct Case {
    int mode;
    int frame, y, flags, blend, max;
    std::uint32_t at_top, at_bottom;  // rows 20 and 200 of the haze's half
  };
  const std::vector<Case> cases = {
      {1, 50, 0, 0, kSpriteBlendAlpha, 64, kFogTop, kFogBottom},
      {2, 50, 256, kSpriteUpsideDown, kSpriteBlendAlpha, 64, kFogBottom, kFogTop},
      {3, 3, 0, 0, kSpriteBlendAdd, 96, kFogTop, kFogBottom},
      {4, 3, 256, kSpriteUpsideDown, kSpriteBlendAdd, 96, kFogBottom, kFogTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    haze_mode = c.mode;
    haze_alpha = 0;
    frames();
    EXPECT_EQ(haze_alpha, 4);
    frames(30);
    EXPECT_EQ(haze_alpha, c.max);
    EXPECT_EQ(haze_alpha_max, c.max);
    const Sprite* s = sprite(kHazeSprite);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ((std::vector<int>{s->frame, s->x, s->y, s->flags, s->blend, s->scale_x, s->scale_y, s->alpha}),
              (std::vector<int>{c.frame, 0, c.y, c.flags, c.blend, 512, 512, c.max}));
    // Over the black ground alpha and additive blending give the same picture.
    EXPECT_TRUE(near_colour(at(300, c.y + 20), scaled_colour(c.at_top, c.max), 2));
    EXPECT_TRUE(near_colour(at(300, c.y + 200), scaled_colour(c.at_bottom, c.max), 2));
    EXPECT_EQ(at(300, c.y == 0 ? 300 : 100), kBlack);
  }
}

TEST_F(Overlays, HazeSwitchedOffFadesOutAndGoesOnceItsTimerRunsOut) {
  haze_mode = 1;
  frames(16);
  haze_mode = 0;
  haze_timer = 30;
  frames(16);
  EXPECT_EQ(haze_alpha, 0);
  EXPECT_NE(sprite(kHazeSprite), nullptr);
  frames();  // below 0: kept at 0, the timer ends
  EXPECT_EQ(haze_timer, 0);
  EXPECT_NE(sprite(kHazeSprite), nullptr);
  frames();
  EXPECT_EQ(sprite(kHazeSprite), nullptr);
}

TEST_F(Overlays, RainChangesViewEveryFourCallsAndStaysPutBetween) {
  rain_visible = 1;
  camera_x = 300;
  camera_y = 20;
  frames(3);
  EXPECT_EQ(sprite(kRainSprite), nullptr);
  const std::vector<int> views = {48, 49, 47, 48};
  for (int v : views) {
    camera_x += 7;
    const int placed_at = camera_x % 256 - 256;
    frames();
    camera_x += 100;  // the rain keeps its place until the next view
    frames(3);
    const Sprite* s = sprite(kRainSprite);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frame, v);
    EXPECT_EQ(s->x, placed_at);
    EXPECT_EQ(s->y, 20 - 256);
    EXPECT_EQ(s->blend, kSpriteBlendAdd);
  }
  EXPECT_EQ(at(100, 100), kRain);  // added to the black ground, under no darkness
  rain_visible = 0;
  frames();
  EXPECT_EQ(sprite(kRainSprite), nullptr);
}

TEST_F(Overlays, BloodSpatterMakesASplashAndFiveDropsThatFadeTogether) {
  crt_srand(77);
  support::CrtSequence r{77};
  const int x0 = r.next() % 400 + 120;
  const int y0 = r.next() % 200 + 140;
  blood_spatter = 1;
  frames();
  EXPECT_EQ(blood_spatter, 0);
  const Sprite* splash = sprite(kFirstSpatterSprite);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ((std::vector<int>{splash->frame, splash->x, splash->y, splash->flags, splash->scale_x, splash->alpha}),
            (std::vector<int>{516, x0, y0, kSpriteCentred, 720, 255}));
  for (int k = 1; k <= 5; ++k) {
    const int a = r.next() % 400, b = r.next() % 400, c = r.next() % 400;
    const Sprite* drop = sprite(kFirstSpatterSprite + k);
    ASSERT_NE(drop, nullptr) << k;
    EXPECT_EQ((std::vector<int>{drop->frame, drop->x, drop->y, drop->flags, drop->scale_x, drop->scale_y}),
              (std::vector<int>{517, x0 + a - 150, y0 + b - 150, 0, 2 * c, 2 * c}))
        << k;
  }
  EXPECT_EQ(sprite(kFirstSpatterSprite + 6), nullptr);
  EXPECT_EQ(at(x0, y0) & 0xFFFFu, 0u);   // a splash or a drop: red only
  EXPECT_GE(at(x0, y0) >> 16 & 0xFF, 0xC0u);
  frames(25);
  EXPECT_EQ(sprite(kFirstSpatterSprite)->alpha, 255);   // 26th call
  frames();
  EXPECT_EQ(sprite(kFirstSpatterSprite)->alpha, 251);
  EXPECT_EQ(sprite(kFirstSpatterSprite + 5)->alpha, 251);
  frames(61);
  ASSERT_NE(sprite(kFirstSpatterSprite), nullptr);     // 88th call
  frames();
  for (int i = 0; i < kSpatterSprites; ++i) EXPECT_EQ(sprite(kFirstSpatterSprite + i), nullptr) << i;
}

TEST_F(Overlays, LightEffectsShowForEventsOfTheEntrySnapshotWithAKnownEffect) {
  struct Case {
    int event, snapshot, effect;
    bool shown;
  };
  const std::vector<Case> cases = {
      {5, 1, 2, true}, {6, 0, 2, false}, {7, 1, 0, false}, {8, 1, 5, false}, {9, 1, -1, false}, {10, 1, 4, true},
  };
  for (const Case& c : cases) {
    event_enabled_snapshot[c.event] = c.snapshot;
    event_states[c.event].effect = c.effect;
    event_pos[c.event] = {100, 200};
    event_alpha[c.event] = 128000;
  }
  camera_x = 10;
  frames();
  for (const Case& c : cases) {
    const Sprite* s = sprite(kFirstLightSprite + c.event);
    EXPECT_EQ(s != nullptr, c.shown) << c.event;
    EXPECT_EQ(effect_sprite_on[c.event], c.shown ? 1 : 0) << c.event;
    if (s == nullptr) continue;
    EXPECT_EQ((std::vector<int>{s->frame, s->x, s->y, s->flags, s->blend, s->scale_x, s->alpha}),
              (std::vector<int>{53 + c.effect, 106, 200, kSpriteCentred, kSpriteBlendAdd, 512, 128}));
  }
  // The lights pulse between two sizes every four calls.
  frames(4);
  EXPECT_EQ(sprite(kFirstLightSprite + 5)->scale_x, 515);
  // A light far off the screen is switched off after it has been placed.
  event_pos[5] = {2000, 200};
  frames();
  EXPECT_EQ(effect_sprite_on[5], 0);
  EXPECT_EQ(sprite(kFirstLightSprite + 5)->x, 2006);
}

TEST_F(Overlays, DarknessLeavesALightSquareAroundThePlayerAndLiftsForAFlash) {
  struct Case {
    const char* name;
    int mode, player_x, flash;
    int image_x, image_y;                       // where the dark image's centre lies
    std::vector<std::pair<int, int>> grey, image, clear;
  };
  // Player at (300, 200): the box centre is snapped to (315, 200), the square
  // reaches 128 pixels each way.
  const std::vector<Case> cases = {
      {"script darkness", 2, 300, 0, 315, 200, {{100, 200}, {315, 50}, {315, 400}, {500, 200}}, {{315, 200}, {200, 100}},
       {}},
      {"map darkness", 1, 300, 0, 320, 240, {{100, 200}, {320, 350}}, {{320, 240}, {420, 300}}, {}},
      {"close to the left edge", 2, 0, 0, 192, 200, {{10, 200}, {330, 200}}, {{70, 200}, {310, 200}}, {}},
      {"lightning", 2, 300, 1, 315, 200, {}, {}, {{100, 200}, {315, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    darkness_mode = c.mode;
    light_radius = 0;
    light_pulse = light_pulse_counter = 0;
    player_x = c.player_x;
    player_y = 200;
    thunder_flash = c.flash;
    frames();
    const Sprite* s = sprite(kDarknessSprite);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ((std::vector<int>{s->frame, s->x, s->y, s->flags, s->scale_x}),
              (std::vector<int>{46, c.image_x, c.image_y, kSpriteCentred, 512}));
    for (auto [x, y] : c.grey) EXPECT_EQ(at(x, y), 0xFF030303u) << x << "," << y;
    for (auto [x, y] : c.image) EXPECT_EQ(at(x, y), kDark) << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
  }
}

TEST_F(Overlays, DarknessWithAHugeLightRadiusCoversNothing) {
  darkness_mode = 2;
  light_radius = 0x7FFFFFF0;
  player_x = 300;
  player_y = 200;
  frames();
  EXPECT_EQ(at(5, 5), kDark);
  EXPECT_EQ(sprite(kDarknessSprite)->scale_x, 0x7FFFFFFF);
}

TEST_F(Overlays, PicturesFadeInHoldAndFadeOut) {
  dir.write("pic.png", support::png_bytes(support::PngKind::Rgba, 64, 64, std::vector<std::uint32_t>(64 * 64, kPicture)));
  graph_load(200, L"pic.png");
  frame_define(850, 200, -1, -1);
  auto start = [](int hold) {
    PictureSlots& p = picture_slots;
    p.in_use[0] = 1;
    p.state[0] = p.timer[0] = p.alpha[0] = 0;
    p.fade_in_step[0] = 51000;
    p.hold_frames[0] = hold;
    p.fade_out_step[0] = 85000;
    p.pos[0] = {100, 100};
    p.zoom[0] = 256;
  };
  auto alphas = [&](int calls) {
    std::vector<int> out;
    for (int i = 0; i < calls; ++i) {
      draw_field();
      out.push_back(sprite(850) ? sprite(850)->alpha : -1);
    }
    return out;
  };
  start(3);
  EXPECT_EQ(alphas(15), (std::vector<int>{51, 102, 153, 204, 255, 255, 255, 255, 255, 255, 170, 85, 0, 0, -1}));
  EXPECT_EQ(picture_slots.in_use[0], 0);

  start(-1);  // until the accept key
  alphas(11);
  frames();
  EXPECT_EQ(picture_slots.state[0], 1);
  EXPECT_EQ(at(110, 110), kPicture);
  input_state.accept_pressed = 1;
  frames();
  input_state.accept_pressed = 0;
  EXPECT_EQ(picture_slots.state[0], 2);
  EXPECT_EQ(alphas(3), (std::vector<int>{170, 85, 0}));

  start(0);  // for ever
  alphas(200);
  EXPECT_EQ(picture_slots.state[0], 1);
  EXPECT_EQ(picture_slots.in_use[0], 1);

  start(100);  // skipping text ends every phase at once
  text_skipping = 1;
  frames();
  EXPECT_EQ(picture_slots.in_use[0], 0);
  EXPECT_EQ(sprite(850)->alpha, 0);
}

TEST_F(Overlays, CaptionsShowPinnedAndQueuedOneAfterAnother) {
  const std::uint32_t letter_a = glyph_colour('A');
  const std::uint32_t letter_b = glyph_colour('B');
  subtitles[2] = make_subtitle(L"A", 100, 300);
  fadesub_queue.push_back(make_fade_subtitle(L"A", 200, 402, 0, 2, 0));
  fadesub_queue.push_back(make_fade_subtitle(L"B", 200, 402, 0, 1, 0));
  std::vector<std::uint32_t> queued;
  for (int i = 0; i < 6; ++i) {
    frames();
    queued.push_back(at(200, 402));
    EXPECT_EQ(at(100, 300), letter_a);
  }
  EXPECT_EQ(queued, (std::vector<std::uint32_t>{letter_a, letter_a, kBlack, letter_b, kBlack, kBlack}));
  EXPECT_TRUE(fadesub_queue.empty());

  fadesub_queue.push_back(make_fade_subtitle(L"A", 200, 402, 10, 5, 10));
  frames();
  EXPECT_EQ(fadesub_queue.front().transparency, 230);
  text_skipping = 1;
  frames();
  EXPECT_TRUE(fadesub_queue.empty());
  EXPECT_EQ(at(200, 402), kBlack);
}

TEST_F(Overlays, ScreenFadeCoversThePictureInItsColour) {
  fade_alpha = 255;
  fade_colour = 7;
  frames();
  EXPECT_EQ(at(0, 0), 0xFF404840u);
  EXPECT_EQ(at(639, 479), 0xFF404840u);
  fade_colour = 2;
  fade_alpha = 128;
  frames();
  EXPECT_TRUE(near_colour(at(320, 240), 0xFF800000u, 1));
  // A colour outside the table keeps the fill colour of the last fill: here the
  // darkness's grey.
  fade_colour = 8;
  fade_alpha = 255;
  darkness_mode = 2;
  frames();
  EXPECT_EQ(at(320, 240), 0xFF030303u);
  fade_alpha = 0;
  darkness_mode = 0;
  frames();
  EXPECT_EQ(at(320, 240), kBlack);
}

namespace {

// Each colour channel of `over` laid on `under` at alpha n of 255.
std::uint32_t mixed(std::uint32_t under, std::uint32_t over, int n) {
  std::uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const int u = static_cast<int>(under >> shift & 0xFF), o = static_cast<int>(over >> shift & 0xFF);
    out |= static_cast<std::uint32_t>(u + (o - u) * n / 255) << shift;
  }
  return out;
}

}  // namespace

// One picture with everything at once: a half screen fade lies over the field's
// darkness, the light over it, a picture and the haze over that picture, but not
// over the message window, its text or the blood spatter, which lies over the
// window in turn.
TEST_F(Overlays, ScreenFadeLightsAndSpatterLieInTheirLayers) {
  constexpr std::uint32_t kWindow = 0xFF2060A0u;
  constexpr std::uint32_t kRed = 0xFFFF0000u;
  constexpr std::uint32_t kLight = 0xFF202020u;   // the light images of the fixture
  constexpr std::uint32_t kGrey = 0xFF030303u;    // the darkness boxes
  constexpr std::uint32_t kFade = 0xFF404840u;    // fade colour 7
  system_image("message_window.png", 1024, 128, kWindow);
  // The splash is red only in its bottom rows, which reach into the window; the
  // drops are clear.
  std::vector<std::uint32_t> splash(128 * 128, 0);
  std::fill(splash.begin() + 128 * 100, splash.end(), kRed);
  system_image("save_blood1.png", 128, 128, splash);
  system_image("save_blood2.png", 32, 32, 0u);
  load_chapter_resources();
  dir.write("pic.png", support::png_bytes(support::PngKind::Rgba, 64, 64, std::vector<std::uint32_t>(64 * 64, kPicture)));
  graph_load(200, L"pic.png");
  frame_define(850, 200, -1, -1);

  darkness_mode = 2;   // around the player: grey boxes everywhere but a square
  player_x = 300;
  player_y = 200;
  event_enabled_snapshot[5] = 1;   // a light centred on (80, 40), in the top box
  event_states[5].effect = 1;
  event_pos[5] = {64, 40};
  event_alpha[5] = 255000;
  picture_slots.in_use[0] = picture_slots.state[0] = 1;   // a picture shown for good
  picture_slots.alpha[0] = 255000;
  picture_slots.pos[0] = {100, 262};
  picture_slots.zoom[0] = 256;
  haze_mode = 2;   // the lower half
  message_window_open = 1;
  message_window_y = 350;
  message_lines_shown[0] = L"B";
  fade_colour = 7;
  fade_alpha = 128;
  frames(29);   // the haze has faded in
  // A spatter whose red rows cross the window, away from the points below.
  std::uint32_t seed = 1;
  int x0 = 0, y0 = 0;
  for (;; ++seed) {
    support::CrtSequence r{seed};
    x0 = r.next() % 400 + 120;
    y0 = r.next() % 200 + 140;
    if (x0 >= 320 && y0 >= 212) break;
  }
  crt_srand(seed);
  blood_spatter = 1;
  frames();
  ASSERT_EQ(haze_alpha, 64);
  ASSERT_EQ(sprite(16)->y, 350);   // the message window

  EXPECT_TRUE(near_colour(at(20, 20), mixed(kGrey, kFade, 128), 2));                      // darkness
  EXPECT_TRUE(near_colour(at(80, 40), mixed(kGrey + (kLight & 0xFFFFFF), kFade, 128), 2));  // light
  EXPECT_TRUE(near_colour(at(110, 270), mixed(mixed(kPicture, kFogBottom, 64), kFade, 128), 3));
  EXPECT_EQ(at(5, 470), kWindow);
  EXPECT_EQ(at(40, 377), glyph_colour('B'));
  EXPECT_EQ(at(x0, y0 + 140), kRed);
}
