// Windows and text of the field pass: the three portraits, the message window
// with its moving patterns and waiting arrow, the face in its frame, the choice
// window with its highlight bar, the name window with the speaker's name, the
// message lines, the skip icon and the choice texts.  Every window eases a
// fifth of the way to its place per call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "field/render/field_render.h"
#include "runtime/bitmap_text.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kLeftPortraitSprite = 4, kRightPortraitSprite = 5, kCentrePortraitSprite = 12;
constexpr int kLeftPortraitFrame = 30, kRightPortraitFrame = 31, kCentrePortraitFrame = 32;
constexpr int kPortraitY = 256;
constexpr int kCentrePortraitX = 320;
// The centre portrait's transparency changes by 15 per call, so going from 0 to 255 takes 17
// calls.
constexpr std::int32_t kCentreFadeStep = 15;

constexpr int kWindowSprite = 16, kWindowFrame = 4;
constexpr int kArrowSprite = 17, kArrowFrame = 5;
constexpr int kUpperPatternSprite = 10, kUpperPatternFrame = 52, kUpperPatternSlot = 46;
constexpr int kLowerPatternSprite = 11, kLowerPatternFrame = 51, kLowerPatternSlot = 45;
constexpr int kFaceFrameSprite = 22, kFaceFrameFrame = 10;
constexpr int kFaceSprite = 23, kFaceFrame = 930;
constexpr int kChoiceSprite = 18, kChoiceFrame = 6;
constexpr int kBarLeftSprite = 19, kBarMiddleSprite = 20, kBarRightSprite = 21;
constexpr int kBarLeftFrame = 58, kBarMiddleFrame = 59, kBarRightFrame = 7;
constexpr int kSkipIconFrame = 62;

constexpr int kWindowShownY = 350, kWindowHiddenY = 500;
constexpr int kFaceShownX = 56, kFaceHiddenX = -130, kFaceAbsentX = -150;
constexpr int kChoiceShownX = 160, kChoiceHiddenX = 640, kChoiceY = 160;
constexpr int kSkipShownX = 10, kSkipHiddenX = -150, kSkipHold = 20, kSkipY = 440;
constexpr int kTextX = 40;
constexpr int kChoiceTextCentre = 168;
constexpr int kPatternX = 320;
// The unselected choice is drawn at transparency 128.
constexpr int kDimmed = 128;

// Moves an eased position a fifth of the way to its target.
void ease(std::int32_t& v, std::int32_t target) {
  // Example: 500 toward 350 gives 500 + (-150 / 5) = 470. Within 4 pixels the step truncates to 0,
  // and the value rests there.
  v = static_cast<std::int32_t>(v + (static_cast<std::int64_t>(target) - v) / 5);
}

// Target of a window by its shown flag: 1 shown, 0 hidden, anything else 0.
std::int32_t target_for(std::int32_t flag, std::int32_t shown, std::int32_t hidden) {
  if (flag == 1) return shown;
  if (flag == 0) return hidden;
  // A window whose flag is neither 0 nor 1 eases toward 0.
  return 0;
}

// Pivot at the centre, mirrored while the flag is 1 (other values: no flags).
void set_portrait_flags(int sprite, std::int32_t mirrored) {
  // Any value other than 0 or 1 leaves the sprite's flags as they are.
  if (!sprites[sprite]) return;
  if (mirrored == 0) sprites[sprite]->flags = kSpriteCentred;
  if (mirrored == 1) sprites[sprite]->flags = kSpriteCentred | kSpriteMirror;
}

void slide_portrait(int sprite, int frame, std::int32_t& x, std::int32_t shown, std::int32_t mirrored,
                    std::int32_t shown_x, std::int32_t hidden_x) {
  const std::int32_t target = target_for(shown, shown_x, hidden_x);
  // The sprite is placed at the position from before easing, so what is drawn trails the new x by
  // one call.
  sprite_place(sprite, frame, x, kPortraitY);
  set_portrait_flags(sprite, mirrored);
  ease(x, target);
}

