// The screen side of the picture layer: resetting the configured mode and the
// image settings.  The back buffer's way to the display is the back end's
// (core/backend.h).
#pragma once

namespace present {

// Back to the state of a fresh process (headless::Reset).
void reset_pictures();
void reset_image_settings();

}  // namespace present
