// Definitions of the field's shared globals.
#include "state/field_state.h"

#include "state/zero_fill.h"

// ---- shared flags and requests that steer the main loop
std::int32_t suspend_barred = 0;
// Namespace-scope globals have static storage, so arrays like this one start as all zeros without
// an initialiser, the same values reset_field_play_state restores with zero_fill.
std::int32_t flags[kFlagCount];
std::int32_t current_map = 0;
std::int32_t event_running = 0;
std::int32_t last_found_event = 0;
std::int32_t hp = 0;
std::int32_t player_x = 0, player_y = 0;
std::int32_t player_step_dir = 0;
std::int32_t player_walking = 0;
std::int32_t camera_x = 0, camera_y = 0;
std::int32_t quake1_on = 0;
std::int32_t message_window_y = 0, choice_window_x = 0, face_window_x = 0;
// layer_override, event_alpha and event_walk_counter are sized by the literal 64, while the later
// per-event arrays use kEventsPerMap.
std::int32_t layer_override[64];
std::int32_t event_alpha[64];
// Line lists are emptied with clear() on reset instead of being zero-filled.
LineList event_routes;
LineList inventory;
std::int32_t event_walk_counter[64];
std::int32_t text_skipping = 0;
std::int32_t face_shown = 0;
std::int32_t map_changed_by_teleport = 0;
std::int32_t map_loaded = 0;
std::int32_t rain_on = 0, rain_visible = 0;
std::int32_t effect_sprite_on[kEffectSpriteCount];
std::int32_t darkness_mode = 0, light_radius = 0;
std::int32_t haze_mode = 0, haze_alpha = 0;
std::int32_t map_shade = 0, keep_shade_on_entry = 0;
std::int32_t random_thunder = 0;
std::int32_t chaser_barred_here = 0;
std::int32_t time_limit_on = 0;
std::int32_t movie_request = 0;
std::int32_t frame_drawn = 0;

// ---- project data
MapLayer project_ground_layers[kMapCount];
MapLayer project_upper_layers[kMapCount];
// These project arrays and event_sizes each hold kMapCount * kEventsPerMap entries in one flat
// array, an entry for each event slot of every map. event_pages instead keeps map, event and page
// as separate dimensions.
std::int32_t project_event_enabled[kMapCount * kEventsPerMap];
std::int32_t project_page_counts[kMapCount * kEventsPerMap];
EventPosition project_event_start[kMapCount * kEventsPerMap];
EventExtent event_sizes[kMapCount * kEventsPerMap];
EventPage event_pages[kMapCount][kEventsPerMap][kPagesPerEvent];
MapSettings map_settings[kMapCount];
ItemDef item_table[kItemCount];
// These lists are chapter data: reset_loaded_chapter_data empties them, and reset_field_play_state
// leaves them alone.
LineList map_names;
LineList flag_names;
LineList item_names;
LineList item_texts;

// ---- map data
MapLayer ground_layer;
// These are one MapLayer each, unlike the project layers, which hold one per map. They count as
// play state, so reset_field_play_state clears them while the per-map copies survive.
MapLayer upper_layer;
MapLayer flash_layer;
std::int32_t chip_attributes[kChipAttributeCount];
// The array has kChipAnimChips rows of kMaxChipParts entries and is zero-filled as a whole on
// reset.
std::int32_t chip_anim_rows[kChipAnimChips][kMaxChipParts];

// ---- event states and page selection
EventState event_states[kEventsPerMap];
// From here on, the per-event arrays hold kEventsPerMap entries, one map's worth, and are all
// zero-filled by reset_field_play_state.
EventPosition event_pos[kEventsPerMap];
std::int32_t event_enabled[kEventsPerMap];
std::int32_t event_enabled_snapshot[kEventsPerMap];
std::int32_t page_counts[kEventsPerMap];
std::int32_t active_page[kEventsPerMap];
std::int32_t previous_page[kEventsPerMap];
std::int32_t event_done[kEventsPerMap];
EventPosition event_prev_pos[kEventsPerMap];
std::int32_t event_prev_move_type[kEventsPerMap];
std::int32_t last_refreshed_map = 0;
std::int32_t hit_solid_latch = 0;

