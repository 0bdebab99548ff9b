// The camera's follow, quakes and impact bump, and the thunder with its sound
// and flash sequence, watched through the sound log.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/crt_sequence.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"

namespace {

// The test listener starts every test from the program's start state.
class Camera : public ::testing::Test {
 protected:
  // Each call is one frame of camera update.
  static void follow(int calls) {
    for (int i = 0; i < calls; ++i) update_camera();
  }
};

// Writes a one-second tone for each thunder slot 8 to 10 and loads it there; se_volume 150000 is
// expected to show in the sound log as volume 150.
class Thunder : public Camera {
 protected:
  void SetUp() override {
    support::OggTone tone;
    tone.frames = 44100;  // a second: still playing a few frames later
    for (int slot = 8; slot <= 10; ++slot) {
      const std::string name = "thunder" + std::to_string(slot) + ".ogg";
      ASSERT_TRUE(support::WriteOggTone(dir.path() + "/" + name, tone));
      ASSERT_GT(sound_load(std::wstring(name.begin(), name.end()), slot), 0);
    }
    se_volume = 150000;
  }
  // Starts of each thunder slot's sound since a point of the log.
  static std::vector<int> starts_since(std::size_t from) {
    std::vector<int> out;
    const auto& log = headless::SoundLog();
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].op == headless::SoundEvent::Start)
        for (int slot = 8; slot <= 10; ++slot)
          if (log[i].handle == sound_slots[slot].handle) out.push_back(slot);
    return out;
  }
  support::TempDir dir;
};

}  // namespace

// The target is the player less 320 by 240, so the first step from 0 covers a tenth of 680 and
// 560; each step moves (target - camera) / 10 in integer arithmetic, which is 0 once the gap is
// under 10, so the camera rests at 680 - 9 = 671 and 560 - 9 = 551.
TEST_F(Camera, FollowsATenthOfTheWayAndRestsWithinNinePixels) {
  player_x = 1000;
  player_y = 800;
  follow(1);
  EXPECT_EQ(camera_x, 68);
  EXPECT_EQ(camera_y, 56);
  follow(200);
  EXPECT_EQ(camera_x, 671);
  EXPECT_EQ(camera_y, 551);
  follow(1);
  EXPECT_EQ(camera_x, 671);  // at rest
}

TEST_F(Camera, StaysAtOrAboveZeroButHasNoUpperBound) {
  // Player x, starting camera x and expected camera x after one step: 100 - 320 clamps to target
  // 0, so 50 + (0 - 50) / 10 = 45, and 100000 gives target 99680, so 90000 + 968.
  struct Case {
    int player_x, camera_x, camera_after;
  };
  const std::vector<Case> cases = {
      {100, 50, 45},          // the target is 0, never negative
      {100, -30, 0},          // a camera left of the map starts from 0
      {100000, 90000, 90968}, // far beyond the map edge
  };
  for (const Case& c : cases) {
    player_x = c.player_x;
    camera_x = c.camera_x;
    follow(1);
    EXPECT_EQ(camera_x, c.camera_after) << c.player_x << " from " << c.camera_x;
  }
}

// Value 1 raises each amplitude one per frame to its ceiling, 50 and 20; 0 lowers it one per
// frame, 20 to 17 in three frames; any other value holds it.
TEST_F(Camera, QuakeAmplitudesRampWithTheirRequests) {
  quake1_on = 1;
  quake2_on = 1;
  follow(50);
  EXPECT_EQ(quake1_amplitude, 50);
  EXPECT_EQ(quake2_amplitude, 20);
  follow(5);
  EXPECT_EQ(quake1_amplitude, 50);
  EXPECT_EQ(quake2_amplitude, 20);
  quake1_on = 10;   // neither on nor off: unchanged
  quake2_on = 0;
  follow(3);
  EXPECT_EQ(quake1_amplitude, 50);
  EXPECT_EQ(quake2_amplitude, 17);
  quake1_on = 0;
  follow(60);
  EXPECT_EQ(quake1_amplitude, 0);
  EXPECT_EQ(quake2_amplitude, 0);
}

// Each offset is (previous offset + wave) / 10, and with the player at 0 camera_x takes that
// offset directly.
TEST_F(Camera, QuakeOffsetsKeepShortOfTheAmplitude) {
  // A quarter period: the sine is 1, the wave a - 1.
  quake_phase = 150;
  quake1_on = 10;
  quake1_amplitude = 50;
  follow(1);
  EXPECT_EQ(quake1_offset, 4);           // (0 + 49) / 10
  EXPECT_EQ(camera_x, 4);
}

