// The title screen's menus: the main menu with its ending markers, "New Game" /
// "Continue", the suspend question and the extra-chapter menu.
#include "archive/file_ops.h"
#include "platform/platform.h"
#include "runtime/choice_windows.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "runtime/bitmap_text.h"
#include "screens/screens.h"
#include "screens/title_parts.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// The Extra row sits right after the five chapter rows, so kRowChapterCount and kRowExtra share
// the index 5. Chapter rows are 0-4, then Extra, Victims, Configuration and Exit Game are 5-8.
constexpr int kRowChapterCount = 5;
constexpr int kRowExtra = 5;
constexpr int kRowVictims = 6;
constexpr int kRowConfiguration = 7;
constexpr int kRowExitGame = 8;
constexpr int kExtraRows = 4;
// In the extra menu, Back follows the four extra rows.
constexpr int kRowBack = 4;
constexpr int kMarkerY = 400;
constexpr int kExtraMarkerX = 304;
// Each chapter row has this many ending markers. Marker 0 shows whether the chapter is cleared,
// and the rest show endings c*10+1 onward, so the five rows use 29 sprites out of the ten from 514
// to 523.
constexpr int kMarkerCounts[kRowChapterCount] = {3, 5, 5, 6, 10};
constexpr int kQuestionY = 280;
constexpr int kQuestionMenuY = 370;

constexpr const wchar_t* kChapterFolders[kRowChapterCount] = {L"chap1", L"chap2", L"chap3", L"chap4",
                                                               L"chap5"};
constexpr const wchar_t* kExtraFolders[kExtraRows] = {L"extra001", L"extra002", L"extra003",
                                                       L"extrapreview"};
constexpr const wchar_t* kExtraTitles[kExtraRows] = {L"A Quiet Visit", L"Crossed Paths", L"The Locked Room",
                                                      L"Ashes"};
constexpr const wchar_t* kNoticeLines[kExtraRows] = {
    L"Extra Chapter 1: 'A Quiet Visit'", L"Extra Chapter 2: 'Crossed Paths'",
    L"Extra Chapter 3: 'The Locked Room'", L"Extra Chapter 4: 'Ashes'"};

// Only the texts are replaced. selector_barred is left alone, so each menu must set the bar of
// every row it shows.
void set_rows(std::initializer_list<const wchar_t*> rows) {
  selector_entries.clear();
  for (const wchar_t* row : rows) lines_push(selector_entries, row);
}

// The bar list is grown until it reaches the row before writing it. Rows that were already there
// keep their value.
void set_barred(int row, int value) {
  if (static_cast<int>(selector_barred.size()) <= row) selector_barred.resize(row + 1);
  selector_barred[row] = value;
}

// A chapter whose folder and archive are both missing has nothing to start.
// Chapter rows are bits 0-4, extra rows 5-8.  The folders are looked for once in
// a run of the title, not in every frame the menus are shown.
bool without_data(int bit) {
  // A negative value means the folders have not been looked for yet. Example: with chap2 and
  // extra003 missing, bits 1 and 5+2 are set, giving 2+128 = 130.
  if (title_run.folders_missing < 0) {
    title_run.folders_missing = 0;
    for (int n = 0; n < kRowChapterCount; ++n)
      if (!folder_or_archive_exists(kChapterFolders[n])) title_run.folders_missing |= 1 << n;
    for (int n = 0; n < kExtraRows; ++n)
      if (!folder_or_archive_exists(kExtraFolders[n])) title_run.folders_missing |= 1 << (kRowChapterCount + n);
  }
  // The shift binds tighter than &, so this reads the single bit at position bit.
  return (title_run.folders_missing >> bit & 1) != 0;
}

bool save_file_exists(const wchar_t* format) {
  // The file name is built from chapter_name, so each caller sets chapter_name before asking.
  return disk_file_exists(wformat(format, chapter_name.c_str()).c_str());
}

