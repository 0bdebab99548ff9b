// The sound operations the game calls: sounds decoded whole at load, three playback
// voices each, played, halted and scaled by the shared mixer.
#include "platform/core/internal.h"
#include "platform/core/mixer.h"
#include "platform/platform.h"

using plat_sound::audio_sync;
using plat_sound::sound_log;
using Event = headless::SoundEvent;

namespace {
constexpr int kOk = 0;
constexpr int kFailed = -1;
}  // namespace

// The game always asks for three buffers (reserved -1); every sound gets the mixer's
// three voices whatever is asked.
SoundHandle LoadSoundFile(const wchar_t* path, int /*buffers*/, int /*reserved*/) {
  audio_sync();
  plat_sound::DecodedSound decoded;
  SoundHandle handle = kFailed;
  if (plat_sound::decode_ogg(GetLoaderFileAccess(), path, &decoded))
    handle = plat_sound::mixer_add(std::move(decoded));
  sound_log(Event::Load, ReadMillisecondClock(), handle, path, 0, 0);
  return handle;
}

int FreeSound(SoundHandle sound) {
  audio_sync();
  if (!plat_sound::mixer_remove(sound)) return kFailed;
  sound_log(Event::Free, ReadMillisecondClock(), sound, nullptr, 0, 0);
  return kOk;
}

int StartSound(SoundHandle sound, int play_type, int restart) {
  plat_internal::wait_while_inactive();
  audio_sync();
  if (play_type != kPlayOnce && play_type != kPlayLoop) return kFailed;
  if (!plat_sound::mixer_start(sound, play_type == kPlayLoop, restart != 0)) return kFailed;
  sound_log(Event::Start, ReadMillisecondClock(), sound, nullptr, play_type, restart);
  return kOk;
}

int HaltSound(SoundHandle sound) {
  audio_sync();
  if (!plat_sound::mixer_halt(sound)) return kFailed;
  sound_log(Event::Halt, ReadMillisecondClock(), sound, nullptr, 0, 0);
  return kOk;
}

int IsSoundPlaying(SoundHandle sound) {
  audio_sync();
  return plat_sound::mixer_playing(sound);
}

int ApplySoundVolume(SoundHandle sound, int volume) {
  audio_sync();
  if (!plat_sound::mixer_set_volume(sound, volume)) return kFailed;
  sound_log(Event::Volume, ReadMillisecondClock(), sound, nullptr, volume, 0);
  return kOk;
}

std::int64_t QuerySoundPosition(SoundHandle sound) {
  audio_sync();
  return plat_sound::mixer_position(sound);
}
