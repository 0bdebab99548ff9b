// The sound and music commands, run from script files through whole frames of
// the main loop and checked in the headless back end's sound log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/script/commands.h"
#include "field/script/main_loop_script_fixture.h"
#include "platform/headless.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/ogg_writer.h"
#include "support/sound_log.h"

namespace {

using Op = headless::SoundEvent::Op;

// A line that the interpreter skips, so that no test page is a single command
// line (such a page ends before running it).
const std::wstring kFiller = L"note:end of the test page";
// Volume settings are in thousandths, and the back end receives them divided by 1000: a music
// setting of 200000 reaches a handle as volume 200, which is what the checks on `last_volume`
// expect.
constexpr int kMusic = 200000;    // music volume setting (thousandths)
constexpr int kEffects = 150000;
constexpr int kVoices = 100000;

// A fixture that writes one short tone under every sound name the tests load, sets the three
// volume settings, and loads chapter 1's effect list, so that each command can be checked by what
// it put in the headless sound log.
class SoundCommands : public MainLoopScriptTest {
 protected:
  // The base set-up must run first: the lines below write into `dir` and set volumes that the
  // loaded effects and music pick up.
  void SetUp() override {
    MainLoopScriptTest::SetUp();
    music_max_volume = music_volume_setting = kMusic;
    se_volume = kEffects;
    voice_volume = kVoices;
    support::OggTone tone;
    // 22050 frames of tone; every file gets these same bytes.
    tone.frames = 44100 / 2;
    const std::string bytes = support::EncodeOggTone(tone);
    // An empty encoding would make every load below fail, and the tests would then check silence
    // instead of sound.
    ASSERT_FALSE(bytes.empty());
    // The commands ask for ".ogg" in place of a ".wav" name (theme.wav loads BGM/theme.ogg), so
    // ".ogg" files are written. "chap1/SE/wind" and "voice/v1" have no extension, for the cases
    // where a name is loaded as it is given.
    for (const char* name : {"BGM/theme.ogg", "BGM/other.ogg", "BGM/fanfare.ogg", "BGM/point.ogg",
                             "chap1/SE/rain.ogg", "chap1/SE/wind", "chap1/SE/door.ogg", "chap1/SE/bell.ogg",
                             "voice/v1.ogg", "voice/v1", "secret.ogg"})
      dir.write(name, bytes);
    // Entries after the empty line are looked up but have no sound.
    dir.write("chap1/SE/se.lst", "door.wav\r\nbell.wav\r\n\r\nlate.wav\r\n");
    // Each list entry goes to effect slot kSoundFirstEffect plus its index, so door.wav is slot 20
    // and bell.wav slot 21 in the cases below.
    ASSERT_TRUE(load_se_list());
  }

  // Adds the filler line so the page does not end before the command runs, then runs the whole
  // page.
  void run_lines(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> page = lines;
    page.push_back(kFiller);
    start_page(page);
    run_page();
  }

  // The tests treat a handle of 0 or below as an empty slot.
  static SoundHandle handle_of(int slot) { return sound_slots[slot].handle; }
  // Counts events of one kind on one handle over the whole log, not only since a mark.
  static int count(Op op, SoundHandle handle) {
    int n = 0;
    for (const headless::SoundEvent& e : headless::SoundLog()) n += e.op == op && e.handle == handle ? 1 : 0;
    return n;
  }
  // The play type of the handle's last start, or 0 when it never started.
  static int last_start_type(SoundHandle handle) {
    // Later starts overwrite earlier ones, so the result is the type of the last start; `a`
    // carries the play type on a Start event.
    int type = 0;
    for (const headless::SoundEvent& e : headless::SoundLog())
      if (e.op == Op::Start && e.handle == handle) type = e.a;
    return type;
  }
  // Every path a load was asked for, in order.
  static std::vector<std::wstring> loaded_paths() {
    std::vector<std::wstring> out;
    for (const headless::SoundEvent& e : headless::SoundLog())
      if (e.op == Op::Load) out.push_back(e.path);
    return out;
  }
  // A mark taken before a command, to be passed to `loaded_since` afterwards.
  static std::size_t log_size() { return headless::SoundLog().size(); }
  // The paths loaded since the log had `from` events.
  static std::vector<std::wstring> loaded_since(std::size_t from) {
    std::vector<std::wstring> out;
    const auto& log = headless::SoundLog();
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].op == Op::Load) out.push_back(log[i].path);
    return out;
  }
};

