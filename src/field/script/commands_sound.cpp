// Script commands: sound and music.  They only start, stop and aim the sounds;
// the fades, the jingle's hand-back and the positional loudness run frame by
// frame in the sound services.
#include <algorithm>
#include <string>

#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

constexpr int kMusicChannel = 0;
constexpr int kAmbientChannel = 1;
constexpr int kLooped = 1;
constexpr int kOnce = 0;
constexpr int kVolumeUnit = 1000;   // volumes are held in thousandths
const wchar_t* const kMusicFolder = L"BGM/";
const wchar_t* const kVolumeOnly = L"vol";
// The chapter's sound effects fill the slots up to the fixed ones; an entry of
// the list beyond them has no slot of its own.
constexpr int kEffectSlots = kSoundLastEffect - kSoundFirstEffect + 1;

bool is_on(const std::wstring& arg) { return script_switch(arg) == kSwitchOn; }
bool is_off(const std::wstring& arg) { return script_switch(arg) == kSwitchOff; }

// A percentage argument; empty means full volume.
int percent_arg(const std::wstring& arg) { return arg.empty() ? 100 : script_number(arg); }

// A sound file under the chapter's sound-effect folder, with ".ogg" for its
// extension; empty (a file that never loads) when it would leave that folder.
std::wstring chapter_sound_path(const std::wstring& name) { return chapter_file_path(L"SE/", name, L".ogg"); }

// The index of the sound effect in the chapter's list, or -1 when the name is
// not there or its entry has no slot.
int effect_index(const std::wstring& name) {
  const auto it = std::find(se_names.begin(), se_names.end(), name);
  if (it == se_names.end()) return -1;
  const int i = static_cast<int>(it - se_names.begin());
  return i < kEffectSlots ? i : -1;
}

}  // namespace

// Argument 0 the file under "BGM/", 1 "ON" plays / "OFF" fades out, 2 "OFF" plays
// once, 3 "ON" fades over argument 4 frames, 5 the volume in percent.
void command_bgm() {
  const int mode = is_off(script_args[2]) ? kOnce : kLooped;
  const int frames = is_on(script_args[3]) ? script_number(script_args[4]) : 1;
  switch (script_switch(script_args[1])) {
    case kSwitchOn: {
      const int percent = percent_arg(script_args[5]);
      const std::wstring file = script_file_path(kMusicFolder, script_args[0], L"");
      if (file.empty()) {
        // A name outside the game folder plays as a missing file: nothing.
        sound_free(kSoundMusic);
        music_play(L"", percent, frames, mode, kMusicChannel);
      } else {
        music_play(file, percent, frames, mode, kMusicChannel);
      }
      break;
    }
    case kSwitchOff:
      music_play(L"", 0, frames, mode, kMusicChannel);
      break;
    case kSwitchNeither:
      break;
  }
}

// Argument 0 "OFF" changes at once, 1 the fade frames (0 is one frame), 2 the
// volume in percent.
void command_bgmvol() {
  const int frames = is_off(script_args[0]) ? 1 : script_number(script_args[1]);
  music_play(kVolumeOnly, percent_arg(script_args[2]), frames, kLooped, kMusicChannel);
}

// Argument 0 the sound under the chapter's "SE" folder, 1 "ON" / "OFF", 2 "ON"
// fades over argument 3 frames.  The ambient channel loads afresh on every call,
// so "OFF" frees the sound at once.
void command_ambientse() {
  const int frames = is_on(script_args[2]) ? script_number(script_args[3]) : 1;
  switch (script_switch(script_args[1])) {
    case kSwitchOn:
      music_play(chapter_sound_path(script_args[0]), se_volume / kVolumeUnit, frames, kLooped,
                 kAmbientChannel);
      break;
    case kSwitchOff:
      music_play(L"", 0, frames, kLooped, kAmbientChannel);
      break;
    case kSwitchNeither:
      break;
  }
}

// Argument 0 the file under "BGM/", played once over the silenced music.
void command_jingle() { play_jingle(script_file_path(kMusicFolder, script_args[0], L"")); }

// Argument 0 the name in the chapter's sound-effect list, 1 "ON" / "OFF", 2 with
// "ON": "OFF" plays once, "ON" loops, anything else only sets the volume.
void command_se() {
  const int i = effect_index(script_args[0]);
  if (i < 0) return;
  const int slot = kSoundFirstEffect + i;
  switch (script_switch(script_args[1])) {
    case kSwitchOn:
      sound_set_volume(slot, se_volume / kVolumeUnit);
      switch (script_switch(script_args[2])) {
        case kSwitchOff:
          sound_play(slot, 1);
          break;
        case kSwitchOn:
          sound_play_loop(slot);
          se_loop_flags[i] = 1;
          break;
        case kSwitchNeither:
          break;
      }
      break;
    case kSwitchOff:
      sound_stop(slot);
      se_loop_flags[i] = 0;
      break;
    case kSwitchNeither:
      break;
  }
}

// Argument 0 the voice file as a path from the game folder; its extension
// becomes ".ogg".  Nothing while voices are off or the text is being skipped.
void command_voice() {
  if (voice_check != 1 || text_skipping != 0) return;
  const std::wstring path = script_file_path(L"", script_args[0], L".ogg");
  if (path.empty()) {
    sound_free(kSoundCommandVoice);  // a name outside the game folder counts as missing
  } else {
    sound_load(path, kSoundCommandVoice);
  }
  sound_set_volume(kSoundCommandVoice, voice_volume / kVolumeUnit);
  sound_play(kSoundCommandVoice, 1);
  typing_sound_on = 0;
}

void command_stopsound() { sound_stop(kSoundCommandVoice); }

// Argument 0 the file under "BGM/", 1 and 2 the source tile, 3 "ON" / "OFF", 4
// the volume it follows (1 sound effects, 2 voices, else music).
void command_bgmpoint() {
  switch (script_switch(script_args[3])) {
    case kSwitchOn:
      point_bgm_set(script_file_path(kMusicFolder, script_args[0], L".ogg"), script_number(script_args[1]),
                    script_number(script_args[2]), script_number(script_args[4]));
      point_bgm.enabled = 1;
      break;
    case kSwitchOff:
      point_bgm_set(L"", 0, 0, 0);
      point_bgm.enabled = 0;
      break;
    case kSwitchNeither:
      break;
  }
}
