// The staff roll run frame by frame on the headless back end.
#include "screens/staff_roll_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screens/screens.h"
#include "screens/screen_fixture.h"

namespace {

class StaffRollScreen : public support::ScreenTest {
 protected:
  struct Rect {
    int slot, x, y, width, height;
    bool operator==(const Rect&) const = default;
  };
  static Rect frame_rect(int n) {
    const SpriteFrame& f = frames[n];
    return {f.graph_slot, f.src_x, f.src_y, f.width, f.height};
  }
  static int sprite_frame(int n) { return sprite(n) != nullptr ? sprite(n)->frame : 0; }
};

// The timeline with seven strips: the fade-in ends in frame 128 with the first
// strip; every strip then takes 296 frames (in 43, holds 167, out 43, gap 43);
// the cast roll starts in frame 2158.
constexpr int kFirstStripFrame = 128;
constexpr int kStripCycle = 296;
constexpr int kRollStartFrame = 2158;

TEST_F(StaffRollScreen, BackgroundOfEachModeAndChapter) {
  struct Case {
    int mode;
    const wchar_t* chapter;
    const wchar_t* background;
  };
  const Case cases[] = {
      {0, L"chap1", L"system_graphic/title_back.png"},
      {0, L"chap2", L"system_graphic/title_back.png"},
      {1, L"chap2", L"system_graphic/end_back.png"},
      {0, L"chap3", L"system_graphic/title_back_chap3.png"},
      {0, L"chap4", L"system_graphic/title_back_chap4.png"},
      {0, L"chap5", L"system_graphic/title_back_chap5.png"},
      {1, L"chap5", L"system_graphic/end_back.png"},
      {0, L"extrapreview", L"system_graphic/end_back.png"},
      {0, L"extra002", L"system_graphic/end_back.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::wstring(staff_roll_background(c.mode, c.chapter)), c.background) << c.mode;
}

TEST_F(StaffRollScreen, StaffAndCastImagesOfEachChapter) {
  struct Case {
    const wchar_t* chapter;
    const wchar_t* staff;
    int strips;
    const wchar_t* cast;
    int rows, more_rows;
    bool cast_end;
  };
  const Case cases[] = {
      {L"chap1", L"system_graphic/staff_chap12.png", 7, L"system_graphic/cast_chap12.png", 19, 0, false},
      {L"chap3", L"system_graphic/staff_chap3.png", 8, L"system_graphic/cast_chap3.png", 23, 0, false},
      {L"chap4", L"system_graphic/staff_chap12.png", 7, L"system_graphic/cast_chap4.png", 34, 8, true},
      {L"chap5", L"system_graphic/staff_chap12.png", 7, L"system_graphic/cast_chap5.png", 36, 19, true},
      {L"extrapreview", L"system_graphic/staff_chap12.png", 7, L"system_graphic/cast_preview.png", 16, 0, false},
      // The extra chapters: the common strips and no cast.
      {L"extra001", L"system_graphic/staff_chap12.png", 7, nullptr, 0, 0, false},
      {L"extra003", L"system_graphic/staff_chap12.png", 7, nullptr, 0, 0, false},
  };
  for (const Case& c : cases) {
    const StaffRollImages& images = staff_roll_images(c.chapter);
    const std::string name(c.chapter, c.chapter + std::wcslen(c.chapter));
    EXPECT_EQ(std::wstring(images.staff), c.staff) << name;
    EXPECT_EQ(images.strips, c.strips) << name;
    EXPECT_EQ(images.cast == nullptr ? std::wstring() : std::wstring(images.cast),
              c.cast == nullptr ? std::wstring() : std::wstring(c.cast))
        << name;
    EXPECT_EQ(images.cast_rows, c.rows) << name;
    EXPECT_EQ(images.cast_more_rows, c.more_rows) << name;
    EXPECT_EQ(images.cast_end != nullptr, c.cast_end) << name;
  }
  struct Publisher {
    const wchar_t* chapter;
    int ending;
    bool shown;
  };
  const Publisher publishers[] = {{L"chap4", 5, true},  {L"chap4", 0, false}, {L"chap5", 0, true},
                                  {L"chap5", 1, true},  {L"chap5", 2, false}, {L"chap1", 0, false}};
  for (const Publisher& p : publishers)
    EXPECT_EQ(staff_roll_shows_publisher(p.chapter, p.ending), p.shown) << p.ending;
}

TEST_F(StaffRollScreen, AnExtraChapterRollsTheCommonStripsWithoutCastThenFadesToTheTitle) {
  write_tone("BGM/song.ogg", 44100);
  sound_load(L"BGM/song.ogg", kSoundMusic);
  const SoundHandle song = sound_slots[kSoundMusic].handle;
  music_volume_setting = 255000;
  chapter_name = L"extra001";
  write_image("system_graphic/staff_chap12.png", 512, 1024);
  // What an earlier screen left in the staff image's slot, and sprites it left:
  // numbers of a strip, a cast row and a blood drop, and one the roll never uses.
  support::coded_image_in_slot(2, 0x01000000, 512, 64);
  pen_x = pen_y = 0;
  frame_define(600, 2, 32, 32);
  for (int n : {305, 410, 700, 830}) ASSERT_EQ(sprite_create(n, 600), 0) << n;
  mark_start();

  // The sprites of the first picture and of the last: none in the first (the
  // background has no image here and the first strip comes with the end of the
  // fade-in), the closing strip in the last.
  const auto live_sprites = [] {
    std::vector<int> live;
    for (int n = 1; n < kSpriteCount; ++n)
      if (sprite(n) != nullptr) live.push_back(n);
    return live;
  };
  std::vector<int> first_sprites, last_sprites;
  int last_strip = 0;
  at_frame(1, [&] { first_sprites = live_sprites(); });
  at_frame(3369, [&] {
    last_sprites = live_sprites();
    last_strip = sprite_frame(300);
  });

  std::vector<int> scrolls;
  for (int n : {1, 2, 100}) at_frame(kRollStartFrame + n, [&] { scrolls.push_back(staff_scroll); });
  // The colour of a corner that nothing but the cover draws on: the clear colour
  // in the last frame before the fade, black under the full cover of its last frame.
  std::vector<std::uint32_t> corner;
  for (int n : {3115, 3369})
    at_frame(n, [&] {
      int w = 0, h = 0;
      corner.push_back(headless::ReadGraphPixels(offscreen_handle, &w, &h)[0] & 0xFFFFFFu);
    });
  press_in_frame(500, kKeyEscape);

  EXPECT_EQ(run([] { staff_roll_screen(0); }), -1);
  // Seven strips, an empty roll of 621 frames, the gap, the closing strip and
  // the fade: the frame that ends the fade is not shown.
  EXPECT_EQ(frames_shown(), 3369u);
  EXPECT_EQ(scrolls, (std::vector<int>{599, 598, 500}));
  EXPECT_EQ(corner, (std::vector<std::uint32_t>{0x101010u, 0x000000u}));
  EXPECT_EQ(staff_strip_count, 7);
  EXPECT_EQ(first_sprites, std::vector<int>{});   // those the earlier screen left are gone
  EXPECT_EQ(last_sprites, std::vector<int>{300});
  EXPECT_EQ(last_strip, 307);
  // The common strips replaced what the slot held.
  EXPECT_EQ(graph_slots[2].height, 1024);
  EXPECT_EQ(title_request, 1);
  // The screen deleted its sprites when it ended.
  EXPECT_EQ(live_sprites(), std::vector<int>{});
  // The music fades with the picture: 255 - counter at full music volume.
  std::vector<int> volumes;
  for (const headless::SoundEvent& e : headless::SoundLog())
    if (e.op == headless::SoundEvent::Volume && e.handle == song) volumes.push_back(e.a);
  ASSERT_EQ(volumes.size(), 255u);
  EXPECT_EQ(volumes.front(), 253);
  EXPECT_EQ(volumes[100], 153);
  EXPECT_EQ(volumes.back(), -1);
}

TEST_F(StaffRollScreen, Chapter5CastRollsFortyPixelsApartWithThePublisherBelow) {
  for (const char* name : {"cast_chap5.png", "cast_chap5-2.png", "cast_chap5_2.png", "staff_orvel.png"})
    write_image(std::string("system_graphic/") + name, 512, 64);
  chapter_name = L"chap5";
  ending_number = 0;
  mark_start();
  std::vector<int> ys;
  at_frame(kRollStartFrame + 2, [&] {
    for (int sprite_number : {400, 401, 435, 436, 454, 455, 456})
      ys.push_back(sprite(sprite_number) != nullptr ? sprite(sprite_number)->y : -1);
  });
  close_at_frame(kRollStartFrame + 2);
  EXPECT_EQ(run([] { staff_roll_screen(0); }), 0);
  // Scroll 598: rows 0..54 (36 of the first image, 19 of the second), the third
  // image 256 below the last row, the publisher 592 below the roll's end.
  const int end = 598 + 40 * 55 + 460;
  EXPECT_EQ(ys, (std::vector<int>{598, 638, 598 + 40 * 35, 598 + 40 * 36, 598 + 40 * 54, 598 + 40 * 55 + 256,
                                  end + 592}));
  EXPECT_EQ(frame_rect(436), (Rect{5, 0, 0, 512, 28}));
  EXPECT_EQ(frame_rect(437), (Rect{5, 0, 28, 512, 28}));
  EXPECT_EQ(frame_rect(455).slot, 4);
  EXPECT_EQ(frame_rect(456).slot, 6);
}

TEST_F(StaffRollScreen, ASplashGrowsWithFiveDropsAndFadesWhileTheStripHolds) {
  write_image("system_graphic/save_blood1.png", 128, 128);
  write_image("system_graphic/save_blood2.png", 32, 32);
  graph_load(16, L"system_graphic/save_blood1.png");
  graph_load(17, L"system_graphic/save_blood2.png");
  chapter_name = L"chap1";
  mark_start();
  struct Splash {
    int scale, drops, alpha, blend;
    bool operator==(const Splash&) const = default;
  };
  auto look = [] {
    Splash s{};
    if (const Sprite* splash = sprite(821)) {
      s.scale = splash->scale_x;
      s.alpha = splash->alpha;
      s.blend = splash->blend;
    }
    for (int n = 822; n <= 850; ++n) s.drops += sprite(n) != nullptr ? 1 : 0;
    return s;
  };
  std::vector<Splash> seen;
  for (int f : {170, 171, 172, 175, 176, 254, 255, 256, 381, 382, 424}) at_frame(f, [&] { seen.push_back(look()); });
  int x = 0, y = 0;
  at_frame(171, [&] {
    x = sprite(821)->x;
    y = sprite(821)->y;
  });
  close_at_frame(424);
  EXPECT_EQ(run([] { staff_roll_screen(0); }), 0);
  EXPECT_EQ(seen, (std::vector<Splash>{{0, 0, 0, 0},
                                       {100, 1, 255, 1},
                                       {200, 2, 255, 1},
                                       {500, 5, 255, 1},
                                       {600, 5, 255, 1},
                                       {600, 5, 255, 1},
                                       {600, 5, 253, 1},
                                       {600, 5, 251, 1},
                                       {600, 5, 1, 1},
                                       {600, 5, 0, 1},
                                       {600, 5, 0, 1}}));
  EXPECT_GE(x, 120);
  EXPECT_LT(x, 520);
  EXPECT_GE(y, 140);
  EXPECT_LT(y, 340);
  EXPECT_EQ(staff_splash.size, 0);
}

TEST_F(StaffRollScreen, ASecondRollShowsTheLastClosingSplashAtOnce) {
  write_image("system_graphic/save_blood1.png", 128, 128);
  graph_load(16, L"system_graphic/save_blood1.png");
  staff_splash = StaffSplash{60000, 255, 200, 150, 5};   // as the last closing strip left it
  chapter_name = L"chap2";
  mark_start();
  int x = 0, y = 0, scale = 0, drops = 0;
  at_frame(171, [&] {
    x = sprite(821)->x;
    y = sprite(821)->y;
    scale = sprite(821)->scale_x;
    for (int n = 822; n <= 850; ++n) drops += sprite(n) != nullptr ? 1 : 0;
  });
  close_at_frame(171);
  EXPECT_EQ(run([] { staff_roll_screen(1); }), 0);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  EXPECT_EQ(scale, 600);
  EXPECT_EQ(drops, 0);
}

TEST_F(StaffRollScreen, StripsAreCutFromTheStaffImage) {
  write_image("system_graphic/staff_chap12.png", 512, 1024);
  support::coded_image_in_slot(2, 0x01000000, 512, 64);
  chapter_name = L"extra002";
  mark_start();
  std::vector<int> strips;
  for (int f : {kFirstStripFrame - 1, kFirstStripFrame, kFirstStripFrame + kStripCycle - 1,
                kFirstStripFrame + kStripCycle})
    at_frame(f, [&] { strips.push_back(sprite_frame(300)); });
  close_at_frame(kFirstStripFrame + kStripCycle);
  EXPECT_EQ(run([] { staff_roll_screen(0); }), 0);
  // The first strip comes with the end of the fade-in, the next one a cycle later.
  EXPECT_EQ(strips, (std::vector<int>{0, 300, 0, 301}));
  EXPECT_EQ(staff_strip_count, 7);
  EXPECT_EQ(graph_slots[2].height, 1024);
  EXPECT_EQ(frame_rect(300), (Rect{2, 0, 0, 512, 108}));
  EXPECT_EQ(frame_rect(306), (Rect{2, 0, 544, 512, 96}));
  EXPECT_EQ(frame_rect(307), (Rect{2, 0, 864, 512, 160}));
}

TEST_F(StaffRollScreen, Chapter3HasEightStripsBeforeItsClosingStrip) {
  write_image("system_graphic/staff_chap3.png", 512, 1024);
  chapter_name = L"chap3";
  mark_start();
  close_at_frame(1);
  EXPECT_EQ(run([] { staff_roll_screen(0); }), 0);
  EXPECT_EQ(staff_strip_count, 8);
  EXPECT_EQ(frame_rect(300), (Rect{2, 0, 0, 512, 108}));
  EXPECT_EQ(frame_rect(301), (Rect{2, 0, 108, 512, 54}));
  EXPECT_EQ(frame_rect(302), (Rect{2, 0, 160, 512, 96}));
  EXPECT_EQ(frame_rect(306), (Rect{2, 0, 544, 512, 96}));
  EXPECT_EQ(frame_rect(307), (Rect{2, 0, 640, 512, 96}));
  EXPECT_EQ(frame_rect(308), (Rect{2, 0, 864, 512, 160}));
}

}  // namespace
