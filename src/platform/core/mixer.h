// The sound piece's shared core: decoded sounds, their playback voices, the volume
// curve and the pull-based mixer.  Both back ends drive the same mixer: the SDL
// audio callback pulls it on the device's thread, the clock pulls it otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace plat_sound {

// Each sound has this many playback voices, used in turn by restarting plays.
inline constexpr int kVoicesPerSound = 3;
// Output format of the mix: interleaved stereo 16-bit.  The rate is the device's
// (kDefaultMixRate without a device).
inline constexpr int kMixChannels = 2;
inline constexpr int kDefaultMixRate = 44100;

// ---- volume curve
// Attenuation in hundredths of a decibel for a volume of 0..255: trunc(1000 log10(v/255)),
// never below kSilentAttenuation.  Volumes above 255 count as 255; 0 and below are silent.
inline constexpr int kSilentAttenuation = -10000;
int volume_to_attenuation(int volume);
// Linear amplitude factor of a volume: 10^(attenuation / 2000), exactly 0 for silence.
double volume_to_gain(int volume);

// ---- decoding
struct DecodedSound {
  int channels = 0;                    // 1 or 2
  int rate = 0;                        // sample frames per second
  std::vector<std::int16_t> pcm;       // interleaved
  std::int64_t frames() const { return channels ? std::int64_t(pcm.size()) / channels : 0; }
};
// Sounds longer than this (half an hour at 48 kHz) are refused: a small damaged or
// hostile file can claim or decode to far more than memory holds.
inline constexpr std::int64_t kMaxSoundFrames = std::int64_t(48000) * 60 * 30;
// Decodes a whole Ogg Vorbis file read through the loader file access.  False when the
// file can't be opened, isn't Ogg Vorbis, has other than one or two channels, or
// decodes to more than max_frames.
bool decode_ogg(const LoaderFileAccess& access, const wchar_t* path, DecodedSound* out,
                std::int64_t max_frames = kMaxSoundFrames);

// ---- mixer (every function locks the mixer; safe from any thread)
// A play that ran out, at the absolute output frame where it became silent.
struct PlayEnd {
  SoundHandle handle;
  std::int64_t frame;
};

SoundHandle mixer_add(DecodedSound&& sound);
bool mixer_remove(SoundHandle handle);
// Frees every sound and starts the output count, the handles and the rate afresh.
void mixer_reset();
// restart: the next voice in turn starts from the beginning, cutting it if it plays;
// otherwise the current voice goes on from its kept position (from the beginning when
// it ran out).  False for an unknown handle.
bool mixer_start(SoundHandle handle, bool loop, bool restart);
bool mixer_halt(SoundHandle handle);   // every voice stops, keeping its position
int mixer_playing(SoundHandle handle);  // 1 any voice plays, 0 none, -1 unknown
bool mixer_set_volume(SoundHandle handle, int volume);
std::int64_t mixer_position(SoundHandle handle);  // -1 unknown
bool mixer_inspect(SoundHandle handle, headless::SoundInfo* out);
bool mixer_copy_pcm(SoundHandle handle, std::vector<std::int16_t>* out);

int mixer_rate();
void mixer_set_rate(int rate);         // keeps every voice at its place in its sound
// Mixes the next frames into out (kMixChannels interleaved), or, with a null out, only
// moves the plays on (any number of frames, in time independent of it).  Plays that
// run out are added to ends when it is given.
void mixer_pull(std::int16_t* out, std::int64_t frames, std::vector<PlayEnd>* ends);
std::int64_t mixer_frames_pulled();    // output frames since the start

// ---- driving the mixer (audio_drive.cpp)
// Without a device in the SDL back end the mixer follows the real clock: each sound
// operation first moves it on by the time passed since the last one.
void audio_sync();
// The back end keeps a log of what the sound operations did (headless).
bool sound_log_enabled();
void sound_log(headless::SoundEvent::Op op, std::int32_t time_ms, SoundHandle handle,
               const wchar_t* path, int a, int b);
void sound_log_clear();
// Captured mix (headless): appended to while capture is on.
bool capture_enabled();
void capture_append(const std::int16_t* pcm, int frames);
void capture_reset();

}  // namespace plat_sound
