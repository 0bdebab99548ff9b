// A chapter started after a game leaves nothing of that game behind.  From each
// situation a player can leave the game in (quit in the attic's side episode,
// quit right after a jingle, quit in the dim hall, caught by the ghost, the
// staff roll), "New Game" and the chapter's start through the courtyard into
// the hall give the same pictures, sounds and play state as "New Game" after a
// fresh start of the program with the same files on disk (settings, progress,
// read pages) and the random numbers drawn the same way.  The fresh start's
// play state is the copy the test program took at its own start, before any
// test ran and without any reset, so a value the chapter start's reset misses
// shows as a difference.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/sample_game.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/play_state.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Walkthrough;

// The seed the random numbers start from at the chapter's start in both runs.
constexpr std::uint32_t kSeed = 2718;

using support::Snapshot;

#define SNAP(x) s.add(#x, x)

// Every global of the game's play, with the progress the chapter reads and the
// chapter data it loads.  Left out: what belongs to the title and the other
// screens' own runs, the frame pacing's ticks, and the platform handles of the
// sprite and sound tables (numbers that differ from run to run).
Snapshot play_state() {
  Snapshot s;
  support::add_play_state(s);
  // field: the chapter's data
  SNAP(project_ground_layers); SNAP(project_upper_layers); SNAP(project_event_enabled); SNAP(project_page_counts);
  SNAP(project_event_start); SNAP(event_sizes); SNAP(event_pages); SNAP(map_settings); SNAP(item_table);
  SNAP(map_names); SNAP(flag_names); SNAP(item_names); SNAP(item_texts);
  SNAP(translated_item_keys); SNAP(translated_item_values); SNAP(translated_items_valid);
  SNAP(ray_last_key); SNAP(ray_layer_image); SNAP(ray_layer_count); SNAP(ray_start_time); SNAP(ray_end_time);
  SNAP(ray_layer_alpha); SNAP(ray_key_a); SNAP(ray_key_b);
  // runtime
  SNAP(music_max_volume); SNAP(music_volume_setting); SNAP(se_volume); SNAP(voice_volume); SNAP(input_state);
  SNAP(sprites); SNAP(se_names); SNAP(chapter_name); SNAP(chara_names); SNAP(face_names); SNAP(mapchip_names);
  SNAP(effect_names); SNAP(portrait_left_x); SNAP(portrait_right_x); SNAP(mapchip_folder_exists);
  // screens
  SNAP(scene); SNAP(suspend_load_request); SNAP(endings); SNAP(name_tags); SNAP(unlock_notices);
  SNAP(viewed_pages);
  return s;
}

#undef SNAP

// ---- what one run recorded from the chapter's start on

struct Recording {
  std::vector<std::uint64_t> frames;          // every presented picture's hash
  int off_size_frames = 0;                    // pictures not of 640 x 480
  std::vector<std::string> sounds;            // the sound log, times from the start
  std::vector<std::pair<std::string, Snapshot>> states;  // at the checkpoints, in order
};

std::string describe(const headless::SoundEvent& e, std::int32_t start_ms, const std::wstring& file) {
  static const char* const kOps[] = {"load", "free", "start", "halt", "volume", "end"};
  std::ostringstream out;
  out << "+" << (e.time_ms - start_ms) << "ms " << kOps[e.op] << " " << std::string(file.begin(), file.end());
  if (e.op == headless::SoundEvent::Load) out << (e.handle > 0 ? " ok" : " failed");
  if (e.op == headless::SoundEvent::Start || e.op == headless::SoundEvent::Volume) out << " " << e.a;
  if (e.op == headless::SoundEvent::Start) out << " " << e.b;
  return out.str();
}

// Records one run from the chapter's start on.  Armed at the title before "New
// Game"; while the title fades out to the chapter the random numbers are seeded
// at every picture, so that every run's chapter starts from the same seed.
class Recorder {
 public:
  explicit Recorder(Recording& rec) : rec_(rec) {}

  void arm(Walkthrough& walk) {
    walk.watch([this] {
      if (!started_) {
        if (!title_run.title_leave) {
          if (title_run.state == kTitleLeaveNewGame) crt_srand(kSeed);
          log_first_ = headless::SoundLog().size();
          start_ms_ = headless::Now();
          return;
        }
        started_ = true;
        log_chapter_ = headless::SoundLog().size();
      }
      const headless::Frame& frame = headless::LastFrame();
      rec_.frames.push_back(frame.hash);
      if (frame.width != 640 || frame.height != 480) ++rec_.off_size_frames;
    });
  }

  void checkpoint(Walkthrough& walk, const std::string& name) {
    walk.then([this, name] { rec_.states.emplace_back(name, play_state()); });
  }