// ---- translated item names
LineList translated_item_keys;
LineList translated_item_values;
// The flag is set back to 0 in the same step that empties both translated lists, so after a reset
// the flag and the lists agree.
std::int32_t translated_items_valid = 0;

// ---- script loading and command lines
LineList script_map_lines;
LineList script_lines;
std::int32_t script_line = 0;
std::int32_t script_map = 0;
std::int32_t script_event = 0;
std::int32_t script_page = 0;
// This is a fixed array of kScriptArgCount strings. Reset clears each string in a loop, since
// zero_fill is not used on strings.
std::wstring script_args[kScriptArgCount];

// ---- interpreter core
std::int32_t choice_opening = 0;
std::int32_t choice_state = 0;
std::int32_t fade_out_active = 0, fade_in_active = 0;
std::int32_t script_wait = 0;
std::int32_t move_in_progress = 0;
std::int32_t gfx_fade_dir = 0;
std::int32_t prompt_waiting = 0;
std::wstring script_command_word;
std::int32_t script_call_ended = 0;
std::int32_t script_page_loaded = 0;
std::int32_t choice_open = 0;
// The three choice strings are cleared one by one on reset, like the message lines below.
std::wstring choice_texts[3];
std::int32_t choice_cursor = 0;
std::wstring route_text;
std::int32_t command_target_event = 0;
std::int32_t move_progress = 0;
std::int32_t move_speed = 0;
std::int32_t move_animate = 0;
std::int32_t move_saved_walking = 0;
std::int32_t move_token_walks = 0;
std::int32_t pending_facing = 0;
std::int32_t fade_alpha = 0, fade_step = 0;
std::int32_t gfx_fade_frames = 0, gfx_after_fade = 0;

// ---- message window text
std::wstring message_lines[3];
std::wstring message_lines_shown[3];
std::wstring speaker_name;
std::int32_t message_window_open = 0;
std::int32_t text_revealing = 0;
std::int32_t message_waiting = 0;
std::int32_t reveal_line = 0, reveal_chars = 0, reveal_timer = 0;
std::int32_t typing_sound_on = 0;
std::int32_t fixed_reveal_rate = 0;
std::int32_t message_key_locked = 0;
std::int32_t auto_close_frames = 0, auto_close_timer = 0;
std::int32_t close_on_voice_end = 0, close_on_voice2_end = 0, close_during_delay = 0;
std::int32_t text_delay = 0;
std::int32_t voice_start_line = 0;
std::int32_t voice_done = 0, voice2_done = 0;
std::int32_t after_wait = 0;

// ---- flags, items and HP
std::int32_t party_set = 0;
LineList party_inventories[kPartyListCount];
// The deque is emptied by reset_field_play_state along with the party inventories.
std::deque<std::int32_t> nametag_notice_queue;

// ---- progress, waiting and screen requests
std::wstring save_point_name;
std::int32_t ending_number = 0;
std::int32_t endings_mask = 0;
std::int32_t time_limit_seconds = 0;
std::int32_t time_limit_visible = 0;

// ---- player movement and triggers
std::int32_t player_facing = 0;
std::int32_t player_moving = 0;
std::int32_t player_anim_speed = 0;
std::int32_t player_graphic = 0;
std::int32_t player_pose = 0;
std::int32_t floor_trigger_latch = 0;
// Struct values are brace-initialised here, and reset assigns a fresh value-initialised object
// rather than calling zero_fill.
PlayerStep player_step{};
TriggerScan trigger_scan{};
std::int32_t action_handled = 0;