// Each case checks music channel 0's target volume, per-frame step, play mode and file name, and
// the loads it caused. For example, "ON,OFF,ON,40,50" plays once (mode 0) and fades to 50 percent
// over 40 frames: target 100000, step 100000 / 40 = 2500.
TEST_F(SoundCommands, BgmStartsFadesAndSilencesTheMusicChannel) {
  struct Case {
    const char* what;
    std::wstring line;
    int target, step, mode;
    std::wstring file_name;
    std::vector<std::wstring> loads;
  };
  const std::vector<Case> cases = {
      {"ON loops at 100 percent in one frame", L"bgm:theme.wav,ON", kMusic, kMusic, 1, L"BGM/theme.wav",
       {L"BGM/theme.ogg"}},
      {"Japanese word, once, fade over 40 frames to 50 percent", L"ＢＧＭ:theme.wav,ON,OFF,ON,40,50",
       kMusic / 2, kMusic / 2 / 40, 0, L"BGM/theme.wav", {L"BGM/theme.ogg"}},
      {"lower-case on, argument 2 other than OFF loops", L"bgm:theme.wav,on,once", kMusic, kMusic, 1,
       L"BGM/theme.wav", {L"BGM/theme.ogg"}},
      {"a fade of 0 frames takes one", L"bgm:theme.wav,ON,,ON,0,100", kMusic, kMusic, 1, L"BGM/theme.wav",
       {L"BGM/theme.ogg"}},
      {"frames without the fade switch are ignored", L"bgm:theme.wav,ON,,OFF,90,100", kMusic, kMusic, 1,
       L"BGM/theme.wav", {L"BGM/theme.ogg"}},
      {"percent above 100 gives the maximum", L"bgm:theme.wav,ON,,,,250", kMusic, kMusic, 1,
       L"BGM/theme.wav", {L"BGM/theme.ogg"}},
      {"OFF fades to silence and forgets the file", L"bgm:theme.wav,OFF,,ON,20", 0, 0, 1, L"", {}},
      {"neither ON nor OFF does nothing", L"bgm:theme.wav,play", 0, 0, 0, L"", {}},
      {"a name leaving the folder plays nothing", L"bgm:../secret.wav,ON", kMusic, kMusic, 1, L"", {}},
      {"an absolute name plays nothing", L"bgm:/secret.wav,ON", kMusic, kMusic, 1, L"", {}},
  };
  // Every case resets the channels and frees the music slot, so each one starts with no music
  // playing and no file name remembered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    music_reset_channels();
    sound_free(kSoundMusic);
    // Only loads made after this mark count for the case.
    const std::size_t from = log_size();
    run_lines({c.line});
    const MusicChannel& ch = music_channels[0];
    EXPECT_EQ(ch.target, c.target);
    EXPECT_EQ(ch.step, c.step);
    EXPECT_EQ(ch.mode, c.mode);
    EXPECT_EQ(ch.file_name, c.file_name);
    EXPECT_EQ(loaded_since(from), c.loads);
    // When a file loaded, mode 1 must have started it looping and mode 0 once. When nothing
    // loaded, the music slot must hold no handle.
    if (!c.loads.empty()) {
      EXPECT_EQ(last_start_type(handle_of(kSoundMusic)), c.mode == 1 ? kPlayLoop : kPlayOnce);
    } else {
      EXPECT_LE(handle_of(kSoundMusic), 0);
    }
  }
}