  // What was heard from the chapter's start, each sound named by its file: the
  // files loaded, the starts and ends, and the halts and volume changes of the
  // sounds that play.  Freeing a slot, and halting or setting the volume of a
  // sound that is silent anyway, is not heard; nor is the chapter's start
  // halting, before its first picture, what still sounded from before it (the
  // title's songs, and what the game before left sounding over the title): a
  // sound of before still heard in the chapter shows by its volume changes, its
  // halt or its end.
  void finish(Walkthrough& walk) {
    walk.then([this] {
      using Op = headless::SoundEvent::Op;
      std::map<SoundHandle, std::wstring> names;
      std::map<SoundHandle, bool> playing;
      std::map<SoundHandle, std::size_t> started_at;
      const auto& log = headless::SoundLog();
      for (std::size_t i = 0; i < log.size(); ++i) {
        const headless::SoundEvent& e = log[i];
        if (e.op == Op::Load && e.handle > 0) names[e.handle] = e.path;
        const bool silenced_at_start =
            e.op == Op::Halt && i < log_chapter_ && playing[e.handle] && started_at[e.handle] < log_first_;
        const bool heard = e.op == Op::Load || e.op == Op::Start || e.op == Op::End ||
                           (playing[e.handle] && !silenced_at_start);
        if (e.op == Op::Start) started_at[e.handle] = i;
        if (e.op == Op::Start) playing[e.handle] = true;
        if (e.op == Op::Halt || e.op == Op::End || e.op == Op::Free) playing[e.handle] = false;
        if (i < log_first_ || !heard) continue;
        const auto name = names.find(e.handle);
        const std::wstring file = e.op == headless::SoundEvent::Load ? e.path
                                  : name != names.end()              ? name->second
                                                                     : L"?";
        rec_.sounds.push_back(describe(e, start_ms_, file));
      }
    });
  }

 private:
  Recording& rec_;
  bool started_ = false;
  std::size_t log_first_ = 0;    // the log's first event after the title's last picture
  std::size_t log_chapter_ = 0;  // ... after the chapter's first picture
  std::int32_t start_ms_ = 0;
};

// ---- the route compared: New Game, the courtyard, into the hall

void new_game_into_the_hall(Walkthrough& walk, Recorder& rec) {
  rec.arm(walk);
  e2e::start_new_game(walk);
  rec.checkpoint(walk, "the chapter's first frame");
  e2e::courtyard_intro(walk);
  rec.checkpoint(walk, "the courtyard's intro closed");
  e2e::courtyard_keeper(walk);
  rec.checkpoint(walk, "the keeper's key given");
  e2e::courtyard_door_to_hall(walk);
  rec.checkpoint(walk, "the hall's intro closed");
}

// On from the hall: the photo, the mirror and the side episode in the attic.
void on_to_the_attic(Walkthrough& walk, Recorder& rec) {
  e2e::hall_photo(walk);
  e2e::hall_to_candle(walk);
  e2e::hall_mirror_to_attic(walk);
  rec.checkpoint(walk, "the attic's intro closed");
  walk.then([] {
    EXPECT_EQ(shown_map, 2) << "the side episode reaches the attic";
    EXPECT_EQ(zapping_active, 1);
    EXPECT_EQ(zap_target_map, 1);
  });
}

// ---- the situations, each from the program's start back to the title

void quit_from_the_menu(Walkthrough& walk) {
  // The menu: "Tools", "Victims", "Suspend", "Quit", "Close"; "Yes" is the first row.
  walk.tap(e2e::kEscape).until([] { return game_menu_open == 1; }, "the menu").wait_frames(3);
  for (int k = 0; k < 3; ++k) walk.tap(e2e::kDown).wait_frames(3);
  walk.tap(e2e::kEnter)
      .until([] { return game_menu_state == kGameMenuQuitQuestion; }, "the quit question")
      .wait_frames(3)
      .tap(e2e::kEnter)
      .until([] { return chapter_name == L"title"; }, "the title after quitting", 300);
}

void quit_in_the_attic_after_the_name_tag(Walkthrough& walk) {
  e2e::new_game_to_the_candle(walk);
  e2e::hall_mirror_to_attic(walk);
  // The name tag: its jingle, its notice queued for the field.
  walk.walk(e2e::kUp, 3).walk(e2e::kLeft, 3).turn(e2e::kUp).tap(e2e::kEnter).close_messages(1)
      .until_idle("the name tag's page to end")
      .then([] {
        EXPECT_EQ(zapping_active, 1);
        EXPECT_EQ(jingle_state.active, 1);
      });
  quit_from_the_menu(walk);
}

void quit_right_after_the_keepers_jingle(Walkthrough& walk) {
  e2e::start_new_game(walk);
  e2e::courtyard_intro(walk);
  e2e::courtyard_keeper(walk);
  walk.then([] { EXPECT_EQ(jingle_state.active, 1); });
  quit_from_the_menu(walk);
}

void quit_in_the_dim_hall(Walkthrough& walk) {
  e2e::start_new_game(walk);
  e2e::courtyard_to_hall(walk);
  walk.then([] { EXPECT_NE(map_shade_target, 0) << "the hall is dimmed"; });
  quit_from_the_menu(walk);
}

void caught_by_the_ghost(Walkthrough& walk) {
  e2e::new_game_to_the_candle(walk);
  e2e::hall_mirror_to_attic(walk);
  e2e::attic(walk);
  e2e::hall_to_cellar(walk);
  walk.until([] { return flags[250] == 1; }, "the ghost to catch Ren", 900)
      .until([] { return title_run.state == kTitleLogoIn; }, "the title after the game over", 2000);
}