void set_up_portraits() {
  // The left portrait sits at x 108 when shown and -192 when hidden. The right one sits at 532 and
  // 1024.
  slide_portrait(kLeftPortraitSprite, kLeftPortraitFrame, portrait_left_x, portrait_left_shown,
                 portrait_left_mirrored, 108, -192);
  slide_portrait(kRightPortraitSprite, kRightPortraitFrame, portrait_right_x, portrait_right_shown,
                 portrait_right_mirrored, 532, 1024);
  if (portrait_centre_shown == 0) portrait_centre_alpha -= kCentreFadeStep;
  if (portrait_centre_shown == 1) portrait_centre_alpha += kCentreFadeStep;
  if (portrait_centre_alpha > 255) portrait_centre_alpha = 255;
  // At 0 or below, the centre portrait is deleted on every call until it is shown again.
  if (portrait_centre_alpha <= 0) {
    portrait_centre_alpha = 0;
    sprite_delete(kCentrePortraitSprite);
    return;
  }
  sprite_place(kCentrePortraitSprite, kCentrePortraitFrame, kCentrePortraitX, kPortraitY);
  sprite_set_alpha(kCentrePortraitSprite, portrait_centre_alpha);
  set_portrait_flags(kCentrePortraitSprite, portrait_centre_mirrored);
}

// The arrow's bob: 40 sin(t * 1000 / 65535 * 2 pi) in single precision, cut
// toward zero and kept short of 40.
std::int32_t arrow_bob(std::int32_t timer) {
  // The sine completes one cycle every 65.535 calls of the timer.
  const float angle = static_cast<float>(timer * 1000.0 / 65535.0 * 2.0 * std::numbers::pi);
  std::int32_t v = static_cast<std::int32_t>(40.0f * std::sin(angle));
  if (v == 40) v = 39;
  if (v == -40) v = -39;
  return v;
}

// A pattern strip scrolled by the pen and turned about its centre.
void make_pattern(int sprite, int frame, int slot, int height, std::int32_t scroll, int y, std::int32_t angle) {
  pen_x = scroll;
  pen_y = 0;
  frame_define(frame, slot, 960, height);
  if (!sprite_place(sprite, frame, kPatternX, y)) return;
  sprites[sprite]->angle = angle;
  sprites[sprite]->flags = kSpriteCentred;
}

// Returns the face's target x while the window is open (56) or closed (-130).
std::int32_t set_up_message_window() {
  const std::int32_t window_target = target_for(message_window_open, kWindowShownY, kWindowHiddenY);
  const std::int32_t face_target = target_for(message_window_open, kFaceShownX, kFaceHiddenX);
  ease(message_window_y, window_target);
  sprite_place(kWindowSprite, kWindowFrame, 0, message_window_y);

  if (message_waiting == 1 && message_key_locked == 0) {
    sprite_create(kArrowSprite, kArrowFrame);
    if (sprites[kArrowSprite]) sprites[kArrowSprite]->flags = kSpriteCentred;
    count_up(message_arrow_timer);
    // The arrow bobs up to 9 pixels (39 / 4) each way about the window's y + 90.
    sprite_set_pos(kArrowSprite, 590, message_window_y + 90 + arrow_bob(message_arrow_timer) / 4);
  } else {
    sprite_delete(kArrowSprite);
  }

  // The offset wraps rather than overflowing; frames take the pen modulo the image.
  window_pattern_offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(window_pattern_offset) + 1u);
  const std::uint32_t c = static_cast<std::uint32_t>(window_pattern_offset);
  // The lower strip scrolls backward by one pixel per call. The upper strip scrolls forward at
  // twice that speed. Unsigned arithmetic lets both offsets wrap.
  make_pattern(kLowerPatternSprite, kLowerPatternFrame, kLowerPatternSlot, 128, static_cast<std::int32_t>(0u - c),
               message_window_y + 130, -1800);
  make_pattern(kUpperPatternSprite, kUpperPatternFrame, kUpperPatternSlot, 32, static_cast<std::int32_t>(2u * c),
               message_window_y + 70, 1500);
  return face_target;
}

void set_up_face(std::int32_t window_face_target) {
  std::int32_t target = window_face_target;
  if (face_shown == 0) {
    sprite_delete(kFaceSprite);
    // With no face, the empty face frame eases out to x -150.
    target = kFaceAbsentX;
  } else if (sprite_place(kFaceSprite, kFaceFrame, face_window_x + 14, 246)) {
    sprite_set_scale(kFaceSprite, kDoubleScale, kDoubleScale);
  }
  // The face frame sprite is placed on every call, even when no face is shown.
  sprite_place(kFaceFrameSprite, kFaceFrameFrame, face_window_x, 229);
  ease(face_window_x, target);
}