// The state that follows the choice of a chapter: the suspend question when the
// chapter has a suspend file, else "New Game" / "Continue".
int state_after_chapter_choice() {
  // The suspend file is tested first; a chapter that has one always gets the question before "New
  // Game" / "Continue".
  return save_file_exists(L"save_data/%s_save_tyukan.dat") ? kTitleSuspendQuestion : kTitleNewOrContinue;
}

void place_marker(int k, int frame, int x) {
  sprite_place(kMarkerFirst + k, frame, 0, x, kMarkerY);
}

// The markers of chapter row c: cleared, then one per ending.
void build_markers(int c) {
  const int count = kMarkerCounts[c];
  for (int k = 0; k < count; ++k) {
    int frame = kMarkerUnseen;
    if (k == 0) {
      // Marker 0 uses endings[c * 10] and the cleared frame. Chapter 4's sixth marker (c 3, k 5)
      // uses the other sheet's frame.
      if (endings[c * 10] == 1) frame = kMarkerCleared;
    } else if (endings[c * 10 + k] == 1) {
      frame = (c == 3 && k == 5) ? kMarkerSeenAlt : kMarkerSeen;
    }
    // The markers are 32 pixels apart and always centred on x 304. With count 5, k 0-4 land at
    // 240, 272, 304, 336 and 368. That is the x of the single extra-menu marker.
    place_marker(k, frame, 32 * (k + 10) - 16 * count);
  }
}

void update_markers() {
  // The markers are rebuilt only when the highlighted row changes. marker_row -1 forces a rebuild
  // on the first main-menu frame. While the highlight rests on row 5 or below (Extra onward), the
  // markers are deleted again each frame.
  if (selector_last_index != marker_row) {
    delete_sprites(kMarkerFirst, kMarkerLast);
    if (title_hover < kRowExtra && title_hover >= 0) build_markers(title_hover);
  } else if (title_hover >= kRowExtra) {
    delete_sprites(kMarkerFirst, kMarkerLast);
  }
  marker_row = selector_last_index;
}

void back_to_main_menu() {
  title_run.state = kTitleMainMenu;
  marker_row = -1;
}

}  // namespace

// Out-of-range rows give null, and title_hand_over then keeps the chapter name it had.
const wchar_t* chapter_folder(int row) { return row >= 0 && row < kRowChapterCount ? kChapterFolders[row] : nullptr; }
const wchar_t* extra_folder(int row) { return row >= 0 && row < kExtraRows ? kExtraFolders[row] : nullptr; }
// n must be 0-3; unlike the two folder lookups, these do not check it.
const wchar_t* extra_chapter_title(int n) { return kExtraTitles[n]; }
const wchar_t* unlock_notice_line(int n) { return kNoticeLines[n]; }

MenuOutcome title_main_menu() {
  set_rows({L"Chapter 1", L"Chapter 2", L"Chapter 3", L"Chapter 4", L"Chapter 5", L"Extra", L"Victims",
            L"Configuration", L"Exit Game"});
  for (int row = 0; row < kRowExitGame; ++row) {
    // Only the chapter rows can be barred. Rows 5-7 are always open, and Exit Game keeps whatever
    // title_restart cleared it to.
    set_barred(row, row < kRowChapterCount && without_data(row) ? 1 : 0);
  }
  vertical_selector_update(title_hover, kMainMenuY);
  title_hover = selector_last_index;

  // A row index means the row was chosen; -2 is treated as a cancel.
  const int r = selector_result;
  // The Windows call ends the process at once.
  if (r == kRowExitGame) ExitProcess(0);  // nothing is saved
  if (r == kRowVictims) {
    victims_screen();
    // Restart makes title_screen run title_restart, which reloads the pictures, songs and progress
    // files.
    return MenuOutcome::Restart;
  }
  if (r >= 0) {
    // Extra and Configuration are stored too; title_hand_over picks the extra folder when
    // chapter_choice is 5. Setting continue_tested_chapter to -1 makes the next "New Game" menu
    // test the save file again.
    chapter_choice = r;
    selector_result = 0;
    continue_tested_chapter = -1;
    if (r < kRowChapterCount) {
      chapter_name = kChapterFolders[r];
      title_run.state = state_after_chapter_choice();
    } else if (r == kRowExtra) {
      title_run.state = kTitleExtraMenu;
      extra_marker_row = -1;
      extra_choice = 0;
    } else {
      title_hover = kRowConfiguration;
      title_run.state = kTitleConfiguration;
      configuration_menu_open();
    }
    if (r == kRowExtra || r == kRowConfiguration) {
      selector_last_index = 0;
      selector_result = 0;
    }
    delete_sprites(kMarkerFirst, kMarkerLast + 1);
  } else if (r == -2) {
    title_run.state = kTitlePrompt;
    selector_result = 0;
    delete_sprites(kMarkerCleared, kMarkerLast + 1);  // the markers and the selector's bar
  }
  update_markers();
  return MenuOutcome::Stay;
}

