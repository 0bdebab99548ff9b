// Overlays and effects of the field pass: haze, rain, blood spatter, the light
// effects of events, darkness around the player, pictures, captions and the
// coloured screen fade.
#include <algorithm>
#include <cstdint>

#include "field/render/captions.h"
#include "field/render/field_render.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/display.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// The haze alpha moves 4 per call toward its maximum (64 for fog, 96 for sun fog) while a mode is
// set, and toward 0 in mode 0. Fog takes 16 calls to fully appear.
constexpr int kHazeStep = 4;
constexpr int kFogFrame = 50;
constexpr int kSunFogFrame = 3;
constexpr std::int32_t kFogAlphaMax = 64;
constexpr std::int32_t kSunFogAlphaMax = 96;
// Modes 2 and 4 put the haze image at y 256 and turn it upside down.
constexpr int kLowerHalfY = 256;

constexpr int kRainFrames = 3;
constexpr int kFirstRainFrame = 47;
// The rain image changes every 4th call and cycles through frames 47, 48 and 49.
constexpr int kRainFramesPerView = 4;
// The rain is placed at camera modulo 256, minus 256, so its 256-pixel pattern keeps pace with the
// camera. Example: camera_x 300 gives 44 - 256 = -212.
constexpr int kRainTile = 256;

constexpr int kSplashFrame = 516;
constexpr int kDropFrame = 517;
constexpr int kSplashSlot = 16;
constexpr int kDropSlot = 17;
// The splash frame is a 128-pixel square and the drop frame a 32-pixel square, both cut from their
// slots at the pen's corner (0, 0).
constexpr int kSplashSize = 128;
constexpr int kDropSize = 32;
// 512 is twice the size, so 720 draws the splash at about 2.8 times.
constexpr std::int32_t kSplashScale = 720;
// The fade starts above 255, so for the first 25 calls it is drawn at 255. It then loses 4 per
// call and is deleted on the 89th call (355 - 356 = -1).
constexpr std::int32_t kSpatterStartAlpha = 355;
constexpr std::int32_t kSpatterFade = 4;
constexpr int kSpatterDrops = 5;

// Effects 1 to 4 use frames 54 to 57.
constexpr int kFirstEffectFrame = 53;      // effect k (1 to 4) uses frame 53 + k
constexpr int kLastEffect = 4;
constexpr int kLightPulseFrames = 4;
constexpr int kLightSprites = 151;         // sprites 600 to 750 are drawn
// A light at a position outside these bounds has its "on" flag cleared after it is placed.
constexpr int kLightLeft = -64, kLightRight = 1024, kLightTop = -64, kLightBottom = 544;

constexpr int kDarkFrame = 46;
constexpr std::int64_t kDarkBaseScale = 512;
// While the pulse is 1 the darkness grows by 30 scale units.
constexpr std::int64_t kDarkPulse = 30;
// The player's screen x is raised to at least 192 before snapping.
constexpr std::int64_t kDarkMinX = 192;
constexpr std::uint8_t kDarkGrey = 3;

constexpr int kPictureSprites = 100;       // sprites 850 to 949 are drawn
// Picture alphas are held in thousandths: 255000 / 1000 = 255.
constexpr std::int32_t kPictureOpaque = 255000;

// Screen coordinates for boxes reaching past the picture, kept inside a range
// the drawing operations take without overflow.
int box_coord(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -65536, 65536)); }

// A sprite made afresh on a frame at (x, y); null when it couldn't be made.
Sprite* fresh_sprite(int sprite, int frame, int x, int y) {
  // A sprite that can't be placed gives null, and every caller checks for it.
  if (!sprite_place(sprite, frame, x, y)) return nullptr;
  return sprites[sprite].get();
}

// The player's position on the screen (x at the middle of the tile), snapped
// to the darkness image's grid.
std::int64_t snap(std::int64_t v) { return (10 * v / 16) * 16 / 10; }

struct Colour {
  std::uint8_t r, g, b;
};
// Indexed by fade_colour from 0 to 7. Any other index keeps the previous fill colour.
constexpr Colour kFadeColours[] = {
    {0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0}, {0, 0, 255},     {0, 255, 255}, {64, 72, 64},
};

}  // namespace

