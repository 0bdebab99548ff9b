// The field pass: once per field frame it draws the map, the characters, the
// effects, the windows and the text into the off-screen picture, and advances
// everything that animates with the picture.  With the "fpsmode" option on only
// every second call redraws the picture; the animation advances on every call.
#include "field/field.h"
#include "field/render/field_render.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/screen_loop.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kWindowSprites = 59;     // sprites 1 to 59: portraits, windows, haze excluded

// Step 1: decides whether this call redraws the picture and, if so, clears it.
void begin_frame() {
  frame_drawn = 0;
  bool drawn = fps_mode == 0;
  if (++frame_parity >= 2) {
    frame_parity = 0;
    drawn = true;
  }
  if (!drawn) return;
  frame_drawn = 1;
  offscreen_begin(0, 0, 0);
}

}  // namespace

void draw_field() {
  begin_frame();
  if (frame_drawn == 1) draw_ground_tiles();
  step_chip_animation();
  update_shade();
  build_draw_list();
  make_character_sprites();
  update_haze();
  update_rain();
  update_blood_spatter();
  update_light_effects();
  if (frame_drawn == 1) draw_upper_layer();
  redraw_over_player();
  step_light_pulse();
  update_darkness();
  place_light_effects();
  update_pictures();
  draw_captions();
  set_up_windows();
  draw_haze();
  draw_screen_fade();
  update_time_limit_clock();
  update_nametag_notice();
  if (frame_drawn == 1) sprites_draw(1, kWindowSprites, kDrawStepFades);
  sprites_draw(kFirstSpatterSprite, kSpatterSprites, kDrawOnly);
  draw_message_text();
  draw_skip_icon();
  draw_choice_texts();
}
