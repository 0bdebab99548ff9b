// The time-limit clock (its fade-in over the player, its flight to the corner,
// the countdown and the time-up) and the "[Name Tag Acquired]" notice.
#include <algorithm>
#include <cstdint>
#include <string>

#include "field/render/field_render.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// The clock's alpha and the notice's value are transparencies: 255 draws nothing and 0 draws
// fully. Both draw paths return early on 255.
constexpr std::int32_t kInvisible = 255;
constexpr std::int32_t kClockFadeStep = 10;
// The fade drops 10 per call from 255. It passes 0 on the 26th call (255 - 260 = -5), drops below
// -60 on the 32nd call (-65), when the clock starts flying, and below -80 on the 34th (-85), when
// counting begins.
constexpr std::int32_t kClockFlyAfter = -60;     // fade values below it: the clock flies
constexpr std::int32_t kClockCountAfter = -80;   // fade values below it: the clock counts
// The floor stops the fade value from falling without end while the clock runs; it is reached
// after about 126 calls.
constexpr std::int32_t kClockFadeFloor = -1000;  // further down changes nothing
constexpr std::int32_t kClockCorner = 20;
constexpr std::int32_t kFramesPerSecond = 60;
// On map 41 of "chap5" a time-up still zeroes the seconds, but it sets no flag and starts no
// event.
constexpr int kTimeUpExemptMap = 41;             // of "chap5"

// Timeline of the notice: it fades in over timer values 1 to 31, holds fully shown until 127,
// fades out up to 192, and is switched off once the timer passes 192.
constexpr std::int32_t kNoticeFadeEnd = 31;
constexpr std::int32_t kNoticeHoldEnd = 128;
constexpr std::int32_t kNoticeEnd = 192;
constexpr int kNoticeRight = 630;

// One coordinate of the clock on its way to the corner: a pixel, then a fifth
// of what remains.
void fly_toward_corner(std::int32_t& v) {
  // The one-pixel step is what makes the clock arrive. Near the corner the fifth truncates to 0:
  // from 24 the step gives 23, then 23 + (-3 / 5 = 0) = 23. From 300 it gives 299 + (-279 / 5) =
  // 244.
  if (v < kClockCorner) ++v;
  if (v > kClockCorner) --v;
  v = static_cast<std::int32_t>(v + (kClockCorner - static_cast<std::int64_t>(v)) / 5);
}

void draw_clock_text() {
  if (time_display_alpha == kInvisible) return;
  // Minutes, seconds and hundredths, each shown with two digits.
  const std::wstring text =
      wformat(L"%02d:%02d:%02d", time_display_text[0], time_display_text[1], time_display_text[2]);
  text_draw_at(text, time_display_pos.x, time_display_pos.y, time_display_alpha);
}

void raise_time_up() {
  time_limit_seconds = 0;
  // Setting frames to -60 makes the hundredths show 00: (-60 + 60) * 100 / 60 = 0.
  time_display_frames = -kFramesPerSecond;
  if (chapter_name == L"chap5" && current_map == kTimeUpExemptMap) return;
  flags[kTimeUpFlag] = 1;
  floor_trigger_latch = 1;
  event_running = 1;
}

void draw_right_aligned(const std::wstring& line, int y, int transparency) {
  // The line's right edge sits at x 630, so its left edge is 630 minus its width.
  text_draw_at(line, kNoticeRight - text_width(line), y, transparency);
}

// The notice's texts for name tag n (from 1), from line n - 1 of the victims
// list; false for a number the list has no line for.
bool take_notice_texts(std::int32_t n) {
  // The shortest of the three lists sets the limit, so index n - 1 is valid in all three.
  const std::size_t lines = std::min({victim_field1.size(), victim_field2.size(), victim_field3.size()});
  // If the number has no line, the caller has already removed it from the queue, so it is dropped
  // without a notice.
  if (n < 1 || static_cast<std::size_t>(n) > lines) return false;
  nametag_notice_detail = victim_field3[n - 1];
  nametag_notice_first = victim_field1[n - 1];
  nametag_notice_second = victim_field2[n - 1];
  return true;
}

}  // namespace