void update_haze() {
  haze_alpha += haze_mode != 0 ? kHazeStep : -kHazeStep;
  Sprite* s = nullptr;
  switch (haze_mode) {
    case 0:
      // haze_timer is zeroed whenever the alpha hits either bound, so in mode 0 the sprite is
      // deleted once the fade-out reaches 0.
      if (haze_timer == 0) sprite_delete(kHazeSprite);
      break;
    case 1:
    case 2:
      // The haze sprite is placed again on every call and its size, blend and flip are set again
      // each time.
      s = fresh_sprite(kHazeSprite, kFogFrame, 0, haze_mode == 2 ? kLowerHalfY : 0);
      haze_alpha_max = kFogAlphaMax;
      break;
    case 3:
    case 4:
      s = fresh_sprite(kHazeSprite, kSunFogFrame, 0, haze_mode == 4 ? kLowerHalfY : 0);
      if (s != nullptr) s->blend = kSpriteBlendAdd;
      haze_alpha_max = kSunFogAlphaMax;
      break;
    default:
      break;
  }
  if (s != nullptr) {
    s->scale_x = s->scale_y = kDoubleScale;
    if (haze_mode == 2 || haze_mode == 4) s->flags = kSpriteUpsideDown;
  }
  if (haze_alpha < 0) {
    haze_alpha = 0;
    haze_timer = 0;
  } else if (haze_alpha > haze_alpha_max) {
    haze_alpha = haze_alpha_max;
    haze_timer = 0;
  }
  // The alpha is set even on calls where the sprite was just deleted.
  sprite_set_alpha(kHazeSprite, haze_alpha);
}

void update_rain() {
  count_up(rain_counter);
  if (rain_visible == 1 && rain_counter >= kRainFramesPerView) {
    rain_phase = rain_phase + 1 >= kRainFrames ? 0 : rain_phase + 1;
    rain_counter = 0;
    Sprite* s = fresh_sprite(kRainSprite, kFirstRainFrame + rain_phase, camera_x % kRainTile - kRainTile,
                             camera_y % kRainTile - kRainTile);
    if (s != nullptr) s->blend = kSpriteBlendAdd;
  }
  // Turning rain off deletes its sprite on that same call, but the counter keeps counting.
  if (rain_visible != 1) sprite_delete(kRainSprite);
}

void update_blood_spatter() {
  // Any nonzero value defines both frames, but only 1 makes a burst. The value is then zeroed, so
  // each 1 gives exactly one burst.
  if (blood_spatter != 0) {
    pen_x = 0;
    pen_y = 0;
    frame_define(kSplashFrame, kSplashSlot, kSplashSize, kSplashSize);
    frame_define(kDropFrame, kDropSlot, kDropSize, kDropSize);
  }
  if (blood_spatter == 1) {
    // The splash centre falls in x 120 to 519 and y 140 to 339.
    const int x0 = crt_rand() % 400 + 120;
    const int y0 = crt_rand() % 200 + 140;
    // Free spatter slots are searched from 821. A result of 0 or less means no slot, and that
    // piece is skipped.
    int s = sprite_find_free(kFirstSpatterSprite);
    if (Sprite* splash = s > 0 ? fresh_sprite(s, kSplashFrame, x0, y0) : nullptr) {
      splash->flags = kSpriteCentred;
      splash->scale_x = splash->scale_y = kSplashScale;
      sprite_fade_alpha[s] = kSpatterStartAlpha;
    }
    for (int k = 0; k < kSpatterDrops; ++k) {
      const int a = crt_rand() % 400;
      const int b = crt_rand() % 400;
      const int c = crt_rand() % 400;
      s = sprite_find_free(kFirstSpatterSprite);
      // Each of the 5 drops lands between -150 and +249 of the splash centre, at a scale of 0 to
      // 798.
      if (Sprite* drop = s > 0 ? fresh_sprite(s, kDropFrame, x0 + a - 150, y0 + b - 150) : nullptr) {
        drop->scale_x = drop->scale_y = 2 * c;
        sprite_fade_alpha[s] = kSpatterStartAlpha;
      }
    }
    blood_spatter = 0;
  }
  // Every spatter slot fades each call, whether or not it holds a piece, and is deleted once its
  // value goes below 0.
  for (int i = kFirstSpatterSprite; i < kFirstSpatterSprite + kSpatterSprites; ++i) {
    sprite_set_alpha(i, std::min(sprite_fade_alpha[i], 255));
    sprite_fade_alpha[i] -= kSpatterFade;
    if (sprite_fade_alpha[i] < 0) {
      sprite_fade_alpha[i] = 0;
      sprite_delete(i);
    }
  }
}

