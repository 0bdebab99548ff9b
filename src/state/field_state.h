// The field's shared globals, one block per topic.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "state/line_list.h"

// ---- shared flags and requests that steer the main loop
// While 1, a choice-window row reading "Suspend" is dimmed and cannot be chosen.
extern std::int32_t suspend_barred;

inline constexpr int kFlagCount = 512;
inline constexpr int kEffectSpriteCount = 150;     // sprites 600..749
extern std::int32_t flags[kFlagCount];
extern std::int32_t current_map;                   // the map to show; differs from loaded_map to load it
extern std::int32_t event_running;                 // 1 while an event page runs
extern std::int32_t last_found_event;
extern std::int32_t hp;
extern std::int32_t player_x, player_y;            // pixels
extern std::int32_t player_step_dir;               // non-zero while a step is under way
extern std::int32_t player_walking;
extern std::int32_t camera_x, camera_y;
extern std::int32_t quake1_on;                     // 1 quakes; any other value is off
extern std::int32_t message_window_y, choice_window_x, face_window_x;
extern std::int32_t layer_override[64];
extern std::int32_t event_alpha[64];               // thousandths: 255000 opaque
extern LineList event_routes;                      // 64 entries
extern LineList inventory;                         // 64 entries
extern std::int32_t event_walk_counter[64];
extern std::int32_t text_skipping;
extern std::int32_t face_shown;
extern std::int32_t map_changed_by_teleport;
extern std::int32_t map_loaded;
extern std::int32_t rain_on, rain_visible;
extern std::int32_t effect_sprite_on[kEffectSpriteCount];
extern std::int32_t darkness_mode, light_radius;
extern std::int32_t haze_mode, haze_alpha;
extern std::int32_t map_shade, keep_shade_on_entry;
extern std::int32_t random_thunder;
extern std::int32_t chaser_barred_here;
extern std::int32_t time_limit_on;
extern std::int32_t movie_request;                 // 1: the chapter-4 opening plays this frame
extern std::int32_t frame_drawn;                   // 1 when this frame produced a new picture

// ---- project data
inline constexpr int kMapCount = 48;             // maps 0..47
inline constexpr int kEventsPerMap = 64;         // slot 0 is the player's
inline constexpr int kPagesPerEvent = 10;
inline constexpr int kMapSide = 128;             // a layer is 128 x 128 cells
inline constexpr int kTileSize = 32;             // pixels per map cell
inline constexpr int kItemCount = 64;

// Tile values, sheet * 256 + chip, row-major.
struct MapLayer {
  std::int32_t value[kMapSide][kMapSide];
};
static_assert(sizeof(MapLayer) == 65536);

// One stored page: its condition, then the initial words 0-16 of an EventState.
struct EventPage {
  std::int32_t cond_type;                        // 0 always, 1 while flag cond_flag is 1
  std::int32_t cond_flag;
  std::int32_t reserved;
  std::int32_t state[17];
};
static_assert(sizeof(EventPage) == 80);

struct MapSettings {
  std::int32_t reserved;
  std::int32_t darkness;                         // non-zero: dark map
  std::int32_t haze;                             // 0 none, 1-4 overlay kind
  std::int32_t shade;                            // 0-255 alpha of a black overlay
  std::int32_t thunder;                          // 1: random thunder
  std::int32_t chaser_barred;                    // 1: the chaser stays out
  std::int32_t reserved_tail[4];
};
static_assert(sizeof(MapSettings) == 40);

struct ItemDef {
  std::int32_t flag;                             // the flag that stands for the item
  std::int32_t unused[19];
};
static_assert(sizeof(ItemDef) == 80);

struct EventPosition {
  std::int32_t x, y;                             // pixels
};
struct EventExtent {
  std::int32_t w, h;                             // tiles covered minus one
};

extern MapLayer project_ground_layers[kMapCount];
extern MapLayer project_upper_layers[kMapCount];
extern std::int32_t project_event_enabled[kMapCount * kEventsPerMap];
extern std::int32_t project_page_counts[kMapCount * kEventsPerMap];
extern EventPosition project_event_start[kMapCount * kEventsPerMap];
extern EventExtent event_sizes[kMapCount * kEventsPerMap];
extern EventPage event_pages[kMapCount][kEventsPerMap][kPagesPerEvent];
extern MapSettings map_settings[kMapCount];
extern ItemDef item_table[kItemCount];
extern LineList map_names;                       // line i names map i
extern LineList flag_names;
extern LineList item_names;                      // "prefix:name", line i = item i
extern LineList item_texts;

