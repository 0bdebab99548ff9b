// Suspend and resume over real files: the world after a resume against the world
// that was suspended, the surroundings a resume sets up, refused and missing
// suspend files, a suspend that cannot be written and one cut short by the end of
// the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "field/data/map_data.h"
#include "game/startup.h"
#include "screens/records/record_codec.h"
#include "screens/records/save_records.h"
#include "screens/screens.h"
#include "support/field_data_builders.h"
#include "support/killed_child.h"
#include "support/save_builders.h"
#include "save_fixture.h"

namespace {

using support::SaveFileBuilder;
using support::sjis;

const std::string kSuspendFile = "save_data/chap1_save_tyukan.dat";
const std::string kZappingFile = "save_data/chap1_save_zapping_tyukan.dat";

class Suspend : public SaveFixture {
 protected:
  // A chapter in play; `variant` changes the values.
  void play_state(int variant) {
    player_x = 224 + 32 * variant;
    player_y = 320;
    player_graphic = 3;
    endings_mask = 9;
    shown_map = current_map = 1;
    for (int i = 0; i < kFlagCount; ++i) flags[i] = (i * 7 + variant) % 5;
    music_channels[0] = MusicChannel{L"BGM/night.ogg", 100000, 100000, 0, 1, 0, L"night.ogg"};
    music_channels[1] = MusicChannel{L"chap1/SE/wind.ogg", 50000, 50000, 0, 1, 0, L"wind.ogg"};
    map_shade_target = 5000;
    inventory = {L"鍵", L"Lamp"};
    for (int k = 0; k < kEventsPerMap; ++k) {
      event_states[k].graphic = k + variant;
      event_states[k].facing = k % 4;
      event_states[k].reserved[8] = 1000 + k;
      event_pos[k] = EventPosition{32 * k, 64 + k};
      event_enabled_snapshot[k] = k % 2;
      event_done[k] = k % 3 == 0 ? 1 : 0;
    }
    for (int i = 0; i < kSeLoopFlagCount; ++i) se_loop_flags[i] = i % 2;
    play_seconds = 4000 + variant;
    hp = 17;
    party_graphics[0] = 3, party_graphics[1] = 4, party_graphics[2] = 5, party_graphics[3] = 1;
    party_names[0] = L"ミナ", party_names[1] = L"Ren", party_names[2] = L"Sora";
    party[0] = 1, party[1] = 2, party[2] = 3;
    point_bgm.file_name = L"BGM/clock.ogg";
    point_bgm.tile_x = 4, point_bgm.tile_y = 5, point_bgm.enabled = 1;
    chaser = ChaserState{};
    chaser.x = 96, chaser.y = 128, chaser.enabled = 1, chaser.entry_x = 32, chaser.entry_y = 64;
    chaser.graphic = 2, chaser.map = 1;
    rain_on = 1;
    player_anim_speed = 6;
    light_radius = 1450;
    darkness_mode = 1;
    party_inventories[0] = {L"a"};
    party_inventories[2] = {L"rope", L"oil"};
    party_set = 2;
    chaser_placed = 1;
    zapping_active = 1, zap_target_map = 3, zap_stored_pos[0] = 64, zap_stored_pos[1] = 96;
    zap_stored_graphic = 1, zap_stored_facing = 3, zap_stored_chapter = 1;
    zap_stored_party[0] = 6, zap_stored_party[1] = 7, zap_stored_party[2] = 8;
    zap_stored_names[0] = L"レン", zap_stored_names[1] = L"", zap_stored_names[2] = L"Kai";
  }

