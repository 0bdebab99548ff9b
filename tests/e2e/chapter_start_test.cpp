// A chapter started after a game leaves nothing of that game behind.  From each
// situation a player can leave the game in (quit in the attic's side episode,
// quit right after a jingle, quit in the dim hall, caught by the ghost, the
// staff roll), "New Game" and the chapter's start through the courtyard into
// the hall give the same pictures, sounds and play state as "New Game" after a
// fresh start of the program with the same files on disk (settings, progress,
// read pages) and the random numbers drawn the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "e2e/sample_game.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Walkthrough;

// The seed the random numbers start from at the chapter's start in both runs.
constexpr std::uint32_t kSeed = 2718;

// ---- a snapshot of the play state: one entry per global, its bytes hashed

std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct Snapshot {
  std::map<std::string, std::uint64_t> values;

  void text(const std::string& name, const std::wstring& t) {
    values[name] = fnv(t.data(), t.size() * sizeof(wchar_t));
  }
  template <class T>
  void add(const std::string& name, const T& v) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      values[name] = fnv(&v, sizeof v);
    } else if constexpr (std::is_array_v<T>) {
      for (std::size_t i = 0; i < std::extent_v<T>; ++i) add(name + "[" + std::to_string(i) + "]", v[i]);
    } else {
      one(name, v);
    }
  }
  void one(const std::string& name, const std::wstring& t) { text(name, t); }
  void one(const std::string& name, const LineList& list) {
    std::wstring joined;
    for (const std::wstring& line : list) joined += line + L'\n';
    text(name, joined);
  }
  void one(const std::string& name, const std::deque<std::int32_t>& q) {
    const std::vector<std::int32_t> v(q.begin(), q.end());
    values[name] = fnv(v.data(), v.size() * sizeof(std::int32_t), v.size());
  }
  void one(const std::string& name, const std::deque<FadeSubtitle>& q) {
    add(name + ".size", q.size());
    for (std::size_t i = 0; i < q.size(); ++i) {
      const FadeSubtitle& f = q[i];
      const std::int32_t words[] = {f.x, f.y, f.fade_in_step, f.fade_out_step, f.hold_frames, f.transparency, f.state};
      add(name + "[" + std::to_string(i) + "]", words);
      text(name + "[" + std::to_string(i) + "].text", f.text);
    }
  }
  void one(const std::string& name, const std::unique_ptr<Subtitle>& s) {
    if (!s) return add(name, 0);
    const std::int32_t words[] = {s->x, s->y};
    add(name, words);
    text(name + ".text", s->text);
  }
  void one(const std::string& name, const MusicChannel& c) {
    const std::int32_t words[] = {c.volume, c.target, c.step, c.mode, c.restart};
    add(name, words);
    text(name + ".file_name", c.file_name);
    text(name + ".base_name", c.base_name);
  }
  void one(const std::string& name, const PointBgm& p) {
    const std::int32_t words[] = {p.enabled, p.tile_x, p.tile_y, p.volume_source, p.factor};
    add(name, words);
    text(name + ".file_name", p.file_name);
  }
  void one(const std::string& name, const GameMenuRun& r) {
    const std::int32_t words[] = {r.previous_state, r.shown_item, r.face_graphics[0], r.face_graphics[1],
                                  r.face_graphics[2], r.suspend_failed};
    add(name, words);
    one(name + ".description", r.description);
  }
  // The sprites by what they show: their records and the frames they show (the
  // frame table itself also holds frames that no sprite shows any more).
  void one(const std::string& name, const std::vector<std::unique_ptr<Sprite>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      const std::string at = name + "[" + std::to_string(i) + "]";
      add(at, *list[i]);
      if (list[i]->frame >= 0 && static_cast<std::size_t>(list[i]->frame) < frames.size())
        add(at + ".frame", frames[static_cast<std::size_t>(list[i]->frame)]);
    }
  }
  template <class T>
  void one(const std::string& name, const std::vector<T>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) add(name + "[" + std::to_string(i) + "]", v[i]);
  }
};

#define SNAP(x) s.add(#x, x)