void title_new_game_menu() {
  set_rows({L"New Game", L"Continue"});
  // The general save file is looked for once per chosen chapter. The main menu's -1 makes every
  // new choice look again.
  if (!continue_tested || continue_tested_chapter != chapter_choice) {
    // For an extra chapter chapter_name keeps the folder that the extra menu set.
    if (chapter_choice >= 0 && chapter_choice < kRowChapterCount) chapter_name = kChapterFolders[chapter_choice];
    continue_barred = !save_file_exists(L"save_data/%s_save_data_general.dat");
    continue_tested = true;
    continue_tested_chapter = chapter_choice;
  }
  // The bar holds for as long as the menu is shown, not only in its first frame.
  set_barred(0, 0);
  set_barred(1, continue_barred ? 1 : 0);
  vertical_selector_update(0, kMainMenuY);
  switch (selector_result) {
    case 0: title_run.state = kTitleLeaveNewGame; break;
    case 1: title_run.state = kTitleLeaveContinue; break;
    case -2: back_to_main_menu(); break;
    default: break;
  }
}

void title_suspend_question() {
  set_rows({L"Yes", L"No"});
  set_barred(0, 0);
  set_barred(1, 0);
  const std::wstring question = L"Load suspend data for this chapter?";
  text_set(question);
  // The question is centred on x 320; a 300-pixel-wide text starts at 170.
  pen_x = 320 - text_width(question) / 2;
  pen_y = kQuestionY;
  text_draw(0);
  vertical_selector_update(0, kQuestionMenuY);
  switch (selector_result) {
    // Leaving by this state makes leave_after_fade set suspend_load_request to 1 at the end of the
    // fade.
    case 0: title_run.state = kTitleLeaveSuspend; break;
    case 1: title_run.state = kTitleNewOrContinue; break;
    case -2: back_to_main_menu(); break;
    default: break;
  }
}

void title_extra_menu() {
  selector_entries.clear();
  for (int n = 0; n < kExtraRows; ++n) {
    const bool open = unlock_notices[n] == 1;
    lines_push(selector_entries, open ? kExtraTitles[n] : L"?????");
    set_barred(n, open && !without_data(kRowChapterCount + n) ? 0 : 1);
  }
  lines_push(selector_entries, L"Back");
  set_barred(kRowBack, 0);
  vertical_selector_update(extra_choice, kMainMenuY);

  const int r = selector_result;
  if (r >= 0 && r < kExtraRows) {
    extra_choice = r;
    selector_result = 0;
    chapter_name = kExtraFolders[r];
    title_run.state = state_after_chapter_choice();
    delete_sprites(kMarkerFirst, kMarkerLast);
  } else if (r == -2 || r == kRowBack) {
    back_to_main_menu();
    selector_result = 0;
  }
  if (selector_last_index != extra_marker_row) {
    delete_sprites(kMarkerFirst, kMarkerLast);
    if (selector_last_index >= 0 && selector_last_index < kExtraRows) {
      // This is endings[10 * (5 + row)], the same layout as the chapter rows' marker 0. Row 0
      // reads 50 and row 3 reads 80.
      const bool cleared = endings[50 + 10 * selector_last_index] == 1;
      place_marker(0, cleared ? kMarkerCleared : kMarkerUnseen, kExtraMarkerX);
    }
    extra_marker_row = selector_last_index;
  }
}
