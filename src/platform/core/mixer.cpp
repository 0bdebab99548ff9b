// The pull-based mixer.  A voice's place in its sound is kept exactly, in units of
// 1/mix_rate of a source frame, so a sound at any rate advances by its own rate per
// output frame with no drift; samples between two source frames are interpolated
// linearly.  Positions therefore read the same whether the output is rendered or only
// counted (no device, or a headless run without capture).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/mixer.h"

namespace plat_sound {

namespace {

struct Voice {
  bool playing = false;
  bool loop = false;
  std::int64_t at = 0;  // place in the sound, in 1/mix_rate source frames
};

struct Sound {
  DecodedSound data;
  int volume = 255;
  float gain = 1.0f;
  int current = 0;      // the voice position queries and resumes use
  int next = 0;         // the voice the next restarting play takes
  Voice voices[kVoicesPerSound];
};

struct MixerState {
  std::mutex mutex;
  std::map<SoundHandle, std::unique_ptr<Sound>> sounds;
  SoundHandle last_handle = 0;
  int rate = kDefaultMixRate;
  std::int64_t frames_pulled = 0;
  std::vector<float> accum;
};

MixerState& state() {
  static MixerState s;
  return s;
}

Sound* find(MixerState& s, SoundHandle handle) {
  auto it = s.sounds.find(handle);
  return it == s.sounds.end() ? nullptr : it->second.get();
}

// Adds frames of one voice into the accumulator, starting at output frame `first`.
void render(const Sound& sound, const Voice& voice, int rate, int step, float* accum, int frames) {
  const DecodedSound& d = sound.data;
  const std::int64_t last = d.frames() - 1;
  const int ch = d.channels;
  const float gain = sound.gain;
  const float inv_rate = 1.0f / float(rate);
  std::int64_t at = voice.at;
  for (int t = 0; t < frames; ++t, at += step) {
    const std::int64_t i = at / rate;
    const float f = float(at % rate) * inv_rate;
    const std::int64_t j = i < last ? i + 1 : (voice.loop ? 0 : last);
    const std::int16_t* a = &d.pcm[std::size_t(i * ch)];
    const std::int16_t* b = &d.pcm[std::size_t(j * ch)];
    const float left = float(a[0]) + (float(b[0]) - float(a[0])) * f;
    const float right = ch == 2 ? float(a[1]) + (float(b[1]) - float(a[1])) * f : left;
    accum[2 * t] += left * gain;
    accum[2 * t + 1] += right * gain;
  }
}

// Moves one voice on by `frames` output frames, rendering it when accum is given.
void pull_voice(SoundHandle handle, Sound& sound, Voice& voice, int rate, float* accum,
                std::int64_t frames, std::int64_t first_frame, std::vector<PlayEnd>* ends) {
  const std::int64_t length = sound.data.frames() * rate;
  const int step = sound.data.rate;
  if (!accum && voice.loop && length > 0) {  // only counted: any number of turns at once
    voice.at = (voice.at + frames % length * step) % length;
    return;
  }
  std::int64_t done = 0;
  while (voice.playing && done < frames) {
    if (length == 0) {  // nothing to play: over at once, looped or not
      voice.playing = false;
      if (ends) ends->push_back({handle, first_frame + done});
      break;
    }
    const std::int64_t to_end = (length - voice.at + step - 1) / step;
    const std::int64_t n = std::min(to_end, frames - done);
    if (accum && sound.gain != 0.0f) render(sound, voice, rate, step, accum + 2 * done, int(n));
    voice.at += n * step;
    done += n;
    if (voice.at >= length) {
      if (voice.loop) {
        voice.at %= length;
      } else {
        voice.at = length;  // the position stays at the end
        voice.playing = false;
        if (ends) ends->push_back({handle, first_frame + done});
      }
    }
  }
}

}  // namespace

SoundHandle mixer_add(DecodedSound&& data) {
  auto sound = std::make_unique<Sound>();
  sound->data = std::move(data);
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  const SoundHandle handle = ++s.last_handle;
  s.sounds.emplace(handle, std::move(sound));
  return handle;
}

bool mixer_remove(SoundHandle handle) {
  MixerState& s = state();
  std::unique_ptr<Sound> gone;  // freed outside the lock
  {
    std::lock_guard lock(s.mutex);
    auto it = s.sounds.find(handle);
    if (it == s.sounds.end()) return false;
    gone = std::move(it->second);
    s.sounds.erase(it);
  }
  return true;
}

void mixer_reset() {
  MixerState& s = state();
  std::map<SoundHandle, std::unique_ptr<Sound>> gone;
  std::lock_guard lock(s.mutex);
  gone.swap(s.sounds);
  s.last_handle = 0;
  s.rate = kDefaultMixRate;
  s.frames_pulled = 0;
}

bool mixer_start(SoundHandle handle, bool loop, bool restart) {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  Sound* sound = find(s, handle);
  if (!sound) return false;
  if (restart) {
    sound->current = sound->next;
    sound->next = (sound->next + 1) % kVoicesPerSound;
    Voice& v = sound->voices[sound->current];
    v.at = 0;
    v.loop = loop;
    v.playing = true;
    return true;
  }
  Voice& v = sound->voices[sound->current];
  if (!v.playing && v.at >= sound->data.frames() * s.rate) v.at = 0;  // ran out: again
  v.loop = loop;
  v.playing = true;
  return true;
}

bool mixer_halt(SoundHandle handle) {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  Sound* sound = find(s, handle);
  if (!sound) return false;
  for (Voice& v : sound->voices) v.playing = false;
  return true;
}

int mixer_playing(SoundHandle handle) {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  const Sound* sound = find(s, handle);
  if (!sound) return -1;
  for (const Voice& v : sound->voices)
    if (v.playing) return 1;
  return 0;
}

bool mixer_set_volume(SoundHandle handle, int volume) {
  const float gain = float(volume_to_gain(volume));
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  Sound* sound = find(s, handle);
  if (!sound) return false;
  sound->volume = volume;
  sound->gain = gain;
  return true;
}

std::int64_t mixer_position(SoundHandle handle) {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  const Sound* sound = find(s, handle);
  if (!sound) return -1;
  return sound->voices[sound->current].at / s.rate;
}

static_assert(std::size(headless::SoundInfo{}.voices) == kVoicesPerSound);

bool mixer_inspect(SoundHandle handle, headless::SoundInfo* out) {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  const Sound* sound = find(s, handle);
  if (!sound) return false;
  out->channels = sound->data.channels;
  out->rate = sound->data.rate;
  out->frames = sound->data.frames();
  out->volume = sound->volume;
  out->current_voice = sound->current;
  for (int i = 0; i < kVoicesPerSound; ++i) {
    const Voice& v = sound->voices[i];
    out->voices[i] = headless::SoundVoice{v.playing, v.loop, v.at / s.rate};
  }
  return true;
}

bool mixer_copy_pcm(SoundHandle handle, std::vector<std::int16_t>* out) {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  const Sound* sound = find(s, handle);
  if (!sound) return false;
  *out = sound->data.pcm;
  return true;
}

int mixer_rate() {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  return s.rate;
}

void mixer_set_rate(int rate) {
  if (rate <= 0) return;
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  if (rate == s.rate) return;
  for (auto& [handle, sound] : s.sounds)
    for (Voice& v : sound->voices) v.at = v.at * rate / s.rate;
  s.rate = rate;
}

void mixer_pull(std::int16_t* out, std::int64_t frames, std::vector<PlayEnd>* ends) {
  if (frames <= 0) return;
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  float* accum = nullptr;
  if (out) {
    s.accum.assign(std::size_t(frames) * kMixChannels, 0.0f);
    accum = s.accum.data();
  }
  for (auto& [handle, sound] : s.sounds)
    for (Voice& v : sound->voices)
      if (v.playing) pull_voice(handle, *sound, v, s.rate, accum, frames, s.frames_pulled, ends);
  s.frames_pulled += frames;
  if (!out) return;
  for (std::size_t i = 0; i < s.accum.size(); ++i) {
    const float v = std::clamp(s.accum[i], -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v));
  }
}

std::int64_t mixer_frames_pulled() {
  MixerState& s = state();
  std::lock_guard lock(s.mutex);
  return s.frames_pulled;
}

}  // namespace plat_sound
