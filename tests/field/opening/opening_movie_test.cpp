// The chapter-4 opening: the key-frame file, the layers at chosen clock values,
// and whole animations played against real music on the headless back end.
#include "field/opening/opening_movie.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "runtime/frame_regulator.h"
#include "screens/screen_fixture.h"

namespace {

using Values = std::array<std::int32_t, kRayValueCount>;

// A layer of a key-frame file: its keys' times and values, its last key and its
// image.
struct RayLayer {
  std::vector<std::int32_t> times;
  std::vector<Values> values;
  std::int32_t last_key;
  std::int32_t image;
};

void put(std::string& bytes, std::size_t offset, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// The file as the game reads it; `count` is the layer count written in its header.
std::string ray_file(std::int32_t count, std::int32_t start, std::int32_t end, const std::vector<RayLayer>& layers) {
  const std::size_t n = layers.size();
  std::string bytes(400 + 45064 * n, '\0');
  put(bytes, 0, count);
  put(bytes, 4, start);
  put(bytes, 8, end);
  for (std::size_t l = 0; l < n; ++l) {
    const RayLayer& layer = layers[l];
    for (std::size_t k = 0; k < layer.times.size(); ++k) put(bytes, 400 + (k * 256 + l) * 4, layer.times[k]);
    put(bytes, 400 + 4096 * n + 4 * l, layer.last_key);
    for (std::size_t k = 0; k < layer.values.size(); ++k)
      for (int m = 0; m < kRayValueCount; ++m)
        put(bytes, 400 + 4100 * n + ((k * 256 + l) * 10 + m) * 4, layer.values[k][m]);
    put(bytes, 400 + 45060 * n + 4 * l, layer.image);
  }
  return bytes;
}

Values xy(std::int32_t x, std::int32_t y, std::int32_t scale = 256, std::int32_t opacity = 255,
          std::int32_t angle = 0) {
  return Values{x, y, angle, scale, 0, opacity, 0, 0, 0, 0};
}

class OpeningMovie : public support::ScreenTest {
 protected:
  void use_file(const std::string& bytes) { dir.write("chap4/bitmap/rayout/opening.ray", bytes); }
  static Values values_at(int layer, std::int32_t t) {
    std::int32_t v[kRayValueCount];
    ray_layer_values(layer, t, v);
    Values out{};
    std::copy(std::begin(v), std::end(v), out.begin());
    return out;
  }
  // A song of `seconds` in the music slot, playing (looped or once).
  SoundHandle play_song(double seconds, bool looped) {
    write_tone("BGM/opening.ogg", static_cast<std::int64_t>(44100 * seconds));
    sound_load(L"BGM/opening.ogg", kSoundMusic);
    if (looped) {
      sound_play_loop(kSoundMusic);
    } else {
      sound_play(kSoundMusic, 1);
    }
    return sound_slots[kSoundMusic].handle;
  }
};

TEST_F(OpeningMovie, ValuesMoveLinearlyBetweenKeysAndHoldAfterTheLast) {
  use_file(ray_file(1, 0, 0,
                    {{{0, 100, 103, 200},
                      {xy(0, 0), xy(1000, -500, 512, 0, 65535), xy(1002, -502), xy(2000, 0)},
                      3,
                      0}}));
  read_opening_ray();
  ASSERT_EQ(ray_layer_count, 1);
  EXPECT_EQ(ray_end_time, 100);   // 0 in the file
  struct Case {
    std::int32_t t;
    Values v;
  };
  const Case cases[] = {
      {0, xy(0, 0)},
      {50, xy(500, -250, 384, 128, 32767)},
      {99, xy(990, -495, 509, 3, 64879)},
      {100, xy(1000, -500, 512, 0, 65535)},
      // 2 over 3 clock units: 666 thousandths a unit, so the key itself is not
      // reached before the next segment takes over.
      {102, xy(1001, -501, 342, 170, 21845)},
      {103, xy(1001, -501, 257, 255, 0)},
      {150, xy(1485, -259)},
      {200, xy(1999, -1)},
      {260, xy(2000, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(values_at(0, c.t), c.v) << "t " << c.t;
}

TEST_F(OpeningMovie, KeysAtTheSameTimeGiveZerosAndLargeValuesDoNotOverflow) {
  use_file(ray_file(2, 0, 500,
                    {{{10, 10, 20}, {xy(5, 5), xy(7, 7), xy(9, 9)}, 2, 0},
                     {{0, 100}, {xy(0, -3000000), xy(3000000, 3000000)}, 1, 0}}));
  read_opening_ray();
  EXPECT_EQ(values_at(0, 10), Values{});
  EXPECT_EQ(values_at(0, 15), xy(8, 8));
  EXPECT_EQ(values_at(1, 50), xy(1500000, 0));
  EXPECT_EQ(values_at(1, 1), xy(30000, -2940000));
}

TEST_F(OpeningMovie, KeysAtThe32BitLimitsStayInRange) {
  constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  use_file(ray_file(3, 0, 100,
                    {{{0, 100}, {xy(0, 0), xy(100, 100)}, 1, 0},
                     // One clock unit apart at the top of the range: from a clock of 0
                     // the segment of layer 0 is used, 2147483646 units before it.
                     {{kMax - 1, kMax}, {xy(kMin, kMax, kMax, kMax, kMin), xy(kMax, kMin, kMin, kMin, kMax)}, 1, 0},
                     {{kMin, kMin + 1, kMax}, {xy(kMin, kMax), xy(kMax, kMin), xy(kMin, kMax)}, 2, 0}}));
  read_opening_ray();
  ASSERT_EQ(ray_layer_count, 3);
  struct Case {
    int layer;
    std::int32_t t;
    Values v;
  };
  const Case cases[] = {
      {0, 50, xy(50, 50)},
      {1, 50, xy(kMin, kMax, kMax, kMax, kMin)},   // far before the segment: held at the limits
      {2, kMin, xy(kMin, kMax)},
      {2, kMin + 1, xy(kMax, kMin)},
      {2, 0, xy(0, -1)},
      {2, kMax, xy(kMin + 1, kMax - 1)},
      {1, kMax, xy(kMax, kMin, kMin, kMin, kMax)},
  };
  for (const Case& c : cases) EXPECT_EQ(values_at(c.layer, c.t), c.v) << "layer " << c.layer << " t " << c.t;
}

TEST_F(OpeningMovie, LayersAtThe32BitLimitsPlayToTheEnd) {
  constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  write_image("chap4/bitmap/rayout/a.png", 8, 8);
  const Values low = xy(kMin, kMin, kMax, kMax, kMin), high = xy(kMax, kMax, kMin, kMin, kMax);
  use_file(ray_file(4, kMin, 40,
                    {{{0, 100}, {xy(320, 240), xy(330, 250)}, 1, 0},
                     {{kMax - 1, kMax}, {low, high}, 1, 0},
                     {{kMin, kMin + 1, kMax}, {low, high, low}, 2, 0},
                     {{0, 1, 2, kMax}, {xy(192, 96, kMax, 255, kMin), xy(kMin, kMax), high, low}, kMax, 0}}));
  play_song(1.0, false);
  mark_start();
  EXPECT_EQ(run(play_layout_movie), -1);
  EXPECT_GT(frames_shown(), 30u);
  for (int n = 1; n < kSpriteCount; ++n) ASSERT_EQ(sprite(n), nullptr) << n;
}

TEST_F(OpeningMovie, ALastKeyBeyondTheFileIsHeldToItsRows) {
  // One layer: four key rows, keys 0 to 3; a segment search never looks at a
  // fifth row (what the table holds there is not the file's).
  use_file(ray_file(1, 0, 100, {{{0, 10, 20, 30}, {xy(0, 0), xy(111, 0), xy(222, 0), xy(333, 0)}, 5000, 0}}));
  read_opening_ray();
  ray_key_times[4][0] = 40;
  ray_key_values[4][0][0] = 444;
  EXPECT_EQ(values_at(0, 15), xy(166, 0));
  EXPECT_EQ(values_at(0, 25), xy(277, 0));
  EXPECT_EQ(values_at(0, 35), xy(333, 0));    // held at key 3
  EXPECT_EQ(values_at(0, 5000), xy(333, 0));
  ray_last_key[0] = -7;                       // as low as key 0
  EXPECT_EQ(values_at(0, 5), xy(0, 0));
}

TEST_F(OpeningMovie, AFileWithALayerCountOutOfRangeCountsAsMissing) {
  use_file(ray_file(1, 3, 90, {{{0, 10}, {xy(1, 1), xy(2, 2)}, 1, 0}}));
  read_opening_ray();
  ASSERT_EQ(ray_layer_count, 1);
  for (std::int32_t count : {257, -1, 1000000}) {
    std::string bytes = ray_file(1, 7, 70, {{{0, 20}, {xy(9, 9), xy(8, 8)}, 1, 0}});
    put(bytes, 0, count);
    use_file(bytes);
    read_opening_ray();
    EXPECT_EQ(ray_layer_count, 1) << count;
    EXPECT_EQ(ray_start_time, 3) << count;
    EXPECT_EQ(ray_end_time, 90) << count;
    EXPECT_EQ(ray_key_times[1][0], 10) << count;
    EXPECT_EQ(ray_key_values[1][0][0], 2) << count;
    EXPECT_NE(headless::DebugText().find(L"layer count " + std::to_wstring(count)), std::wstring::npos);
  }
  dir.write("chap4/bitmap/rayout/opening.ray", "");
  read_opening_ray();
  EXPECT_EQ(ray_layer_count, 1);
  EXPECT_NE(headless::DebugText().find(L"ends inside its header"), std::wstring::npos);
}

TEST_F(OpeningMovie, ALayerBecomesASpriteOfItsImage) {
  write_image("chap4/bitmap/rayout/a.png", 8, 8);
  write_image("chap4/bitmap/rayout/b.png", 16, 4);
  LineList names;
  EXPECT_EQ(list_layout_images(names), 2);
  EXPECT_EQ(names, (LineList{L"a.png", L"b.png"}));
  graph_load(100, L"chap4/bitmap/rayout/a.png");
  graph_load(101, L"chap4/bitmap/rayout/b.png");
  frame_define(850, 100, -1, -1);
  frame_define(851, 101, -1, -1);
  use_file(ray_file(4, 0, 100,
                    {{{0, 100}, {xy(292, 196, 256, 200, 1000), xy(392, 296, -300, 100, 2000)}, 1, 1},
                     {{0, 100}, {xy(0, 0), xy(0, 0)}, 1, 2},     // no such image
                     {{0, 100}, {xy(0, 0), xy(0, 0)}, 1, -1},
                     {{0, 100}, {xy(0, 0), xy(0, 0)}, 1, 0}}));
  read_opening_ray();
  std::fill(std::begin(ray_layer_alpha), std::end(ray_layer_alpha), 255);
  for (int l = 0; l < 4; ++l) update_ray_layer(l, 50, 2);
  const Sprite* s = sprite(850);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frame, 851);
  EXPECT_EQ(s->flags, kSpriteCentred);
  EXPECT_EQ(s->x, 342 - 192);
  EXPECT_EQ(s->y, 246 - 96);
  EXPECT_EQ(s->angle, 1500);
  EXPECT_EQ(s->scale_x, 0);     // a negative scale shows nothing
  EXPECT_EQ(s->scale_y, 0);
  EXPECT_EQ(s->alpha, 150);
  EXPECT_EQ(ray_layer_alpha[0], 150);
  EXPECT_EQ(sprite(851), nullptr);
  EXPECT_EQ(sprite(852), nullptr);
  EXPECT_EQ(sprite(853)->frame, 850);
}

TEST_F(OpeningMovie, ALayerThatFadedOutIsFreedOutsideItsKeysAndComesBackInside) {
  write_image("chap4/bitmap/rayout/a.png", 8, 8);
  graph_load(100, L"chap4/bitmap/rayout/a.png");
  frame_define(850, 100, -1, -1);
  use_file(ray_file(1, 0, 100, {{{10, 20, 30}, {xy(0, 0, 256, 0), xy(0, 0, 256, 0), xy(0, 0, 256, 0)}, 2, 0}}));
  read_opening_ray();
  std::fill(std::begin(ray_layer_alpha), std::end(ray_layer_alpha), 255);
  struct Step {
    std::int32_t t;
    bool shown;
  };
  // Opacity 0 throughout: shown once while the previous opacity was 255, then
  // freed before the second key and after the last, kept between.
  const Step steps[] = {{5, true}, {6, false}, {25, true}, {31, false}, {15, false}, {20, true}};
  for (const Step& s : steps) {
    update_ray_layer(0, s.t, 1);
    EXPECT_EQ(sprite(850) != nullptr, s.shown) << "t " << s.t;
  }
}

TEST_F(OpeningMovie, LayersFollowTheMusicUntilTheEndTime) {
  write_image("chap4/bitmap/rayout/a.png", 8, 8);
  write_image("system_graphic/null.png", 1, 3);
  // Clock 0 to 64 (one second): x from 0 to 640; the animation ends at 80.
  use_file(ray_file(1, 0, 80, {{{0, 64, 80}, {xy(192, 96), xy(832, 96, 256, 0), xy(832, 96, 256, 0)}, 2, 0}}));
  const SoundHandle song = play_song(2.0, false);
  graph_load(2, L"chap4/bitmap/rayout/a.png");   // overwritten by the animation's images
  mark_start();
  struct Seen {
    std::int64_t clock;
    bool shown;
    int x, alpha;
  };
  std::vector<Seen> seen;
  std::function<void()> look = [&] {
    const Sprite* s = sprite(850);
    seen.push_back({QuerySoundPosition(song) * 4 / 2756, s != nullptr, s ? s->x : 0, s ? s->alpha : 0});
    headless::AtPresent(headless::PresentCount() + 1, look);
  };
  at_frame(1, look);
  movie_request = 1;
  EXPECT_EQ(run(play_layout_movie), -1);
  // The first frame draws nothing; every later one shows the layer at the clock
  // read in the frame before.
  ASSERT_GT(seen.size(), 70u);
  EXPECT_FALSE(seen[0].shown);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const std::int64_t t = seen[i - 1].clock;
    SCOPED_TRACE(testing::Message() << "frame " << i + 1 << " clock " << t);
    if (t == 0) continue;
    ASSERT_TRUE(seen[i].shown);
    const std::int64_t x = t <= 64 ? (640 * 1000 / 64) * t / 1000 : 640;
    const std::int64_t alpha = t <= 64 ? 255 + (-255 * 1000 / 64) * t / 1000 : 0;
    EXPECT_EQ(seen[i].x, x);
    EXPECT_EQ(seen[i].alpha, alpha);
  }
  EXPECT_LT(seen.back().clock, 80);
  EXPECT_GE(QuerySoundPosition(song) * 4 / 2756, 80);
  // After it: no sprite is left and the chapter's own images are back.
  for (int n = 1; n < kSpriteCount; ++n) ASSERT_EQ(sprite(n), nullptr) << n;
  EXPECT_EQ(graph_slots[2].height, 3);
  EXPECT_EQ(IsSoundPlaying(song), 1);
}

TEST_F(OpeningMovie, TheAnimationAlsoEndsWhenTheMusicCannotReachItsEnd) {
  use_file(ray_file(1, 0, 200, {{{0, 100}, {xy(0, 0), xy(0, 0)}, 1, 0}}));
  struct Case {
    const char* name;
    double seconds;       // 0: no music
    bool looped;
    std::size_t frames;   // frames shown
  };
  // 0.5 s of music is clock 32: the song stops, or its clock goes back to 0.
  const Case cases[] = {
      {"no music", 0, false, 0},
      {"the song stops", 0.5, false, 32},
      {"the song loops", 0.5, true, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.seconds > 0) play_song(c.seconds, c.looped);
    mark_start();
    EXPECT_EQ(run(play_layout_movie), -1);
    EXPECT_NEAR(static_cast<double>(frames_shown()), static_cast<double>(c.frames), 1.0);
    sound_load(L"", kSoundMusic);
  }
}

TEST_F(OpeningMovie, ClosingTheWindowEndsTheProgramAtOnce) {
  use_file(ray_file(1, 0, 200, {{{0, 100}, {xy(0, 0), xy(0, 0)}, 1, 0}}));
  play_song(4.0, false);
  mark_start();
  close_at_frame(10);
  EXPECT_EQ(run(play_layout_movie), 0);
  EXPECT_EQ(frames_shown(), 10u);
}

}  // namespace