// ---- event movement
std::int32_t event_step_left[kEventsPerMap];
std::int32_t event_step_dir[kEventsPerMap];
std::int32_t event_route_index[kEventsPerMap];
std::int32_t event_move_speed[kEventsPerMap];
std::int32_t event_final_facing[kEventsPerMap];
std::int32_t event_route_progress[kEventsPerMap];
std::int32_t route_animate = 0;
std::int32_t route_last_token_moved = 0;
std::int32_t approach_choice = 0;

// ---- chaser
ChaserState chaser{};
// Chaser flags and maps all start at 0 and are reset with chained assignments.
std::int32_t chaser_placed = 0;
std::int32_t chaser_reposition = 0;
std::int32_t chaser_hold_after_load = 0;
std::int32_t chaser_last_map = 0;
std::int32_t chaser_entry_map = 0;
EventPosition chaser_pending_entry{};
std::int32_t chaser_choice = 0;

// ---- camera and thunder
std::int32_t quake2_on = 0;
std::int32_t impact_timer = 0;
// quake_phase is the only unsigned counter in this file, so its overflow wraps around as the
// language defines.
std::uint32_t quake_phase = 0;
std::int32_t quake1_amplitude = 0, quake2_amplitude = 0;
std::int32_t quake1_offset = 0, quake2_offset = 0;
std::int32_t thunder_now = 0, thunder_flash = 0, thunder_tick = 0, thunder_step = 0;

// ---- field renderer: frame pass, tiles and characters
DrawListEntry draw_list[kDrawListSize];
// draw_list and character_frame_width both hold kDrawListSize entries.
std::int32_t frame_parity = 0;
std::int32_t chip_anim_counter = 0, chip_anim_phase = 0;
std::int32_t player_anim_timer = 0, player_walk_step = 0, player_walk_frame = 0;
std::int32_t event_walk_step[kEventsPerMap], event_walk_frame[kEventsPerMap];
std::int32_t chaser_walk_counter = 0, chaser_walk_step = 0, chaser_walk_frame = 0;
// The trail arrays hold kFollowerTrailLength entries, while follower_pos and follower_facing hold
// one entry per follower (kFollowerCount).
EventPosition follower_trail[kFollowerTrailLength];
std::int32_t follower_facing_trail[kFollowerTrailLength];
EventPosition follower_pos[kFollowerCount];
std::int32_t follower_facing[kFollowerCount];
std::int32_t follower_trail_map = -1;  // no map yet: the first map shown lays the trail
std::int32_t character_frame_width[kDrawListSize];

// ---- field renderer: overlays, effects and clocks
std::int32_t haze_alpha_max = 0;
std::int32_t rain_counter = 0, rain_phase = 0;
std::int32_t sprite_fade_alpha[kSpriteFadeCount];
std::int32_t light_pulse = 0, light_pulse_counter = 0;
ScreenPoint effect_sprite_pos[kEventsPerMap];
std::int32_t time_display_started = 0;
std::int32_t time_display_fade = 0;
std::int32_t time_display_frames = 0;
std::int32_t time_display_alpha = 0;
ScreenPoint time_display_pos{};
// These three ints are zero-filled on reset together with the other time display values.
std::int32_t time_display_text[3];
std::int32_t nametag_notice_active = 0;
std::int32_t nametag_notice_timer = 0;
std::wstring nametag_notice_first, nametag_notice_second, nametag_notice_detail;

// ---- field renderer: windows and text
std::int32_t portrait_centre_alpha = 0;
std::int32_t message_arrow_timer = 0;
std::int32_t window_pattern_offset = 0;
std::int32_t choice_bar_y = 0;
std::int32_t choice_window_y = 0;
std::int32_t skip_icon_ready = 0, skip_icon_x = 0, skip_icon_target = 0, skip_icon_hold = 0;

// ---- sound and music commands
std::int32_t se_loop_flags[kSeLoopFlagCount];

// ---- map, movement and character commands
std::int32_t gfx_list_pos = 0;

