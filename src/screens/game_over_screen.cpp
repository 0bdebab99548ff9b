// The game-over screen: a rippling background, the trembling title plate, the
// game-over song, a hand print and blood prints, then a fade to red and the title.
#include <string>

#include "platform/platform.h"
#include "runtime/input.h"
#include "runtime/screen_loop.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/game_over_screen.h"
#include "screens/row_wave.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kBackSlot = 1;
constexpr int kPlateSlot = 2;
constexpr int kHandSlot = 3;
constexpr int kBloodSlot = 4;
constexpr int kPlate = 300;          // frame and sprite
constexpr int kHand = 250;           // frame and sprite
constexpr int kBlood = 251;          // frame; prints on sprites 251 and up
constexpr int kGameOverSound = 11;
constexpr int kCentreX = 320, kCentreY = 240;
constexpr int kHandX = 480;
constexpr int kSteadyScale = 255;
constexpr int kHandScaleStep = 80;
constexpr int kHandScaleMax = 400;

// step handles only these four values; the counter drives the moves between them.
enum State { kFadeIn = 0, kTremble = 1, kHold = 5, kFadeToRed = 6 };

// Built fresh for each showing; game_over_twitch and game_over_hand_scale are globals and are not
// reset here.
struct Showing {
  int state = kFadeIn;
  int counter = 0;            // A
  // The black cover starts opaque and drops by 2 per frame, so the fade-in takes 128 frames (255
  // down to -1).
  int cover = 255;            // F
  int wave = 0;               // P
  int prints = 0;
  int hand_frames = 0;        // H
  bool sound_played = false;
};

void plate_steady() {
  sprite_set_scale(kPlate, kSteadyScale, kSteadyScale);
  sprite_set_pos(kPlate, kCentreX, kCentreY);
}

// Returns 0 for n below 2, which avoids a modulo by zero once r reaches 0 or goes negative.
int random_below(int n) { return n >= 2 ? crt_rand() % n : 0; }

void set_up() {
  sprites_delete_all();
  sound_stop(kSoundAmbience);

  graph_load(kBackSlot, L"system_graphic/end_back.png");
  wave_rows_setup(kBackSlot);

  graph_load(kPlateSlot, L"system_graphic/badend.png");
  frame_cut(kPlate, kPlateSlot, 0, 0, 512, 128);
  // An ending without a hand of its own leaves the slot empty: no hand is drawn.
  const int hand = game_over_hand_number(ending_number);
  graph_free(kHandSlot);
  if (hand >= 0) graph_load(kHandSlot, wformat(L"system_graphic/hand%d.png", hand).c_str());
  frame_cut(kHand, kHandSlot, 0, 0, 256, 256);
  graph_load(kBloodSlot, L"system_graphic/save_blood2.png");
  frame_cut(kBlood, kBloodSlot, 0, 0, 32, 32);

  sound_load(L"BGM/MOTH-PC-GAMEOVER.ogg", kSoundMusic);
  sound_play(kSoundMusic, 1);
  sound_set_volume(kSoundMusic, music_max_volume / 1000);
}

void tremble(Showing& g) {
  // From 0 in steps of 4, the counter passes 255 after 64 frames and the plate moves on to hold.
  g.counter += 4;
  const int r = 255 - g.counter;
  const int u1 = random_below(r);
  const int u2 = random_below(r);
  // The jitter narrows as r shrinks: at counter 4, r is 251 and u1 runs 0 to 250, so the x scale
  // ranges from 255-625 to 255+625.
  sprite_set_scale(kPlate, 255 + 5 * (u1 - r / 2), 5 * (u2 - r / 2 + 51));
}