// ---- map data
inline constexpr int kChipAttributeCount = 4096;  // one per tile value
inline constexpr int kChipAnimChips = 512;
inline constexpr int kMaxChipParts = 10;

enum ChipAttribute : std::int32_t {
  kChipFloor = 0,
  kChipWall = 1,
  kChipStairsRight = 2,
  kChipStairsLeft = 3,
  kChipTrigger4 = 4,
  kChipTrigger5 = 5,
  kChipTrigger6 = 6,
  kChipShaded = 7,
  kChipAnimated = 8,
  kChipAnimatedWall = 9,
};

extern MapLayer ground_layer;
extern MapLayer upper_layer;
extern MapLayer flash_layer;
extern std::int32_t chip_attributes[kChipAttributeCount];
extern std::int32_t chip_anim_rows[kChipAnimChips][kMaxChipParts];

// ---- event states and page selection
// The live state of one event of the shown map; words 0-16 come from the
// active page's words 3-19.
struct EventState {
  std::int32_t trigger;                          // 0 action, 1 touch, 2 auto-run, 3 stand-on, 4 sight
  std::int32_t graphic;
  std::int32_t facing;                           // 0 up, 1 right, 2 down, 3 left
  std::int32_t walking;
  std::int32_t move_type;                        // 0 stand, 1 random, 2 approach, 3 follow, 10 route
  std::int32_t solid;
  std::int32_t pose;
  std::int32_t anim_speed;
  std::int32_t reserved8;
  std::int32_t priority;                         // 0 with the characters, 1 below, 2 above
  std::int32_t effect;
  std::int32_t reserved[9];
};
static_assert(sizeof(EventState) == 80);

inline constexpr std::int32_t kTriggerAction = 0;
inline constexpr std::int32_t kTriggerTouch = 1;
inline constexpr std::int32_t kTriggerAutoRun = 2;
inline constexpr std::int32_t kTriggerStandOn = 3;
inline constexpr std::int32_t kTriggerSight = 4;

extern EventState event_states[kEventsPerMap];
extern EventPosition event_pos[kEventsPerMap];
extern std::int32_t event_enabled[kEventsPerMap];
extern std::int32_t event_enabled_snapshot[kEventsPerMap];
extern std::int32_t page_counts[kEventsPerMap];
extern std::int32_t active_page[kEventsPerMap];
extern std::int32_t previous_page[kEventsPerMap];
extern std::int32_t event_done[kEventsPerMap];
extern EventPosition event_prev_pos[kEventsPerMap];
extern std::int32_t event_prev_move_type[kEventsPerMap];
extern std::int32_t last_refreshed_map;
extern std::int32_t hit_solid_latch;

// ---- translated item names
extern LineList translated_item_keys;
extern LineList translated_item_values;
extern std::int32_t translated_items_valid;

// ---- script loading and command lines
inline constexpr int kScriptArgCount = 12;
extern LineList script_map_lines;                // the shown map's script file
extern LineList script_lines;                    // the running page, then "END"
extern std::int32_t script_line;
extern std::int32_t script_map;
extern std::int32_t script_event;
extern std::int32_t script_page;
extern std::wstring script_args[kScriptArgCount];

