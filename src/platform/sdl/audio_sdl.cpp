// The SDL audio device: its callback pulls the shared mixer on the device's thread.
#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>

#include "platform/core/mixer.h"
#include "platform/sdl/sdl_backend.h"

namespace plat_sound {

namespace {

// About 11 ms at 44100 Hz: plays react within a frame of the game.
constexpr Uint16 kDeviceFrames = 512;

SDL_AudioDeviceID g_device = 0;
bool g_subsystem = false;

// The sound libraries below SDL (ALSA above all) print error lines of their own
// while SDL looks for a device; on a machine without one every start would greet
// the player with a screenful of them.  While the device is being opened their
// standard error goes nowhere; whether it opened is said once by the caller.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

void SDLCALL pull_callback(void*, Uint8* stream, int bytes) {
  const int frames = bytes / int(kMixChannels * sizeof(std::int16_t));
  mixer_pull(reinterpret_cast<std::int16_t*>(stream), frames, nullptr);
}

}  // namespace

bool sdl_audio_open(int* rate) {
  if (g_device != 0) {
    *rate = mixer_rate();
    return true;
  }
  QuietStandardError quiet;
  if (!g_subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = kDefaultMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = kDeviceFrames;
  want.callback = pull_callback;
  SDL_AudioSpec have{};
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (g_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
    return false;
  }
  mixer_set_rate(have.freq);
  *rate = have.freq;
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void sdl_audio_close() {
  if (g_device != 0) SDL_CloseAudioDevice(g_device);
  g_device = 0;
  if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_subsystem = false;
}

}  // namespace plat_sound
