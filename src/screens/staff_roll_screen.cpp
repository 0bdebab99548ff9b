// The staff roll: staff strips that tremble in with a blood splash over a waving
// chapter background, the cast list rolling up the screen, a closing strip, a
// fade to black with the music, then the title screen.
#include "screens/staff_roll_screen.h"

#include <algorithm>

#include "platform/platform.h"
#include "runtime/input.h"
#include "runtime/screen_loop.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "screens/row_wave.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Graph slots that load_images fills with the background, the staff strips, the cast images, the
// publisher, and the blood and drop pictures.
constexpr int kBackSlot = 1;
constexpr int kStaffSlot = 2;
constexpr int kCastSlot = 3;
constexpr int kCastEndSlot = 4;
constexpr int kCastMoreSlot = 5;
constexpr int kPublisherSlot = 6;
constexpr int kBloodSlot = 16;
constexpr int kDropSlot = 17;

constexpr int kStrip = 300;            // sprite; frames 300.. the strips
constexpr int kFirstCastRow = 400;     // frames and sprites
constexpr int kSplash = 821;           // sprite; 822.. the drops
// The splash takes sprite 821 and its drops take 822 onward. Each new splash deletes sprites 821
// through 850, and the alpha loop walks the same range.
constexpr int kLastSplash = 850;
constexpr int kSplashFrame = 516;
constexpr int kDropFrame = 517;
constexpr int kStripWidth = 512;
constexpr int kCentreX = 320, kCentreY = 240;
// The scale strip_plain and place_roll set for an unscaled sprite.
constexpr int kPlainScale = 256;
// The splash grows by 10000 per frame to 60000, and is drawn at size / 100, so its scale runs 100,
// 200 and so on up to 600.
constexpr int kSplashFullSize = 60000;
constexpr int kSplashGrowth = 10000;
constexpr int kRollStart = 600;
constexpr int kRollGone = -20;
constexpr int kPublisherGap = 592;
constexpr int kPublisherLength = 1104;
// The cast_end image sits this many pixels below where the next row would be.
constexpr int kCastEndDrop = 256;

const wchar_t* const kStaffChap12 = L"system_graphic/staff_chap12.png";
const wchar_t* const kStaffChap3 = L"system_graphic/staff_chap3.png";
const wchar_t* const kEndBack = L"system_graphic/end_back.png";
const wchar_t* const kPublisher = L"system_graphic/staff_orvel.png";

// One chapter's staff roll: the name it is looked up by, its images, the mode 0 background, and
// the spacing that place_roll uses.
struct ChapterRoll {
  const wchar_t* chapter;
  StaffRollImages images;
  const wchar_t* background;     // mode 0
  int row_spacing;               // pixels between cast rows
  int end_extra;                 // the roll's end lies this much below its last row
};

const ChapterRoll kChapterRolls[] = {
    {L"chap1", {kStaffChap12, 7, L"system_graphic/cast_chap12.png", 19, 34, nullptr, 0, 0, nullptr},
     L"system_graphic/title_back.png", 60, 0},
    {L"chap2", {kStaffChap12, 7, L"system_graphic/cast_chap12.png", 19, 34, nullptr, 0, 0, nullptr},
     L"system_graphic/title_back.png", 60, 0},
    {L"chap3", {kStaffChap3, 8, L"system_graphic/cast_chap3.png", 23, 36, nullptr, 0, 0, nullptr},
     L"system_graphic/title_back_chap3.png", 60, 0},
    {L"chap4",
     {kStaffChap12, 7, L"system_graphic/cast_chap4.png", 34, 30, L"system_graphic/cast_chap4-2.png", 8, 30,
      L"system_graphic/cast_chap4_2.png"},
     L"system_graphic/title_back_chap4.png", 60, 340},
    {L"chap5",
     {kStaffChap12, 7, L"system_graphic/cast_chap5.png", 36, 28, L"system_graphic/cast_chap5-2.png", 19, 28,
      L"system_graphic/cast_chap5_2.png"},
     L"system_graphic/title_back_chap5.png", 40, 460},
    {L"extrapreview", {kStaffChap12, 7, L"system_graphic/cast_preview.png", 16, 30, nullptr, 0, 0, nullptr},
     kEndBack, 60, 0},
};
// Every other chapter (the extra chapters) shows the common staff strips and no
// cast, rather than whatever graph slot 2 held before.
const ChapterRoll kOtherChapters = {
    nullptr, {kStaffChap12, 7, nullptr, 0, 0, nullptr, 0, 0, nullptr}, kEndBack, 60, 0};