void set_up_choice_window() {
  ease(choice_window_x, target_for(choice_open, kChoiceShownX, kChoiceHiddenX));
  choice_window_y = kChoiceY;
  sprite_place(kChoiceSprite, kChoiceFrame, choice_window_x, choice_window_y);
  // Bar positions are kept in hundredths: (160 + 17) * 100 = 17700.
  const std::int32_t first_line = (choice_window_y + 17) * 100;
  if (choice_state != 2) {
    for (int s = kBarLeftSprite; s <= kBarRightSprite; ++s) sprite_delete(s);
    choice_bar_y = first_line;
    return;
  }
  sprite_create(kBarLeftSprite, kBarLeftFrame);
  sprite_create(kBarMiddleSprite, kBarMiddleFrame);
  sprite_create(kBarRightSprite, kBarRightFrame);
  if (sprites[kBarMiddleSprite]) {
    sprites[kBarMiddleSprite]->scale_x = 4096;
    sprites[kBarMiddleSprite]->scale_y = 255;
  }
  if (choice_cursor == 0 || choice_cursor == 1) {
    const std::int32_t target = choice_cursor == 0 ? first_line : (choice_window_y + 43) * 100;
    // The bar moves a quarter of the way plus one unit, so it always arrives. Example: 17700
    // toward 20300 gives 17700 + 650 + 1 = 18351.
    choice_bar_y = static_cast<std::int32_t>(choice_bar_y + (static_cast<std::int64_t>(target) - choice_bar_y) / 4);
    if (choice_bar_y < target) ++choice_bar_y;
    if (choice_bar_y > target) --choice_bar_y;
  }
  // Example: 17700 gives 177 + 14 = 191.
  const int y = choice_bar_y / 100 + 14;
  sprite_set_pos(kBarLeftSprite, choice_window_x + 32, y);
  sprite_set_pos(kBarMiddleSprite, choice_window_x + 40, y);
  sprite_set_pos(kBarRightSprite, choice_window_x + 296, y);
}

int choice_text_x(const std::wstring& text) {
  // The text is centred on window x + 168 at 5 pixels per byte. Example: 10 bytes at window x 160
  // gives 160 + 168 - 50 = 278.
  return choice_window_x - (sjis_byte_length(text) * 10) / 2 + kChoiceTextCentre;
}

}  // namespace

void set_up_windows() {
  set_up_portraits();
  // The message window's open flag decides where the face eases to, so it has to run before the
  // face.
  const std::int32_t face_target = set_up_message_window();
  set_up_face(face_target);
  set_up_choice_window();
}

void draw_message_text() {
  // The name window appears only for a non-empty name, but the name text is drawn in every case.
  if (!speaker_name.empty()) {
    sprite_place(kNameWindowSprite, kNameWindowSprite, 19, message_window_y - 15);
    sprites_draw(kNameWindowSprite, 1, kDrawOnly);
  }
  text_draw_at(speaker_name, kTextX, message_window_y - 6, 0);
  text_draw_at(message_lines_shown[0], kTextX, message_window_y + 27, 0);
  text_draw_at(message_lines_shown[1], kTextX, message_window_y + 53, 0);
  text_draw_at(message_lines_shown[2], kTextX, message_window_y + 79, 0);
}

void draw_skip_icon() {
  // On the first call the icon starts hidden at x -150.
  if (skip_icon_ready == 0) {
    skip_icon_x = kSkipHiddenX;
    skip_icon_ready = 1;
  }
  if (text_skipping == 1) {
    skip_icon_target = kSkipShownX;
    skip_icon_hold = kSkipHold;
  } else if (text_skipping == 0 && skip_icon_hold < 0) {
    skip_icon_target = kSkipHiddenX;
  }
  // Once below 0 the hold has done its work; it stays there.
  skip_icon_hold = std::max(skip_icon_hold - 1, -1);
  ease(skip_icon_x, skip_icon_target);
  sprite_place(kSkipIconSprite, kSkipIconFrame, skip_icon_x, kSkipY);
  sprites_draw(kSkipIconSprite, 1, kDrawOnly);
}

void draw_choice_texts() {
  const int y0 = choice_window_y + 27, y1 = choice_window_y + 53;
  // A cursor of -1 draws the same way as 0. Any other value draws no choice texts.
  if (choice_cursor == 0 || choice_cursor == -1) {
    text_draw_at(choice_texts[0], choice_text_x(choice_texts[0]), y0, 0);
    text_draw_at(choice_texts[1], choice_text_x(choice_texts[1]), y1, kDimmed);
  } else if (choice_cursor == 1) {
    text_draw_at(choice_texts[0], choice_text_x(choice_texts[0]), y0, kDimmed);
    text_draw_at(choice_texts[1], choice_text_x(choice_texts[1]), y1, 0);
  }
  // The pen is returned to the origin, because frame definitions read it as their source corner.
  pen_x = 0;
  pen_y = 0;
}
