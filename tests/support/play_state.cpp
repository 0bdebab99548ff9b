/*
 * Keeps the tests' view of the play state in one place: the X-macro lists name each global once,
 * and every operation expands them into one call per global, giving a name list, a snapshot entry,
 * a restorer or a spoil. remember_program_start_play_state stores one closure per global, each
 * holding a deep copy of its value, and restore_program_start_play_state runs them all in list
 * order. spoil_play_state overwrites each global with a marked value. Snapshots hash each global's
 * contents with 64-bit FNV-1a, per element of arrays and vectors, so differences names the exact
 * globals or elements that changed. A global left out of these lists is neither restored, spoiled
 * nor compared.
 */
#include "support/play_state.h"

#include <cstring>
#include <functional>
#include <memory>

namespace support {

namespace {

// Every global a chapter start puts back (the three play-state resets), by
// subsystem.
#define FIELD_PLAY_STATE(X) \
  X(suspend_barred) X(flags) X(current_map) X(event_running) X(last_found_event) X(hp) \
  X(player_x) X(player_y) X(player_step_dir) X(player_walking) X(camera_x) X(camera_y) \
  X(quake1_on) X(message_window_y) X(choice_window_x) X(face_window_x) X(layer_override) \
  X(event_alpha) X(event_routes) X(inventory) X(event_walk_counter) X(text_skipping) \
  X(face_shown) X(map_changed_by_teleport) X(map_loaded) X(rain_on) X(rain_visible) \
  X(effect_sprite_on) X(darkness_mode) X(light_radius) X(haze_mode) X(haze_alpha) \
  X(map_shade) X(keep_shade_on_entry) X(random_thunder) X(chaser_barred_here) \
  X(time_limit_on) X(movie_request) X(frame_drawn) X(ground_layer) X(upper_layer) \
  X(flash_layer) X(chip_attributes) X(chip_anim_rows) X(event_states) X(event_pos) \
  X(event_enabled) X(event_enabled_snapshot) X(page_counts) X(active_page) X(previous_page) \
  X(event_done) X(event_prev_pos) X(event_prev_move_type) X(last_refreshed_map) \
  X(hit_solid_latch) X(script_map_lines) X(script_lines) X(script_line) X(script_map) \
  X(script_event) X(script_page) X(script_args) X(choice_opening) X(choice_state) \
  X(fade_out_active) X(fade_in_active) X(script_wait) X(move_in_progress) X(gfx_fade_dir) \
  X(prompt_waiting) X(script_command_word) X(script_call_ended) X(script_page_loaded) \
  X(choice_open) X(choice_texts) X(choice_cursor) X(route_text) X(command_target_event) \
  X(move_progress) X(move_speed) X(move_animate) X(move_saved_walking) X(move_token_walks) \
  X(pending_facing) X(fade_alpha) X(fade_step) X(gfx_fade_frames) X(gfx_after_fade) \
  X(message_lines) X(message_lines_shown) X(speaker_name) X(message_window_open) \
  X(text_revealing) X(message_waiting) X(reveal_line) X(reveal_chars) X(reveal_timer) \
  X(typing_sound_on) X(fixed_reveal_rate) X(message_key_locked) X(auto_close_frames) \
  X(auto_close_timer) X(close_on_voice_end) X(close_on_voice2_end) X(close_during_delay) \
  X(text_delay) X(voice_start_line) X(voice_done) X(voice2_done) X(after_wait) X(party_set) \
  X(party_inventories) X(nametag_notice_queue) X(save_point_name) X(ending_number) \
  X(endings_mask) X(time_limit_seconds) X(time_limit_visible) X(player_facing) \
  X(player_moving) X(player_anim_speed) X(player_graphic) X(player_pose) \
  X(floor_trigger_latch) X(player_step) X(trigger_scan) X(action_handled) X(event_step_left) \
  X(event_step_dir) X(event_route_index) X(event_move_speed) X(event_final_facing) \
  X(event_route_progress) X(route_animate) X(route_last_token_moved) X(approach_choice) \
  X(chaser) X(chaser_placed) X(chaser_reposition) X(chaser_hold_after_load) \
  X(chaser_last_map) X(chaser_entry_map) X(chaser_pending_entry) X(chaser_choice) \
  X(quake2_on) X(impact_timer) X(quake_phase) X(quake1_amplitude) X(quake2_amplitude) \
  X(quake1_offset) X(quake2_offset) X(thunder_now) X(thunder_flash) X(thunder_tick) \
  X(thunder_step) X(draw_list) X(frame_parity) X(chip_anim_counter) X(chip_anim_phase) \
  X(player_anim_timer) X(player_walk_step) X(player_walk_frame) X(event_walk_step) \
  X(event_walk_frame) X(chaser_walk_counter) X(chaser_walk_step) X(chaser_walk_frame) \
  X(follower_trail) X(follower_facing_trail) X(follower_pos) X(follower_facing) \
  X(follower_trail_map) X(character_frame_width) X(haze_alpha_max) X(rain_counter) \
  X(rain_phase) X(sprite_fade_alpha) X(light_pulse) X(light_pulse_counter) \
  X(effect_sprite_pos) X(time_display_started) X(time_display_fade) X(time_display_frames) \
  X(time_display_alpha) X(time_display_pos) X(time_display_text) X(nametag_notice_active) \
  X(nametag_notice_timer) X(nametag_notice_first) X(nametag_notice_second) \
  X(nametag_notice_detail) X(portrait_centre_alpha) X(message_arrow_timer) \
  X(window_pattern_offset) X(choice_bar_y) X(choice_window_y) X(skip_icon_ready) \
  X(skip_icon_x) X(skip_icon_target) X(skip_icon_hold) X(se_loop_flags) X(gfx_list_pos) \
  X(fade_colour) X(haze_timer) X(blood_spatter) X(map_shade_target) X(map_shade_step) \
  X(portrait_left_shown) X(portrait_right_shown) X(portrait_centre_shown) X(picture_slots) \
  X(subtitles) X(fadesub_queue) X(portrait_left_mirrored) X(portrait_right_mirrored) \
  X(portrait_centre_mirrored) X(party) X(party_graphics) X(party_names) X(zapping_active) \
  X(zap_target_map) X(zap_stored_pos) X(zap_stored_graphic) X(zap_stored_facing) \
  X(zap_stored_party) X(zap_stored_names) X(zap_stored_chapter)
#define RUNTIME_PLAY_STATE(X) \
  X(map_init_state) X(frame_counter) X(loaded_map) X(shown_map) X(menu_entries) \
  X(choice_window_cursor) X(choice_window_result) X(choice_window_state) X(music_channels) \
  X(music_slots_lent) X(jingle_state) X(point_bgm)
#define SCREENS_PLAY_STATE(X) \
  X(game_menu_open) X(title_request) X(credits_request) X(bad_end_request) \
  X(suspend_restore_count) X(save_cursor) X(play_seconds) X(staged_event_states) \
  X(staged_event_pos) X(staged_event_enabled) X(staged_event_done) X(viewed_pages_copy) \
  X(save_header) X(slot_state) X(slot_texts) X(slot_play_seconds) X(slot_player_graphic) \
  X(slot_faces) X(slot_faces_shown) X(save_screen_ready) X(save_screen_state) \
  X(save_screen_timer) X(save_screen_prev_dirs) X(save_panel_x) X(save_cursor_y) \
  X(save_shade) X(save_shade_step) X(candle_flicker_count) X(candle_flicker) \
  X(candle_sway_count) X(save_done_effect) X(blood_spread) X(blood_drop_count) \
  X(save_frame_toggle) X(save_failed) X(game_menu_state) X(game_menu_run)
// This order fixes the order of play_state_names and of the restorers; snapshot entries are sorted
// by name regardless.
#define PLAY_STATE(X) FIELD_PLAY_STATE(X) RUNTIME_PLAY_STATE(X) SCREENS_PLAY_STATE(X)

// FNV-1a over the bytes; the seed defaults to the standard 64-bit offset basis, and a caller may
// pass another seed to fold a count into the hash.
std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// ---- copies

template <class T>
void copy_into(T& to, const T& from) {
  // Assignment must make an independent copy, so that the kept value stays put while the global
  // changes.
  to = from;
}
template <class T>
void copy_into(std::unique_ptr<T>& to, const std::unique_ptr<T>& from) {
  // A unique_ptr cannot be assigned from a const one, so the pointee is copied into a fresh
  // object; a null pointer stays null.
  to = from ? std::make_unique<T>(*from) : nullptr;
}
template <class T, std::size_t N>
void copy_into(T (&to)[N], const T (&from)[N]) {
  // Built-in arrays cannot be assigned whole, so elements are copied one by one, recursing for
  // nested arrays and for elements that are unique pointers.
  for (std::size_t i = 0; i < N; ++i) copy_into(to[i], from[i]);
}

// Wrapping the value gives make_shared one object type for arrays as well as for single values.
template <class T>
struct Box {
  T value;
};

// A copy of the global as it is now, and the way to put it back.
template <class T>
std::function<void()> keep(T& global) {
  // The copy sits behind a shared_ptr because std::function needs a copyable callable, and a held
  // unique_ptr would make the lambda move-only; restoring copies out of the box and leaves it
  // intact, so the same restorer can run before every test.
  auto box = std::make_shared<Box<T>>();
  copy_into(box->value, global);
  return [box, &global] { copy_into(global, box->value); };
}

// A function-local static exists from its first use, whatever order other globals are constructed
// in.
std::vector<std::function<void()>>& program_start() {
  static std::vector<std::function<void()>> restorers;
  return restorers;
}

// ---- values no start gives

const wchar_t* const kSpoiled = L"left by the game before";

// Overloads for types that memset cannot fill; each gives a non-empty value made of the marker
// text and numbers such as 9 or 7.
void spoil(std::wstring& t) { t = kSpoiled; }
void spoil(LineList& list) { list.assign(3, kSpoiled); }
void spoil(std::deque<std::int32_t>& q) { q.assign(2, 7); }
void spoil(std::deque<FadeSubtitle>& q) { q.assign(1, FadeSubtitle{kSpoiled, 1, 2, 3, 4, 5, 6, 1}); }
void spoil(std::unique_ptr<Subtitle>& s) { s = std::make_unique<Subtitle>(Subtitle{kSpoiled, 9, 9}); }
void spoil(MusicChannel& c) { c = MusicChannel{kSpoiled, 9, 9, 9, 9, 9, kSpoiled}; }
void spoil(PointBgm& p) { p = PointBgm{9, 9, 9, 9, 9, kSpoiled}; }
void spoil(GameMenuRun& r) { r = GameMenuRun{9, 9, LineList{kSpoiled}, {9, 9, 9}, 9}; }
// Plain records and numbers: every byte 0xA5.
template <class T>
void spoil(T& v) {
  // Arrays recurse per element, so each element picks its own overload; anything else must be
  // trivially copyable, and a non-trivial global without a spoil overload fails to compile rather
  // than being memset.
  if constexpr (std::is_array_v<T>) {
    for (auto& element : v) spoil(element);
  } else {
    static_assert(std::is_trivially_copyable_v<T>, "a play-state type without its own spoil()");
    std::memset(static_cast<void*>(&v), 0xA5, sizeof v);
  }
}

}  // namespace

// An entry under a name replaces any earlier entry with the same name.
void Snapshot::bytes(const std::string& name, const void* data, std::size_t size) { values[name] = fnv(data, size); }

// Only the characters are hashed, so an empty string gives the bare offset basis.
void Snapshot::one(const std::string& name, const std::wstring& t) { bytes(name, t.data(), t.size() * sizeof(wchar_t)); }

void Snapshot::one(const std::string& name, const LineList& list) {
  std::wstring joined;
  // A newline after each line keeps {"a","b"} apart from {"ab"}, and an empty list apart from a
  // list of one empty line.
  for (const std::wstring& line : list) joined += line + L'\n';
  one(name, joined);
}

void Snapshot::one(const std::string& name, const std::deque<std::int32_t>& q) {
  // Copied into a vector to get contiguous bytes; the element count seeds the hash, so an empty
  // deque hashes to 0.
  const std::vector<std::int32_t> v(q.begin(), q.end());
  values[name] = fnv(v.data(), v.size() * sizeof(std::int32_t), v.size());
}

void Snapshot::one(const std::string& name, const std::deque<FadeSubtitle>& q) {
  // The size has its own entry, and each subtitle adds a words entry and a text entry under
  // name[i], so a difference names the element.
  add(name + ".size", q.size());
  for (std::size_t i = 0; i < q.size(); ++i) {
    const FadeSubtitle& f = q[i];
    const std::int32_t words[] = {f.x, f.y, f.fade_in_step, f.fade_out_step, f.hold_frames, f.transparency, f.state};
    add(name + "[" + std::to_string(i) + "]", words);
    one(name + "[" + std::to_string(i) + "].text", f.text);
  }
}

void Snapshot::one(const std::string& name, const std::unique_ptr<Subtitle>& s) {
  // A null pointer is one entry holding the int 0, while a set pointer also adds name.text, so a
  // pointer that turned null or was set shows up as a name missing on one side.
  if (!s) return add(name, 0);
  const std::int32_t words[] = {s->x, s->y};
  add(name, words);
  one(name + ".text", s->text);
}

void Snapshot::one(const std::string& name, const MusicChannel& c) {
  // The number fields are hashed together as one entry, and each string gets an entry of its own.
  const std::int32_t words[] = {c.volume, c.target, c.step, c.mode, c.restart};
  add(name, words);
  one(name + ".file_name", c.file_name);
  one(name + ".base_name", c.base_name);
}

void Snapshot::one(const std::string& name, const PointBgm& p) {
  const std::int32_t words[] = {p.enabled, p.tile_x, p.tile_y, p.volume_source, p.factor};
  add(name, words);
  one(name + ".file_name", p.file_name);
}

void Snapshot::one(const std::string& name, const GameMenuRun& r) {
  const std::int32_t words[] = {r.previous_state, r.shown_item, r.face_graphics[0], r.face_graphics[1],
                                r.face_graphics[2], r.suspend_failed};
  add(name, words);
  one(name + ".description", r.description);
}

void Snapshot::one(const std::string& name, const std::vector<std::unique_ptr<Sprite>>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Empty slots add no entry; the frame entry is added only when the sprite's frame index falls
    // within frames, so a negative or out-of-range index adds nothing.
    if (!list[i]) continue;
    const std::string at = name + "[" + std::to_string(i) + "]";
    add(at, *list[i]);
    if (list[i]->frame >= 0 && static_cast<std::size_t>(list[i]->frame) < frames.size())
      add(at + ".frame", frames[static_cast<std::size_t>(list[i]->frame)]);
  }
}