void update_light_effects() {
  for (int k = 0; k < kEventsPerMap; ++k) {
    // Disabled events are skipped, so their "on" flag and position stay as they were.
    if (event_enabled_snapshot[k] == 0) continue;
    const std::int32_t effect = event_states[k].effect;
    // Only the four effect images exist; any other value shows no light.
    if (effect < 1 || effect > kLastEffect) {
      effect_sprite_on[k] = 0;
      continue;
    }
    // x is moved 16 pixels right of the event's position. Both coordinates are relative to the
    // camera.
    const ScreenPoint at{clamped_difference(static_cast<std::int64_t>(event_pos[k].x) + 16, camera_x),
                         clamped_difference(event_pos[k].y, camera_y)};
    effect_sprite_pos[k] = at;
    if (Sprite* s = fresh_sprite(kFirstLightSprite + k, kFirstEffectFrame + effect, at.x, at.y)) {
      s->flags = kSpriteCentred;
      s->blend = kSpriteBlendAdd;
      // The pulse widens the light by 3 scale units.
      s->scale_x = s->scale_y = kDoubleScale + 3 * light_pulse;
      // event_alpha is in thousandths, like the picture alphas.
      s->alpha = event_alpha[k] / 1000;
    }
    effect_sprite_on[k] = 1;
  }
}

void step_light_pulse() {
  // The pulse flips between 0 and 1 every 4 calls.
  if (++light_pulse_counter >= kLightPulseFrames) {
    light_pulse_counter = 0;
    light_pulse = light_pulse == 0 ? 1 : 0;
  }
}

void update_darkness() {
  // Example: light_radius 0 with the pulse on gives 512 + 30 = 542.
  const std::int64_t radius = static_cast<std::int64_t>(light_radius) + kDarkBaseScale + kDarkPulse * light_pulse;
  // Snapping rounds down to a 1.6-pixel grid: 205 gives 2050 / 16 = 128, then 2048 / 10 = 204.
  const std::int64_t px = snap(std::max<std::int64_t>(static_cast<std::int64_t>(player_x) - camera_x + 16, kDarkMinX));
  const std::int64_t py = snap(static_cast<std::int64_t>(player_y) - camera_y);
  // The sprite is made at the pen position. Mode 1 moves it to the screen centre, mode 2 to the
  // player, and any other mode leaves it at the pen.
  if (Sprite* s = fresh_sprite(kDarknessSprite, kDarkFrame, pen_x, pen_y)) {
    s->flags = kSpriteCentred;
    s->scale_x = s->scale_y = static_cast<std::int32_t>(std::clamp<std::int64_t>(radius, 0, INT32_MAX));
    if (darkness_mode == 1) {
      s->x = kScreenWidth / 2;
      s->y = kScreenHeight / 2;
    } else if (darkness_mode == 2) {
      s->x = box_coord(px);
      s->y = box_coord(py);
    }
  }
  if (frame_drawn != 1) return;
  // Rain is drawn here, before the darkness, so the darkness covers it.
  sprites_draw(kRainSprite, 1, kDrawOnly);
  if (darkness_mode == 0 || thunder_flash != 0) return;
  sprites_draw(kDarknessSprite, 1, kDrawOnly);
  // The boxes leave a square of half-side radius / 4 around the player. Example: radius 512 and py
  // 240 darken everything above y 112 and below y 368.
  const std::int64_t h = (radius * 128 / 256) / 2;
  fill_colour = FillColour{kDarkGrey, kDarkGrey, kDarkGrey, 255};
  fill_box(0, 0, kScreenWidth, box_coord(py - h));
  fill_box(0, box_coord(py + h), kScreenWidth, kScreenHeight);
  fill_box(0, 0, box_coord(px - h), kScreenHeight);
  fill_box(box_coord(px + h), 0, kScreenWidth, kScreenHeight);
}

void place_light_effects() {
  for (int k = 0; k < kEventsPerMap; ++k) {
    const int sprite = kFirstLightSprite + k;
    const ScreenPoint at = effect_sprite_pos[k];
    if (effect_sprite_on[k] != 0) {
      sprite_set_pos(sprite, at.x, at.y);
    } else {
      sprite_delete(sprite);
    }
    // The flag is cleared after this call's placement. update_light_effects sets it again on its
    // next call for any enabled event with an effect. A skipped event keeps the cleared flag, so
    // its sprite is deleted next call.
    if (at.x < kLightLeft || at.x > kLightRight || at.y < kLightTop || at.y > kLightBottom) effect_sprite_on[k] = 0;
  }
  if (frame_drawn == 1) sprites_draw(kFirstLightSprite, kLightSprites, kDrawOnly);
}