// ---- screen effect commands
std::int32_t fade_colour = 0;
std::int32_t haze_timer = 0;
std::int32_t blood_spatter = 0;
std::int32_t map_shade_target = 0, map_shade_step = 0;

// ---- picture, portrait and caption commands
std::int32_t portrait_left_shown = 0, portrait_right_shown = 0, portrait_centre_shown = 0;
PictureSlots picture_slots;
// The array owns its captions through unique_ptr. On reset, each reset() destroys its caption and
// leaves the slot null.
std::unique_ptr<Subtitle> subtitles[kSubtitleSlots];
std::deque<FadeSubtitle> fadesub_queue;
std::int32_t portrait_left_mirrored = 0, portrait_right_mirrored = 0, portrait_centre_mirrored = 0;

// ---- party and side-episode commands
std::int32_t party[kPartyEntries];
std::int32_t party_graphics[kPartyEntries];
std::wstring party_names[kPartyPortraits];
std::int32_t zapping_active = 0;
// This starts at -1 rather than 0, and reset_field_play_state sets -1 again to match.
std::int32_t zap_target_map = -1;
std::int32_t zap_stored_pos[2];
std::int32_t zap_stored_graphic = 0;
std::int32_t zap_stored_facing = 0;
// The stored party and names are sized by kPartyPortraits like party_names, while party and
// party_graphics use kPartyEntries.
std::int32_t zap_stored_party[kPartyPortraits];
std::wstring zap_stored_names[kPartyPortraits];
std::int32_t zap_stored_chapter = 0;

// ---- chapter-4 opening animation
std::int32_t ray_key_times[kRayKeyRows][kRayMaxLayers];
std::int32_t ray_last_key[kRayMaxLayers];
std::int32_t ray_key_values[kRayKeyRows][kRayMaxLayers][kRayValueCount];
std::int32_t ray_layer_image[kRayMaxLayers];
std::int32_t ray_layer_count = 0, ray_start_time = 0, ray_end_time = 0;
std::int32_t ray_layer_alpha[kRayMaxLayers];
std::int32_t ray_key_a = 0, ray_key_b = 0;

namespace {

// What the chapter's files hold: its project data with the translated item
// names, and the opening's key frames.  A chapter start loads its own.
void reset_loaded_chapter_data() {
  // project data
  zero_fill(project_ground_layers);
  zero_fill(project_upper_layers);
  zero_fill(project_event_enabled);
  zero_fill(project_page_counts);
  zero_fill(project_event_start);
  zero_fill(event_sizes);
  zero_fill(event_pages);
  zero_fill(map_settings);
  zero_fill(item_table);
  // The name and text lists are emptied here rather than in the play reset, so a play reset keeps
  // the chapter's names.
  map_names.clear();
  flag_names.clear();
  item_names.clear();
  item_texts.clear();
  // translated item names
  translated_item_keys.clear();
  translated_item_values.clear();
  // The flag goes to 0 with its two lists, so nothing reports translated names that are gone.
  translated_items_valid = 0;
  // chapter-4 opening animation
  zero_fill(ray_key_times);
  zero_fill(ray_last_key);
  zero_fill(ray_key_values);
  zero_fill(ray_layer_image);
  // The scalar animation values are set to 0 one at a time, after the arrays have been
  // zero-filled.
  ray_layer_count = 0;
  ray_start_time = 0;
  ray_end_time = 0;
  zero_fill(ray_layer_alpha);
  ray_key_a = 0;
  ray_key_b = 0;
}

}  // namespace