// A linear search on the chapter name. An unknown name gets kOtherChapters, whose null chapter is
// never compared because it is not in the table.
const ChapterRoll& chapter_roll(const std::wstring& chapter) {
  for (const ChapterRoll& roll : kChapterRolls)
    if (chapter == roll.chapter) return roll;
  return kOtherChapters;
}

// Phases run FadeIn, StripIn, StripHolds, StripOut, Gap, then StripIn again. After the last plain
// strip, StripOut goes to RollStarts and Rolling. Rolling then returns to Gap, which brings in the
// closing strip, followed by ClosingHolds and FadeOut.
enum Phase {
  kFadeIn = 0,
  kStripIn = 1,
  kStripHolds = 2,
  kStripOut = 3,
  kGap = 4,
  kClosingHolds = 5,
  kFadeOut = 6,
  kRollStarts = 10,
  kRolling = 11,
};
enum SplashState { kSplashNone = 0, kSplashGrowing = 1, kSplashFading = 2 };

// cover is the alpha of the black cover, starting fully opaque. background_fade rises only while
// the cast rolls. strip is the frame of the strip on show.
struct Roll {
  const ChapterRoll* chapter = nullptr;
  int rows = 0;                  // R: cast rows of the first and second images
  bool cast_end = false;         // a third cast image below the rows
  bool publisher = false;
  int phase = kFadeIn;
  int strip = kStrip;
  int counter = 0;
  int cover = 255;
  int background_fade = 0;
  int wave = 0;
  int splash_state = kSplashNone;
};

// For n below 2, returns 0 without calling crt_rand, so t = 0 never divides by zero.
int random_below(int n) { return n >= 2 ? crt_rand() % n : 0; }

// The jitter narrows as counter nears 255. At counter 6, t = 249 and h = 124, so each axis gets
// 256 plus an offset from -620 to 620 with factor 5. At 255, the scale is exactly 256.
void tremble(int counter, int factor) {
  const int t = 255 - counter;
  const int r1 = random_below(t);
  const int r2 = random_below(t);
  const int h = t / 2;
  sprite_set_scale(kStrip, (r1 - h) * factor + kPlainScale, (r2 - h) * factor + kPlainScale);
}

void strip_plain() {
  sprite_set_scale(kStrip, kPlainScale, kPlainScale);
  sprite_set_pos(kStrip, kCentreX, kCentreY);
}

// With 7 strips, frame 300 is the 108-pixel header and 301 the 54-pixel line at y 108. Frames 302
// to 306 are 96 pixels high from y 160, and the closing strip 307 is 160 high at y 864. With 8
// strips, the last plain strip is 307 and the closing strip is 308.
void load_images(Roll& r, int mode) {
  const ChapterRoll& c = *r.chapter;
  const StaffRollImages& images = c.images;
  graph_load(kBackSlot, staff_roll_background(mode, chapter_name));
  wave_rows_setup(kBackSlot);

  graph_load(kStaffSlot, images.staff);
  staff_strip_count = images.strips;
  frame_cut(kStrip, kStaffSlot, 0, 0, kStripWidth, 108);
  frame_cut(kStrip + 1, kStaffSlot, 0, 108, kStripWidth, 54);
  for (int f = kStrip + 2; f <= kStrip - 1 + staff_strip_count; ++f)
    frame_cut(f, kStaffSlot, 0, 160 + 96 * (f - kStrip - 2), kStripWidth, 96);
  frame_cut(kStrip + staff_strip_count, kStaffSlot, 0, 864, kStripWidth, 160);

  if (images.cast != nullptr) {
    graph_load(kCastSlot, images.cast);
    for (int i = 0; i < images.cast_rows; ++i)
      frame_cut(kFirstCastRow + i, kCastSlot, 0, i * images.cast_row_height, kStripWidth,
                   images.cast_row_height);
    r.rows = images.cast_rows;
  }
  // Rows of the second cast image continue the frame numbers. For chap4, 34 + 8 = 42 rows take
  // frames 400 to 441, so cast_end gets 442 and the publisher 443.
  if (images.cast_more != nullptr) {
    graph_load(kCastMoreSlot, images.cast_more);
    for (int i = 0; i < images.cast_more_rows; ++i)
      frame_cut(kFirstCastRow + r.rows + i, kCastMoreSlot, 0, i * images.cast_more_row_height, kStripWidth,
                   images.cast_more_row_height);
    r.rows += images.cast_more_rows;
  }
  if (images.cast_end != nullptr) {
    graph_load(kCastEndSlot, images.cast_end);
    frame_cut(kFirstCastRow + r.rows, kCastEndSlot, 0, 0, -1, -1);
    r.cast_end = true;
  }
  r.publisher = staff_roll_shows_publisher(chapter_name, ending_number);
  if (r.publisher) {
    graph_load(kPublisherSlot, kPublisher);
    frame_cut(kFirstCastRow + 1 + r.rows, kPublisherSlot, 0, 0, -1, -1);
  }
  frame_cut(kSplashFrame, kBloodSlot, 0, 0, 128, 128);
  frame_cut(kDropFrame, kDropSlot, 0, 0, 32, 32);
}