  // What the title's chapter start leaves: a fresh state with the chapter's lists.
  void fresh_chapter() {
    const LineList maps = map_names, charas = chara_names, faces = face_names;
    std::vector<SoundSlot> sounds = sound_slots;
    reset_runtime_state();
    reset_field_state();
    reset_screens_state();
    support::enlarge_sprite_tables();
    sound_slots = sounds;
    chapter_name = L"chap1";
    map_names = maps;
    chara_names = charas;
    face_names = faces;
    current_map = 0;
    player_x = 320;
    player_y = 256;
  }
};

std::wstring words_of(const void* data, std::size_t bytes) {
  std::vector<std::int32_t> words(bytes / 4);
  std::memcpy(words.data(), data, bytes);
  std::wstringstream out;
  for (std::int32_t w : words) out << w << L' ';
  return out.str();
}

std::wstring lines_of(const LineList& list) {
  std::wstring out;
  for (const auto& line : list) out += line + L"|";
  return out;
}

// The world a suspend keeps, as named texts.  `staged`: the events from the
// staging tables (after a resume) instead of the live ones.
std::vector<std::pair<std::string, std::wstring>> world(bool staged) {
  std::vector<std::pair<std::string, std::wstring>> w = {
      {"player", words_of(std::vector<std::int32_t>{player_x, player_y, player_graphic, endings_mask}.data(), 16)},
      {"map", std::to_wstring(staged ? current_map : shown_map)},
      {"flags", words_of(flags, sizeof flags)},
      {"music", music_channels[0].base_name + L"|" + music_channels[1].base_name},
      {"map_shade_target", std::to_wstring(map_shade_target)},
      {"inventory", lines_of(inventory)},
      {"event_states", staged ? words_of(staged_event_states, sizeof staged_event_states)
                              : words_of(event_states, sizeof event_states)},
      {"event_pos", staged ? words_of(staged_event_pos, sizeof staged_event_pos) : words_of(event_pos, sizeof event_pos)},
      {"event_enabled", staged ? words_of(staged_event_enabled, sizeof staged_event_enabled)
                               : words_of(event_enabled_snapshot, sizeof event_enabled_snapshot)},
      {"event_done", staged ? words_of(staged_event_done, sizeof staged_event_done) : words_of(event_done, sizeof event_done)},
      {"se_loop_flags", words_of(se_loop_flags, sizeof se_loop_flags)},
      {"play_seconds", std::to_wstring(play_seconds)},
      {"hp", std::to_wstring(hp)},
      {"party_graphics", words_of(party_graphics, sizeof party_graphics)},
      {"party_names", party_names[0] + L"|" + party_names[1] + L"|" + party_names[2]},
      {"party", words_of(party, sizeof party)},
      {"point_bgm", point_bgm.file_name + L"|" + std::to_wstring(point_bgm.tile_x) + L"," +
                        std::to_wstring(point_bgm.tile_y) + L"," + std::to_wstring(point_bgm.enabled)},
      {"chaser", words_of(std::vector<std::int32_t>{chaser.x, chaser.y, chaser.enabled, chaser.entry_x, chaser.entry_y,
                                                    chaser.graphic, chaser.map}.data(), 28)},
      {"rain_on", std::to_wstring(rain_on)},
      {"player_anim_speed", std::to_wstring(player_anim_speed)},
      {"light_radius", std::to_wstring(light_radius)},
      {"darkness_mode", std::to_wstring(darkness_mode)},
      {"party_inventories", lines_of(party_inventories[0]) + L"/" + lines_of(party_inventories[1]) + L"/" +
                                lines_of(party_inventories[2]) + L"/" + lines_of(party_inventories[3]) + L"/" +
                                lines_of(party_inventories[4])},
      {"party_set", std::to_wstring(party_set)},
      {"chaser_placed", std::to_wstring(chaser_placed)},
      {"zapping", words_of(std::vector<std::int32_t>{zapping_active, zap_target_map, zap_stored_pos[0], zap_stored_pos[1],
                                                     zap_stored_graphic, zap_stored_facing, zap_stored_party[0],
                                                     zap_stored_party[1], zap_stored_party[2], zap_stored_chapter}
                               .data(),
                           40)},
      {"zap_stored_names", zap_stored_names[0] + L"|" + zap_stored_names[1] + L"|" + zap_stored_names[2]},
  };
  return w;
}

}  // namespace

TEST_F(Suspend, ResumeGivesBackTheSuspendedWorld) {
  play_state(0);
  const auto before = world(false);
  ASSERT_TRUE(suspend_save());
  EXPECT_EQ(file(kSuspendFile).size(), 41620u);
  EXPECT_EQ(file(kZappingFile).size(), 808u);   // the side-episode record, then the stored names

  fresh_chapter();
  suspend_load();
  const auto after = world(true);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << before[i].first;
  // The suspend file can be resumed once; the side-episode file stays.
  EXPECT_FALSE(exists(kSuspendFile));
  EXPECT_TRUE(exists(kZappingFile));
}