// Every global of the game's play, with the progress the chapter reads and the
// chapter data it loads.  Left out: what belongs to the title and the other
// screens' own runs, the frame pacing's ticks, and the platform handles of the
// sprite and sound tables (numbers that differ from run to run).
Snapshot play_state() {
  Snapshot s;
  // field
  SNAP(suspend_barred); SNAP(flags); SNAP(current_map); SNAP(event_running); SNAP(last_found_event);
  SNAP(hp); SNAP(player_x); SNAP(player_y); SNAP(player_step_dir); SNAP(player_walking); SNAP(camera_x);
  SNAP(camera_y); SNAP(quake1_on); SNAP(message_window_y); SNAP(choice_window_x); SNAP(face_window_x);
  SNAP(layer_override); SNAP(event_alpha); SNAP(event_routes); SNAP(inventory); SNAP(event_walk_counter);
  SNAP(text_skipping); SNAP(face_shown); SNAP(map_changed_by_teleport); SNAP(map_loaded); SNAP(rain_on);
  SNAP(rain_visible); SNAP(effect_sprite_on); SNAP(darkness_mode); SNAP(light_radius); SNAP(haze_mode);
  SNAP(haze_alpha); SNAP(map_shade); SNAP(keep_shade_on_entry); SNAP(random_thunder); SNAP(chaser_barred_here);
  SNAP(time_limit_on); SNAP(movie_request); SNAP(frame_drawn);
  SNAP(project_ground_layers); SNAP(project_upper_layers); SNAP(project_event_enabled); SNAP(project_page_counts);
  SNAP(project_event_start); SNAP(event_sizes); SNAP(event_pages); SNAP(map_settings); SNAP(item_table);
  SNAP(map_names); SNAP(flag_names); SNAP(item_names); SNAP(item_texts);
  SNAP(ground_layer); SNAP(upper_layer); SNAP(flash_layer); SNAP(chip_attributes); SNAP(chip_anim_rows);
  SNAP(event_states); SNAP(event_pos); SNAP(event_enabled); SNAP(event_enabled_snapshot); SNAP(page_counts);
  SNAP(active_page); SNAP(previous_page); SNAP(event_done); SNAP(event_prev_pos); SNAP(event_prev_move_type);
  SNAP(last_refreshed_map); SNAP(hit_solid_latch);
  SNAP(translated_item_keys); SNAP(translated_item_values); SNAP(translated_items_valid);
  SNAP(script_map_lines); SNAP(script_lines); SNAP(script_line); SNAP(script_map); SNAP(script_event);
  SNAP(script_page); SNAP(script_args);
  SNAP(choice_opening); SNAP(choice_state); SNAP(fade_out_active); SNAP(fade_in_active); SNAP(script_wait);
  SNAP(move_in_progress); SNAP(gfx_fade_dir); SNAP(prompt_waiting); SNAP(script_command_word);
  SNAP(script_call_ended); SNAP(script_page_loaded); SNAP(choice_open); SNAP(choice_texts); SNAP(choice_cursor);
  SNAP(route_text); SNAP(command_target_event); SNAP(move_progress); SNAP(move_speed); SNAP(move_animate);
  SNAP(move_saved_walking); SNAP(move_token_walks); SNAP(pending_facing); SNAP(fade_alpha); SNAP(fade_step);
  SNAP(gfx_fade_frames); SNAP(gfx_after_fade);
  SNAP(message_lines); SNAP(message_lines_shown); SNAP(speaker_name); SNAP(message_window_open);
  SNAP(text_revealing); SNAP(message_waiting); SNAP(reveal_line); SNAP(reveal_chars); SNAP(reveal_timer);
  SNAP(typing_sound_on); SNAP(fixed_reveal_rate); SNAP(message_key_locked); SNAP(auto_close_frames);
  SNAP(auto_close_timer); SNAP(close_on_voice_end); SNAP(close_on_voice2_end); SNAP(close_during_delay);
  SNAP(text_delay); SNAP(voice_start_line); SNAP(voice_done); SNAP(voice2_done); SNAP(after_wait);
  SNAP(party_set); SNAP(party_inventories); SNAP(nametag_notice_queue);
  SNAP(save_point_name); SNAP(ending_number); SNAP(endings_mask); SNAP(time_limit_seconds);
  SNAP(time_limit_visible);
  SNAP(player_facing); SNAP(player_moving); SNAP(player_anim_speed); SNAP(player_graphic); SNAP(player_pose);
  SNAP(floor_trigger_latch); SNAP(player_step); SNAP(trigger_scan); SNAP(action_handled);
  SNAP(event_step_left); SNAP(event_step_dir); SNAP(event_route_index); SNAP(event_move_speed);
  SNAP(event_final_facing); SNAP(event_route_progress); SNAP(route_animate); SNAP(route_last_token_moved);
  SNAP(approach_choice);
  SNAP(chaser); SNAP(chaser_placed); SNAP(chaser_reposition); SNAP(chaser_hold_after_load); SNAP(chaser_last_map);
  SNAP(chaser_entry_map); SNAP(chaser_pending_entry); SNAP(chaser_choice);
  SNAP(quake2_on); SNAP(impact_timer); SNAP(quake_phase); SNAP(quake1_amplitude); SNAP(quake2_amplitude);
  SNAP(quake1_offset); SNAP(quake2_offset); SNAP(thunder_now); SNAP(thunder_flash); SNAP(thunder_tick);
  SNAP(thunder_step);
  SNAP(draw_list); SNAP(frame_parity); SNAP(chip_anim_counter); SNAP(chip_anim_phase); SNAP(player_anim_timer);
  SNAP(player_walk_step); SNAP(player_walk_frame); SNAP(event_walk_step); SNAP(event_walk_frame);
  SNAP(chaser_walk_counter); SNAP(chaser_walk_step); SNAP(chaser_walk_frame); SNAP(follower_trail);
  SNAP(follower_facing_trail); SNAP(follower_pos); SNAP(follower_facing); SNAP(follower_trail_map);
  SNAP(character_frame_width);
  SNAP(haze_alpha_max); SNAP(rain_counter); SNAP(rain_phase); SNAP(sprite_fade_alpha); SNAP(light_pulse);
  SNAP(light_pulse_counter); SNAP(effect_sprite_pos); SNAP(time_display_started); SNAP(time_display_fade);
  SNAP(time_display_frames); SNAP(time_display_alpha); SNAP(time_display_pos); SNAP(time_display_text);
  SNAP(nametag_notice_active); SNAP(nametag_notice_timer); SNAP(nametag_notice_first);
  SNAP(nametag_notice_second); SNAP(nametag_notice_detail);
  SNAP(portrait_centre_alpha); SNAP(message_arrow_timer); SNAP(window_pattern_offset); SNAP(choice_bar_y);
  SNAP(choice_window_y); SNAP(skip_icon_ready); SNAP(skip_icon_x); SNAP(skip_icon_target); SNAP(skip_icon_hold);
  SNAP(se_loop_flags); SNAP(gfx_list_pos); SNAP(fade_colour); SNAP(haze_timer); SNAP(blood_spatter);
  SNAP(map_shade_target); SNAP(map_shade_step);
  SNAP(portrait_left_shown); SNAP(portrait_right_shown); SNAP(portrait_centre_shown); SNAP(picture_slots);
  SNAP(subtitles); SNAP(fadesub_queue); SNAP(portrait_left_mirrored); SNAP(portrait_right_mirrored);
  SNAP(portrait_centre_mirrored);
  SNAP(party); SNAP(party_graphics); SNAP(party_names); SNAP(zapping_active); SNAP(zap_target_map);
  SNAP(zap_stored_pos); SNAP(zap_stored_graphic); SNAP(zap_stored_facing); SNAP(zap_stored_party);
  SNAP(zap_stored_names); SNAP(zap_stored_chapter);
  SNAP(ray_last_key); SNAP(ray_layer_image); SNAP(ray_layer_count); SNAP(ray_start_time); SNAP(ray_end_time);
  SNAP(ray_layer_alpha); SNAP(ray_key_a); SNAP(ray_key_b);
  // runtime
  SNAP(map_init_state); SNAP(frame_counter); SNAP(loaded_map); SNAP(shown_map);
  SNAP(music_max_volume); SNAP(music_volume_setting); SNAP(se_volume); SNAP(voice_volume); SNAP(input_state);
  SNAP(menu_entries); SNAP(choice_window_cursor); SNAP(choice_window_result); SNAP(choice_window_state);
  SNAP(sprites); SNAP(music_channels); SNAP(music_slots_lent); SNAP(jingle_state); SNAP(point_bgm);
  SNAP(se_names); SNAP(chapter_name); SNAP(chara_names); SNAP(face_names); SNAP(mapchip_names);
  SNAP(effect_names); SNAP(portrait_left_x); SNAP(portrait_right_x); SNAP(mapchip_folder_exists);
  // screens
  SNAP(scene); SNAP(game_menu_open); SNAP(title_request); SNAP(credits_request); SNAP(bad_end_request);
  SNAP(suspend_load_request); SNAP(suspend_restore_count); SNAP(save_cursor); SNAP(play_seconds);
  SNAP(staged_event_states); SNAP(staged_event_pos); SNAP(staged_event_enabled); SNAP(staged_event_done);
  SNAP(endings); SNAP(name_tags); SNAP(unlock_notices); SNAP(viewed_pages);
  SNAP(viewed_pages_copy); SNAP(save_header); SNAP(slot_state); SNAP(slot_texts); SNAP(slot_play_seconds);
  SNAP(slot_player_graphic); SNAP(slot_faces); SNAP(slot_faces_shown); SNAP(save_screen_ready);
  SNAP(save_screen_state); SNAP(save_screen_timer); SNAP(save_screen_prev_dirs); SNAP(save_panel_x);
  SNAP(save_cursor_y); SNAP(save_shade); SNAP(save_shade_step); SNAP(candle_flicker_count); SNAP(candle_flicker);
  SNAP(candle_sway_count); SNAP(save_done_effect); SNAP(blood_spread); SNAP(blood_drop_count);
  SNAP(save_frame_toggle); SNAP(save_failed); SNAP(game_menu_state); SNAP(game_menu_run);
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
    std::string differ;
    for (const auto& [name, value] : fresh.states[c].second.values) {
      const auto other = played.states[c].second.values.find(name);
      if (other == played.states[c].second.values.end() || other->second != value) differ += " " + name;
    }
    for (const auto& [name, value] : played.states[c].second.values)
      if (!fresh.states[c].second.values.count(name)) differ += " " + name;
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
