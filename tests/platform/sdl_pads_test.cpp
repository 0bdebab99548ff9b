// The SDL back end's pads, driven by SDL's own virtual devices.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

constexpr std::uint32_t kCentred = 0xFFFFFFFFu;

class SdlPads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SelectBackend(BackendKind::Sdl);
  }
  void TearDown() override {
    SelectBackend(BackendKind::Headless);
    SDL_Quit();
  }
  // Sets a virtual device's inputs and lets the layer see them.
  static void settle() { PumpWindowMessages(); }
};

TEST_F(SdlPads, AControllerReadsAsAnXInputPad) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  settle();
  SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(j, nullptr);
  // The virtual controller's buttons: a, b, x, y, back, guide, start, sticks,
  // shoulders, d-pad up, down, left, right; axes: left x, y, right x, y, triggers.
  SDL_JoystickSetVirtualButton(j, 0, 1);    // A
  SDL_JoystickSetVirtualButton(j, 6, 1);    // Start
  SDL_JoystickSetVirtualButton(j, 10, 1);   // right shoulder
  SDL_JoystickSetVirtualButton(j, 13, 1);   // d-pad left
  SDL_JoystickSetVirtualAxis(j, 1, 12000);  // left stick pushed down
  SDL_JoystickSetVirtualAxis(j, 0, -20000);
  SDL_JoystickSetVirtualAxis(j, 4, SDL_JOYSTICK_AXIS_MAX);   // left trigger fully in
  SDL_JoystickSetVirtualAxis(j, 5, SDL_JOYSTICK_AXIS_MIN);   // right trigger out
  settle();

  XPadState s{};
  ASSERT_EQ(ReadPadXInput(1, &s), 0);
  for (int b = 0; b < 16; ++b) {
    bool pressed = b == kXA || b == kXStart || b == kXRightShoulder || b == kXDpadLeft;
    EXPECT_EQ(s.buttons[b], pressed ? 1 : 0) << "button " << b;
  }
  EXPECT_EQ(s.thumb_lx, -20000);
  EXPECT_EQ(s.thumb_ly, -12000);   // down is negative for XInput
  EXPECT_EQ(s.left_trigger, 255);
  EXPECT_EQ(s.right_trigger, 0);
  EXPECT_EQ(ReadPadXInput(2, &s), -1);

  SDL_JoystickDetachVirtual(index);
  settle();
  EXPECT_EQ(ReadPadXInput(1, &s), -1);
  EXPECT_EQ(s.buttons[kXA], 0);
  EXPECT_EQ(s.left_trigger, 0);
}

TEST_F(SdlPads, AJoystickReadsAsADirectInputPad) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  int plain = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 8, 32, 4);
  ASSERT_GE(index, 0);
  ASSERT_GE(plain, 0);
  settle();
  SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(plain));
  ASSERT_NE(j, nullptr);
  SDL_JoystickSetVirtualAxis(j, 0, SDL_JOYSTICK_AXIS_MAX);
  SDL_JoystickSetVirtualAxis(j, 1, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(j, 7, 16384);
  SDL_JoystickSetVirtualHat(j, 1, SDL_HAT_RIGHTUP);
  SDL_JoystickSetVirtualHat(j, 3, SDL_HAT_LEFT);
  SDL_JoystickSetVirtualButton(j, 0, 1);
  SDL_JoystickSetVirtualButton(j, 31, 1);
  settle();

  // Every joystick counts, the controller too: it came first, so it is pad 1.
  DirectPadState s{};
  ASSERT_EQ(ReadPadDirectInput(1, &s), 0);
  ASSERT_EQ(ReadPadDirectInput(2, &s), 0);
  EXPECT_EQ(s.x, 1000);
  EXPECT_EQ(s.y, -1000);
  EXPECT_EQ(s.z, 0);
  EXPECT_EQ(s.slider[1], 500);
  EXPECT_EQ(s.pov[0], kCentred);
  EXPECT_EQ(s.pov[1], 4500u);
  EXPECT_EQ(s.pov[2], kCentred);
  EXPECT_EQ(s.pov[3], 27000u);
  for (int b = 0; b < 32; ++b) EXPECT_EQ(s.buttons[b], b == 0 || b == 31 ? 0x80 : 0) << b;

  // Pad 1 goes: pad 2 keeps its number, and the next pad takes the free one.
  SDL_JoystickDetachVirtual(index);
  settle();
  EXPECT_EQ(ReadPadDirectInput(1, &s), -1);
  for (auto pov : s.pov) EXPECT_EQ(pov, kCentred);
  EXPECT_EQ(ReadPadDirectInput(2, &s), 0);
  EXPECT_EQ(s.x, 1000);
  ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0), 0);
  settle();
  EXPECT_EQ(ReadPadDirectInput(1, &s), 0);
  EXPECT_EQ(ReadPadDirectInput(3, &s), -1);
}

}  // namespace
