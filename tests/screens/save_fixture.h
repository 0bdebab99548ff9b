// What the save, suspend and menu tests share: the start state in a temporary
// folder with "save_data", a chapter with its map, character and face lists,
// real sounds in the system slots the screens play, and keys pressed through the
// headless back end.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "runtime/input.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/image_files.h"
#include "support/ogg_writer.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"

class SaveFixture : public ::testing::Test {
 protected:
  static constexpr int kKeyUp = 200;
  static constexpr int kKeyDown = 208;
  static constexpr int kKeyAccept = 44;   // Z
  static constexpr int kKeyCancel = 45;   // X
  static constexpr int kFrameMs = 16;
  static constexpr int kFaceCount = 60;   // face_names: "none", then f1.png ... f59.png

  // Every test starts from the program's start state (the test runner's listener
  // puts it back before each test).
  void SetUp() override {
    support::enlarge_sprite_tables();
    dir_.write("save_data/.keep", "");
    chapter_name = L"chap1";
    map_names = {L"Hall", L"Cellar", L"Attic", L"Garden"};
    chara_names = {L"list head", L"hero.png", L"ghost.png", L"maid.png"};
    face_names = {L"none"};
    for (int k = 1; k < kFaceCount; ++k) face_names.push_back(L"f" + std::to_wstring(k) + L".png");
    support::OggTone tone;
    tone.frames = 2205;
    dir_.write("sys/.keep", "");
    for (int slot : {kSoundCursor, kSoundAccept, kSoundCancel, 6, 7}) {
      const std::string name = "sys/tone" + std::to_string(slot) + ".ogg";
      support::WriteOggTone(dir_.path() + "/" + name, tone);
      sound_load(std::wstring(name.begin(), name.end()), slot);
    }
    sound_mark_ = headless::SoundLog().size();
  }
  // A face picture "face/f<k>.png" on disk (48 x 48).
  void write_face(int k) const {
    dir_.write("face/f" + std::to_string(k) + ".png",
               support::png_bytes(support::PngKind::Rgba, 48, 48, support::unique_pixels(48, 48)));
  }

  // Holds exactly these keys in the coming frame and reads them as the game does.
  void keys(const std::set<int>& held) {
    for (int key : {kKeyUp, kKeyDown, kKeyAccept, kKeyCancel}) {
      const bool down = held.count(key) != 0;
      if (down != (down_.count(key) != 0)) headless::KeyAt(headless::Now(), key, down);
    }
    down_ = held;
    input_poll();
    headless::Advance(kFrameMs);
  }

  // The system sound slots started since the last call, in order.
  std::vector<int> sounds_started() {
    std::vector<int> slots;
    const auto& log = headless::SoundLog();
    for (; sound_mark_ < log.size(); ++sound_mark_) {
      if (log[sound_mark_].op != headless::SoundEvent::Start) continue;
      for (int slot = 1; slot <= 12; ++slot)
        if (sound_slots[slot].handle > 0 && sound_slots[slot].handle == log[sound_mark_].handle)
          slots.push_back(slot);
    }
    return slots;
  }

  std::string file(const std::string& relative) const { return dir_.read(relative); }
  bool exists(const std::string& relative) const { return dir_.exists(relative); }

  support::TempDir dir_;
  std::set<int> down_;
  std::size_t sound_mark_ = 0;
};
