// The title screen's pictures: the maker's logo, the background and title drawn
// row by row so that each row can wave on its own, the row tints of the main
// menu, the blinking highlight, the prompt and the unlock-notice plate.
#include <algorithm>
#include <cmath>

#include "runtime/bitmap_text.h"
#include "runtime/input.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/row_wave.h"
#include "screens/title_parts.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kLogoX = 320, kLogoY = 240;
constexpr int kLogoSize = 256;
constexpr int kTitleRowWidth = 653;
// Sprite scales count 256 as 1.0.
constexpr int kDoubleScale = 512;      // 2.0
// 20480 / 256 gives the 80.0.
constexpr int kTintScaleX = 20480;     // 80.0: a 16-pixel strip fills the screen
constexpr int kTintStep = 10;
constexpr int kPlateY = 240;
// The three notice lines are 26 pixels apart, with the plate centred on y 240.
constexpr int kNoticeLineY[kTitleNoticeLines] = {210, 236, 262};
constexpr int kPlateSteps = 32;        // the plate fades over 33 frames
constexpr int kBlinkFrames = 2;
constexpr int kPulseHalf = 64;
constexpr int kPulseCycle = 128;

bool accept_held() { return input_state.accept_held != 0; }

// The title's wave, in single precision as the picture has always been drawn:
// sin(phase / 256 turns) times the amplitude, truncated, never reaching it.
int title_wave(int phase, int amplitude) {
  // An amplitude of 0 means the wave has settled. This happens once intro_timer reaches 255 in
  // title_place_picture.
  if (amplitude == 0) return 0;
  const float pi = static_cast<float>(M_PI);
  const float angle = static_cast<float>(phase) / 256.0f * 2.0f * pi;
  int x = static_cast<int>(std::sin(angle) * static_cast<float>(amplitude));
  // sin can round to exactly 1 in single precision. Example: phase 64 is a quarter turn, and
  // amplitude 255 then gives 255, which is clamped to 254.
  if (x == amplitude) x = amplitude - 1;
  if (x == -amplitude) x = -amplitude + 1;
  return x;
}

void draw_notice_lines(int transparency) {
  // 255 means fully transparent, so nothing is drawn.
  if (transparency == 255) return;
  for (int i = 0; i < kTitleNoticeLines; ++i) {
    const std::wstring& line = title_run.notice_lines[i];
    text_set(line);
    // This centres the line on 640 pixels, assuming 10 pixels per character. "is now available for
    // play." has 26 characters, giving (64 - 26) * 5 = 190.
    pen_x = (64 - static_cast<int>(line.size())) * 5;
    pen_y = kNoticeLineY[i];
    text_draw(transparency);
  }
}

}  // namespace

// Both ends are included: 514 to 523 deletes ten sprites.
void delete_sprites(int first, int last) {
  for (int n = first; n <= last; ++n) sprite_delete(n);
}