TEST_F(Suspend, ResumeSetsUpTheMapLoadsMusicAndChaser) {
  play_state(0);
  player_x = 100;
  player_y = 70;
  ASSERT_TRUE(suspend_save());
  fresh_chapter();
  script_lines = {L"wait:10", L"END"};
  dir_.write("BGM/.keep", "");
  support::OggTone tone;
  tone.frames = 2205;
  ASSERT_TRUE(support::WriteOggTone(dir_.path() + "/BGM/clock.ogg", tone));
  const std::size_t log_mark = headless::SoundLog().size();
  suspend_load();

  EXPECT_EQ(player_x, 96);   // on the 32-pixel grid
  EXPECT_EQ(player_y, 64);
  EXPECT_EQ(camera_x, 96 - 320);
  EXPECT_EQ(camera_y, 64 - 240);
  EXPECT_EQ(loaded_map, -1);
  EXPECT_EQ(current_map, 1);
  EXPECT_EQ(player_facing, 2);
  EXPECT_EQ(suspend_restore_count, 2);
  EXPECT_EQ(keep_shade_on_entry, 1);
  EXPECT_EQ(chaser_reposition, 1);
  EXPECT_EQ(rain_visible, 1);
  EXPECT_TRUE(script_lines.empty());
  // The chaser stands on the resumed map.
  EXPECT_EQ(chaser.present, 1);
  EXPECT_EQ(chaser_hold_after_load, 0);
  EXPECT_EQ(music_channels[0].file_name, L"BGM/night.ogg");
  EXPECT_EQ(music_channels[0].mode, 1);
  EXPECT_EQ(music_channels[1].file_name, L"chap1/SE/wind.ogg");
  // The positional music is loaded into slot 254 and started looped, silent.
  const auto& log = headless::SoundLog();
  bool loaded = false;
  for (std::size_t i = log_mark; i < log.size(); ++i)
    if (log[i].op == headless::SoundEvent::Load && log[i].path.find(L"clock") != std::wstring::npos) loaded = true;
  EXPECT_TRUE(loaded);
  const SoundHandle clock = sound_slots[kSoundPointBgm].handle;
  ASSERT_GT(clock, 0);
  std::vector<std::pair<int, int>> calls;   // (volume or -1, play type or -1)
  for (std::size_t i = log_mark; i < log.size(); ++i) {
    if (log[i].handle != clock) continue;
    if (log[i].op == headless::SoundEvent::Volume) calls.emplace_back(log[i].a, -1);
    if (log[i].op == headless::SoundEvent::Start) calls.emplace_back(-1, log[i].a);
  }
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, -1}, {-1, 3}}));
}

TEST_F(Suspend, ChaserOnAnotherMapWaitsToEnter) {
  play_state(0);
  chaser.map = 3;
  ASSERT_TRUE(suspend_save());
  fresh_chapter();
  suspend_load();
  EXPECT_EQ(chaser.present, 0);
  EXPECT_EQ(chaser.enter_delay, 200);
}

TEST_F(Suspend, MusicFadingOutOrPlayedOnceIsNotResumed) {
  play_state(0);
  music_channels[0].target = 0;
  music_channels[0].step = -100;
  music_channels[1].mode = 0;
  ASSERT_TRUE(suspend_save());
  fresh_chapter();
  music_channels[0].base_name = L"title.ogg";
  suspend_load();
  EXPECT_EQ(music_channels[0].file_name, L"BGM/");
  EXPECT_EQ(music_channels[1].file_name, L"chap1/SE/");
}