// The strong quake's amplitude is 0, so it adds no wave and only its old offset decays.
TEST_F(Camera, TheLightQuakeSmoothsWithTheStrongQuakesOffset) {
  quake_phase = 50;
  quake2_on = 10;
  quake2_amplitude = 20;
  quake1_offset = 30;
  quake2_offset = 50;
  follow(1);
  EXPECT_EQ(quake1_offset, 3);           // (30 + 0) / 10
  EXPECT_EQ(quake2_offset, 2);           // (3 + 19) / 10: the strong quake's offset, not its own
  EXPECT_EQ(camera_x, 3);
  EXPECT_EQ(camera_y, 2);
}

// 0xFFFFFFF0 + 50 carries past 32 bits and leaves 0x22, so the phase advances 50 per update and
// wraps as unsigned.
TEST_F(Camera, QuakePhaseWrapsAsACount) {
  quake_phase = 0xFFFFFFF0u;
  follow(1);
  EXPECT_EQ(quake_phase, 0x22u);
}

// The timer drops by 5 per frame here, and the view stands one pixel up on the frame that leaves
// it above zero.
TEST_F(Camera, ImpactBumpsTheViewUpForOneFrame) {
  player_x = 320;
  player_y = 240;
  impact_timer = 10;
  follow(1);
  EXPECT_EQ(impact_timer, 5);
  EXPECT_EQ(camera_y, -1);
  follow(1);
  EXPECT_EQ(impact_timer, 0);
  EXPECT_EQ(camera_y, 0);
}

// Seeding the game's CRT generator and the test's copy alike lets r.next() % 3 + 8 predict the
// slot the thunder picks. Flash on update n is expected to be thunder_flash_pattern[n / 3] for n
// from 1 to 90, so each entry holds about three frames, then 0 on the 91st, when thunder_now is
// cleared.
TEST_F(Thunder, ARequestedThunderSoundsAndFlashesByItsPatternFor90Frames) {
  crt_srand(5);
  support::CrtSequence r{5};
  const int slot = r.next() % 3 + 8;
  const std::size_t mark = headless::SoundLog().size();
  thunder_now = 1;
  std::vector<int> flashes;
  for (int n = 1; n <= 91; ++n) {
    update_thunder();
    flashes.push_back(thunder_flash);
  }
  EXPECT_EQ(starts_since(mark), (std::vector<int>{slot}));
  std::vector<int> expected;
  for (int n = 1; n <= 90; ++n) expected.push_back(thunder_flash_pattern[n / 3]);
  expected.push_back(0);
  EXPECT_EQ(flashes, expected);
  EXPECT_EQ(thunder_now, 0);
  // The last volume set on the chosen slot must be 150.
  int volume = -1;
  for (const auto& e : headless::SoundLog())
    if (e.op == headless::SoundEvent::Volume && e.handle == sound_slots[slot].handle) volume = e.a;
  EXPECT_EQ(volume, 150);
}

// Playing the predicted slot first leaves its one-second tone running, so the request is cleared
// without a start, a flash or a tick.
TEST_F(Thunder, AThunderWhoseSoundStillPlaysIsDropped) {
  crt_srand(9);
  support::CrtSequence r{9};
  const int slot = r.next() % 3 + 8;
  sound_play(slot, 1);
  const std::size_t mark = headless::SoundLog().size();
  thunder_now = 1;
  update_thunder();
  EXPECT_EQ(thunder_now, 0);
  EXPECT_EQ(thunder_flash, 0);
  EXPECT_EQ(thunder_tick, 0);
  EXPECT_TRUE(starts_since(mark).empty());
}

// One draw per frame starts thunder when it gives 1 modulo 500; replaying the seeded sequence
// finds that frame.
TEST_F(Thunder, RandomThunderStartsOnceInAbout500FramesAndNotDuringAScript) {
  random_thunder = 1;
  crt_srand(1234);
  support::CrtSequence r{1234};
  int expected_frame = 0;
  for (int n = 1; expected_frame == 0; ++n)
    if (r.next() % 500 == 1) expected_frame = n;
  int started = 0;
  for (int n = 1; n <= expected_frame && started == 0; ++n) {
    update_thunder();
    if (thunder_now == 1) started = n;
  }
  EXPECT_EQ(started, expected_frame);

  // The same draws while a script runs start nothing.
  thunder_now = thunder_tick = thunder_step = 0;
  event_running = 1;
  crt_srand(1234);
  for (int n = 1; n <= expected_frame; ++n) update_thunder();
  EXPECT_EQ(thunder_now, 0);
}