void reset_field_play_state() {
  // shared flags and requests that steer the main loop
  suspend_barred = 0;
  // This sets the play state back to the values it is defined with, leaving chapter data
  // untouched, so it can be called without reloading a chapter's files.
  zero_fill(flags);
  current_map = 0;
  event_running = 0;
  last_found_event = 0;
  hp = 0;
  player_x = 0;
  player_y = 0;
  player_step_dir = 0;
  player_walking = 0;
  camera_x = 0;
  camera_y = 0;
  quake1_on = 0;
  message_window_y = 0;
  choice_window_x = 0;
  face_window_x = 0;
  zero_fill(layer_override);
  zero_fill(event_alpha);
  // Lists are cleared, arrays zero-filled and scalars set to 0, each matching how the global was
  // defined.
  event_routes.clear();
  inventory.clear();
  zero_fill(event_walk_counter);
  text_skipping = 0;
  face_shown = 0;
  map_changed_by_teleport = 0;
  map_loaded = 0;
  rain_on = 0;
  rain_visible = 0;
  zero_fill(effect_sprite_on);
  darkness_mode = 0;
  light_radius = 0;
  haze_mode = 0;
  haze_alpha = 0;
  map_shade = 0;
  keep_shade_on_entry = 0;
  random_thunder = 0;
  chaser_barred_here = 0;
  time_limit_on = 0;
  movie_request = 0;
  frame_drawn = 0;
  // map data
  zero_fill(ground_layer);
  zero_fill(upper_layer);
  zero_fill(flash_layer);
  zero_fill(chip_attributes);
  zero_fill(chip_anim_rows);
  // event states and page selection
  zero_fill(event_states);
  zero_fill(event_pos);
  zero_fill(event_enabled);
  zero_fill(event_enabled_snapshot);
  zero_fill(page_counts);
  zero_fill(active_page);
  zero_fill(previous_page);
  zero_fill(event_done);
  zero_fill(event_prev_pos);
  zero_fill(event_prev_move_type);
  last_refreshed_map = 0;
  hit_solid_latch = 0;
  // script loading and command lines
  script_map_lines.clear();
  script_lines.clear();
  script_line = 0;
  script_map = 0;
  script_event = 0;
  script_page = 0;
  // String arrays are cleared element by element in loops like this one.
  for (auto& text : script_args) text.clear();
  // interpreter core
  choice_opening = 0;
  choice_state = 0;
  fade_out_active = 0;
  fade_in_active = 0;
  script_wait = 0;
  move_in_progress = 0;
  gfx_fade_dir = 0;
  prompt_waiting = 0;
  script_command_word.clear();
  script_call_ended = 0;
  script_page_loaded = 0;
  choice_open = 0;
  for (auto& text : choice_texts) text.clear();
  choice_cursor = 0;
  route_text.clear();
  command_target_event = 0;
  move_progress = 0;
  move_speed = 0;
  move_animate = 0;
  move_saved_walking = 0;
  move_token_walks = 0;
  pending_facing = 0;
  fade_alpha = 0;
  fade_step = 0;
  gfx_fade_frames = 0;
  gfx_after_fade = 0;
  // message window text
  for (auto& text : message_lines) text.clear();
  for (auto& text : message_lines_shown) text.clear();
  speaker_name.clear();
  message_window_open = 0;
  text_revealing = 0;
  message_waiting = 0;
  reveal_line = 0;
  reveal_chars = 0;
  reveal_timer = 0;
  typing_sound_on = 0;
  fixed_reveal_rate = 0;
  message_key_locked = 0;
  auto_close_frames = 0;
  auto_close_timer = 0;
  close_on_voice_end = 0;
  close_on_voice2_end = 0;
  close_during_delay = 0;
  text_delay = 0;
  voice_start_line = 0;
  voice_done = 0;
  voice2_done = 0;
  after_wait = 0;
  // flags, items and HP
  party_set = 0;
  for (LineList& list : party_inventories) list.clear();
  nametag_notice_queue.clear();
  // progress, waiting and screen requests
  save_point_name.clear();
  ending_number = 0;
  endings_mask = 0;
  time_limit_seconds = 0;
  time_limit_visible = 0;
  // player movement and triggers
  player_facing = player_moving = player_anim_speed = player_graphic = player_pose = 0;
  floor_trigger_latch = 0;
  // Fresh value-initialised objects replace the structs, matching their {} definitions.
  player_step = PlayerStep{};
  trigger_scan = TriggerScan{};
  action_handled = 0;
  // event movement
  zero_fill(event_step_left);
  zero_fill(event_step_dir);
  zero_fill(event_route_index);
  zero_fill(event_move_speed);
  zero_fill(event_final_facing);
  zero_fill(event_route_progress);
  route_animate = route_last_token_moved = approach_choice = 0;
  // chaser
  chaser = ChaserState{};
  chaser_placed = chaser_reposition = chaser_hold_after_load = 0;
  chaser_last_map = chaser_entry_map = 0;
  chaser_pending_entry = EventPosition{};
  chaser_choice = 0;
  // camera and thunder
  quake2_on = 0;
  impact_timer = 0;
  quake_phase = 0;
  quake1_amplitude = quake2_amplitude = 0;
  quake1_offset = quake2_offset = 0;
  thunder_now = thunder_flash = thunder_tick = thunder_step = 0;
  // field renderer: frame pass, tiles and characters
  zero_fill(draw_list);
  frame_parity = 0;
  chip_anim_counter = chip_anim_phase = 0;
  player_anim_timer = player_walk_step = player_walk_frame = 0;
  zero_fill(event_walk_step);
  zero_fill(event_walk_frame);
  chaser_walk_counter = chaser_walk_step = chaser_walk_frame = 0;
  zero_fill(follower_trail);
  zero_fill(follower_facing_trail);
  zero_fill(follower_pos);
  zero_fill(follower_facing);
  // No map yet, so the first map shown lays the trail at the player.
  follower_trail_map = -1;
  zero_fill(character_frame_width);
  // field renderer: overlays, effects and clocks
  haze_alpha_max = 0;
  rain_counter = rain_phase = 0;
  zero_fill(sprite_fade_alpha);
  light_pulse = light_pulse_counter = 0;
  zero_fill(effect_sprite_pos);
  time_display_started = time_display_fade = time_display_frames = time_display_alpha = 0;
  time_display_pos = ScreenPoint{};
  zero_fill(time_display_text);
  nametag_notice_active = nametag_notice_timer = 0;
  nametag_notice_first.clear();
  nametag_notice_second.clear();
  nametag_notice_detail.clear();
  // field renderer: windows and text
  portrait_centre_alpha = message_arrow_timer = window_pattern_offset = 0;
  choice_bar_y = choice_window_y = 0;
  skip_icon_ready = skip_icon_x = skip_icon_target = skip_icon_hold = 0;
  // sound and music commands
  zero_fill(se_loop_flags);
  // map, movement and character commands
  gfx_list_pos = 0;
  // screen effect commands
  fade_colour = haze_timer = blood_spatter = 0;
  map_shade_target = map_shade_step = 0;
  // picture, portrait and caption commands
  portrait_left_shown = 0;
  portrait_right_shown = 0;
  portrait_centre_shown = 0;
  picture_slots = PictureSlots{};
  // Each reset() destroys the caption that slot owns and leaves it null.
  for (auto& caption : subtitles) caption.reset();
  fadesub_queue.clear();
  // The mirror flags of all three portraits are cleared with one chained assignment.
  portrait_left_mirrored = portrait_right_mirrored = portrait_centre_mirrored = 0;
  // party and side-episode commands
  zero_fill(party);
  zero_fill(party_graphics);
  for (std::wstring& name : party_names) name.clear();
  zapping_active = 0;
  // This returns to -1, not 0, the same value zap_target_map is defined with.
  zap_target_map = -1;
  zero_fill(zap_stored_pos);
  zap_stored_graphic = 0;
  zap_stored_facing = 0;
  zero_fill(zap_stored_party);
  for (std::wstring& name : zap_stored_names) name.clear();
  zap_stored_chapter = 0;
}

void reset_field_state() {
  // The play state is reset first, then the chapter data, so together both sets return to their
  // defined values.
  reset_field_play_state();
  reset_loaded_chapter_data();
}