// ---- interpreter core
// Blockers: while any of them is non-zero no script line runs.
extern std::int32_t choice_opening;              // 1 in the call of a startchoice line
extern std::int32_t choice_state;                // 1 sliding in, 2 taking input
extern std::int32_t fade_out_active, fade_in_active;
extern std::int32_t script_wait;                 // frames left
extern std::int32_t move_in_progress;            // 1-based route token of the scripted move
extern std::int32_t gfx_fade_dir;                // 1 fading in, -1 fading out
extern std::int32_t prompt_waiting;
// The command word of the line being run (some commands act on the language of
// their word) and, set by a handler, the end of the interpreter's call: no line
// advance and no per-frame steps.
extern std::wstring script_command_word;
extern std::int32_t script_call_ended;
// 1 from load_event_page_script to the page's end: only such a page is marked
// as read.
extern std::int32_t script_page_loaded;
// The choice window.
extern std::int32_t choice_open;                 // 1 while the window is wanted
extern std::wstring choice_texts[3];
extern std::int32_t choice_cursor;               // -1 none, 0 first, 1 second
// The scripted move.
extern std::wstring route_text;
extern std::int32_t command_target_event;        // 0 = the player
extern std::int32_t move_progress;               // pixels done of the current token
extern std::int32_t move_speed;                  // pixels per frame
extern std::int32_t move_animate;
extern std::int32_t move_saved_walking;
extern std::int32_t move_token_walks;
extern std::int32_t pending_facing;
// The screen fade (0 clear .. 255 covered) and the graphic fade of
// command_target_event.
extern std::int32_t fade_alpha, fade_step;
extern std::int32_t gfx_fade_frames, gfx_after_fade;

// ---- message window text
extern std::wstring message_lines[3];            // the full text
extern std::wstring message_lines_shown[3];      // revealed so far
extern std::wstring speaker_name;
extern std::int32_t message_window_open;
extern std::int32_t text_revealing;              // blocker
extern std::int32_t message_waiting;             // blocker: all shown, waiting to close
extern std::int32_t reveal_line, reveal_chars, reveal_timer;
extern std::int32_t typing_sound_on;
extern std::int32_t fixed_reveal_rate;
extern std::int32_t message_key_locked;          // 1: the action key does not close
extern std::int32_t auto_close_frames, auto_close_timer;
extern std::int32_t close_on_voice_end, close_on_voice2_end, close_during_delay;
extern std::int32_t text_delay;                  // frames before an automatic close
extern std::int32_t voice_start_line;            // -1 none, else the line whose start plays it
extern std::int32_t voice_done, voice2_done;
extern std::int32_t after_wait;                  // 1: the next message opens without a sound

// ---- flags, items and HP
inline constexpr std::int32_t kHpMax = 30;        // hp stays within 0..kHpMax
inline constexpr int kPartyListCount = 5;         // item lists 0..4, one per character set
// The active character set: 0 none, 1-4 the set whose item list is
// party_inventories[party_set] (5 exists but has no list of its own).
extern std::int32_t party_set;
extern LineList party_inventories[kPartyListCount];
// Name tags collected during play whose notice the field has not shown yet,
// oldest first.
extern std::deque<std::int32_t> nametag_notice_queue;

// ---- progress, waiting and screen requests
inline constexpr int kTimeUpFlag = 249;           // raised while an expired time limit stands
extern std::wstring save_point_name;             // copied into the saved slot's description
extern std::int32_t ending_number;               // the last ending or bad end reached
// Bit N-1 for every ending N reached since the last load; kept by the save files.
extern std::int32_t endings_mask;
extern std::int32_t time_limit_seconds;          // seconds left of the time limit
extern std::int32_t time_limit_visible;          // 1: the countdown is drawn

// ---- player movement and triggers
extern std::int32_t player_facing;                 // 0 up, 1 right, 2 down, 3 left
extern std::int32_t player_moving;                 // 1 while walking (walk animation)
extern std::int32_t player_anim_speed;             // frames per walking frame
extern std::int32_t player_graphic;                // index into chara_names
extern std::int32_t player_pose;                   // frame shown while standing
extern std::int32_t floor_trigger_latch;
// The step in progress.
struct PlayerStep {
  std::int32_t frames;                             // frames the step has run
  EventPosition start;                             // where the step began
  std::int32_t rise, descend;                      // the step also moves a tile up / down
  std::int32_t last_direction_bits;                // the previous frame's direction bits
  std::int32_t diagonal_choice;                    // the direction chosen for a held diagonal
};
extern PlayerStep player_step;
// The event trigger scan, kept between frames.
struct TriggerScan {
  std::int32_t scan_start;                         // first event the next scan looks at
  std::int32_t latch;                              // an action trigger fired; the scan goes on
  std::int32_t action_cooldown;                    // frames until the action key fires again
  std::int32_t touch_cooldown;                     // frames until a moving touch event fires again
  EventPosition last_player_pos;                   // the player's position at the previous scan
};
extern TriggerScan trigger_scan;
extern std::int32_t action_handled;                // an action-key event fired

