/*
 * Checks how the game's DIK key numbers turn into SDL scancodes, and how scripted keys are held
 * over time. The mapping tests call plat_internal::sdl_scancode_for_dik directly, so they need no
 * window. The last test schedules presses and releases with headless::KeyAt before reading
 * anything. It then moves the virtual clock with WaitMilliseconds and reads each key back through
 * IsKeyDown.
 */
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl/sdl_backend.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// One expected pair: a DIK number and the physical SDL key it has to map to.
struct KeyCase {
  int dik;
  SDL_Scancode scancode;
};

// Every key the game reads, plus a few of the wider set.
const KeyCase kKeyCases[] = {
    {203, SDL_SCANCODE_LEFT},     {30, SDL_SCANCODE_A},         {75, SDL_SCANCODE_KP_4},
    {200, SDL_SCANCODE_UP},       {17, SDL_SCANCODE_W},         {72, SDL_SCANCODE_KP_8},
    {205, SDL_SCANCODE_RIGHT},    {32, SDL_SCANCODE_D},         {77, SDL_SCANCODE_KP_6},
    {208, SDL_SCANCODE_DOWN},     {31, SDL_SCANCODE_S},         {80, SDL_SCANCODE_KP_2},
    {28, SDL_SCANCODE_RETURN},    {44, SDL_SCANCODE_Z},         {57, SDL_SCANCODE_SPACE},
    {156, SDL_SCANCODE_KP_ENTER}, {16, SDL_SCANCODE_Q},         {1, SDL_SCANCODE_ESCAPE},
    {45, SDL_SCANCODE_X},         {14, SDL_SCANCODE_BACKSPACE}, {83, SDL_SCANCODE_KP_PERIOD},
    {18, SDL_SCANCODE_E},         {0x0B, SDL_SCANCODE_0},       {0x1D, SDL_SCANCODE_LCTRL},
    {0x9D, SDL_SCANCODE_RCTRL},   {0xB8, SDL_SCANCODE_RALT},    {0x58, SDL_SCANCODE_F12},
    {0xD3, SDL_SCANCODE_DELETE},  {0xC9, SDL_SCANCODE_PAGEUP},  {0x37, SDL_SCANCODE_KP_MULTIPLY},
};

TEST(KeyCodes, GameKeysMapToTheirPhysicalKeys) {
  for (const KeyCase& c : kKeyCases) {
    EXPECT_EQ(plat_internal::sdl_scancode_for_dik(c.dik), c.scancode) << "DIK " << c.dik;
  }
}

TEST(KeyCodes, CodesWithoutAKeyGiveNothing) {
  // Covers negatives, zero, unmapped codes inside 0..255 and values past that range; every one has
  // to give SDL_SCANCODE_UNKNOWN.
  for (int dik : {-1, 0, 0x54, 0x55, 0xFF, 256, 100000}) {
    EXPECT_EQ(plat_internal::sdl_scancode_for_dik(dik), SDL_SCANCODE_UNKNOWN) << "DIK " << dik;
  }
}

TEST(KeyCodes, NoTwoCodesShareAKey) {
  std::set<int> seen;
  int mapped = 0;
  // Walks the whole 0..255 range. Each mapped scancode has to be new to the set, because a repeat
  // would make two codes read as the same physical key.
  for (int dik = 0; dik < 256; ++dik) {
    int scancode = plat_internal::sdl_scancode_for_dik(dik);
    if (scancode == SDL_SCANCODE_UNKNOWN) continue;
    ++mapped;
    EXPECT_TRUE(seen.insert(scancode).second) << "DIK " << dik;
  }
  EXPECT_GE(mapped, 100);   // the usual full keyboard, not only the game's keys
}

TEST(KeyCodes, ScriptedKeysAreHeldFromTheirTimeUntilReleased) {
  // Enter is held from 0 to 40 and the left arrow from 20. So at 0 only Enter reads 1, at 20 both
  // do, and at 40 only the left arrow does.
  headless::KeyAt(0, 28, true);
  headless::KeyAt(40, 28, false);
  headless::KeyAt(20, 203, true);
  EXPECT_EQ(IsKeyDown(28), 1);
  EXPECT_EQ(IsKeyDown(203), 0);
  WaitMilliseconds(20);
  EXPECT_EQ(IsKeyDown(203), 1);
  WaitMilliseconds(20);
  EXPECT_EQ(IsKeyDown(28), 0);
  EXPECT_EQ(IsKeyDown(203), 1);
  // Codes outside 0..255 read as released rather than failing.
  EXPECT_EQ(IsKeyDown(-5), 0);
  EXPECT_EQ(IsKeyDown(999), 0);
}

}  // namespace
