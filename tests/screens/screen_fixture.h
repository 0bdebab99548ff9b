// A fixture for the screens with frame loops of their own, run on the headless
// back end in a temporary working folder.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/frame_regulator.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/image_files.h"
#include "support/ogg_writer.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

namespace support {

class ScreenTest : public ::testing::Test {
 protected:
  static constexpr int kKeyEscape = 1;
  static constexpr int kKeyEnter = 28;
  static constexpr int kKeyUp = 200;
  static constexpr int kKeyLeft = 203;
  static constexpr int kKeyRight = 205;
  static constexpr int kKeyDown = 208;
  // Far past any screen's length: a test that runs away ends here.
  static constexpr std::int32_t kSafetyCloseMs = 10 * 60 * 1000;

  // Every test starts from the program's start state (the test listener).
  void SetUp() override {
    InitLibrary();
    SetRunWhileInactive(1);
    enlarge_sprite_tables();
    fps_init(kTargetFps);
    screen_geometry = ScreenGeometry{0, 0, 640, 480};
    headless::CloseRequestAt(kSafetyCloseMs);
  }

  // Runs a screen; the exit code when the process ended inside it, else -1.
  static int run(const std::function<void()>& screen) {
    try {
      screen();
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return -1;
  }
  // An action at the end of frame `frame` of the screen about to run (1 = its
  // first picture).
  void at_frame(std::size_t frame, std::function<void()> action) {
    headless::AtPresent(presents_before_ + frame, std::move(action));
  }
  // Closes the window at frame `frame`: the screen ends the process there.
  void close_at_frame(std::size_t frame) {
    at_frame(frame, [] { headless::CloseRequestAt(headless::Now()); });
  }
  // Holds a key through the input reading of frame `frame` only.
  void press_in_frame(std::size_t frame, int key) {
    at_frame(frame - 1, [key] { headless::KeyAt(headless::Now(), key, true); });
    at_frame(frame, [key] { headless::KeyAt(headless::Now(), key, false); });
  }
  std::size_t frames_shown() const { return headless::PresentCount() - presents_before_; }
  // Counts frames from here: call before scripting a screen's frames.
  void mark_start() { presents_before_ = headless::PresentCount(); }

  // An image of `width` x `height` pixels of one colour, written as a PNG.
  void write_image(const std::string& path, int width, int height, std::uint32_t colour = 0xFF808080) {
    dir.write(path, png_bytes(PngKind::Rgba, width, height,
                              std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour)));
  }
  // A tone as an Ogg file in the working folder.
  void write_tone(const std::string& path, std::int64_t frames) {
    OggTone tone;
    tone.frames = frames;
    const std::string bytes = EncodeOggTone(tone);
    ASSERT_FALSE(bytes.empty());
    dir.write(path, bytes);
  }
  static int sound_starts(SoundHandle handle) {
    int n = 0;
    for (const headless::SoundEvent& e : headless::SoundLog())
      if (e.op == headless::SoundEvent::Start && e.handle == handle) ++n;
    return n;
  }
  static const Sprite* sprite(int n) { return sprite_get(n); }

  TempDir dir;
  std::size_t presents_before_ = 0;
};

}  // namespace support