// ---- event movement
extern std::int32_t event_step_left[kEventsPerMap];   // pixels left of a wander/approach step
extern std::int32_t event_step_dir[kEventsPerMap];    // 1 up, 2 right, 4 down, 8 left, 0 none
extern std::int32_t event_route_index[kEventsPerMap]; // 1-based token being walked; 0 none
extern std::int32_t event_move_speed[kEventsPerMap];  // pixels per frame
extern std::int32_t event_final_facing[kEventsPerMap];
extern std::int32_t event_route_progress[kEventsPerMap];  // pixels within the token, 0-31
extern std::int32_t route_animate;                 // routes turn and animate their events
extern std::int32_t route_last_token_moved;
extern std::int32_t approach_choice;               // 1 up, 2 right, 3 down, 4 left

// ---- chaser
struct ChaserState {
  std::int32_t x, y;                               // pixels on its map
  std::int32_t map;
  std::int32_t facing;                             // 0 up, 1 right, 2 down, 3 left
  std::int32_t graphic;                            // entry of chara_names
  std::int32_t enabled;                            // 1 from "setchase" to "endchase"
  std::int32_t present;                            // on the shown map and moving
  std::int32_t enter_delay;                        // frames until it enters the shown map
  std::int32_t entry_x, entry_y;                   // where the player entered the shown map
  std::int32_t step_left;                          // pixels left of the step, 2 a frame
  std::int32_t step_dir;                           // 1 up, 2 right, 4 down, 8 left, 0 none
  std::int32_t catch_cooldown;                     // frames until a catch can happen again
};
extern ChaserState chaser;
extern std::int32_t chaser_placed;                 // follows the player from map to map
extern std::int32_t chaser_reposition;             // set by loads: re-enter at the saved entry
extern std::int32_t chaser_hold_after_load;
extern std::int32_t chaser_last_map;
extern std::int32_t chaser_entry_map;
extern EventPosition chaser_pending_entry;
extern std::int32_t chaser_choice;                 // 1 up, 2 right, 3 down, 4 left

// ---- camera and thunder
// Requests of the script commands: the light quake, and the strength of an
// impact bump (lowered by 5 a frame).  The strong quake's request is quake1_on.
extern std::int32_t quake2_on;
extern std::int32_t impact_timer;
extern std::uint32_t quake_phase;                  // +50 a frame, wraps
extern std::int32_t quake1_amplitude;              // 0..50
extern std::int32_t quake2_amplitude;              // 0..20
extern std::int32_t quake1_offset, quake2_offset;  // smoothed quake offsets, pixels
// Thunder: a running (or asked for) thunder, the frames in which the flash layer
// shows, and the position within its 31 steps of 3 frames.
extern std::int32_t thunder_now;
extern std::int32_t thunder_flash;
extern std::int32_t thunder_tick;                  // 0..2
extern std::int32_t thunder_step;                  // 0..30
inline constexpr int kThunderSteps = 31;
inline constexpr std::int32_t thunder_flash_pattern[kThunderSteps] = {
    0, 1, 0, 1, 0, 1, 1, 1, 1, 1,  //
    1, 0, 1, 1, 0, 1, 1, 0, 1, 1,  //
    0, 1, 0, 1, 0, 1, 0, 1, 0, 0,  //
    1};

// ---- field renderer: frame pass, tiles and characters
// A point on the screen, in pixels of the 640 x 480 picture.
struct ScreenPoint {
  std::int32_t x, y;
};

// One character to draw.  cell = 448 + 12 * graphic + 3 * facing + frame; a cell
// below 460 draws nothing, -1 is hidden.
struct DrawListEntry {
  std::int32_t x, y;                               // map pixels
  std::int32_t cell;
  std::int32_t over_player;                        // drawn again above the upper layer
  std::int32_t alpha;                              // thousandths: 255000 opaque
  std::int32_t priority;                           // after remapping 1 below, 2 level, 3 above
  std::int32_t reserved;
  std::int32_t index;                              // position before sorting
};
static_assert(sizeof(DrawListEntry) == 32);
inline constexpr int kDrawListSize = 80;
// Positions in the list before sorting.
inline constexpr int kDrawPlayer = 0;
inline constexpr int kDrawFirstFollower = 65;
inline constexpr int kDrawChaser = 70;
inline constexpr int kDrawPartner = 71;
inline constexpr int kFollowerCount = 3;
inline constexpr int kFollowerTrailLength = 40;