void update_pictures() {
  PictureSlots& p = picture_slots;
  for (int j = 0; j < kPictureSlotCount; ++j) {
    const int sprite = kFirstPictureSprite + j;
    if (p.in_use[j] != 1) {
      sprite_delete(sprite);
      continue;
    }
    // Slot j uses sprite 850 + j and also frame 850 + j.
    Sprite* s = fresh_sprite(sprite, kFirstPictureSprite + j, p.pos[j].x, p.pos[j].y);
    if (s != nullptr) s->scale_x = s->scale_y = std::max(p.zoom[j], 0);
    count_up(p.timer[j]);
    if (p.state[j] == 0) {
      // State 0 fades in at fade_in_step per call. Example: a step of 5000 passes 255000 on the
      // 52nd call (260000), and the picture then moves to the hold state.
      const std::int64_t alpha = static_cast<std::int64_t>(p.fade_in_step[j]) * p.timer[j];
      p.alpha[j] = static_cast<std::int32_t>(std::clamp<std::int64_t>(alpha, INT32_MIN, INT32_MAX));
      if (alpha > kPictureOpaque || text_skipping != 0) {
        p.alpha[j] = kPictureOpaque;
        p.state[j] = 1;
        p.timer[j] = 0;
      }
    }
    if (p.state[j] == 1) {
      // A positive hold waits until the timer passes it. A hold of -1 waits for the accept press.
      // Any other hold value leaves the picture in state 1 here.
      if (p.hold_frames[j] > 0) {
        p.alpha[j] = kPictureOpaque;
        if (p.timer[j] > p.hold_frames[j] || text_skipping != 0) {
          p.timer[j] = 0;
          p.state[j] = 2;
        }
      } else if (p.hold_frames[j] == -1 && input_state.accept_pressed == 1) {
        p.alpha[j] = kPictureOpaque;
        p.timer[j] = 0;
        p.state[j] = 2;
      }
    }
    if (p.state[j] == 2) {
      // The fade-out takes fade_out_step from 255000 per call. When it goes below 0, or text is
      // skipping, the slot is freed and the sprite is deleted on the next call.
      const std::int64_t alpha = kPictureOpaque - static_cast<std::int64_t>(p.fade_out_step[j]) * p.timer[j];
      p.alpha[j] = static_cast<std::int32_t>(std::clamp<std::int64_t>(alpha, 0, kPictureOpaque));
      if (alpha < 0 || text_skipping != 0) {
        p.alpha[j] = 0;
        p.in_use[j] = 0;
      }
    }
    if (s != nullptr) sprite_set_alpha(sprite, p.alpha[j] / 1000);
  }
  if (frame_drawn == 1) sprites_draw(kFirstPictureSprite, kPictureSprites, kDrawOnly);
}

void draw_captions() {
  // Caption slot 0 is never drawn here.
  for (int n = 1; n < kSubtitleSlots; ++n)
    if (const Subtitle* caption = subtitles[n].get()) text_draw_at(caption->text, caption->x, caption->y, 0);
  // Skipping text throws away every queued fading caption.
  if (text_skipping != 0) fadesub_queue.clear();
  if (fadesub_queue.empty()) return;
  FadeSubtitle& front = fadesub_queue.front();
  // Only the front fading caption is stepped and drawn. A value of 255 means it is invisible at
  // this step, and it is removed once its state reaches 0.
  const int t = step_fade_subtitle(front);
  if (t != 255) text_draw_at(front.text, front.x, front.y, t);
  if (front.state == 0) fadesub_queue.pop_front();
}

void draw_haze() {
  if (frame_drawn == 1) sprites_draw(kHazeSprite, 1, kDrawOnly);
}

void draw_screen_fade() {
  if (fade_colour >= 0 && fade_colour < static_cast<int>(std::size(kFadeColours))) {
    const Colour c = kFadeColours[fade_colour];
    fill_colour = FillColour{c.r, c.g, c.b, static_cast<std::uint8_t>(std::clamp(fade_alpha, 0, 255))};
  }
  // The colour is clamped to 255, but any nonzero fade_alpha still fills the whole screen.
  if (fade_alpha != 0) fill_box(0, 0, kScreenWidth, kScreenHeight);
}
