// Input through scripted keys and pads of the headless back end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/input.h"
#include "state/runtime_state.h"
#include "support/scoped_settings.h"

namespace {

// Time between the polls of accept_frames; the scripted key times below are multiples of it.
constexpr int kFrameMs = 16;
constexpr int kKeyZ = 44;
constexpr int kKeyEnter = 28;
constexpr int kKeyEscape = 1;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyW = 17;
constexpr int kKeyNumpad2 = 80;

// Accept's held and pressed flags as seen by one poll.
struct Frame {
  int held, pressed;
};

// Polls one frame every 16 ms from time 0 and records accept.
std::vector<Frame> accept_frames(int count) {
  std::vector<Frame> out;
  for (int i = 0; i < count; ++i) {
    // Polling before advancing the clock means poll i sees every event scripted at or before 16 x
    // i ms.
    input_poll();
    out.push_back({input_state.accept_held, input_state.accept_pressed});
    headless::Advance(kFrameMs);
  }
  return out;
}

bool operator==(const Frame& a, const Frame& b) { return a.held == b.held && a.pressed == b.pressed; }

// Every hat is set to 0xFFFFFFFF, which the hat test shows reads as no direction. A zero-filled
// state would read as up, since a hat at 0 is up.
DirectPadState centred_direct_pad() {
  DirectPadState state{};
  for (auto& pov : state.pov) pov = 0xFFFFFFFFu;
  return state;
}

int direction_with_direct_pad(const DirectPadState& state) {
  // Puts the state on pad 1 at the current time, so the read that follows sees it.
  headless::DirectPadAt(headless::Now(), 1, state);
  return read_direction_bits();
}

}  // namespace