extern DrawListEntry draw_list[kDrawListSize];     // this frame's list, sorted
extern std::int32_t frame_parity;
extern std::int32_t chip_anim_counter, chip_anim_phase;
extern std::int32_t player_anim_timer, player_walk_step, player_walk_frame;
extern std::int32_t event_walk_step[kEventsPerMap], event_walk_frame[kEventsPerMap];
extern std::int32_t chaser_walk_counter, chaser_walk_step, chaser_walk_frame;
extern EventPosition follower_trail[kFollowerTrailLength];
extern std::int32_t follower_facing_trail[kFollowerTrailLength];
extern EventPosition follower_pos[kFollowerCount];
extern std::int32_t follower_facing[kFollowerCount];
extern std::int32_t follower_trail_map;            // the map the trail was laid on (-1 none yet)
// Width (16 or 24) of the frames last set up for character sprites 460 to 539.
extern std::int32_t character_frame_width[kDrawListSize];

// ---- field renderer: overlays, effects and clocks
extern std::int32_t haze_alpha_max;                // 64, or 96 for the coloured kinds
extern std::int32_t rain_counter, rain_phase;
// Per sprite index; the blood spatter (sprites 821 to 840) fades through it.
inline constexpr int kSpriteFadeCount = 1024;
extern std::int32_t sprite_fade_alpha[kSpriteFadeCount];
extern std::int32_t light_pulse, light_pulse_counter;
extern ScreenPoint effect_sprite_pos[kEventsPerMap];
// The time-limit clock.
extern std::int32_t time_display_started;
extern std::int32_t time_display_fade;
extern std::int32_t time_display_frames;          // -1 down to -60
extern std::int32_t time_display_alpha;           // text transparency: 255 invisible
extern ScreenPoint time_display_pos;
extern std::int32_t time_display_text[3];          // minutes, seconds, hundredths last shown
// The name-tag notice: one shows (its number taken from nametag_notice_queue).
extern std::int32_t nametag_notice_active;
extern std::int32_t nametag_notice_timer;
extern std::wstring nametag_notice_first, nametag_notice_second, nametag_notice_detail;

// ---- field renderer: windows and text
extern std::int32_t portrait_centre_alpha;         // 0..255
extern std::int32_t message_arrow_timer;
extern std::int32_t window_pattern_offset;
extern std::int32_t choice_bar_y;                  // pixels x 100
extern std::int32_t choice_window_y;
extern std::int32_t skip_icon_ready, skip_icon_x, skip_icon_target, skip_icon_hold;

// ---- sound and music commands
inline constexpr int kSeLoopFlagCount = 256;
// 1 where the sound effect of that se_names entry was started looped by a
// script, so that a resumed game can start it again.
extern std::int32_t se_loop_flags[kSeLoopFlagCount];

// ---- map, movement and character commands
extern std::int32_t gfx_list_pos;                  // 1-based chara_names entry of the last gfxchange

// ---- screen effect commands
extern std::int32_t fade_colour;                   // 0..7, see the renderer's colour table
extern std::int32_t haze_timer;                    // transition frames of a haze change
extern std::int32_t blood_spatter;                 // 1: a spatter was ordered
extern std::int32_t map_shade_target, map_shade_step;  // hundredths of the shade's alpha