std::string differences(const Snapshot& expected, const Snapshot& found) {
  std::string differ;
  // Each name is appended with a leading space: first the names from expected that are missing or
  // changed in found, in name order, then the names found has and expected lacks.
  for (const auto& [name, value] : expected.values) {
    const auto other = found.values.find(name);
    if (other == found.values.end() || other->second != value) differ += " " + name;
  }
  for (const auto& [name, value] : found.values)
    if (!expected.values.count(name)) differ += " " + name;
  return differ;
}

const std::vector<std::string>& play_state_names() {
#define NAME(x) #x,
  // Stringizing gives each global's name as it is spelled in the list; the vector is built once,
  // on the first call.
  static const std::vector<std::string> names = {PLAY_STATE(NAME)};
#undef NAME
  return names;
}

void add_play_state(Snapshot& s) {
// Each entry is named with the same string as in play_state_names, and add picks byte hashing,
// element recursion or a one() overload by the global's type.
#define ADD(x) s.add(#x, x);
  PLAY_STATE(ADD)
#undef ADD
}

Snapshot play_state_snapshot() {
  Snapshot s;
  add_play_state(s);
  return s;
}

void remember_program_start_play_state() {
  std::vector<std::function<void()>>& restorers = program_start();
  // Cleared first, so a second call replaces the copies with the current values instead of adding
  // a second set.
  restorers.clear();
#define KEEP(x) restorers.push_back(keep(x));
  PLAY_STATE(KEEP)
#undef KEEP
}

void restore_program_start_play_state() {
  // When nothing was kept yet, the copy is taken now, so this first restore leaves the state as it
  // is.
  if (program_start().empty()) remember_program_start_play_state();
  for (const auto& restore : program_start()) restore();
}

void spoil_play_state() {
#define SPOIL(x) spoil(x);
  PLAY_STATE(SPOIL)
#undef SPOIL
}

}  // namespace support
