/*
 * Checks pad input. Missing pads read as released, and scripted pads of the XInput and DirectInput
 * kinds pass their state through unchanged. The plat_internal helpers turn SDL hat and axis values
 * into the game's units. Pads are scheduled by virtual time through the headless API, and the
 * clock moves with Advance or WaitMilliseconds.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/sdl_backend.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// The pov value for a centred hat, as the hat table below shows.
constexpr std::uint32_t kCentred = 0xFFFFFFFFu;

void expect_released(const DirectPadState& s) {
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
  for (auto pov : s.pov) EXPECT_EQ(pov, kCentred);
  for (auto b : s.buttons) EXPECT_EQ(b, 0);
}

TEST(Pads, MissingPadsReadReleased) {
  XPadState x;
  // Filling with 0x5A first shows that the read writes every checked field instead of leaving it
  // alone.
  std::memset(&x, 0x5A, sizeof x);
  EXPECT_EQ(ReadPadXInput(1, &x), -1);
  for (auto b : x.buttons) EXPECT_EQ(b, 0);
  EXPECT_EQ(x.left_trigger, 0);
  EXPECT_EQ(x.thumb_ly, 0);

  DirectPadState d;
  std::memset(&d, 0x5A, sizeof d);
  EXPECT_EQ(ReadPadDirectInput(1, &d), -1);
  expect_released(d);
}

TEST(Pads, ScriptedXPadPassesTriggersAndSticksThrough) {
  XPadState state{};
  state.left_trigger = 193;
  state.right_trigger = 192;
  state.thumb_ly = 20000;
  state.buttons[kXA] = 1;
  // Pad 2 connects at 10 and is removed at 50, so reads at 0, 10 and 50 see it missing, present
  // and missing again.
  headless::XPadAt(10, 2, state);
  headless::XPadRemovedAt(50, 2);

  XPadState read{};
  EXPECT_EQ(ReadPadXInput(2, &read), -1);   // not yet connected
  headless::Advance(10);
  EXPECT_EQ(ReadPadXInput(2, &read), 0);
  EXPECT_EQ(read.left_trigger, 193);
  EXPECT_EQ(read.right_trigger, 192);
  EXPECT_EQ(read.thumb_ly, 20000);
  EXPECT_EQ(read.buttons[kXA], 1);
  EXPECT_EQ(ReadPadXInput(1, &read), -1);   // other numbers stay missing
  headless::Advance(40);
  EXPECT_EQ(ReadPadXInput(2, &read), -1);
  // The read for a removed pad returns -1 and clears the output as well.
  EXPECT_EQ(read.left_trigger, 0);
}

TEST(Pads, ScriptedDirectPadKeepsHatsAndButtons) {
  DirectPadState state{};
  state.x = -1000;
  state.pov[0] = kCentred;
  state.pov[1] = 4500;
  state.pov[2] = state.pov[3] = kCentred;
  state.buttons[0] = 0x80;
  state.buttons[31] = 0x80;
  headless::DirectPadAt(0, 1, state);
  DirectPadState read{};
  ASSERT_EQ(ReadPadDirectInput(1, &read), 0);
  EXPECT_EQ(read.x, -1000);
  EXPECT_EQ(read.pov[0], kCentred);
  EXPECT_EQ(read.pov[1], 4500u);
  EXPECT_EQ(read.buttons[0], 0x80);
  EXPECT_EQ(read.buttons[31], 0x80);
  headless::DirectPadRemovedAt(16, 1);
  WaitMilliseconds(16);
  EXPECT_EQ(ReadPadDirectInput(1, &read), -1);
  expect_released(read);
}

TEST(Pads, SdlHatsBecomeHundredthsOfADegree) {
  struct Case {
    std::uint8_t hat;
    std::uint32_t pov;
  } cases[] = {
      {SDL_HAT_CENTERED, kCentred}, {SDL_HAT_UP, 0},         {SDL_HAT_RIGHTUP, 4500},
      {SDL_HAT_RIGHT, 9000},        {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000},
      {SDL_HAT_LEFTDOWN, 22500},    {SDL_HAT_LEFT, 27000},   {SDL_HAT_LEFTUP, 31500},
      {SDL_HAT_UP | SDL_HAT_DOWN, kCentred},   // impossible pairs read centred
  };
  // Hats become hundredths of a degree clockwise from up, 4500 per step. A pair of opposite
  // directions reads as centred.
  for (const Case& c : cases) EXPECT_EQ(plat_internal::dpad_pov_from_sdl_hat(c.hat), c.pov) << int(c.hat);
}

TEST(Pads, SdlAxesAreScaled) {
  struct Case {
    std::int16_t sdl;
    std::uint8_t trigger;
    std::int16_t thumb_y;
    std::int32_t direct;
  } cases[] = {
      {0, 0, 0, 0},
      {32767, 255, -32767, 1000},
      {-32768, 0, 32767, -1000},
      {-32767, 0, 32767, -1000},
      {16384, 128, -16384, 500},
      {-16384, 0, 16384, -500},
      {24350, 189, -24350, 743},   // 24350 * 255 / 32767 = 189.49
      {24830, 193, -24830, 757},
      // A pad's own trigger steps, spread over 0..32767 as SDL does (about v * 257 / 2),
      // come back unchanged: 192 stays under the game's threshold, 193 goes over.
      {192 * 257 / 2, 192, -(192 * 257 / 2), 752},
      {193 * 257 / 2, 193, -(193 * 257 / 2), 756},
  };
  // Triggers round to nearest: 16384 * 255 / 32767 = 127.5 gives 128. The direct axis truncates
  // toward zero: 24830 gives 757.8, read as 757, and -16384 gives -500. The thumb y is negated,
  // with -32768 capped at 32767.
  for (const Case& c : cases) {
    EXPECT_EQ(plat_internal::xpad_trigger_from_sdl(c.sdl), c.trigger) << c.sdl;
    EXPECT_EQ(plat_internal::xpad_thumb_y_from_sdl(c.sdl), c.thumb_y) << c.sdl;
    EXPECT_EQ(plat_internal::dpad_axis_from_sdl(c.sdl), c.direct) << c.sdl;
  }
  // Every step 0..255, spread as step * 257 / 2, has to come back exactly, so no trigger value is
  // lost on the way.
  for (int step = 0; step <= 255; ++step)
    EXPECT_EQ(plat_internal::xpad_trigger_from_sdl(static_cast<std::int16_t>(step * 257 / 2)), step);
}

}  // namespace