// ---- picture, portrait and caption commands
extern std::int32_t portrait_left_shown, portrait_right_shown, portrait_centre_shown;
inline constexpr int kPictureSlotCount = 3;
// The three picture slots, as parallel tables (slot 0 doubles as the cut-in).
// Slot k is graph slot 200 + k, frame and sprite 850 + k.  hold_frames -1 holds
// until the accept key, 0 and other negative values for ever.
struct PictureSlots {
  std::int32_t in_use[kPictureSlotCount];
  std::int32_t state[kPictureSlotCount];         // 0 fading in, 1 holding, 2 fading out
  std::int32_t timer[kPictureSlotCount];
  std::int32_t alpha[kPictureSlotCount];         // 0-255000
  std::int32_t fade_in_step[kPictureSlotCount];
  std::int32_t hold_frames[kPictureSlotCount];
  std::int32_t fade_out_step[kPictureSlotCount];
  EventPosition pos[kPictureSlotCount];
  std::int32_t zoom[kPictureSlotCount];          // 256 = 1.0
};
extern PictureSlots picture_slots;
// A caption pinned at a place of the screen (slots 1 to 3; 0 unused).
struct Subtitle {
  std::wstring text;
  std::int32_t x, y;
};
inline constexpr int kSubtitleSlots = 4;
extern std::unique_ptr<Subtitle> subtitles[kSubtitleSlots];
// A caption that fades in, holds and fades out.
struct FadeSubtitle {
  std::wstring text;
  std::int32_t x = 0, y = 0;
  std::int32_t fade_in_step = 0, fade_out_step = 0;
  std::int32_t hold_frames = 0;
  std::int32_t transparency = 255;               // 255 invisible .. 0 opaque
  std::int32_t state = 0;                        // 1 in, 2 holding, 3 out, 0 finished
};
extern std::deque<FadeSubtitle> fadesub_queue;   // only the front one shows
extern std::int32_t portrait_left_mirrored, portrait_right_mirrored, portrait_centre_mirrored;

// ---- party and side-episode commands
inline constexpr int kPartyEntries = 5;
extern std::int32_t party[kPartyEntries];         // chara_names entries of the followers
extern std::int32_t party_graphics[kPartyEntries];  // face_names entries of the menu portraits
inline constexpr int kPartyPortraits = 3;
extern std::wstring party_names[kPartyPortraits];  // the names shown with those portraits
// A side episode: from "startzap" to "endzap" the player switches between two
// parties on different maps.  The zap_stored_* globals hold the party not under
// control.
extern std::int32_t zapping_active;
extern std::int32_t zap_target_map;                // its map; -1 none
extern std::int32_t zap_stored_pos[2];             // its leader's pixel position
extern std::int32_t zap_stored_graphic;            // its leader's chara_names entry
extern std::int32_t zap_stored_facing;             // 0 up, 1 right, 2 down, 3 left
extern std::int32_t zap_stored_party[kPartyPortraits];     // its portraits' face_names entries
extern std::wstring zap_stored_names[kPartyPortraits];
extern std::int32_t zap_stored_chapter;            // its character set (swapped with party_set)

// ---- chapter-4 opening animation
// The key frames of "chap4/bitmap/rayout/opening.ray": row k of a table is key k,
// column l layer l.  A file fills the first 4 x ray_layer_count rows.
inline constexpr int kRayMaxLayers = 256;
inline constexpr int kRayKeyRows = 1024;
inline constexpr int kRayValueCount = 10;        // x, y, angle, scale, -, opacity, -, -, -, -
extern std::int32_t ray_key_times[kRayKeyRows][kRayMaxLayers];   // clock value of each key
extern std::int32_t ray_last_key[kRayMaxLayers];                 // a layer's keys are 0..last
extern std::int32_t ray_key_values[kRayKeyRows][kRayMaxLayers][kRayValueCount];
extern std::int32_t ray_layer_image[kRayMaxLayers];              // index into the image list
extern std::int32_t ray_layer_count, ray_start_time, ray_end_time;
// The opacity each layer got in the previous frame (255 before the first), by layer.
extern std::int32_t ray_layer_alpha[kRayMaxLayers];
// The keys a and b = a + 1 around the clock that the last segment search found;
// kept from layer to layer and frame to frame when a search finds none.
extern std::int32_t ray_key_a, ray_key_b;

// Puts the play state back to the values the globals are defined with, as the
// program holds them before start-up sets its start values: every global above
// but the chapter's project data, its translated item names and the opening's
// key frames, which come from the chapter's files.  A chapter start calls it
// through reset_play_state (state/play_state.h), which then sets the start
// values.
void reset_field_play_state();
// Puts every global above back to the value it is defined with.
void reset_field_state();
