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
};
extern TitleRun title_run;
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

// ---- in-game menu

// ---- game-over screen

// ---- staff-roll screen

// ---- victims screen

// Puts every global above back to its value at program start.
void reset_screens_state();
