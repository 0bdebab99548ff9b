// Frame pacing: a frame lasts frame_ms from the tick taken after the last wait; a
// late frame is not made up.
#include "runtime/frame_regulator.h"

#include "platform/platform.h"

void fps_init(float fps) {
  frame_regulator.frame_ms = static_cast<std::int32_t>(1000.0f / fps);
  frame_regulator.measure_ms = kFpsMeasureMs;
  frame_regulator.wait_ms = 0;
  frame_regulator.last_tick = 0;
  frame_regulator.now_tick = 0;
  frame_regulator.last_measure_tick = 0;
  frame_regulator.frames_counted = 0.0f;
  frame_regulator.fps = 0.0f;
}

namespace {

// Milliseconds from one tick to a later one, right across the clock's wrap.
std::int32_t ticks_between(std::int32_t earlier, std::int32_t later) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

}  // namespace

float fps_count() {
  FrameRegulator& r = frame_regulator;
  r.frames_counted += 1.0f;
  const std::int32_t elapsed = ticks_between(r.last_measure_tick, r.last_tick);
  if (elapsed > r.measure_ms) {
    r.last_measure_tick = r.last_tick;
    r.fps = r.frames_counted / static_cast<float>(elapsed) * 1000.0f;
    r.frames_counted = 0.0f;
  }
  return r.fps;
}

float fps_wait() {
  FrameRegulator& r = frame_regulator;
  fps_count();
  r.now_tick = ReadMillisecondClock();
  r.wait_ms = r.frame_ms - ticks_between(r.last_tick, r.now_tick);
  if (r.wait_ms > 0) WaitMilliseconds(r.wait_ms);
  r.last_tick = ReadMillisecondClock();
  return r.fps;
}