void update_time_limit_clock() {
  // The value 1 runs the clock. The value 0 fades a started clock out. Any other value does
  // nothing.
  if (time_limit_on == 1) {
    if (time_display_started == 0) {
      // The clock starts 40 pixels left of the player and 64 pixels above, in screen space.
      time_display_pos = ScreenPoint{clamped_difference(static_cast<std::int64_t>(player_x) - 40, camera_x),
                                     clamped_difference(static_cast<std::int64_t>(player_y) - 64, camera_y)};
      time_display_started = 1;
      time_display_fade = kInvisible;
      time_display_frames = -kFramesPerSecond;
    }
    time_display_fade = std::max(time_display_fade - kClockFadeStep, kClockFadeFloor);
    // The alpha follows the fade but stops at 0, so the clock is fully shown from the 26th call
    // on.
    time_display_alpha = std::max(time_display_fade, 0);
    if (time_display_fade < kClockFlyAfter) {
      fly_toward_corner(time_display_pos.x);
      fly_toward_corner(time_display_pos.y);
    }
    if (time_display_fade < kClockCountAfter) --time_display_frames;
    // The frame counter runs from -1 down. When it passes -60 (at -61, after 60 calls), one second
    // is taken off and the counter restarts at -1. Example: 90 seconds left shows 01:30.
    if (time_limit_seconds <= 0) {
      if (time_display_frames <= -kFramesPerSecond) raise_time_up();
    } else if (time_display_frames < -kFramesPerSecond) {
      time_display_frames = -1;
      --time_limit_seconds;
    }
    if (time_limit_visible == 1) {
      time_display_text[0] = time_limit_seconds / 60;
      time_display_text[1] = time_limit_seconds % 60;
      // The hundredths go from 98 (frames -1: 59 * 100 / 60) down to 0 (frames -60).
      time_display_text[2] = (time_display_frames + kFramesPerSecond) * 100 / kFramesPerSecond;
      draw_clock_text();
    } else {
      time_display_alpha = kInvisible;
    }
  } else if (time_limit_on == 0 && time_display_started != 0) {
    draw_clock_text();
    // The fade-out raises the transparency by 10 per call. From 0 it takes 26 calls to pass 254.
    // Clearing the started flag makes the next time limit start over the player again.
    time_display_alpha += kClockFadeStep;
    if (time_display_alpha > kInvisible - 1) {
      time_display_started = 0;
      time_display_alpha = kInvisible;
    }
  }
}

void update_nametag_notice() {
  // A queued number is taken only while no notice is showing, so at most one is taken per call.
  if (!nametag_notice_queue.empty() && nametag_notice_active != 1) {
    const std::int32_t n = nametag_notice_queue.front();
    nametag_notice_queue.pop_front();
    if (take_notice_texts(n)) nametag_notice_active = 1;
  }
  if (nametag_notice_active != 1) return;
  count_up(nametag_notice_timer);
  const std::int32_t t = nametag_notice_timer;
  const std::int32_t v = t <= kNoticeFadeEnd ? t : (t < kNoticeHoldEnd ? 64 : kNoticeEnd - t);
  // Worked values: t = 10 gives 255 - 80 = 175. From t = 32 to 160 the result is clamped to 0. t =
  // 161 gives 7. t = 192 gives 255, so nothing is drawn.
  const int transparency = static_cast<int>(std::clamp<std::int64_t>(255 - 8 * static_cast<std::int64_t>(v), 0, 255));
  // On the call that clears the notice, t = 193 gives v = -1, which clamps to 255, so nothing is
  // drawn.
  if (t > kNoticeEnd) {
    nametag_notice_active = 0;
    nametag_notice_timer = 0;
  }
  if (transparency == kInvisible) return;
  draw_right_aligned(L"[Name Tag Acquired]", 12, transparency);
  draw_right_aligned(wformat(L"%s %s", nametag_notice_first.c_str(), nametag_notice_second.c_str()), 34,
                     transparency);
  draw_right_aligned(nametag_notice_detail, 56, transparency);
}