void title_load_pictures() {
  graph_load(kTitleBackSlot, L"system_graphic/title_back_mask.png");
  wave_rows_setup(kTitleBackSlot);

  // Frames 241-480 are the title picture's rows 0-239, each one pixel high. The rows are only cut
  // when the picture loaded.
  if (graph_load(kTitlePictureSlot, L"system_graphic/title_new.png") > 0) {
    for (int n = kTitleRowFirst; n < kTitleRowFirst + kTitleRows; ++n)
      frame_cut(n, kTitlePictureSlot, 0, n - kTitleRowFirst, kTitleRowWidth, 1);
  }
  for (int n = kTitleRowFirst; n < kTitleRowFirst + kTitleRows; ++n) {
    // Every row sprite starts at y 1000. title_place_picture later sets each row's position.
    sprite_place(n, n, kSpriteCentred, 0, 1000);
  }
  frame_cut(kTitleOverlay, kTitlePictureSlot, 750, 190, 253, 57);
  // The highlight is drawn at double size and added onto the picture. It starts invisible until
  // title_blink_overlay gives it alpha.
  if (Sprite* s = sprite_place(kTitleOverlay, kTitleOverlay, 0, 750, 190)) {
    s->scale_x = s->scale_y = kDoubleScale;
    s->blend = kSpriteBlendAdd;
    s->alpha = 0;
  }

  graph_load(kTitleBarSlot, L"system_graphic/select_line_red.png");
  // The selector bar is made of an 8-pixel left end, a 16-pixel middle and an 8-pixel right end.
  frame_cut(kSelectorBarFirst, kTitleBarSlot, 0, 0, 8, 16);
  frame_cut(kSelectorBarFirst + 1, kTitleBarSlot, 8, 0, 16, 16);
  frame_cut(kSelectorBarFirst + 2, kTitleBarSlot, 24, 0, 8, 16);
  graph_load(kTitleLogoSlot, L"system_graphic/emberlyn.png");
  frame_cut(kTitleLogo, kTitleLogoSlot, 0, 0, kLogoSize, kLogoSize);
  graph_load(kTitleMarkerSlot, L"system_graphic/title_hosi.png");
  graph_load(kTitleMarker2Slot, L"system_graphic/title_hosi_2.png");
  for (int k = 0; k < 3; ++k) {
    // Frames 504-506 come from the first marker sheet and 520-522 from the second, three 32-pixel
    // cells each.
    frame_cut(kMarkerCleared + k, kTitleMarkerSlot, 32 * k, 0, 32, 32);
    frame_cut(kMarkerSeenAlt + k, kTitleMarker2Slot, 32 * k, 0, 32, 32);
  }
  graph_load(kTitlePlateSlot, L"system_graphic/message_window.png");
  frame_cut(kTitlePlateFrame, kTitlePlateSlot, 0, 0, 640, 128);
  for (int k = 0; k < kTitleTintCount; ++k)
    frame_cut(kTitleTintFirst + k, kTitleBackSlot, 400 + 8 * k, 0, 16, 240);
  frame_cut(kTitlePromptSprite, kTitlePictureSlot, 654, 0, 248, 30);
  frame_cut(kTitleBottomLineSprite, kTitlePictureSlot, 0, 235, 452, 22);
}

void title_draw_tints() {
  const int s = title_run.state;
  if ((s >= kTitleFadeIn && s <= kTitleLeaveSuspend) || s == kTitleConfiguration) {
    for (int k = 0; k < kTitleTintCount; ++k) {
      Sprite* tint = sprite_place(kTitleTintFirst + k, kTitleTintFirst + k, 0, 0, 0);
      int& alpha = title_run.tint_alpha[k];
      // The hovered row's tint rises 10 per frame and every other tint falls 10, clamped to 0-255.
      // A full change takes 26 frames. The alpha changes even when its sprite could not be placed.
      alpha = title_hover == k ? std::min(alpha + kTintStep, 255) : std::max(alpha - kTintStep, 0);
      if (tint == nullptr) continue;
      tint->scale_x = kTintScaleX;
      tint->scale_y = kDoubleScale;
      tint->alpha = alpha;
    }
    sprites_draw(kTitleTintFirst, kTitleTintCount, kDrawStepFades);
  }
  // The tints are placed again every frame and deleted after drawing. Outside the picture states
  // only the deletion runs.
  sprites_delete8(kTitleTintFirst);
}

void title_logo_step() {
  TitleRun& t = title_run;
  if (t.state == kTitleBlackPause) {
    t.title_counter += 4;
    // The black pause lasts 65 frames, until the counter passes 256. It then falls through into
    // the first logo frame.
    if (t.title_counter <= 256) return;
    sound_play(kTitleSongFirst, 1);
    t.title_counter = 0;
    t.state = kTitleLogoIn;
  }
  int alpha;
  switch (t.state) {
    case kTitleLogoIn:
      // The logo fades in over 64 frames (alpha 0 to 252), stays for 256 frames, and fades out
      // over 64.
      alpha = t.title_counter;
      t.title_counter += 4;
      if (t.title_counter > 255) {
        t.title_counter = 0;
        t.state = kTitleLogoShown;
      }
      break;
    case kTitleLogoShown:
      alpha = 255;
      if (++t.title_counter > 255) {
        t.title_counter = 0;
        t.state = kTitleLogoOut;
      }
      break;
    case kTitleLogoOut:
      alpha = 255 - t.title_counter;
      t.title_counter += 4;
      if (t.title_counter > 255) {
        t.title_counter = 0;
        t.state = kTitleFadeIn;
        t.cover_alpha = 255;
      }
      break;
    default: return;
  }
  if (Sprite* logo = sprite_place(kTitleLogo, kTitleLogo, kSpriteCentred, kLogoX, kLogoY)) logo->alpha = alpha;
  // Holding accept skips to the title fade-in. It is only checked once the logo has started,
  // because the black pause and the other states return earlier.
  if (accept_held()) {
    t.state = kTitleFadeIn;
    t.cover_alpha = 255;
  }
}

