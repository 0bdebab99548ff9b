// The screens' shared globals.
#pragma once

#include <cstdint>
#include <string>

#include "state/line_list.h"

#include "state/field_state.h"

// ---- requests and scene that steer the main loop
extern std::int32_t scene;                         // 0 field, 1 save screen, 2 load screen
extern std::int32_t game_menu_open;
extern std::int32_t title_request;
extern std::int32_t credits_request;               // 1 or 2: the staff roll (mode 0 or 1)
extern std::int32_t bad_end_request;
extern std::int32_t suspend_load_request;
extern std::int32_t suspend_restore_count;         // map loads left that keep a resumed state
extern std::int32_t save_cursor;
extern std::int32_t play_seconds;
extern std::int32_t display_mode_index;            // the configured mode among those offered

// ---- suspend and resume
// The event states and positions read from a suspend file, applied at the next
// map initialisation and map entry.
extern EventState staged_event_states[kEventsPerMap];
extern EventPosition staged_event_pos[kEventsPerMap];
// Read from the suspend file with the states; not used afterwards.
extern std::int32_t staged_event_enabled[kEventsPerMap];
extern std::int32_t staged_event_done[kEventsPerMap];

// ---- progress files
// "save_data/game_data.dat": endings seen, name tags collected, unlock notices shown.
inline constexpr int kEndingCount = 100;          // [chapter x 10 + n]: n 0 cleared, n >= 1 ending n
inline constexpr int kEndingsHeadCount = 50;      // the copy of endings[0..49] at offset 4
inline constexpr int kNameTagCount = 100;         // 0 none, 1 collected, 2 shown by the victims screen
inline constexpr int kUnlockNoticeCount = 50;     // [0..3] extra chapters 1 to 4
inline constexpr int kGameDataTextBytes = 1024;   // code page 932, zero-filled
inline constexpr std::int32_t kGameDataVersion = 3;
inline constexpr int kGameDataSize = 2228;
// The viewed-page marks of a chapter, index map x 640 + event x 10 + page.
inline constexpr int kViewedPageCount = kMapCount * kEventsPerMap * kPagesPerEvent;  // 30720
inline constexpr int kChkPageFileSize = kViewedPageCount * 4;                          // 122880

// The byte image of "save_data/game_data.dat" (little-endian, no padding).
struct GameData {
  std::int32_t version;                           // offset 0: 3 when written, not compared
  std::int32_t endings_head[kEndingsHeadCount];   // 4: endings[0..49], overwritten by the full block
  char spare_text[kGameDataTextBytes];            // 204: game_data_text joined with LF
  std::int32_t name_tags[kNameTagCount];          // 1228
  std::int32_t endings[kEndingCount];             // 1628
  std::int32_t unlock_notices[kUnlockNoticeCount];  // 2028
};
static_assert(sizeof(GameData) == kGameDataSize);

// The byte image of "save_data/<chapter>_chk_page.dat".
struct ChkPageFile {
  std::int32_t viewed_pages[kViewedPageCount];
};
static_assert(sizeof(ChkPageFile) == kChkPageFileSize);

extern std::int32_t endings[kEndingCount];
extern std::int32_t name_tags[kNameTagCount];
extern std::int32_t unlock_notices[kUnlockNoticeCount];
extern LineList game_data_text;                   // kept in the progress file, unused elsewhere
extern std::int32_t viewed_pages[kViewedPageCount];  // 1 = the page was read to its end
// "system_graphic/dead_list.txt": the whole lines and fields 1 to 3 of each line
// (fields separated by backslashes), one entry per line in file order.
extern LineList victim_lines;
extern LineList victim_field1;
extern LineList victim_field2;
extern LineList victim_field3;

// ---- achievements and statistics
inline constexpr int kAchievementCount = 18;
// The store's achievement identifiers; the last one is never granted by the game.
inline constexpr const char* achievement_names[kAchievementCount] = {
    "CLEARCHAPTER1",     "CLEARCHAPTER2",    "CLEARCHAPTER3",     "CLEARCHAPTER4",
    "CLEARCHAPTER5TRUE", "CLEARCHAPTER5ALT", "CLEARCHAPTER5LOOP", "CLEAREXTRA1",
    "CLEAREXTRA2",       "CLEAREXTRA3",      "CLEAREXTRA4",       "ALLENDINGS1",
    "ALLENDINGS2",       "ALLENDINGS3",      "ALLENDINGS4",       "ALLENDINGSFULL",
    "COMPLETIONIST",     "ALLACHIEVEMENTS"};

