// The headless view of the sound piece: the log of sound operations, the captured
// mix and per-sound inspection.
#include <mutex>

#include "platform/core/backend.h"
#include "platform/core/mixer.h"
#include "platform/headless.h"

namespace plat_sound {

namespace {

// One mutex guards the log, the capture flag and the captured samples; capture starts off, so no
// mix is kept until CaptureMix(true) is called.
struct Captures {
  std::mutex mutex;
  std::vector<headless::SoundEvent> log;
  bool capture = false;
  std::vector<std::int16_t> mixed;
};

// A function-local static, built on first use, so the sound operations and the headless readers
// below share the one object.
Captures& captures() {
  static Captures c;
  return c;
}

}  // namespace

bool sound_log_enabled() { return plat_backend::backend().records_output; }

void sound_log(headless::SoundEvent::Op op, std::int32_t time_ms, SoundHandle handle,
               const wchar_t* path, int a, int b) {
  // When the back end does not record output, the operation is not logged at all.
  if (!sound_log_enabled()) return;
  Captures& c = captures();
  std::lock_guard lock(c.mutex);
  // A null path is stored as an empty string, so the log always holds a string.
  c.log.push_back(headless::SoundEvent{op, time_ms, handle, path ? path : L"", a, b});
}

void sound_log_clear() {
  Captures& c = captures();
  std::lock_guard lock(c.mutex);
  c.log.clear();
}

bool capture_enabled() {
  Captures& c = captures();
  std::lock_guard lock(c.mutex);
  return c.capture;
}

void capture_append(const std::int16_t* pcm, int frames) {
  Captures& c = captures();
  std::lock_guard lock(c.mutex);
  // Appends frames times kMixChannels samples without reading the capture flag, which callers
  // check through capture_enabled; with stereo, 512 frames add 1024 values.
  c.mixed.insert(c.mixed.end(), pcm, pcm + std::size_t(frames) * kMixChannels);
}

void capture_reset() {
  Captures& c = captures();
  std::lock_guard lock(c.mutex);
  // Also switches capture off, unlike ClearMixedPcm, which leaves the flag as it was.
  c.capture = false;
  c.mixed.clear();
}

}  // namespace plat_sound

namespace headless {

const std::vector<SoundEvent>& SoundLog() { return plat_sound::captures().log; }

void CaptureMix(bool on) {
  auto& c = plat_sound::captures();
  std::lock_guard lock(c.mutex);
  c.capture = on;
}

const std::vector<std::int16_t>& MixedPcm() { return plat_sound::captures().mixed; }

void ClearMixedPcm() {
  auto& c = plat_sound::captures();
  std::lock_guard lock(c.mutex);
  c.mixed.clear();
}

int MixRate() { return plat_sound::mixer_rate(); }

bool InspectSound(SoundHandle sound, SoundInfo* out) { return plat_sound::mixer_inspect(sound, out); }

// The mixer fills a local vector that is then returned; for an unknown handle it stays empty.
std::vector<std::int16_t> SoundPcm(SoundHandle sound) {
  std::vector<std::int16_t> pcm;
  plat_sound::mixer_copy_pcm(sound, &pcm);
  return pcm;
}

}  // namespace headless