// Music a jingle holds silent comes back as the music the jingle hands back to,
// also in the frame the jingle has just handed it back (still at volume 0, about
// to fade in); music that was fading out when the jingle began, or that a script
// plays once while the jingle holds the channel, does not.  The jingle holds the
// music channel only: the ambient loop comes back whatever the music does.
TEST_F(Suspend, MusicHeldSilentByAJingleIsResumed) {
  enum class Before { Playing, FadingOut, Silent };
  struct Case {
    const char* name;
    Before music;       // the music channel when the jingle starts
    bool played_once;   // a script plays a music once while the jingle holds the channel
    int frames;
    const wchar_t* resumed;
  };
  const int handed_back = kJingleLength + 1;
  const std::vector<Case> cases = {
      {"playing", Before::Playing, false, 5, L"BGM/night.ogg"},
      {"fading out", Before::FadingOut, false, 5, L"BGM/"},
      {"just handed back", Before::Playing, false, handed_back, L"BGM/night.ogg"},
      {"fading out, handed back", Before::FadingOut, false, handed_back, L"BGM/"},
      {"played once while the jingle holds it", Before::Playing, true, 5, L"BGM/"},
      {"silent, the ambient loop sounding", Before::Silent, false, 5, L"BGM/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play_state(0);
    music_max_volume = music_volume_setting = 100000;
    if (c.music == Before::FadingOut) {
      music_channels[0].target = 0;
      music_channels[0].step = -100;
    }
    if (c.music == Before::Silent) music_channels[0].volume = music_channels[0].target = 0;
    play_jingle(L"BGM/jingle.ogg");
    if (c.played_once) music_play(L"BGM/once.ogg", 100, 1, 0, 0);
    for (int frame = 0; frame < c.frames; ++frame) {
      music_update();
      jingle_update();
    }
    ASSERT_EQ(jingle_state.active, c.frames == handed_back ? 0 : 1);
    ASSERT_EQ(music_channels[0].volume, 0);
    ASSERT_TRUE(suspend_save());
    fresh_chapter();
    suspend_load();
    EXPECT_EQ(music_channels[0].file_name, c.resumed);
    EXPECT_EQ(music_channels[1].file_name, L"chap1/SE/wind.ogg");
  }
}

// The side-episode file holds the record and then the stored names.  A file of
// an older suspend (the record alone) is read as before, the names staying as
// they are; one cut short elsewhere gives what it holds and says so.
TEST_F(Suspend, SideEpisodeFileIsReadWithTheNamesItHolds) {
  SaveFileBuilder z(support::zapping_file_shape());
  z.word("zapping_active", 0, 1)
      .word("zap_target_map", 0, 2)
      .text("zap_stored_name_0", sjis(L"Ren"))
      .text("zap_stored_name_1", sjis(L"Mina"))
      .text("zap_stored_name_2", sjis(L"Kai"));
  ASSERT_EQ(z.bytes().size(), 808u);
  struct Case {
    std::size_t size;
    const wchar_t* names;   // after the resume, joined with "|"
    bool cut_short;
  };
  const std::vector<Case> cases = {
      {808, L"Ren|Mina|Kai", false},
      {40, L"a|b|c", false},
      {296, L"Ren|b|c", true},
      {298, L"Ren|Mi|c", true},
      {807, L"Ren|Mina|Kai", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    dir_.write(kZappingFile, z.bytes().substr(0, c.size));
    fresh_chapter();
    zap_stored_names[0] = L"a", zap_stored_names[1] = L"b", zap_stored_names[2] = L"c";
    const std::size_t debug_mark = headless::DebugLines().size();
    suspend_load();
    EXPECT_EQ(zapping_active, 1);
    EXPECT_EQ(zap_target_map, 2);
    EXPECT_EQ(zap_stored_names[0] + L"|" + zap_stored_names[1] + L"|" + zap_stored_names[2], c.names);
    bool said = false;
    for (std::size_t k = debug_mark; k < headless::DebugLines().size(); ++k)
      said = said || headless::DebugLines()[k].find(L"cut short") != std::wstring::npos;
    EXPECT_EQ(said, c.cut_short);
  }
}

// A file too short for its header and map name is not resumed: nothing of it is
// taken, the chapter starts as a new game (the last game's items and play time
// go), and the file is kept aside under ".bad" so that the title stops offering it.
TEST_F(Suspend, ATooShortSuspendFileIsRefusedAndKeptAside) {
  SaveFileBuilder b(support::suspend_file_shape());
  b.words("header", 640).text("map_name", sjis(L"Attic"));
  SaveFileBuilder z(support::zapping_file_shape());
  z.word("zapping_active", 0, 1);
  for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{591}}) {
    SCOPED_TRACE(size);
    dir_.write(kSuspendFile, b.bytes().substr(0, size));
    dir_.write(kZappingFile, z.bytes().substr(0, 40));
    fresh_chapter();
    inventory = {L"last game's"};
    play_seconds = 999;
    suspend_load();
    EXPECT_EQ(player_x, 320);
    EXPECT_EQ(current_map, 0);
    EXPECT_EQ(suspend_restore_count, 0);
    EXPECT_EQ(loaded_map, 0);
    EXPECT_EQ(zapping_active, 0);
    EXPECT_TRUE(inventory.empty());
    EXPECT_EQ(play_seconds, 0);
    EXPECT_FALSE(exists(kSuspendFile));
    EXPECT_EQ(file(kSuspendFile + ".bad"), b.bytes().substr(0, size));
  }
}