// ---- title screen
// The title screen's states.
enum TitleState : std::int32_t {
  kTitleBlackPause = 0,       // black pause before the logo
  kTitleLogoIn = 1,
  kTitleLogoShown = 2,
  kTitleLogoOut = 3,
  kTitleFadeIn = 10,          // title fades in over the waving background
  kTitlePrompt = 11,          // waits for the accept key
  kTitleSlideUp = 12,
  kTitleMainMenu = 13,
  kTitleNewOrContinue = 14,
  kTitleSuspendQuestion = 15,
  kTitleExtraMenu = 16,
  kTitleLeaveNewGame = 20,    // fades to black, then the chapter starts
  kTitleLeaveContinue = 21,   // ... then the load screen
  kTitleLeaveSuspend = 23,    // ... then the suspend file is loaded
  kTitleNoticeIn = 60,        // unlock notice: plate fades in, waits, fades out
  kTitleNoticeWait = 61,
  kTitleNoticeOut = 62,
  kTitleConfiguration = 76,
};
inline constexpr int kTitleTintCount = 8;
inline constexpr int kTitleNoticeLines = 3;
// The working values of one run of the title screen (set at its entry and at each
// restart after the victims screen).
struct TitleRun {
  std::int32_t state = kTitleBlackPause;
  std::int32_t title_counter = 0;        // steps of the logo states and of a notice
  std::int32_t intro_timer = 0;          // opacity of the title rows while it fades in
  std::int32_t cover_alpha = 0;          // black drawn over the whole picture, last
  std::int32_t wave_counter = 0;         // phase of the background and title waves
  std::int32_t blink_counter = 0;        // frames since the highlight overlay changed
  std::int32_t pulse_counter = 0;        // phase of the prompt's pulse (0-128)
  std::int32_t title_music_timer = 0;    // frames towards the second title song
  bool title_music_switched = false;
  std::int32_t tint_alpha[kTitleTintCount] = {255, 0, 0, 0, 0, 0, 0, 0};
  std::wstring notice_lines[kTitleNoticeLines];
  bool notice_accept = false;            // accept seen while a notice waits
  bool title_leave = false;              // a chapter start was decided
  std::int32_t frames_presented = 0;     // pictures presented in this run
  // A bit for each chapter (0-4) and extra chapter (5-8) whose folder and archive
  // are both missing, looked for once in a run; -1 until then.
  std::int32_t folders_missing = -1;
};
extern TitleRun title_run;
extern std::int32_t title_presents;           // pictures the title screen has presented in all
// Kept for the program's whole run.
extern std::int32_t title_offset;             // y of the title picture: 80, sliding to 39
extern std::int32_t title_hover;              // main-menu row under the cursor (0-8)
extern std::int32_t marker_row;               // row whose ending markers show; -1 rebuilds
extern std::int32_t chapter_choice;           // main-menu row last chosen (0-4 chapters, 5 extra)
extern std::int32_t extra_choice;             // extra-menu row last chosen (0-3)
extern std::int32_t extra_marker_row;         // extra-menu row whose marker shows; -1 rebuilds
extern bool continue_tested;                  // "Continue" worked out for continue_tested_chapter
extern std::int32_t continue_tested_chapter;
extern bool continue_barred;                  // what that test found: no general save file
extern std::int32_t blink_step;               // 0-2: the highlight overlay's alpha is 50 times this
extern std::int32_t title_pulse;              // opacity of the prompt (0-255)

// ---- configuration menu
inline constexpr int kConfigRowCount = 13;
extern std::int32_t display_mode_index_running;   // display_mode_index when the title (re)started
extern bool window_mode_choice;                   // true = windowed
extern bool window_mode_at_entry;                 // WindowMode > 0 when the title (re)started
extern std::int32_t config_last_row;              // the row last accepted
extern std::int32_t config_repeat_delay;          // frames until left or right may act again
extern bool config_save_failed;                   // the last try to write the settings failed

// ---- save and load screen
// The viewed-page marks as the slot save files carry them.
extern std::int32_t viewed_pages_copy[kViewedPageCount];
inline constexpr int kSaveSlotCount = 3;
inline constexpr int kSlotFaceCount = 9;          // [2s], [2s + 1] and [6 + s] belong to slot s
inline constexpr int kSaveHeaderWords = 20;
// The head of the slot and suspend files: [0] player_x, [1] player_y,
// [2] player_graphic, [3] endings_mask, the rest 0.
extern std::int32_t save_header[kSaveHeaderWords];
// The chapter's general save file: one entry per slot.
extern std::int32_t slot_state[kSaveSlotCount];   // 0 empty, 1 older version, 2 this version
extern LineList slot_texts;                       // line s: slot s's description (" " when empty)
extern std::int32_t slot_play_seconds[kSaveSlotCount];
extern std::int32_t slot_player_graphic[kSaveSlotCount];
extern std::int32_t slot_faces[kSlotFaceCount];   // face_names entries, 0 none, as the file keeps them
// The faces the panels show: slot_faces with old slots' numbers brought up to date.
extern std::int32_t slot_faces_shown[kSlotFaceCount];
// The screen, kept between its frames.
extern std::int32_t save_screen_ready;            // the general file was read for this opening
extern std::int32_t save_screen_state;            // 0 choosing, 1 leaving, 2 and 3 after a save or load
extern std::int32_t save_screen_timer;            // frames in the current state
extern std::int32_t save_screen_prev_dirs;        // the previous frame's direction bits
extern std::int32_t save_panel_x[kSaveSlotCount];
extern std::int32_t save_cursor_y;
extern std::int32_t save_shade, save_shade_step;  // black cover, thousandths of full alpha
extern std::int32_t candle_flicker_count, candle_flicker, candle_sway_count;
extern std::int32_t save_done_effect;             // 1 after a save or load: the blood effect
extern std::int32_t blood_spread, blood_drop_count;
extern std::int32_t save_frame_toggle;            // 1, 2, 1, 2 ... with the fpsmode option
extern std::int32_t save_failed;                  // 1: a line says the last save failed

