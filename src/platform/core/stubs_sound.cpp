// Placeholder bodies for the sound operations until they are written.
#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

// Every load fails with -1, so no handle ever exists for the calls below.
SoundHandle LoadSoundFile(const wchar_t*, int, int) { return -1; }
int FreeSound(SoundHandle) { return 0; }
int StartSound(SoundHandle, int, int) { return -1; }
int HaltSound(SoundHandle) { return -1; }
int IsSoundPlaying(SoundHandle) { return -1; }
int ApplySoundVolume(SoundHandle, int) { return -1; }
// Accepts any curve by returning 0.
int SelectVolumeCurve(int) { return 0; }
std::int64_t QuerySoundPosition(SoundHandle) { return -1; }
namespace plat_internal {
int audio_init() { return 0; }
void audio_advance_ms(std::int32_t) {}
}  // namespace plat_internal
namespace headless {
static std::vector<SoundEvent> g_log;
// Never appended to, so the log is always empty.
const std::vector<SoundEvent>& SoundLog() { return g_log; }
}  // namespace headless