TEST_F(Suspend, AFileWithItsHeadAndMapNameFillsWhatItHolds) {
  SaveFileBuilder b(support::suspend_file_shape());
  b.words("header", 0).word("header", 0, 640).word("header", 1, 480).text("map_name", sjis(L"Attic"));
  dir_.write(kSuspendFile, b.bytes().substr(0, 592));
  fresh_chapter();
  flags[0] = 5;
  suspend_load();
  EXPECT_EQ(player_x, 640);
  EXPECT_EQ(player_y, 480);
  EXPECT_EQ(current_map, 2);
  EXPECT_EQ(flags[0], 5);
  EXPECT_EQ(suspend_restore_count, 2);
  EXPECT_FALSE(exists(kSuspendFile));
}

TEST_F(Suspend, WithoutASuspendFileOnlyTheSideEpisodeIsRead) {
  SaveFileBuilder z(support::zapping_file_shape());
  z.word("zapping_active", 0, 1).word("zap_target_map", 0, 2);
  dir_.write(kZappingFile, z.bytes().substr(0, 40));
  fresh_chapter();
  suspend_load();
  EXPECT_EQ(zapping_active, 1);
  EXPECT_EQ(zap_target_map, 2);
  EXPECT_EQ(player_x, 320);
  EXPECT_EQ(suspend_restore_count, 0);
}

TEST_F(Suspend, PartySetOutsideItsListsBecomesNone) {
  for (std::int32_t set : {-1, 5, 99}) {
    SaveFileBuilder b(support::suspend_file_shape());
    b.text("map_name", sjis(L"Hall")).word("party_set", 0, set);
    dir_.write(kSuspendFile, b.bytes());
    fresh_chapter();
    suspend_load();
    EXPECT_EQ(party_set, 0) << set;
  }
}

TEST_F(Suspend, ASuspendThatCannotBeWrittenLeavesTheOldFiles) {
  play_state(0);
  ASSERT_TRUE(suspend_save());
  const std::string suspend_before = file(kSuspendFile);
  const std::string zapping_before = file(kZappingFile);
  play_state(1);
  for (const std::string& blocked : {kSuspendFile, kZappingFile}) {
    SCOPED_TRACE(blocked);
    const std::string folder = dir_.path() + "/" + blocked + ".new.tmp";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(suspend_save());
    std::filesystem::remove(folder);
    EXPECT_EQ(file(kSuspendFile), suspend_before);
    EXPECT_EQ(file(kZappingFile), zapping_before);
    EXPECT_FALSE(exists(kSuspendFile + ".new"));
    EXPECT_FALSE(exists(kZappingFile + ".new"));
  }
}

// A child process suspends two versions in turn and is killed at many points:
// both files are always one version or the other, whole, and the suspend resumes.
TEST_F(Suspend, AKilledSuspendLeavesEachFileOldOrNew) {
  std::string images[2][2];
  for (int v = 0; v < 2; ++v) {
    play_state(v);
    zapping_active = v;
    fill_save_header();
    const auto main = encode_record(kSuspendLayout);
    const auto zap = encode_record(kZappingSuspendLayout);
    images[v][0].assign(main.begin(), main.end());
    images[v][1].assign(zap.begin(), zap.end());
  }
  play_state(0);
  zapping_active = 0;
  ASSERT_TRUE(suspend_save());
  int saw_new = 0;
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(support::kill_child_during(
        [&] {
          for (int n = 0; n < 100000; ++n) {
            play_state((n + 1) % 2);
            zapping_active = (n + 1) % 2;
            suspend_save();
          }
        },
        static_cast<unsigned>(round * 397 % 10000 + (round % 8 == 7 ? 150000 : 0))));

    const std::string main = file(kSuspendFile);
    const std::string zap = file(kZappingFile);
    ASSERT_TRUE(main == images[0][0] || main == images[1][0]) << "round " << round << ", " << main.size();
    ASSERT_TRUE(zap == images[0][1] || zap == images[1][1]) << "round " << round << ", " << zap.size();
    saw_new += main == images[1][0] ? 1 : 0;
    // Resuming takes the file; put it back for the next round.
    fresh_chapter();
    suspend_load();
    EXPECT_TRUE(player_x == 224 || player_x == 256) << player_x;
    dir_.write(kSuspendFile, main);
  }
  EXPECT_GT(saw_new, 0);
}