// Running "bgm" again on the file already playing keeps the same handle and never starts it a
// second time. Only the fade target changes: after 10 frames toward 50 percent the volume is
// 200000 / 2 / 1000 = 100.
TEST_F(SoundCommands, BgmOfThePlayingFileOnlyMovesItsVolume) {
  run_lines({L"bgm:theme.wav,ON"});
  const SoundHandle theme = handle_of(kSoundMusic);
  ASSERT_GT(theme, 0);
  EXPECT_EQ(support::last_volume(theme), kMusic / 1000);

  run_lines({L"bgm:theme.wav,ON,,ON,10,50"});
  EXPECT_EQ(handle_of(kSoundMusic), theme);
  EXPECT_EQ(count(Op::Start, theme), 1);
  frames(10);
  EXPECT_EQ(support::last_volume(theme), kMusic / 2 / 1000);

  // Another file restarts the channel at its current volume.
  run_lines({L"bgm:other.wav,ON"});
  const SoundHandle other = handle_of(kSoundMusic);
  EXPECT_NE(other, theme);
  // The old handle is freed exactly once and the new one is started exactly once.
  EXPECT_EQ(count(Op::Free, theme), 1);
  EXPECT_EQ(count(Op::Start, other), 1);
}

// The step is the change from the current volume divided by the frames, so it is negative when the
// volume drops. Over 30 frames to 40 percent: target 80000, step (80000 - 200000) / 30 = -4000.
// With OFF the whole change, -120000, happens in one frame.
TEST_F(SoundCommands, BgmvolMovesOnlyTheVolume) {
  struct Case {
    const char* what;
    std::wstring line;
    int target, step;
  };
  // The music plays at full volume before each line.
  const std::vector<Case> cases = {
      {"fade over 30 frames to 40 percent", L"bgmvol:,30,40", kMusic * 40 / 100, (kMusic * 40 / 100 - kMusic) / 30},
      {"OFF changes in one frame whatever the frames", L"ＢＧＭ音量:OFF,120,40", kMusic * 40 / 100,
       kMusic * 40 / 100 - kMusic},
      {"0 frames take one, an empty percent is 100", L"bgmvol:,0,", kMusic, 0},
      {"percent 0 silences", L"bgmvol:on,5,0", 0, -kMusic / 5},
  };
  // The music restarts at full volume in each case. The mark is taken after that start, so the
  // check expects "bgmvol" to load nothing and to keep the same handle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    music_reset_channels();
    run_lines({L"bgm:theme.wav,ON"});
    const SoundHandle theme = handle_of(kSoundMusic);
    const std::size_t from = log_size();
    run_lines({c.line});
    EXPECT_EQ(music_channels[0].target, c.target);
    EXPECT_EQ(music_channels[0].step, c.step);
    EXPECT_EQ(music_channels[0].file_name, L"BGM/theme.wav");
    EXPECT_EQ(music_channels[0].mode, 1);
    EXPECT_EQ(loaded_since(from), std::vector<std::wstring>{});
    EXPECT_EQ(handle_of(kSoundMusic), theme);
  }
}

