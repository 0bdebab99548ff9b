// Sound slots, the two fading music channels, the jingle and the positional music.
#include "runtime/sound.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "runtime/data_names.h"
#include "runtime/text.h"

namespace {

constexpr int kLoadBuffers = 3;
constexpr int kPlatformVolumeUnit = 1000;   // volumes are held in thousandths
constexpr int kPointBgmRange = 256;         // pixels at which the positional music is gone
constexpr int kTilePixels = 32;
// Far enough below any volume that fades toward it stay silent, near enough to
// zero that the fade arithmetic can't overflow.
constexpr int kLowestTarget = -(1 << 29);

const wchar_t* const kSystemSounds[] = {
    L"SYSSE/MTH-SYS-SE001.wav",    L"SYSSE/MTH-SYS-SE002.wav",    L"SYSSE/MTH-SYS-SE003.wav",
    L"SYSSE/MTH-SYS-SE004.wav",    L"SYSSE/MTH-SYS-SE005.wav",    L"SYSSE/MTH-SYS-SE006.wav",
    L"SYSSE/MTH-SYS-SE007.wav",    L"SYSSE/MTH-SE_thunder01.wav", L"SYSSE/MTH-SE_thunder02.wav",
    L"SYSSE/MTH-SE_thunder03.wav", L"SYSSE/MTH-SYS-SE009.wav",    L"SYSSE/MTH-SYS-SE010.wav",
};

bool slot_ok(int slot) { return slot >= 0 && slot < static_cast<int>(sound_slots.size()); }

// The slot's sound, or 0 when the slot is outside the table or holds none.
SoundHandle slot_sound(int slot) {
  if (!slot_ok(slot)) return 0;
  const SoundHandle h = sound_slots[slot].handle;
  return h > 0 ? h : 0;
}

std::wstring base_name_of(const std::wstring& name) {
  const std::size_t slash = name.rfind(L'/');
  return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

// Empties a slot without loading anything into it.
void sound_clear(int slot) {
  if (!slot_ok(slot)) return;
  SoundSlot& s = sound_slots[slot];
  if (s.handle > 0) FreeSound(s.handle);
  s.handle = 0;
  s.play_type = kPlayOnce;
}

}  // namespace

std::wstring sound_file_name(const std::wstring& name) {
  std::wstring copy = name;
  std::size_t at = copy.find(L".wav");
  if (at == std::wstring::npos) at = copy.find(L".mp3");
  if (at != std::wstring::npos) copy.replace(at, 4, L".ogg");
  return copy;
}

int sound_load(const std::wstring& name, int slot) {
  if (!slot_ok(slot)) return 0;
  const std::wstring file = sound_file_name(name);
  sound_clear(slot);
  const SoundHandle h = LoadSoundFile(file.c_str(), kLoadBuffers, -1);
  sound_slots[slot].handle = h;
  return h;
}

void sound_free(int slot) { sound_clear(slot); }

void sound_play(int slot, int from_start) {
  const SoundHandle h = slot_sound(slot);
  if (h == 0) return;
  sound_slots[slot].play_type = kPlayOnce;
  StartSound(h, kPlayOnce, from_start);
}

void sound_play_loop(int slot) {
  const SoundHandle h = slot_sound(slot);
  if (h == 0) return;
  sound_slots[slot].play_type = kPlayLoop;
  StartSound(h, kPlayLoop, 1);
}

int sound_state(int slot) {
  const SoundHandle h = slot_sound(slot);
  if (h == 0) return 0;
  int state = 0;
  if (IsSoundPlaying(h) == 1) state |= 1;
  if (sound_slots[slot].play_type == kPlayLoop) state |= 2;
  return state;
}

void sound_stop(int slot) {
  const SoundHandle h = slot_sound(slot);
  if (h != 0) HaltSound(h);
}

void sound_set_volume(int slot, int volume) {
  const SoundHandle h = slot_sound(slot);
  if (h != 0) ApplySoundVolume(h, volume);
}

SoundSlot& sound_slot_at(int slot) { return sound_slots.at(slot); }

void music_reset_channels() {
  for (MusicChannel& c : music_channels) {
    c.volume = c.target = c.step = c.mode = c.restart = 0;
    c.file_name.clear();
  }
  music_channels[0].base_name.clear();
  music_slots_lent = 0;
}

void music_play(const std::wstring& name, int percent, int frames, int mode, int channel) {
  if (channel < 0 || channel > 1) return;
  MusicChannel& c = music_channels[channel];
  const int slot = kSoundMusic + channel;
  const bool is_volume_only = name == L"vol";
  if (channel == 1 || (!is_volume_only && !name.empty() && name != c.file_name)) {
    sound_load(name, slot);
    c.restart = 1;
    c.base_name = base_name_of(name);
    music_slots_lent = 0;
  }
  if (!is_volume_only) c.file_name = name;

  if (jingle_state.active == 1 && channel == 0) {
    jingle_state.saved_percent = percent;
  } else {
    // Worked out wide: a script's percentage may be far out of range.
    const long long target = static_cast<long long>(music_max_volume) * percent / 100;
    c.target = static_cast<int>(std::clamp<long long>(target, kLowestTarget, music_max_volume));
  }
  if (c.target > music_max_volume) c.target = music_max_volume;

  if (frames == 0) frames = 1;
  c.step = (c.target - c.volume) / frames;
  c.mode = mode;
}

void music_update() {
  if (music_slots_lent == 1) return;
  for (int channel = 0; channel < 2; ++channel) {
    MusicChannel& c = music_channels[channel];
    const int slot = kSoundMusic + channel;
    if (c.restart == 1) {
      sound_set_volume(slot, c.volume / kPlatformVolumeUnit);
      if (c.mode == 1) {
        sound_play_loop(slot);
      } else if (c.mode == 0) {
        sound_play(slot, 1);
      }
      c.restart = 0;
    }
    c.volume += c.step;
    if ((c.step > 0 && c.volume > c.target) || (c.step < 0 && c.volume < c.target)) {
      c.volume = c.target;
    }
    if (c.volume > music_volume_setting) c.volume = music_volume_setting;

    int applied = c.volume / kPlatformVolumeUnit;
    if (channel == 0 && point_bgm.enabled == 1) {
      applied = applied * (500 - point_bgm.factor) * 2 / 1000;
    }
    sound_set_volume(slot, applied);
  }
}

void play_jingle(const std::wstring& name) {
  // A jingle over a jingle keeps the percentage the first one saved: the music
  // target is already 0 by then.
  const bool already_active = jingle_state.active == 1;
  const int earlier_percent = jingle_state.saved_percent;
  jingle_state.saved_percent =
      music_volume_setting != 0 ? static_cast<int>(static_cast<long long>(music_channels[0].target) *
                                                   100 / music_volume_setting)
                                : 0;
  music_play(L"vol", 0, 1, 1, 0);
  if (already_active) jingle_state.saved_percent = earlier_percent;

  if (sound_load(name, kSoundJingle) > 0) {
    sound_set_volume(kSoundJingle, music_volume_setting / kPlatformVolumeUnit);
    sound_play(kSoundJingle, 1);
  }
  jingle_state.active = 1;
  jingle_state.timer = 0;
}

void jingle_update() {
  jingle_state.timer += 1;
  if (jingle_state.timer > kJingleLength && jingle_state.active == 1) {
    jingle_state.active = 0;
    music_play(L"vol", jingle_state.saved_percent, kJingleFadeBack, 1, 0);
  }
}

void point_bgm_set(const std::wstring& name, int tile_x, int tile_y, int volume_source) {
  if (sound_load(name, kSoundPointBgm) > 0) {
    sound_set_volume(kSoundPointBgm, 0);
    sound_play_loop(kSoundPointBgm);
  }
  point_bgm.file_name = name;
  point_bgm.tile_x = tile_x;
  point_bgm.tile_y = tile_y;
  point_bgm.volume_source = volume_source;
}

void point_bgm_update(int player_x, int player_y) {
  if (point_bgm.enabled != 1) {
    point_bgm.factor = 0;
    sound_set_volume(kSoundPointBgm, 0);
    return;
  }
  // The tile comes from a script: far-off tiles are simply out of range.
  const long long dx = static_cast<long long>(point_bgm.tile_x) * kTilePixels - player_x;
  const long long dy = static_cast<long long>(point_bgm.tile_y) * kTilePixels - player_y;
  const float squared = static_cast<float>(dx) * static_cast<float>(dx) +
                        static_cast<float>(dy) * static_cast<float>(dy);
  const float distance = std::sqrt(squared);
  int factor = 0;
  if (distance < kPointBgmRange) factor = 1000 - static_cast<int>(distance) * 1000 / kPointBgmRange;
  point_bgm.factor = factor;
  int source = music_volume_setting;
  if (point_bgm.volume_source == 1) {
    source = se_volume;
  } else if (point_bgm.volume_source == 2) {
    source = voice_volume;
  }
  const long long volume = static_cast<long long>(factor) * source / 1000 / kPlatformVolumeUnit;
  sound_set_volume(kSoundPointBgm, static_cast<int>(volume));
}

void sound_setup() {
  int slot = kSoundCursor;
  for (const wchar_t* name : kSystemSounds) sound_load(name, slot++);
  for (int s = kSoundCursor; s < slot; ++s) sound_set_volume(s, se_volume / kPlatformVolumeUnit);
}

namespace {

// A list line that ends the list: empty, or starting blank.
bool ends_se_list(const std::wstring& line) {
  return line.empty() || line[0] == L' ' || line[0] == L'\r' || line[0] == L'\n';
}

}  // namespace

bool load_se_list() {
  se_names.clear();
  // Without a chapter the list's path would start at the root.
  const bool read = !chapter_name.empty() &&
                    (read_text_lines(wformat(L"%s/SE/se.lst", chapter_name.c_str()).c_str(), se_names) != 0 ||
                     !se_names.empty());
  // The entries up to the list's first empty or blank line fill the effect slots
  // in order; every other slot is emptied, so none keeps the previous chapter's
  // sound.
  bool listed = read;
  for (int k = 0; kSoundFirstEffect + k <= kSoundLastEffect; ++k) {
    const int slot = kSoundFirstEffect + k;
    listed = listed && k < static_cast<int>(se_names.size()) && !ends_se_list(se_names[k]);
    if (listed && data_name_is_safe(se_names[k])) {
      sound_load(wformat(L"%s/SE/%s", chapter_name.c_str(), se_names[k].c_str()), slot);
    } else {
      sound_clear(slot);
    }
  }
  return read;
}