// A damaged suspend file's far event and side-episode positions are held within
// kPositionLimit, and one just off the map is kept (a route may have walked the
// event there); the chaser's are brought onto the map, as the player's are.  The
// events and the chaser then play on from there (each step, reach and camera
// offset adds to these positions).
TEST_F(Suspend, FarPositionsAreHeldInRangeAndPlayOn) {
  constexpr std::int32_t kLargest = 2147483647, kSmallest = -2147483647 - 1;
  constexpr int kLastPixel = 4064;
  constexpr int kFrames = 60;
  constexpr int kMoveRandom = 1, kMoveApproach = 2;
  struct Placed {
    int event, move_type;
    std::int32_t x, y;               // in the file
    std::int32_t want_x, want_y;     // after the load
  };
  const std::vector<Placed> events = {
      {1, kMoveRandom, 320, kLargest, 320, kPositionLimit},
      {2, kMoveApproach, 384, kLargest, 384, kPositionLimit},
      {3, kMoveApproach, kSmallest, kSmallest, -kPositionLimit, -kPositionLimit},
      {4, kMoveRandom, kLargest, -40, kPositionLimit, -40},
      {5, kMoveApproach, 416, -40, 416, -40},
  };
  // The map resumed on (another than the one left) holds the events, each with a
  // page that moves it.
  constexpr int kPageMoveTypeWord = 3 + 4;   // after the condition words
  support::MapDataBuilder map;
  for (const Placed& p : events)
    map.place(p.event, 1, 1, 1, 1).page_word(p.event, 0, kPageMoveTypeWord, p.move_type);
  dir_.write("chap1/mapdata/mapdata1.dat", map.bytes());
  dir_.write("chap1/maplist.lst", support::sjis_lines({map_names.begin(), map_names.end()}));

  SaveFileBuilder b(support::suspend_file_shape());
  b.word("header", 0, 320).word("header", 1, 256).text("map_name", sjis(L"Cellar"));
  for (const Placed& p : events) {
    b.word("event_states", static_cast<std::size_t>(p.event) * 20 + 4, p.move_type);
    const std::size_t word = static_cast<std::size_t>(p.event) * 2;
    b.word("event_pos", word, p.x).word("event_pos", word + 1, p.y);
  }
  b.word("chaser_block", 0, kSmallest).word("chaser_block", 1, kLargest).word("chaser_block", 2, 1);
  b.word("chaser_block", 3, kLargest).word("chaser_block", 4, kSmallest).text("chaser_map", sjis(L"Cellar"));
  dir_.write(kSuspendFile, b.bytes());
  SaveFileBuilder z(support::zapping_file_shape());
  z.word("zap_stored_pos", 0, kLargest).word("zap_stored_pos", 1, kSmallest);
  dir_.write(kZappingFile, z.bytes().substr(0, 40));

  fresh_chapter();
  suspend_load();
  for (const Placed& p : events) {
    EXPECT_EQ(staged_event_pos[p.event].x, p.want_x) << p.event;
    EXPECT_EQ(staged_event_pos[p.event].y, p.want_y) << p.event;
  }
  EXPECT_EQ(chaser.x, 0);
  EXPECT_EQ(chaser.y, kLastPixel);
  EXPECT_EQ(chaser.entry_x, kLastPixel);
  EXPECT_EQ(chaser.entry_y, 0);
  EXPECT_EQ(zap_stored_pos[0], kPositionLimit);
  EXPECT_EQ(zap_stored_pos[1], -kPositionLimit);

  // As after the title's resume: the map loads in the frame of the resume, and
  // the hand-over's mark has its events set up from the staged tables in the next.
  map_init_state = 2;
  main_loop_step(false);
  map_init_state = -1;
  for (int i = 1; i < kFrames; ++i) main_loop_step(false);
  EXPECT_EQ(suspend_restore_count, 0);
  EXPECT_EQ(chaser.present, 1);
  EXPECT_LT(chaser.y, kLastPixel);   // it walks up toward the player
  EXPECT_GE(chaser.x, 0);
  EXPECT_LE(chaser.x, kLastPixel);
  EXPECT_GE(chaser.y, 0);
  EXPECT_LE(chaser.y, kLastPixel);
  for (const Placed& p : events) {
    EXPECT_EQ(event_enabled_snapshot[p.event], 1) << p.event;
    EXPECT_LE(std::abs(std::int64_t{event_pos[p.event].x}), kPositionLimit) << p.event;
    EXPECT_LE(std::abs(std::int64_t{event_pos[p.event].y}), kPositionLimit) << p.event;
  }
  EXPECT_GT(event_pos[5].y, -40);   // the approaching event just off the map walks down onto it
}