TEST(Input, PressEdgesWhileHeld) {
  headless::KeyAt(16, kKeyZ, true);
  headless::KeyAt(64, kKeyZ, false);
  headless::KeyAt(80, kKeyZ, true);
  // Polls fall at 0, 16, 32, 48, 64, 80 and 96 ms. Pressed is 1 only at 16 and 80, the polls where
  // held turns from 0 to 1.
  const std::vector<Frame> expected = {{0, 0}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
  EXPECT_EQ(accept_frames(7), expected);
}

TEST(Input, ButtonHeldAtStartGivesNoPressUntilReleased) {
  headless::KeyAt(0, kKeyEnter, true);
  headless::KeyAt(48, kKeyEnter, false);
  headless::KeyAt(64, kKeyEnter, true);
  // Enter is already down at the first poll, so that poll shows held without pressed. After the
  // release seen at 48, the new press at 64 counts.
  const std::vector<Frame> expected = {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
  EXPECT_EQ(accept_frames(6), expected);
}

TEST(Input, InactiveWindowEmptiesTheFrameAndCountsAsRelease) {
  SetRunWhileInactive(1);  // otherwise the reads wait until the window is active again
  headless::KeyAt(16, kKeyEscape, true);
  headless::KeyAt(16, kKeyLeft, true);
  // The poll at 48 falls while the window is inactive and sees an empty frame. At 64 the window is
  // active again, and the keys, still down, count as pressed once more.
  headless::ActiveAt(48, false);
  headless::ActiveAt(64, true);
  std::vector<int> cancel_pressed, bits;
  for (int i = 0; i < 6; ++i) {
    input_poll();
    cancel_pressed.push_back(input_state.cancel_pressed);
    bits.push_back(input_state.direction_bits);
    headless::Advance(kFrameMs);
  }
  EXPECT_EQ(cancel_pressed, (std::vector<int>{0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(bits, (std::vector<int>{0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(system_query(0), 0);
}

TEST(Input, KeyboardDirections) {
  struct Case {
    std::vector<int> keys;
    int bits;
  };
  // Opposite directions are both reported rather than cancelled, and a key with no direction gives
  // 0.
  const std::vector<Case> cases = {
      {{kKeyLeft}, kDirLeft},
      {{kKeyLeft, kKeyRight}, kDirLeft | kDirRight},
      {{kKeyW, kKeyNumpad2}, kDirUp | kDirDown},
      {{30, 200, 77}, kDirLeft | kDirUp | kDirRight},
      {{kKeyZ}, 0},
  };
  for (const Case& c : cases) {
    for (int key : c.keys) headless::KeyAt(headless::Now(), key, true);
    EXPECT_EQ(read_direction_bits(), c.bits);
    // Releasing the keys and moving the clock on makes each case start from an empty keyboard.
    for (int key : c.keys) headless::KeyAt(headless::Now(), key, false);
    headless::Advance(kFrameMs);
  }
}

TEST(Input, DirectPadHat) {
  struct Case {
    std::uint32_t pov;
    int bits;
  };
  // Hat angles are in hundredths of a degree. Only the eight multiples of 4500 from 0 to 31500
  // give a direction, so 4000 and 36000 give none.
  const Case cases[] = {
      {0, kDirUp},           {4500, kDirUp | kDirRight},  {9000, kDirRight},
      {13500, kDirRight | kDirDown}, {18000, kDirDown}, {22500, kDirDown | kDirLeft},
      {27000, kDirLeft},     {31500, kDirLeft | kDirUp},  {4000, 0},
      {36000, 0},            {0xFFFFFFFFu, 0},
  };
  for (const Case& c : cases) {
    DirectPadState state = centred_direct_pad();
    state.pov[0] = c.pov;
    EXPECT_EQ(direction_with_direct_pad(state), c.bits) << c.pov;
  }
  // The first hat that is not centred is the one read.
  DirectPadState state = centred_direct_pad();
  // Hat 0 stays centred, so hat 1 at 9000 is the first hat that is not centred. Its right wins
  // over hat 2.
  state.pov[1] = 9000;
  state.pov[2] = 27000;
  EXPECT_EQ(direction_with_direct_pad(state), kDirRight);
}

TEST(Input, DirectPadStickUsesAThresholdOfItsOwnRange) {
  struct Case {
    int x, y, bits;
  };
  // Each axis is judged on its own. A magnitude of 306 gives a direction and 305 does not, so
  // (200, -200) gives nothing. A positive y is down.
  const Case cases[] = {
      {-306, 0, kDirLeft}, {-305, 0, 0},     {306, 0, kDirRight}, {0, 400, kDirDown},
      {0, -400, kDirUp},   {1000, 1000, kDirRight | kDirDown},    {200, -200, 0},
  };
  for (const Case& c : cases) {
    DirectPadState state = centred_direct_pad();
    state.x = c.x;
    state.y = c.y;
    EXPECT_EQ(direction_with_direct_pad(state), c.bits) << c.x << "," << c.y;
  }
}

TEST(Input, XPadStickAndDpad) {
  struct Case {
    std::int16_t lx, ly;
    int dpad;  // button index or -1
    int bits;
  };
  // On this pad the stick needs more than 10000. A positive thumb_ly is up, the reverse of the
  // direct pad's y.
  const Case cases[] = {
      {-10001, 0, -1, kDirLeft}, {-10000, 0, -1, 0},      {10001, 0, -1, kDirRight},
      {0, 10001, -1, kDirUp},    {0, -10001, -1, kDirDown}, {0, 0, kXDpadLeft, kDirLeft},
      {0, 0, kXDpadDown, kDirDown},
  };
  for (const Case& c : cases) {
    XPadState state{};
    state.thumb_lx = c.lx;
    state.thumb_ly = c.ly;
    if (c.dpad >= 0) state.buttons[c.dpad] = 1;
    headless::XPadAt(headless::Now(), 1, state);
    EXPECT_EQ(read_direction_bits(), c.bits) << c.lx << "," << c.ly << "," << c.dpad;
  }
}

TEST(Input, XPadButtonNumbersAndTriggers) {
  struct Case {
    int configured;
    int button;         // XPadButton index, or -1
    int left_trigger;
    bool accept;
  };
  // 1 is A, 2 is B, 7 is Back, 8 is Start and 9 is the left thumb. 11 is the left trigger, which
  // counts only above 192. With 0, -1 or 13 configured, an A press is not accept.
  const Case cases[] = {
      {1, kXA, 0, true},        {1, kXB, 0, false},       {2, kXB, 0, true},
      {8, kXStart, 0, true},    {7, kXBack, 0, true},     {9, kXLeftThumb, 0, true},
      {11, -1, 193, true},      {11, -1, 192, false},     {0, kXA, 0, false},
      {13, kXA, 255, false},    {-1, kXA, 0, false},
  };
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  // The direct pad is switched off, so only the XInput pad can give accept.
  record.GamepadD = 0;
  for (const Case& c : cases) {
    record.AcceptButtonX = c.configured;
    XPadState state{};
    if (c.button >= 0) state.buttons[c.button] = 1;
    state.left_trigger = static_cast<std::uint8_t>(c.left_trigger);
    headless::XPadAt(headless::Now(), 1, state);
    EXPECT_EQ(button_check(kButtonAccept), c.accept) << c.configured << " " << c.button;
  }
}

TEST(Input, DirectPadButtonNumbers) {
  struct Case {
    int configured;
    int pressed_index;  // button array entry, or -1
    bool accept;
  };
  // Button numbers count from 1 over the 32 entries, so 32 is entry 31 and 33 matches nothing.
  // 0x80 marks an entry as down.
  const Case cases[] = {
      {1, 0, true},  {2, 0, false}, {32, 31, true}, {31, 31, false},
      {0, 0, false}, {33, 31, false}, {-2, 0, false}, {5, -1, false},
  };
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  // The XInput pad is switched off, so only the direct pad is tested.
  record.GamepadX = 0;
  for (const Case& c : cases) {
    record.AcceptButtonD = c.configured;
    DirectPadState state = centred_direct_pad();
    if (c.pressed_index >= 0) state.buttons[c.pressed_index] = 0x80;
    headless::DirectPadAt(headless::Now(), 1, state);
    EXPECT_EQ(button_check(kButtonAccept), c.accept) << c.configured << " " << c.pressed_index;
  }
  // With the pad's accept button switched off the keyboard still works.
  record.AcceptButtonD = 0;
  headless::KeyAt(headless::Now(), kKeyZ, true);
  EXPECT_TRUE(button_check(kButtonAccept));
  // Z gives accept but not cancel.
  EXPECT_FALSE(button_check(kButtonCancel));
}

TEST(Input, PadsSwitchedOffAreNotRead) {
  support::ScopedSettings scoped;
  Settings& record = scoped.record();
  record.GamepadX = 0;
  record.GamepadD = 0;
  // Full stick, A and a hat at up are all set. With both pads off, neither accept nor a direction
  // may appear.
  XPadState x{};
  x.buttons[kXA] = 1;
  x.thumb_lx = 32767;
  headless::XPadAt(0, 1, x);
  DirectPadState d = centred_direct_pad();
  d.buttons[0] = 0x80;
  d.pov[0] = 0;
  headless::DirectPadAt(0, 1, d);
  EXPECT_FALSE(button_check(kButtonAccept));
  EXPECT_EQ(read_direction_bits(), 0);
}

TEST(Input, PadButtonsWithTheDefaultNumbersGiveAcceptAndCancel) {
  struct Case {
    const char* name;
    int xbutton;         // XPadButton index, or -1
    int right_trigger;
    int direct_index;    // DirectPadState button entry, or -1
    bool accept, cancel;
  };
  // The settings stay at their defaults. On XInput, A is accept and B is cancel. On the direct
  // pad, the first entry is accept and the second is cancel. Both pads are read together.
  const Case cases[] = {
      {"XInput A", kXA, 0, -1, true, false},
      {"XInput B", kXB, 0, -1, false, true},
      {"XInput Y", kXY, 0, -1, false, false},
      {"XInput right trigger", -1, 255, -1, false, false},  // button 12, configured for neither
      {"DirectInput first", -1, 0, 0, true, false},
      {"DirectInput second", -1, 0, 1, false, true},
      {"DirectInput third", -1, 0, 2, false, false},
      {"both pads", kXB, 0, 0, true, true},
  };
  support::ScopedSettings scoped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPadState x{};
    if (c.xbutton >= 0) x.buttons[c.xbutton] = 1;
    x.right_trigger = static_cast<std::uint8_t>(c.right_trigger);
    headless::XPadAt(headless::Now(), 1, x);
    DirectPadState d = centred_direct_pad();
    if (c.direct_index >= 0) d.buttons[c.direct_index] = 0x80;
    headless::DirectPadAt(headless::Now(), 1, d);
    EXPECT_EQ(button_check(kButtonAccept), c.accept);
    EXPECT_EQ(button_check(kButtonCancel), c.cancel);
  }
  // The right trigger counts as button 12 once it is configured.
  scoped.record().CancelButtonX = 12;
  XPadState x{};
  // The same threshold as the left trigger applies: 193 counts and 192 does not.
  x.right_trigger = 193;
  headless::XPadAt(headless::Now(), 1, x);
  // The direct pad is centred again, so cancel can only come from the trigger.
  headless::DirectPadAt(headless::Now(), 1, centred_direct_pad());
  EXPECT_TRUE(button_check(kButtonCancel));
  x.right_trigger = 192;
  headless::XPadAt(headless::Now(), 1, x);
  EXPECT_FALSE(button_check(kButtonCancel));
}
