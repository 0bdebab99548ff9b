// Caption records and the fade of a queued caption.
#include "field/render/captions.h"

#include <climits>

namespace {

// Transparency runs from 0, fully opaque, to 255, invisible.
constexpr int kInvisible = 255;
constexpr int kFadeIn = 1, kHold = 2, kFadeOut = 3, kFinished = 0;

// This is the per-frame change for a fade of `frames` frames. 10 frames give 25, so a fade-in from
// 255 takes 11 calls: it reaches 5, then is clamped to 0. A length of 0 skips the phase.
int step_for(int frames) { return frames == 0 ? 0 : kInvisible / frames; }

}  // namespace

std::unique_ptr<Subtitle> make_subtitle(const std::wstring& text, int x, int y) {
  return std::make_unique<Subtitle>(Subtitle{text, x, y});
}

FadeSubtitle make_fade_subtitle(const std::wstring& text, int x, int y, int fade_in_frames, int hold_frames,
                                int fade_out_frames) {
  return FadeSubtitle{text, x, y, step_for(fade_in_frames), step_for(fade_out_frames), hold_frames, kInvisible,
                      kFadeIn};
}

// A phase that ends without returning falls through to the next phase in the same call. A
// zero-length fade-in and an empty hold therefore go straight to the fade-out.
int step_fade_subtitle(FadeSubtitle& caption) {
  if (caption.state == kFadeIn) {
    if (caption.fade_in_step != 0) {
      caption.transparency -= caption.fade_in_step;
      if (caption.transparency > 0) return caption.transparency;
      caption.transparency = 0;
      caption.state = kHold;
      return 0;
    }
    caption.state = kHold;
    caption.transparency = 0;
  }
  if (caption.state == kHold) {
    if (caption.hold_frames != 0) {
      if (caption.hold_frames != INT_MIN) --caption.hold_frames;
      return caption.transparency;
    }
    caption.state = kFadeOut;
  }
  if (caption.state == kFadeOut) {
    if (caption.fade_out_step != 0) {
      caption.transparency += caption.fade_out_step;
      if (caption.transparency < kInvisible) return caption.transparency;
    }
    // Once the transparency reaches 255 the caption is finished, and every later call returns 255.
    caption.state = kFinished;
    caption.transparency = kInvisible;
  }
  return kInvisible;
}