// ---- in-game menu
enum GameMenuState : std::int32_t {
  kGameMenuMain = 0,
  kGameMenuItems = 1,
  kGameMenuClosing = 10,
  kGameMenuSuspendQuestion = 11,
  kGameMenuQuitQuestion = 21,
};
extern std::int32_t game_menu_state;
// What the menu keeps between its frames.
struct GameMenuRun {
  std::int32_t previous_state = 0;    // a change deletes the windows' sprites 40 to 79
  std::int32_t shown_item = 0;        // row the description was built for; -1 rebuilds
  LineList description;               // up to 3 lines
  std::int32_t face_graphics[3] = {}; // party_graphics the faces were loaded for
  std::int32_t suspend_failed = 0;    // 1: a line says the game could not be suspended
};
extern GameMenuRun game_menu_run;

// ---- game-over screen
// Kept for the whole run of the program, from one game over to the next.
extern std::int32_t game_over_hand_scale;         // the hand's scale, grows to 400 once
extern std::int32_t game_over_twitch;             // frames the title plate stays where it jumped

// ---- staff-roll screen
// Kept from one staff roll to the next.
extern std::int32_t staff_strip_count;            // staff strips before the cast roll
extern std::int32_t staff_scroll;                 // y of the cast roll's first row
struct StaffSplash {
  std::int32_t size;                              // 0..60000, hundredths of the sprite scale
  std::int32_t alpha;
  std::int32_t x, y;                              // centre
  std::int32_t drops;                             // drops made
};
extern StaffSplash staff_splash;

// ---- victims screen
inline constexpr int kVictimsTabCount = 8;        // tab i: chapter number i + 1; tab 7 "all"
inline constexpr int kVictimsAllTab = 7;
inline constexpr int kVictimsChapterCount = 10;   // chapter numbers 0..9; 8 counts "all"
inline constexpr int kVictimsListMax = 200;       // victims in one shown list
extern std::int32_t victims_mode;                 // 0 group row, 1 victim grid, 2 chapter tabs
extern std::int32_t victims_tab;
extern std::int32_t victims_group;
extern std::int32_t victims_col, victims_row;     // grid cursor, 0..2 and 0..5
extern std::int32_t victims_selected;             // col + 3 x row
extern std::int32_t victims_prev_selected;
extern std::int32_t victims_count;                // victims in the shown list
extern std::int32_t victims_list_valid;           // 0: the shown list is rebuilt
extern std::int32_t victims_prev_dirs;
extern std::int32_t victims_leaving;
extern std::int32_t victims_detail_alpha;         // transparency of the details
extern std::int32_t victims_tab_spacing;
extern std::int32_t select_bar_x, select_bar_y, select_bar_width;
extern std::int32_t select_bar_target_x, select_bar_target_y, select_bar_target_width;
extern std::int32_t frame_box_ready, select_bar_ready;  // their frames are cut (once per run)
// The groups of the victims of enabled chapters, in order of first appearance.
extern LineList victims_groups;
// The shown list: one entry per victim of the current group and tab.
extern LineList victims_labels, victims_headings, victims_detail1, victims_detail2, victims_detail3;
extern std::int32_t victims_tag_state[kVictimsListMax];  // its name_tags value when listed
extern std::int32_t victims_chapter[kVictimsListMax];
extern std::int32_t victims_number[kVictimsListMax];
// Counted on entry over the whole victims list, by chapter number.
extern std::int32_t victims_total[kVictimsChapterCount];
extern std::int32_t victims_collected[kVictimsChapterCount];

// Puts the play state back to the values the globals are defined with, as the
// program holds them before start-up sets its start values: the requests of the
// game to the main loop, the resume, the play time, the save and load screen and
// the in-game menu.  The scene and the suspend-load request (the title's choice),
// the progress tables and viewed pages, the settings' display mode and the
// title, configuration, game-over, staff-roll and victims screens are kept.  A
// chapter start calls it through reset_play_state (state/play_state.h).
void reset_screens_play_state();
// Puts every global above back to the value it is defined with.
void reset_screens_state();
