// What pulls the mixer: the back end's audio device when one opened; otherwise the clock.
// Headless runs are pulled by the virtual clock (audio_advance_ms on every advance), so
// plays, loops and positions are deterministic; an SDL run without a device follows
// the real clock lazily (audio_sync before each sound operation) and stays silent.
#include <algorithm>
#include <mutex>

#include "platform/core/backend.h"
#include "platform/core/internal.h"
#include "platform/core/mixer.h"
#include "platform/platform.h"

namespace plat_sound {

namespace {

enum class Drive { Unset, VirtualClock, Device, RealClock };
constexpr int kNoDevice = 1;

struct DriveState {
  std::mutex mutex;            // the clock bookkeeping; the mixer has its own lock
  Drive drive = Drive::Unset;
  const plat_backend::BackendOps* device_owner = nullptr;   // the back end that opened the device
  std::int64_t clock_ms = 0;   // time the mixer has been moved on by
  bool real_clock_started = false;
  std::int32_t real_clock_last = 0;
  std::vector<std::int16_t> chunk;
  std::vector<PlayEnd> ends;
};

DriveState& drive_state() {
  static DriveState d;
  return d;
}

Drive current_drive(const DriveState& d) {
  if (d.drive != Drive::Unset) return d.drive;
  return plat_backend::backend().virtual_clock ? Drive::VirtualClock : Drive::RealClock;
}

// The first whole millisecond at which the output reached a frame.
std::int32_t frame_time_ms(std::int64_t frame, int rate) {
  return static_cast<std::int32_t>((frame * 1000 + rate - 1) / rate);
}

// Moves the mixer on by ms of clock time (caller holds the drive lock).
void advance_locked(DriveState& d, std::int64_t ms) {
  if (ms <= 0) return;
  d.clock_ms += ms;
  const int rate = mixer_rate();
  const std::int64_t target = d.clock_ms * rate / 1000;
  std::int64_t pending = target - mixer_frames_pulled();
  const bool logging = sound_log_enabled();
  constexpr std::int64_t kChunkFrames = 4096;
  const bool capture = capture_enabled();
  while (pending > 0) {
    // Rendered output goes in chunks; counted output all at once.
    const std::int64_t n = capture ? std::min(pending, kChunkFrames) : pending;
    std::int16_t* out = nullptr;
    if (capture) {
      d.chunk.resize(std::size_t(n) * kMixChannels);
      out = d.chunk.data();
    }
    d.ends.clear();
    mixer_pull(out, n, logging ? &d.ends : nullptr);
    if (out) capture_append(out, static_cast<int>(n));
    for (const PlayEnd& end : d.ends)
      sound_log(headless::SoundEvent::End, frame_time_ms(end.frame, rate), end.handle, nullptr, 0, 0);
    pending -= n;
  }
}

void sync_real_clock_locked(DriveState& d) {
  const std::int32_t now = ReadMillisecondClock();
  // The millisecond clock wraps like a 32-bit tick count.
  const auto passed = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                static_cast<std::uint32_t>(d.real_clock_last));
  if (d.real_clock_started) advance_locked(d, passed);
  d.real_clock_started = true;
  d.real_clock_last = now;
}

// headless::Reset: every sound freed, the log and capture cleared, the device closed,
// the mixer's clock back at 0.
void reset_audio() {
  DriveState& d = drive_state();
  std::lock_guard lock(d.mutex);
  if (d.drive == Drive::Device) d.device_owner->close_audio_device();
  d.drive = Drive::Unset;
  d.device_owner = nullptr;
  d.clock_ms = 0;
  d.real_clock_started = false;
  mixer_reset();
  sound_log_clear();
  capture_reset();
}

const bool g_reset_registered = (plat_internal::add_headless_reset_hook(reset_audio), true);

}  // namespace

void audio_sync() {
  DriveState& d = drive_state();
  std::lock_guard lock(d.mutex);
  if (current_drive(d) == Drive::RealClock) sync_real_clock_locked(d);
}

}  // namespace plat_sound

namespace plat_internal {

int audio_init() {
  using namespace plat_sound;
  DriveState& d = drive_state();
  std::lock_guard lock(d.mutex);
  if (d.drive == Drive::Device) return 0;
  const plat_backend::BackendOps& b = plat_backend::backend();
  if (b.virtual_clock) {
    d.drive = Drive::VirtualClock;
    return kNoDevice;
  }
  int rate = kDefaultMixRate;
  if (b.open_audio_device(&rate)) {
    d.drive = Drive::Device;
    d.device_owner = &b;
    return 0;
  }
  // No device: the program runs silent, the mixer following the real clock.  The
  // player hears of it once, not at every try.
  if (d.drive != Drive::RealClock) report_to_player(L"No sound device: the game runs silent.\n");
  d.drive = Drive::RealClock;
  return kNoDevice;
}

void audio_advance_ms(std::int32_t ms) {
  using namespace plat_sound;
  DriveState& d = drive_state();
  std::lock_guard lock(d.mutex);
  switch (current_drive(d)) {
    case Drive::VirtualClock: advance_locked(d, ms); break;
    case Drive::RealClock: sync_real_clock_locked(d); break;
    default: break;
  }
}

}  // namespace plat_internal