void hand_and_blood(Showing& g) {
  if (!g.sound_played) {
    sound_play(kGameOverSound, 1);
    g.sound_played = true;
  }
  // Endings from 5 on draw the hand mirrored, matching game_over_hand_number's 9 - ending.
  const bool mirrored = ending_number >= 5;
  if (game_over_hand_number(ending_number) >= 0) {
    Sprite* s = sprite_place(kHand, kHand, mirrored ? kSpriteCentred | kSpriteMirror : kSpriteCentred, kHandX,
                             kCentreY + g.hand_frames / 10);
    if (s != nullptr) s->blend = kSpriteBlendAdd;
  }
  ++g.hand_frames;
  // The hand grows by 80 each frame until it reaches 400.
  game_over_hand_scale += kHandScaleStep;
  if (game_over_hand_scale > kHandScaleMax) game_over_hand_scale = kHandScaleMax;
  sprite_set_scale(kHand, game_over_hand_scale, game_over_hand_scale);

  // The counter runs 1, 5, 9 and so on in hold, and this code starts at 801, so prints are made at
  // 801, 805, 809, 813 and 817: five prints on sprites 251 to 255.
  if (g.counter < 820) {
    const int sprite = kBlood + g.prints;
    const int x = crt_rand() % 640;
    const int y = crt_rand() % 480;
    const int scale = crt_rand() % 320 + 256;
    if (Sprite* s = sprite_place(sprite, kBlood, kSpriteCentred, x, y)) s->blend = kSpriteBlendAdd;
    sprite_set_scale(sprite, scale, scale);
    ++g.prints;
  }
}

void hold(Showing& g) {
  g.counter += 4;
  // Once a twitch's frames run out during hold, the plate goes back to the centre at full size.
  if (--game_over_twitch < 0) {
    plate_steady();
    game_over_twitch = 0;
  }
  if (g.counter > 800) hand_and_blood(g);
  // From 1 in steps of 4, this comes after about 375 frames of hold.
  if (g.counter > 1500) {
    g.counter = 1;
    g.state = kFadeToRed;
    plate_steady();
  }
}

// Now and then the plate jumps somewhere for a few frames.
void twitch() {
  // While the countdown lasts, the plate stays where it jumped.
  if (--game_over_twitch >= 0) return;
  // A 1-in-40 chance per frame; a jump lasts 0 to 9 further frames.
  if (crt_rand() % 40 == 1) {
    const int x = crt_rand() % 640;
    const int y = crt_rand() % 480;
    const int sx = crt_rand() % 1024;
    const int sy = crt_rand() % 1024;
    sprite_set_pos(kPlate, x, y);
    sprite_set_scale(kPlate, sx, sy);
    game_over_twitch = crt_rand() % 10;
  } else {
    plate_steady();
    game_over_twitch = 0;
  }
}

// One state step; false once the screen is over (that frame is not drawn).
bool step(Showing& g) {
  switch (g.state) {
    case kFadeIn:
      g.cover -= 2;
      if (g.cover < 0) {
        g.cover = 0;
        g.state = kTremble;
        sprite_place(kPlate, kPlate, kSpriteCentred, kCentreX, kCentreY);
      }
      break;
    case kTremble:
      tremble(g);
      if (g.counter > 255) {
        g.counter = 1;
        g.state = kHold;
        // Called at once so the first hold frame is not lost at the change.
        hold(g);
      }
      break;
    case kHold:
      hold(g);
      break;
    case kFadeToRed:
      g.counter += 1;
      // The red cover's alpha follows the counter from 1 up to 255.
      g.cover = g.counter;
      twitch();
      if (g.counter > 255) return false;
      break;
  }
  return true;
}

}  // namespace

int game_over_hand_number(int ending) {
  // Ending 3 gives 3, ending 7 gives 2, and ending 10 gives -1, which is out of range and so stays
  // -1.
  const int hand = ending < 5 ? ending : 9 - ending;
  return hand >= 0 && hand < kGameOverHandCount ? hand : -1;
}

void game_over_screen() {
  set_up();
  Showing g;
  for (;;) {
    input_poll();
    offscreen_begin(16, 16, 16);
    if (!step(g)) break;
    ++g.wave;
    wave_rows_place(g.wave, 255);
    sprites_draw(1, 0, kDrawStepFades);
    // The cover is red only in the last state and black in all the others.
    if (g.state == kFadeToRed) {
      cover_screen(255, 0, 0, g.cover);
    } else {
      cover_screen(0, 0, 0, g.cover);
    }
    screen_frame_end();
  }
  // Nothing is left on screen, and the title is requested on the way out.
  sprites_delete_all();
  title_request = 1;
}