// Places the cast rows (and what follows them) below staff_scroll; returns the
// y of the roll's end.
int place_roll(const Roll& r) {
  // k runs through r.rows inclusive. That last position is the cast_end sprite, dropped a further
  // 256 pixels.
  const int spacing = r.chapter->row_spacing;
  for (int k = 0; k <= r.rows; ++k) {
    const int sprite = kFirstCastRow + k;
    const int y = staff_scroll + spacing * k + (k == r.rows ? kCastEndDrop : 0);
    sprite_set_pos(sprite, kCentreX, y);
    sprite_set_scale(sprite, kPlainScale, kPlainScale);
  }
  // For chap4, the end is staff_scroll + 60 * 42 + 340 = staff_scroll + 2860. With the publisher,
  // which is placed 592 below that point, the end moves 1104 further.
  int end = staff_scroll + spacing * r.rows + r.chapter->end_extra;
  if (r.publisher) {
    sprite_set_pos(kFirstCastRow + 1 + r.rows, kCentreX, end + kPublisherGap);
    end += kPublisherLength;
  }
  return end;
}

void start_roll(const Roll& r) {
  staff_scroll = kRollStart;
  // Sprites are created at y 0, and place_roll then sets their real positions.
  for (int k = 0; k < r.rows; ++k) sprite_place(kFirstCastRow + k, kFirstCastRow + k, kSpriteCentred, kCentreX, 0);
  if (r.cast_end) sprite_place(kFirstCastRow + r.rows, kFirstCastRow + r.rows, kSpriteCentred, kCentreX, 0);
  if (r.publisher) sprite_place(kFirstCastRow + 1 + r.rows, kFirstCastRow + 1 + r.rows, kSpriteCentred, kCentreX, 0);
  place_roll(r);
}

// One frame of the cast roll; true once its end has left the screen.
bool roll_on(Roll& r) {
  // One pixel a frame. Chap4 without the publisher starts at 600 and ends when staff_scroll + 2860
  // < -20, that is after 3481 frames.
  --staff_scroll;
  const int end = place_roll(r);
  // Capped at 255; the caller draws the wave background at 255 minus this, so it fades out over
  // the first 255 frames of the roll.
  r.background_fade = std::min(r.background_fade + 1, 255);
  return end < kRollGone;
}

// One phase step; false once the screen is over (that frame is not drawn).
bool step(Roll& r) {
  switch (r.phase) {
    case kFadeIn:
      // Two steps per frame: 255, 253, and so on to 1, then -1 clamps to 0. That is 128 frames
      // before the first strip appears.
      r.cover -= 2;
      if (r.cover < 0) {
        r.cover = 0;
        sprite_place(kStrip, r.strip, kSpriteCentred, kCentreX, kCentreY);
        r.phase = kStripIn;
      }
      break;
    case kStripIn:
      // From 0, counter exceeds 255 at 258, after 43 frames. On that frame t is negative and h is
      // -1, so the scale is 256 + 5 per axis. The splash then starts growing.
      r.counter += 6;
      tremble(r.counter, 5);
      if (r.counter > 255) {
        r.counter = 1;
        r.splash_state = kSplashGrowing;
        r.phase = r.strip == kStrip + staff_strip_count ? kClosingHolds : kStripHolds;
      }
      break;
    case kStripHolds:
      r.counter += 6;
      strip_plain();
      // From 1, counter passes 500 at 505 (frame 84) and 1000 at 1003 (frame 167). The splash
      // loses 2 alpha per frame and is gone 128 frames after fading starts, before the next strip
      // trembles in.
      if (r.counter > 500) r.splash_state = kSplashFading;
      if (r.counter > 1000) {
        r.counter = 255;
        r.phase = kStripOut;
      }
      break;
    case kStripOut:
      r.counter -= 6;
      tremble(r.counter, 4);
      if (r.counter < 0) {
        r.counter = 1;
        sprite_delete(kStrip);
        // The last plain strip hands over to the cast roll instead of the gap.
        r.phase = r.strip == kStrip - 1 + staff_strip_count ? kRollStarts : kGap;
      }
      break;
    case kGap:
      r.counter += 6;
      // counter 1 to 259 in 43 frames. Then the next strip frame is shown, which after the roll is
      // the closing strip.
      if (r.counter > 256) {
        ++r.strip;
        r.counter = 0;
        sprite_place(kStrip, r.strip, kSpriteCentred, kCentreX, kCentreY);
        r.phase = kStripIn;
      }
      break;
    case kClosingHolds:
      r.counter += 6;
      strip_plain();
      // counter 1 to 1501 in 250 frames.
      if (r.counter > 1500) {
        r.counter = 1;
        r.phase = kFadeOut;
      }
      break;
    case kFadeOut:
      r.counter += 1;
      // Music volume and cover rise together with counter. On counter 256, false ends the loop
      // before the frame is drawn.
      sound_set_volume(kSoundMusic, (music_volume_setting / 255) * (255 - r.counter) / 1000);
      r.cover = r.counter;
      if (r.counter > 255) return false;
      break;
    case kRollStarts:
      start_roll(r);
      r.phase = kRolling;
      break;
    case kRolling:
      if (roll_on(r)) r.phase = kGap;
      break;
  }
  return true;
}