void title_place_picture() {
  TitleRun& t = title_run;
  ++t.wave_counter;
  sprite_delete(kTitleLogo);
  wave_rows_place(t.wave_counter, 255);
  // The wave starts at 255 and shrinks as intro_timer grows, while the same timer fades the rows
  // in. Each row's phase is offset by its row index, so the wave runs down the picture with 256
  // phase steps per cycle.
  const int amplitude = 255 - t.intro_timer;
  for (int i = kTitleRowFirst; i < kTitleRowFirst + kTitleRows; ++i) {
    Sprite* row = sprite_get(i);
    if (row == nullptr) continue;
    row->x = 320 + title_wave(t.wave_counter + i - kTitleRowFirst, amplitude);
    row->y = i - kTitleRowFirst + title_offset;
    row->alpha = t.intro_timer;
  }
  sprite_set_pos(kTitleOverlay, 60, title_offset + 60);
}

void title_blink_overlay() {
  TitleRun& t = title_run;
  sprite_set_alpha(kTitleOverlay, 50 * blink_step);
  // The highlight cycles through alpha 0, 50 and 100, holding each for three frames.
  if (++t.blink_counter > kBlinkFrames) {
    blink_step = (blink_step + 1) % 3;
    t.blink_counter = 0;
  }
}

void title_prompt() {
  TitleRun& t = title_run;
  ++t.pulse_counter;
  // The prompt brightens 4 per frame for 63 frames, then dims, and the counter restarts after 129
  // frames.
  title_pulse += t.pulse_counter < kPulseHalf ? 4 : -4;
  if (t.pulse_counter > kPulseCycle) t.pulse_counter = 0;
  title_pulse = std::clamp(title_pulse, 0, 255);
  if (Sprite* prompt = sprite_place(kTitlePromptSprite, kTitlePromptSprite, kSpriteCentred, 320, 350))
    prompt->alpha = title_pulse;
  sprite_place(kTitleBottomLineSprite, kTitleBottomLineSprite, kSpriteCentred, 320, 460);
}

bool title_notice_step() {
  TitleRun& t = title_run;
  Sprite* plate = nullptr;
  auto make_plate = [&] { plate = sprite_place(kTitlePlate, kTitlePlateFrame, kSpriteCentred, 320, kPlateY); };
  switch (t.state) {
    case kTitleNoticeIn: {
      ++t.title_counter;
      const int a = std::min(8 * t.title_counter, 255);
      make_plate();
      // Plate and text fade in together over 33 frames, with the text's transparency at 255 - a.
      if (plate && t.title_counter < kPlateSteps) plate->alpha = a;
      if (t.title_counter > kPlateSteps) {
        t.title_counter = 0;
        t.state = kTitleNoticeWait;
      }
      sprites_draw(kTitlePlate, 1, kDrawStepFades);
      draw_notice_lines(255 - a);
      return true;
    }
    case kTitleNoticeWait:
      make_plate();
      // notice_accept is set in update_before_drawing, which also zeroes title_counter for the
      // fade-out. Returning false makes title_screen skip the rest of that frame.
      if (t.notice_accept) {
        t.notice_accept = false;
        t.state = kTitleNoticeOut;
        return false;
      }
      sprites_draw(kTitlePlate, 1, kDrawStepFades);
      draw_notice_lines(0);
      return true;
    default: {
      ++t.title_counter;
      const int a = std::min(8 * t.title_counter, 255);
      make_plate();
      if (plate) plate->alpha = 255 - a;
      if (t.title_counter > kPlateSteps) {
        t.title_counter = 0;
        // The notice reopens the title at the black pause, and the logo follows.
        t.state = kTitleBlackPause;
        sprite_delete(kTitlePlate);
      }
      sprites_draw(kTitlePlate, 1, kDrawStepFades);
      draw_notice_lines(a);
      return true;
    }
  }
}