void after_the_staff_roll(Walkthrough& walk) {
  e2e::whole_chapter(walk);
  walk.tap(e2e::kEnter);  // the unlock notice
}

struct Situation {
  const char* name;
  void (*reach)(Walkthrough&);
  bool on_to_the_attic;
};

const Situation kSituations[] = {
    {"quit in the attic's side episode after the name tag", quit_in_the_attic_after_the_name_tag, true},
    {"quit right after the keeper's jingle", quit_right_after_the_keepers_jingle, false},
    {"quit in the dim hall", quit_in_the_dim_hall, false},
    {"caught by the ghost", caught_by_the_ghost, false},
    {"after the staff roll", after_the_staff_roll, false},
};

// GoogleTest shows a row by its words, not its bytes.
void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.name; }

void route(Walkthrough& walk, Recorder& rec, bool attic) {
  new_game_into_the_hall(walk, rec);
  if (attic) on_to_the_attic(walk, rec);
  rec.finish(walk);
}

// The files the game wrote, by path below save_data.
std::map<std::string, std::string> saved_files(const std::string& folder) {
  std::map<std::string, std::string> files;
  const std::string saves = folder + "/save_data";
  if (fs::exists(saves))
    for (const std::string& name : e2e::files_below(saves)) files[name] = e2e::host_file(saves + "/" + name);
  return files;
}

void compare(const Recording& fresh, const Recording& played) {
  EXPECT_EQ(played.off_size_frames, 0);
  EXPECT_EQ(fresh.off_size_frames, 0);
  // The pictures, frame by frame.
  std::size_t first_difference = 0;
  while (first_difference < fresh.frames.size() && first_difference < played.frames.size() &&
         fresh.frames[first_difference] == played.frames[first_difference])
    ++first_difference;
  std::size_t differing = 0;
  for (std::size_t k = 0; k < fresh.frames.size() && k < played.frames.size(); ++k)
    differing += fresh.frames[k] != played.frames[k] ? 1 : 0;
  EXPECT_TRUE(fresh.frames == played.frames)
      << "pictures: " << fresh.frames.size() << " after a fresh start, " << played.frames.size()
      << " after the game before; the first differs at picture " << first_difference << ", " << differing
      << " differ";
  // The sounds, event by event.
  std::size_t k = 0;
  while (k < fresh.sounds.size() && k < played.sounds.size() && fresh.sounds[k] == played.sounds[k]) ++k;
  EXPECT_TRUE(fresh.sounds == played.sounds)
      << "sounds: " << fresh.sounds.size() << " events after a fresh start, " << played.sounds.size()
      << " after the game before; the first to differ, event " << k << ": \""
      << (k < fresh.sounds.size() ? fresh.sounds[k] : "(none)") << "\" for \""
      << (k < played.sounds.size() ? played.sounds[k] : "(none)") << "\"";
  // The play state at each checkpoint.
  ASSERT_EQ(fresh.states.size(), played.states.size());
  for (std::size_t c = 0; c < fresh.states.size(); ++c) {
    const std::string differ = support::differences(fresh.states[c].second, played.states[c].second);
    EXPECT_TRUE(differ.empty()) << "play state at " << fresh.states[c].first << " differs in:" << differ;
  }
}

class ChapterStartAfterAGame : public ::testing::TestWithParam<Situation> {};

std::string test_name(const ::testing::TestParamInfo<Situation>& info) {
  static const char* const kNames[] = {"QuitInTheAtticEpisode", "QuitAfterAJingle", "QuitInTheDimHall",
                                       "CaughtByTheGhost", "AfterTheStaffRoll"};
  return kNames[info.index];
}

}  // namespace

TEST_P(ChapterStartAfterAGame, NewGameIntoTheHallIsAsAfterAFreshStart) {
  const Situation& situation = GetParam();
  Recording played, fresh;
  std::map<std::string, std::string> files;
  e2e::SampleFolder folder;
  {
    Walkthrough walk;
    situation.reach(walk);
    walk.then([&folder, &files] { files = saved_files(folder.path()); });
    Recorder rec(played);
    route(walk, rec, situation.on_to_the_attic);
    ASSERT_TRUE(walk.play()) << situation.name;
  }
  {
    // The program started afresh in a folder with the same files.
    e2e::SampleFolder fresh_folder;
    for (const auto& [name, bytes] : files) fresh_folder.dir().write("save_data/" + name, bytes);
    fresh_folder.restart_program();
    Walkthrough walk;
    Recorder rec(fresh);
    route(walk, rec, situation.on_to_the_attic);
    ASSERT_TRUE(walk.play()) << "fresh start";
  }
  ASSERT_FALSE(fresh.frames.empty());
  compare(fresh, played);
}

INSTANTIATE_TEST_SUITE_P(Situations, ChapterStartAfterAGame, ::testing::ValuesIn(kSituations), test_name);