void splash_step(Roll& r) {
  StaffSplash& s = staff_splash;
  if (s.size == 0) {
    // A new splash gets a random centre with x from 120 to 519 and y from 140 to 339. The previous
    // splash's sprites are removed.
    s.x = crt_rand() % 400 + 120;
    s.y = crt_rand() % 200 + 140;
    s.alpha = 255;
    s.drops = 0;
    for (int n = kSplash; n <= kLastSplash; ++n) sprite_delete(n);
  }
  if (s.size < kSplashFullSize) s.size += kSplashGrowth;
  // One drop per growing frame, at sizes 10000 to 50000. That gives five drops, sprites 822 to
  // 826, each within -150 to 249 of the centre and at a scale of 0 to 798.
  if (s.size < kSplashFullSize) {
    const int sprite = kSplash + 1 + s.drops;
    const int x = s.x - 150 + crt_rand() % 400;
    const int y = s.y - 150 + crt_rand() % 400;
    const int scale = (crt_rand() % 400) * 2;
    // The drop is positioned and scaled only when sprite_create returns 0.
    if (sprite_create(sprite, kDropFrame) == 0) {
      sprite_set_pos(sprite, x, y);
      sprite_set_scale(sprite, scale, scale);
    }
    ++s.drops;
  }
  sprite_place(kSplash, kSplashFrame, kSpriteCentred, s.x, s.y);
  sprite_set_scale(kSplash, s.size / 100, s.size / 100);
  if (r.splash_state == kSplashFading) {
    s.alpha -= 2;
    if (s.alpha <= 0) {
      r.splash_state = kSplashNone;
      // Size 0 makes the next call start a fresh splash.
      s.size = 0;
      s.alpha = 0;
    }
  }
  // Applies the shared alpha and additive blending to every splash sprite that exists.
  for (int n = kSplash; n <= kLastSplash; ++n) {
    Sprite* sprite = sprite_get(n);
    if (sprite == nullptr) continue;
    sprite->alpha = s.alpha;
    sprite->alpha_step = 0;
    sprite->alpha_target = 0;
    sprite->blend = kSpriteBlendAdd;
  }
}

}  // namespace

const wchar_t* staff_roll_background(int mode, const std::wstring& chapter) {
  // Mode 0 picks the chapter's background, and every other mode uses the ending background.
  return mode == 0 ? chapter_roll(chapter).background : kEndBack;
}

const StaffRollImages& staff_roll_images(const std::wstring& chapter) { return chapter_roll(chapter).images; }

bool staff_roll_shows_publisher(const std::wstring& chapter, int ending) {
  // The publisher's strip appears only for chap4 with ending 5, and for chap5 with ending 0 or 1.
  return (chapter == L"chap4" && ending == 5) || (chapter == L"chap5" && (ending == 0 || ending == 1));
}

void staff_roll_screen(int mode) {
  sprites_delete_all();
  sound_stop(kSoundAmbience);
  Roll r;
  r.chapter = &chapter_roll(chapter_name);
  load_images(r, mode);
  for (;;) {
    input_poll();
    offscreen_begin(16, 16, 16);
    // step runs before drawing, so the FadeOut frame that returns false is never presented.
    if (!step(r)) break;
    if (r.splash_state != kSplashNone) splash_step(r);
    ++r.wave;
    wave_rows_place(r.wave, 255 - r.background_fade);
    sprites_draw(1, 0, kDrawStepFades);
    cover_screen(0, 0, 0, r.cover);
    screen_frame_end();
  }
  sprites_delete_all();
  // Sprites are cleared before handing control back with title_request.
  title_request = 1;
}
