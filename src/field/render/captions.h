// Captions over the field: the records the caption commands make and the step
// that fades a queued caption in, holds it and fades it out.
#pragma once

#include <memory>
#include <string>

#include "state/field_state.h"

std::unique_ptr<Subtitle> make_subtitle(const std::wstring& text, int x, int y);
FadeSubtitle make_fade_subtitle(const std::wstring& text, int x, int y, int fade_in_frames, int hold_frames,
                                int fade_out_frames);
// Advances a queued caption by one frame; the transparency to draw it with
// (255: finished or invisible, draw nothing).
int step_fade_subtitle(FadeSubtitle& caption);
