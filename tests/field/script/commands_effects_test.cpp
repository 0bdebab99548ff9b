// The screen effect commands run from script pages: the fade and its blocker,
// quakes, impact, thunder, rain, darkness, shade, haze, spatter and the movie.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "field/script/field_script_fixture.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// Uses the shared script fixture unchanged.
class EffectCommands : public FieldScriptTest {};

// True while a fade in either direction is running; the fade test loops until it turns false.
bool fading() { return fade_in_active != 0 || fade_out_active != 0; }

}  // namespace

// One fade line, the colour and alpha preset before it, and the step, colour, frame count and
// final alpha it should give.
struct FadeCase {
  const char* what;
  std::wstring line;
  int colour_before, alpha_before;
  int step, colour;
  // Starts at 1 for the frame in which the line runs.
  int frames;      // frames until the fade ends, counting the command's frame
  int alpha_after;
};

// The step is 255 divided by the frame count, with at least 1 frame and a step of at least 1. For
// example, 30 frames give 8, and the fade ends on its 32nd step. 1000 frames give a step of 1, so
// 255 steps plus the command's frame make 256. A word other than in or out sets only the colour,
// and no fade starts.
TEST_F(EffectCommands, FadeHoldsTheScriptUntilItEnds) {
  const std::vector<FadeCase> cases = {
      {"out over 0 frames: step 255, ends at the second step", L"fade:out,0,white", 0, 0, 255, 1, 2, 255},
      {"in over 30 frames: step 8, ends at the 32nd step", L"fade:in,30,black", 3, 255, 8, 0, 32, 0},
      {"Japanese words", L"フェード:アウト,10,赤", 0, 0, 25, 2, 11, 255},
      {"an English colour after the Japanese word keeps the colour", L"フェード:イン,10,red", 5, 255, 25, 5, 11,
       0},
      {"a Japanese colour after the English word keeps the colour", L"fade:out,5,赤", 4, 0, 51, 4, 6, 255},
      {"the last colour", L"フェード:out,1,プール色", 0, 0, 255, 7, 2, 255},
      {"negative frames count as one", L"fade:out,-5,aqua", 0, 0, 255, 6, 2, 255},
      {"more than 255 frames still step by 1", L"fade:in,1000,teal", 0, 255, 1, 7, 256, 0},
      {"neither in nor out: no fade, but the colour", L"fade:sideways,10,yellow", 0, 200, 25, 4, 1, 200},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    fade_colour = c.colour_before;
    fade_alpha = c.alpha_before;
    // Opened before the line so that the check can show the fade closes the message window.
    message_window_open = 1;
    run_first_line({c.line});
    EXPECT_EQ(fade_step, c.step);
    EXPECT_EQ(fade_colour, c.colour);
    EXPECT_EQ(message_window_open, 0);
    // The loop is capped at 1000 frames, so a fade that never ends fails the test instead of
    // hanging.
    int frames = 1;
    while (fading() && frames < 1000) {
      support::script_frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(fade_alpha, c.alpha_after);
  }
}

TEST_F(EffectCommands, FadeCoversThePictureStepByStep) {
  // Out over 4 frames steps by 63; in over 2 frames steps by 127.
  page({L"fade:out,4,white", L"fade:in,2,red", L"next"});
  field_frames(2);
  // Two steps of 63 give 126, so the screen is grey 0x7E over the black field.
  EXPECT_EQ(fade_alpha, 126);
  EXPECT_TRUE(near_colour(at(320, 240), 0xFF7E7E7Eu, 1));
  field_frames(2);
  // Four steps give 252, which is 0xFC.
  EXPECT_TRUE(near_colour(at(0, 0), 0xFFFCFCFCu, 1));
  field_frame();  // the fade passes 255: full white, and the script goes on
  EXPECT_EQ(at(639, 479), 0xFFFFFFFFu);
  EXPECT_EQ(fade_out_active, 0);
  field_frame();  // the fade-in starts at full cover in red
  // The fade-in starts at 255 and takes one step of 127 down to 128, the 0x80 red.
  EXPECT_EQ(fade_alpha, 128);
  EXPECT_TRUE(near_colour(at(320, 240), 0xFF800000u, 1));
  field_frames(2);
  EXPECT_EQ(fade_in_active, 0);
  EXPECT_EQ(at(320, 240), kBlack);
}

// Globals set before the line, and the values expected after it.
struct EffectCase {
  const char* what;
  std::wstring line;
  GlobalValues before, after;
};

// Each case starts from reset_field_state, so values not listed in before are at their reset
// values. None of these commands may start a fade.
TEST_F(EffectCommands, EffectsSetTheirRequests) {
  const std::vector<EffectCase> cases = {
      {"quake 2 is the light one", L"shakecamera:ON,1", {}, {GLOBAL_VALUE(quake2_on, 1), GLOBAL_VALUE(quake1_on, 0)}},
      {"any other second word names quake 1", L"shakecamera:ON,2", {},
       {GLOBAL_VALUE(quake1_on, 1), GLOBAL_VALUE(quake2_on, 0)}},
      {"Japanese word, lower-case on, no second word", L"カメラ振動:on", {},
       {GLOBAL_VALUE(quake1_on, 1), GLOBAL_VALUE(quake2_on, 0)}},
      {"OFF stops only the quake named", L"shakecamera:OFF,1",
       {GLOBAL_VALUE(quake1_on, 1), GLOBAL_VALUE(quake2_on, 1)},
       {GLOBAL_VALUE(quake1_on, 1), GLOBAL_VALUE(quake2_on, 0)}},
      {"neither ON nor OFF changes nothing", L"shakecamera:shake,1", {GLOBAL_VALUE(quake2_on, 1)},
       {GLOBAL_VALUE(quake2_on, 1), GLOBAL_VALUE(quake1_on, 0)}},
      {"impact", L"インパクト", {}, {GLOBAL_VALUE(impact_timer, 10)}},
      {"thunder", L"thunder", {}, {GLOBAL_VALUE(thunder_now, 1)}},
      {"rain on", L"rain:ON", {}, {GLOBAL_VALUE(rain_on, 1), GLOBAL_VALUE(rain_visible, 1)}},
      {"rain off", L"降雨:Off", {GLOBAL_VALUE(rain_on, 1), GLOBAL_VALUE(rain_visible, 1)},
       {GLOBAL_VALUE(rain_on, 0), GLOBAL_VALUE(rain_visible, 0)}},
      {"rain with another word", L"rain:yes", {GLOBAL_VALUE(rain_visible, 1)},
       {GLOBAL_VALUE(rain_on, 0), GLOBAL_VALUE(rain_visible, 1)}},
      {"script darkness", L"setdark:300,ON", {}, {GLOBAL_VALUE(light_radius, 300), GLOBAL_VALUE(darkness_mode, 2)}},
      {"OFF on a dark map gives the map's darkness back", L"暗所表現:300,OFF",
       {GLOBAL_VALUE(map_settings[0].darkness, 1), GLOBAL_VALUE(darkness_mode, 2)},
       {GLOBAL_VALUE(light_radius, 1450), GLOBAL_VALUE(darkness_mode, 1)}},
      {"OFF on a light map switches it off", L"setdark:300,OFF", {GLOBAL_VALUE(darkness_mode, 2)},
       {GLOBAL_VALUE(light_radius, 300), GLOBAL_VALUE(darkness_mode, 0)}},
      {"OFF with another darkness setting only takes the radius", L"setdark:300,OFF",
       {GLOBAL_VALUE(map_settings[0].darkness, 2), GLOBAL_VALUE(darkness_mode, 2)},
       {GLOBAL_VALUE(light_radius, 300), GLOBAL_VALUE(darkness_mode, 2)}},
      {"another word only takes the radius", L"setdark:77,dim", {GLOBAL_VALUE(darkness_mode, 1)},
       {GLOBAL_VALUE(light_radius, 77), GLOBAL_VALUE(darkness_mode, 1)}},
      {"shade 128 over 64 frames", L"maplight:128,64", {GLOBAL_VALUE(keep_shade_on_entry, 1)},
       {GLOBAL_VALUE(map_shade_target, 12800), GLOBAL_VALUE(map_shade_step, 200),
        GLOBAL_VALUE(keep_shade_on_entry, 0)}},
      {"0 frames: the whole way in one step", L"マップ明度:128,0", {},
       {GLOBAL_VALUE(map_shade_target, 12800), GLOBAL_VALUE(map_shade_step, 12800)}},
      {"negative frames count as one", L"maplight:0,-3", {GLOBAL_VALUE(map_shade, 25500)},
       {GLOBAL_VALUE(map_shade_target, 0), GLOBAL_VALUE(map_shade_step, -25500)}},
      {"the step truncates toward zero", L"maplight:0,7", {GLOBAL_VALUE(map_shade, 100)},
       {GLOBAL_VALUE(map_shade_step, -14)}},
      {"a huge level saturates the target and the step", L"maplight:99999999,1", {GLOBAL_VALUE(map_shade, -25500)},
       {GLOBAL_VALUE(map_shade_target, INT_MAX), GLOBAL_VALUE(map_shade_step, INT_MAX)}},
      {"a huge negative level too", L"maplight:-99999999,1", {GLOBAL_VALUE(map_shade, 25500)},
       {GLOBAL_VALUE(map_shade_target, INT_MIN), GLOBAL_VALUE(map_shade_step, INT_MIN)}},
      {"haze at the top", L"haze:ON,U", {}, {GLOBAL_VALUE(haze_mode, 1), GLOBAL_VALUE(haze_timer, 30)}},
      {"haze at the bottom", L"白霧:on,下", {}, {GLOBAL_VALUE(haze_mode, 2), GLOBAL_VALUE(haze_timer, 30)}},
      {"sunrise", L"haze:ON,夕焼け上", {}, {GLOBAL_VALUE(haze_mode, 3)}},
      {"sunset", L"haze:ON,sunset", {}, {GLOBAL_VALUE(haze_mode, 4)}},
      {"an unknown kind keeps the mode", L"haze:ON,left", {GLOBAL_VALUE(haze_mode, 2)},
       {GLOBAL_VALUE(haze_mode, 2), GLOBAL_VALUE(haze_timer, 30)}},
      {"OFF clears it with a transition", L"haze:OFF,U", {GLOBAL_VALUE(haze_mode, 3)},
       {GLOBAL_VALUE(haze_mode, 0), GLOBAL_VALUE(haze_timer, 30)}},
      {"any other first word clears it too", L"haze:maybe,U", {GLOBAL_VALUE(haze_mode, 3)},
       {GLOBAL_VALUE(haze_mode, 0)}},
      {"spatter", L"血しぶき", {}, {GLOBAL_VALUE(blood_spatter, 1)}},
      {"movie", L"movie", {}, {GLOBAL_VALUE(movie_request, 1)}},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_field_state();
    set_globals(c.before);
    run_first_line({c.line});
    expect_globals(c.after);
    EXPECT_EQ(fading(), false);
  }
}

// kMapCount is one past the last map entry, so no map darkness is read: OFF takes only the radius
// and keeps the mode.
TEST_F(EffectCommands, SetdarkOffOnAMapNumberOutsideTheTableKeepsTheMode) {
  shown_map = kMapCount;
  darkness_mode = 2;
  run_first_line({L"setdark:50,OFF"});
  EXPECT_EQ(light_radius, 50);
  EXPECT_EQ(darkness_mode, 2);
}

// 128 over 64 frames steps by 200 from 0, so 63 frames give 12600. The 64th frame reaches 12800,
// and later frames stay there.
TEST_F(EffectCommands, MaplightBringsTheShadeToItsTargetOverItsFrames) {
  map_shade = 0;
  page({L"maplight:128,64", L"next"});
  field_frames(63);
  EXPECT_EQ(map_shade, 12600);
  field_frame();
  EXPECT_EQ(map_shade, 12800);
  field_frames(3);
  EXPECT_EQ(map_shade, 12800);
}
