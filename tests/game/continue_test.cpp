// "Continue" on the title through whole frames of the main loop: the title hands
// over to the load screen, whose music and cancel are followed frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/startup.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "runtime/display.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/ending_screens.h"
#include "support/field_data_builders.h"
#include "support/ogg_writer.h"
#include "support/save_builders.h"
#include "support/scoped_settings.h"
#include "support/sprite_picture.h"
#include "support/temp_dir.h"
#include "support/title_driver.h"
#include "support/title_files.h"

namespace {

using support::kKeyAccept;
using support::kKeyCancel;
using support::kKeyDown;

constexpr int kMusicVolume = 200000;                // thousandths of the platform scale
constexpr int kTitleVolume = kMusicVolume / 1000;   // what the title gives its songs
constexpr int kAutoRunEvent = 2;
constexpr int kTriggerWord = 0 + 3;                 // page words 3-19 are the state words
constexpr int kKeyWaitFrames = 40;                  // the load screen ignores keys this long

// The volumes given to a sound in the log, in order.
std::vector<int> volumes_of(SoundHandle handle) {
  std::vector<int> found;
  for (const headless::SoundEvent& e : headless::SoundLog())
    if (e.op == headless::SoundEvent::Volume && e.handle == handle) found.push_back(e.a);
  return found;
}

bool freed(SoundHandle handle) {
  for (const headless::SoundEvent& e : headless::SoundLog())
    if (e.op == headless::SoundEvent::Free && e.handle == handle) return true;
  return false;
}

class ContinueFromTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    support::write_title_files(dir, {.wave_pictures = false, .songs = true, .song_seconds = 10.0});
    write_chapter();
    write_saved_game();
    InitLibrary();
    SetRunWhileInactive(1);
    set_screen_mode(32, 640, 480, 60, false);
    support::enlarge_sprite_tables();
    music_max_volume = music_volume_setting = kMusicVolume;
    // Steady state after start-up, with the title asked for.
    map_init_state = 2;
    title_request = 1;
    support::drive_title({{kTitleMainMenu, kKeyAccept}, {kTitleNewOrContinue, kKeyDown},
                          {kTitleNewOrContinue, kKeyAccept}});
  }

  // Map 0 of chapter 1 has an automatic page whose first command changes hp.
  void write_chapter() const {
    support::MapDataBuilder map;
    map.place(kAutoRunEvent, 3, 4, 1, 1).page_count(kAutoRunEvent, 0).page_word(kAutoRunEvent, 0, kTriggerWord,
                                                                                 kTriggerAutoRun);
    dir.write("chap1/mapdata/mapdata0.dat", map.bytes());
    dir.write("chap1/SCRIPT_MAP0.dat",
              support::script_map_file({{kAutoRunEvent, 0, {L"sethp:5", L"flag:3,ON", L"wait:0"}}}));
  }

  // Slot 1 of chapter 1 holds a game whose music is "saved".
  void write_saved_game() const {
    support::SaveFileBuilder general(support::general_file_shape());
    general.word("slot_state", 0, 2).word("save_cursor", 0, 1);
    dir.write("save_data/chap1_save_data_general.dat", general.bytes());
    support::SaveFileBuilder slot(support::slot_file_shape());
    slot.word("header", 0, 320).word("header", 1, 256).text("music_name", "saved.wav");
    dir.write("save_data/chap1_save_data_local0.dat", slot.bytes());
    support::OggTone tone;
    tone.frames = 44100 * 10;
    support::WriteOggTone(dir.path() + "/BGM/saved.ogg", tone);
  }

  // Runs frames; returns the exit code when the process ended, else -1.
  int run(int frames) {
    try {
      for (int i = 0; i < frames; ++i) EXPECT_TRUE(main_loop_step(false));
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return -1;
  }

  // A tap seen by exactly one frame.
  void tap(int key) {
    headless::KeyAt(headless::Now(), key, true);
    run(1);
    headless::KeyAt(headless::Now(), key, false);
  }

  support::TempDir dir;
  support::ScopedSettings scoped;
};

}  // namespace

TEST_F(ContinueFromTitle, TheTitleSongsPlayOnAtTheirVolumeUntilTheLoadedGameStartsItsMusic) {
  run(1);  // the title, "Continue", and the load screen's first frame
  ASSERT_EQ(scene, 2);
  const SoundHandle first_song = sound_slots[kSoundAmbience].handle;
  const SoundHandle second_song = sound_slots[kSoundMusic].handle;
  ASSERT_GT(first_song, 0);
  ASSERT_GT(second_song, 0);
  run(kKeyWaitFrames + 5);
  // Over the load screen's frames the songs keep the volume the title gave them.
  EXPECT_EQ(volumes_of(first_song), std::vector<int>{kTitleVolume});
  EXPECT_EQ(volumes_of(second_song), std::vector<int>{kTitleVolume});
  EXPECT_EQ(IsSoundPlaying(first_song), 1);

  // Loading the slot hands the music over to the saved game: its song takes the
  // music slot and fades in from silence.
  tap(kKeyAccept);
  run(10);
  EXPECT_TRUE(freed(first_song));
  EXPECT_TRUE(freed(second_song));
  const SoundHandle saved_song = sound_slots[kSoundMusic].handle;
  ASSERT_GT(saved_song, 0);
  const std::vector<int> fade = volumes_of(saved_song);
  ASSERT_GE(fade.size(), 10u);
  EXPECT_EQ(fade.front(), 0);
  EXPECT_TRUE(std::is_sorted(fade.begin(), fade.end()));
  EXPECT_GT(fade.back(), 0);
  EXPECT_LT(fade.back(), kTitleVolume);
  EXPECT_EQ(IsSoundPlaying(saved_song), 1);
}

TEST_F(ContinueFromTitle, CancellingTheLoadScreenGoesBackToTheTitleWithoutAFrameOfFieldPlay) {
  run(1);  // the title, "Continue", and the load screen's first frame
  ASSERT_EQ(scene, 2);
  run(1);  // map 0's automatic page starts and waits for the field
  ASSERT_EQ(event_running, 1);
  ASSERT_EQ(script_event, kAutoRunEvent);
  const SoundHandle first_song = sound_slots[kSoundAmbience].handle;
  run(kKeyWaitFrames);
  tap(kKeyCancel);
  int frames = 1;
  while (title_request == 0 && frames < 60) {
    run(1);
    ++frames;
  }
  ASSERT_EQ(title_request, 1);
  EXPECT_EQ(frames, 30);  // the fade to black
  EXPECT_EQ(scene, 0);
  EXPECT_EQ(volumes_of(first_song), std::vector<int>{kTitleVolume});  // heard to the end

  // The title's first picture ends the program: what stands then is what the
  // frame did before the title.
  struct Seen {
    int title_pictures = -1, hp = -1, flag = -1, line = -1, x = -1, y = -1;
  } seen;
  support::close_at_next_picture([&] {
    seen = {title_run.frames_presented, hp, flags[3], script_line, player_x, player_y};
  });
  EXPECT_EQ(run(1), 0);
  EXPECT_EQ(seen.title_pictures, 1);
  EXPECT_EQ(seen.hp, 30);
  EXPECT_EQ(seen.flag, 0);
  EXPECT_EQ(seen.line, 0);
  EXPECT_EQ(seen.x, 320);
  EXPECT_EQ(seen.y, 256);
}