// Ambience uses music channel 1 and the ambience slot. With a fade, the step is the target divided
// by the frames: 200000 / 10 = 20000.
TEST_F(SoundCommands, AmbientLoopFollowsTheSoundEffectVolumeAsAPercentage) {
  struct Case {
    const char* what;
    std::wstring line;
    int se;                    // se_volume
    std::vector<std::wstring> loads;
    int target, step;
  };
  const std::vector<Case> cases = {
      // The sound-effect volume in thousandths read as a percentage: 50000 is
      // 50 percent of the music maximum, 150000 is capped at the maximum.
      {"half", L"ambientse:rain.wav,ON", 50000, {L"chap1/SE/rain.ogg"}, kMusic / 2, kMusic / 2},
      {"above 100 is the maximum", L"環境音:rain.wav,ON,ON,10", 150000, {L"chap1/SE/rain.ogg"}, kMusic,
       kMusic / 10},
      {"a name without an extension is kept", L"ambientse:wind,ON", 100000, {L"chap1/SE/wind"}, kMusic,
       kMusic},
      {"a name leaving the folder loads nothing there", L"ambientse:../../secret.wav,ON", 100000, {L""},
       kMusic, kMusic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    music_reset_channels();
    se_volume = c.se;
    const std::size_t from = log_size();
    run_lines({c.line});
    EXPECT_EQ(loaded_since(from), c.loads);
    EXPECT_EQ(music_channels[1].target, c.target);
    EXPECT_EQ(music_channels[1].step, c.step);
    // Whether a load is expected decides which checks apply. A name that leaves the folder shows
    // up as a load of an empty path and leaves no handle.
    const bool loaded = c.loads.front() != L"";
    EXPECT_EQ(handle_of(kSoundAmbience) > 0, loaded);
    if (loaded) {
      EXPECT_EQ(last_start_type(handle_of(kSoundAmbience)), kPlayLoop);
    }
    // Frees the ambience slot so the next case starts with no sound there.
    sound_free(kSoundAmbience);
  }
}

// A single frame is enough for OFF to free the ambience and forget its file, even though the line
// asks for a 60-frame fade.
TEST_F(SoundCommands, AmbientOffStopsAtOnceWhateverTheFade) {
  run_lines({L"ambientse:rain.wav,ON"});
  const SoundHandle rain = handle_of(kSoundAmbience);
  ASSERT_GT(rain, 0);
  start_page({L"ambientse:rain.wav,OFF,ON,60", kFiller});
  frames(1);
  EXPECT_EQ(count(Op::Free, rain), 1);
  EXPECT_LE(handle_of(kSoundAmbience), 0);
  EXPECT_EQ(music_channels[1].file_name, L"");
  run_page();
}

// The jingle plays once at the music volume (200) while the playing theme is set to 0.
TEST_F(SoundCommands, JinglePlaysOnceOverTheSilencedMusic) {
  run_lines({L"bgm:theme.wav,ON"});
  const SoundHandle theme = handle_of(kSoundMusic);
  const std::size_t from = log_size();
  run_lines({L"ジングル:fanfare.wav"});
  EXPECT_EQ(loaded_since(from), std::vector<std::wstring>{L"BGM/fanfare.ogg"});
  const SoundHandle fanfare = handle_of(kSoundJingle);
  EXPECT_EQ(last_start_type(fanfare), kPlayOnce);
  EXPECT_EQ(support::last_volume(fanfare), kMusic / 1000);
  EXPECT_EQ(jingle_state.active, 1);
  EXPECT_EQ(support::last_volume(theme), 0);

  // A name leaving the folder counts as a missing jingle: the music still dips.
  jingle_state = JingleState{};
  const std::size_t before_bad = log_size();
  run_lines({L"jingle:..\\secret.wav"});
  // The rejected name is logged as a load of an empty path; the jingle still counts as active.
  EXPECT_EQ(loaded_since(before_bad), std::vector<std::wstring>{L""});
  EXPECT_EQ(jingle_state.active, 1);
}

// Each case counts the volume sets, starts and halts on the named effect's slot, and compares the
// loop flag before and after. `se_loop_flags` is indexed by slot minus kSoundFirstEffect.
TEST_F(SoundCommands, SePlaysStopsAndLoopsTheChaptersEffects) {
  struct Case {
    const char* what;
    std::wstring line;
    int slot;                 // the slot acted on, 0 none
    int volume_sets, starts, start_type, halts;
    int loop_flag_before, loop_flag_after;
  };
  const std::vector<Case> cases = {
      {"ON, once", L"se:door.wav,ON,OFF", 20, 1, 1, kPlayOnce, 0, 0, 0},
      {"ON, looped", L"ＳＥ:bell.wav,ON,ON", 21, 1, 1, kPlayLoop, 0, 0, 1},
      {"ON with an empty argument 2 only sets the volume", L"se:bell.wav,ON", 21, 1, 0, 0, 0, 1, 1},
      {"ON with another argument 2 only sets the volume", L"se:door.wav,ON,twice", 20, 1, 0, 0, 0, 0, 0},
      {"OFF stops it and clears its loop flag", L"se:bell.wav,off", 21, 0, 0, 0, 1, 1, 0},
      {"neither ON nor OFF does nothing", L"se:bell.wav,stop", 21, 0, 0, 0, 0, 1, 1},
      {"names are compared exactly", L"se:DOOR.WAV,ON,OFF", 0, 0, 0, 0, 0, 0, 0},
      {"a name missing from the list does nothing", L"se:gong.wav,ON,OFF", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All loop flags are cleared, then only the case's own slot gets its starting value.
    for (std::int32_t& f : se_loop_flags) f = 0;
    if (c.slot != 0) se_loop_flags[c.slot - kSoundFirstEffect] = c.loop_flag_before;
    // A copy of the log, so that only the events this case adds are counted.
    const std::vector<headless::SoundEvent> before = headless::SoundLog();
    run_lines({c.line});
    int volume_sets = 0, starts = 0, halts = 0, start_type = 0, others = 0;
    const auto& log = headless::SoundLog();
    // With no slot, -2 matches no handle, so every event that is not a volume set counts as
    // "other".
    const SoundHandle h = c.slot != 0 ? handle_of(c.slot) : -2;
    for (std::size_t i = before.size(); i < log.size(); ++i) {
      const headless::SoundEvent& e = log[i];
      if (e.handle != h) {
        others += e.op == Op::Volume ? 0 : 1;   // the music channels set their volumes every frame
        continue;
      }
      if (e.op == Op::Volume) {
        ++volume_sets;
        // Effects are set to the effect volume: 150000 / 1000 = 150.
        EXPECT_EQ(e.a, kEffects / 1000);
      }
      if (e.op == Op::Start) {
        ++starts;
        start_type = e.a;
        EXPECT_EQ(e.b, 1) << "played from the start";
      }
      if (e.op == Op::Halt) ++halts;
    }
    EXPECT_EQ(volume_sets, c.volume_sets);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(start_type, c.start_type);
    EXPECT_EQ(halts, c.halts);
    // The command must not have started, halted or freed any other handle.
    EXPECT_EQ(others, 0);
    if (c.slot != 0) {
      EXPECT_EQ(se_loop_flags[c.slot - kSoundFirstEffect], c.loop_flag_after);
    }
  }
}

// Chapter 1 fills three effect slots; the title then starts chapter 2, whose list
// stops at an empty line after its first entry.  Its later entries have no sound:
// "se" on them plays nothing, least of all chapter 1's sound in the same slot.
TEST_F(SoundCommands, SeNeverPlaysTheSoundOfTheChapterPlayedBefore) {
  // A three-entry list puts rain.wav in the third effect slot, kSoundFirstEffect + 2.
  dir.write("chap1/SE/se.lst", "door.wav\r\nbell.wav\r\nrain.wav\r\n");
  ASSERT_TRUE(load_se_list());
  const SoundHandle chapter_one_rain = handle_of(kSoundFirstEffect + 2);
  ASSERT_GT(chapter_one_rain, 0);
  run_lines({L"se:rain.wav,ON,OFF"});
  EXPECT_EQ(count(Op::Start, chapter_one_rain), 1);

  // Chapter 2's gong gets the same tone bytes as chapter 1's door.
  dir.write("chap2/SE/gong.ogg", dir.read("chap1/SE/door.ogg"));
  dir.write("chap2/SE/se.lst", "gong.wav\r\n\r\nrain.wav\r\n");
  title_hover = 1;   // the title's cursor on chapter 2
  run_lines({L"titlescreen"});
  // The title screen must have run exactly once and switched the chapter before the effect slots
  // are checked.
  ASSERT_EQ(count_calls("title_screen"), 1);
  ASSERT_EQ(chapter_name, L"chap2");
  frames(3);   // the chapter's first map comes in

  const SoundHandle gong = handle_of(kSoundFirstEffect);
  ASSERT_GT(gong, 0);
  // Every slot after chapter 2's first entry must be empty, whatever chapter 1 left in it.
  for (int slot = kSoundFirstEffect + 1; slot <= kSoundLastEffect; ++slot)
    EXPECT_LE(handle_of(slot), 0) << "slot " << slot;
  const std::size_t from = log_size();
  // Three commands, of which two name an entry after the empty line. Exactly one start, on the
  // gong, is allowed.
  run_lines({L"se:rain.wav,ON,OFF", L"se:rain.wav,ON,ON", L"se:gong.wav,ON,OFF"});
  int starts = 0;
  for (std::size_t i = from; i < headless::SoundLog().size(); ++i) {
    const headless::SoundEvent& e = headless::SoundLog()[i];
    if (e.op != Op::Start) continue;
    ++starts;
    EXPECT_EQ(e.handle, gong) << "only chapter 2's gong plays";
  }
  EXPECT_EQ(starts, 1);
}

TEST_F(SoundCommands, SeAfterTheLastEffectSlotLeavesTheFixedSlotsAlone) {
  // 231 names: entry 229 is slot 249, the last effect slot; entry 230 would be
  // slot 250, the music.
  se_names.clear();
  // Fills the names directly, without loading a list, so that fx229 maps to the last effect slot
  // and fx230 one slot past it.
  for (int i = 0; i < 231; ++i) se_names.push_back(L"fx" + std::to_wstring(i) + L".wav");
  // Puts a playable handle into the last effect slot.
  const SoundHandle last = tone_in_slot(kSoundLastEffect);
  run_lines({L"bgm:theme.wav,ON"});
  const SoundHandle theme = handle_of(kSoundMusic);
  ASSERT_GT(theme, 0);
  // Sets fx230's loop flag to 7, so that any write to it would show.
  se_loop_flags[230 % kSeLoopFlagCount] = 7;

  run_lines({L"se:fx229.wav,ON,ON"});
  EXPECT_EQ(last_start_type(last), kPlayLoop);
  // Looping fx229 sets its flag, entry 229, to 1.
  EXPECT_EQ(se_loop_flags[229], 1);

  run_lines({L"se:fx230.wav,OFF", L"se:fx230.wav,ON,OFF"});
  // Neither OFF nor ON for fx230 halts, restarts or changes the looping music, and fx230's flag
  // keeps its 7.
  EXPECT_EQ(count(Op::Halt, theme), 0);
  EXPECT_EQ(count(Op::Start, theme), 1);
  EXPECT_EQ(last_start_type(theme), kPlayLoop);
  EXPECT_EQ(se_loop_flags[230], 7);
}

// The ".wav" name loads the ".ogg" file, plays once at the voice volume (100000 / 1000 = 100) and
// turns the typing sound off.
TEST_F(SoundCommands, VoicePlaysTheNamedFileOnceAsOgg) {
  typing_sound_on = 1;
  const std::size_t from = log_size();
  run_lines({L"voice:voice/v1.wav"});
  EXPECT_EQ(loaded_since(from), std::vector<std::wstring>{L"voice/v1.ogg"});
  const SoundHandle v1 = handle_of(kSoundCommandVoice);
  ASSERT_GT(v1, 0);
  EXPECT_EQ(support::last_volume(v1), kVoices / 1000);
  EXPECT_EQ(last_start_type(v1), kPlayOnce);
  EXPECT_EQ(typing_sound_on, 0);

  // The stop command halts the voice exactly once.
  run_lines({L"音声再生停止"});
  EXPECT_EQ(count(Op::Halt, v1), 1);
  run_lines({L"音声再生:voice/v1"});
  EXPECT_EQ(loaded_paths().back(), L"voice/v1");   // no extension to replace
}

// Calls the command directly, with its argument in script_args[0]. In each case nothing is logged
// and the typing sound stays on.
TEST_F(SoundCommands, VoiceIsSkippedWhileVoicesAreOffOrTextIsSkipped) {
  struct Case {
    const char* what;
    int check, skipping;
  };
  const std::vector<Case> cases = {{"voices off", 0, 0}, {"voice check 2", 2, 0}, {"skipping", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    voice_check = c.check;
    text_skipping = c.skipping;
    typing_sound_on = 1;
    const std::size_t from = log_size();
    script_args[0] = L"voice/v1.wav";
    command_voice();
    EXPECT_EQ(log_size(), from);
    EXPECT_EQ(typing_sound_on, 1);
  }
  // Puts the voice settings and the argument back, so that later tests play voices.
  voice_check = 1;
  text_skipping = 0;
  script_args[0].clear();
}

// For each rejected name the earlier voice is freed and nothing is loaded, yet the typing sound is
// still turned off, as it is for a voice that plays.
TEST_F(SoundCommands, VoiceOutsideTheGameFolderCountsAsMissing) {
  for (const std::wstring name : {L"../secret.wav", L"/secret.wav", L"C:secret.wav", L"voice\\..\\..\\x.wav"}) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    run_lines({L"voice:voice/v1.wav"});
    const SoundHandle earlier = handle_of(kSoundCommandVoice);
    const std::size_t from = log_size();
    typing_sound_on = 1;
    run_lines({L"voice:" + name});
    EXPECT_EQ(loaded_since(from), std::vector<std::wstring>{});
    EXPECT_EQ(count(Op::Free, earlier), 1);
    EXPECT_LE(handle_of(kSoundCommandVoice), 0);
    EXPECT_EQ(typing_sound_on, 0);
  }
}

TEST_F(SoundCommands, BgmpointFollowsThePlayersDistanceUntilOff) {
  run_lines({L"bgm:theme.wav,ON"});
  const SoundHandle theme = handle_of(kSoundMusic);
  // The player stands on tile (5, 4).
  player_x = 5 * 32;
  player_y = 4 * 32;
  const std::size_t from = log_size();
  run_lines({L"ポイントＢＧＭ:point.wav,5,4,ON,1"});
  EXPECT_EQ(loaded_since(from), std::vector<std::wstring>{L"BGM/point.ogg"});
  const SoundHandle point = handle_of(kSoundPointBgm);
  ASSERT_GT(point, 0);
  EXPECT_EQ(point_bgm.enabled, 1);
  EXPECT_EQ(point_bgm.file_name, L"BGM/point.ogg");
  EXPECT_EQ(point_bgm.tile_x, 5);
  EXPECT_EQ(point_bgm.tile_y, 4);
  EXPECT_EQ(point_bgm.volume_source, 1);
  EXPECT_EQ(last_start_type(point), kPlayLoop);
  frames(1);
  // Volume source 1 takes the effect volume, 150000 / 1000 = 150.
  EXPECT_EQ(support::last_volume(point), kEffects / 1000);   // on the tile: the whole source volume
  EXPECT_LE(support::last_volume(theme), 0);                  // the music gives way (below 0 is silence)

  run_lines({L"bgmpoint:point.wav,5,4,OFF,1"});
  EXPECT_EQ(count(Op::Free, point), 1);
  EXPECT_EQ(point_bgm.enabled, 0);
  EXPECT_EQ(point_bgm.file_name, L"");
  frames(1);
  // Once the point music is off, the theme is back at 200 after one frame.
  EXPECT_EQ(support::last_volume(theme), kMusic / 1000);

  // Neither ON nor OFF leaves it; a name leaving the folder loads nothing there.
  run_lines({L"bgmpoint:point.wav,5,4,maybe,1"});
  EXPECT_EQ(point_bgm.enabled, 0);
  const std::size_t before_bad = log_size();
  // ON with a rejected name still enables the point music, but loads an empty path and leaves the
  // slot without a handle.
  run_lines({L"bgmpoint:../secret.wav,5,4,ON,2"});
  EXPECT_EQ(loaded_since(before_bad), std::vector<std::wstring>{L""});
  EXPECT_EQ(point_bgm.enabled, 1);
  EXPECT_LE(handle_of(kSoundPointBgm), 0);
}

}  // namespace
