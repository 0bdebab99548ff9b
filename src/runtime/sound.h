// Sound slots, the two fading music channels (music and ambience), the jingle,
// the positional music and the loaders of the system sounds and of a chapter's
// sound-effect list.
#pragma once

#include <string>

#include "state/runtime_state.h"

inline constexpr int kSoundSlotCount = 512;
// Fixed slots.
inline constexpr int kSoundCursor = 1;
inline constexpr int kSoundSelect = 2;
inline constexpr int kSoundAccept = 3;
inline constexpr int kSoundCancel = 4;
inline constexpr int kSoundFirstEffect = 20;       // the chapter's list fills 20..249
inline constexpr int kSoundLastEffect = 249;
inline constexpr int kSoundMusic = 250;            // channel 0
inline constexpr int kSoundAmbience = 251;         // channel 1
inline constexpr int kSoundJingle = 252;
inline constexpr int kSoundPointBgm = 254;
inline constexpr int kSoundMessageVoice = 300;
inline constexpr int kSoundCommandVoice = 301;

// Frames after its start at which a jingle hands the music back, and the fade.
inline constexpr int kJingleLength = 200;
inline constexpr int kJingleFadeBack = 100;

// The name a sound is opened by: the first ".wav" becomes ".ogg", or failing
// that the first ".mp3".
std::wstring sound_file_name(const std::wstring& name);

int sound_load(const std::wstring& name, int slot);
// Frees the slot's sound, leaving the slot empty.
void sound_free(int slot);
void sound_play(int slot, int from_start);
void sound_play_loop(int slot);
int sound_state(int slot);
void sound_stop(int slot);
void sound_set_volume(int slot, int volume);
SoundSlot& sound_slot_at(int slot);

void music_reset_channels();
// name: a file, "" (forget the file; on channel 1 frees the ambience) or "vol".
void music_play(const std::wstring& name, int percent, int frames, int mode, int channel);
void music_update();
void play_jingle(const std::wstring& name);
// Once per frame after music_update: counts the jingle's frames and hands the
// music back once it is over.
void jingle_update();
void point_bgm_set(const std::wstring& name, int tile_x, int tile_y, int volume_source);
// player_x, player_y: the player's position in pixels.
void point_bgm_update(int player_x, int player_y);

void sound_setup();
bool load_se_list();
