// The in-game menu over the field: the items held with their descriptions, the
// victims screen, "Suspend" (save the chapter's state and go to the title),
// "Quit" (go to the title without saving) and "Close", with the play time and
// the party's faces, names and HP.  The main loop opens it on the cancel key and
// calls it once per frame after the field is drawn.
#include <string>

#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/choice_windows.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/screens.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Both sprite ranges are wiped as a block: 40-79 whenever the menu state changes or the player
// leaves for the title, 10-49 when the menu closes.
constexpr int kMenuCursor = 40;             // choice window (and cursor entry) of the menus
constexpr int kTimeWindowSprite = 48;
constexpr int kQuestionWindowSprite = 50;
constexpr int kPartyWindowSprite = 55;
constexpr int kFirstMenuSprite = 40, kLastMenuSprite = 79;
constexpr int kFirstClosingSprite = 10, kLastClosingSprite = 49;
constexpr int kFaceGraph = 186;             // graph slots 186-188: the party's faces
constexpr int kFaceFrame = 931;             // frames 931-933
constexpr int kFaceSprite = 60;             // sprites 60-62
constexpr int kFaceCount = 3;
// One y position per face, matching the face sprite and frame of the same member.
constexpr int kFaceY[kFaceCount] = {36, 148, 260};
constexpr int kFaceX = 160;
// Given as both scale_x and scale_y of each face sprite placed by party_panel.
constexpr int kDoubleScale = 512;
// describe only searches this many names, so an item further down its list falls back to entry 0.
constexpr int kDescribedItems = 64;
constexpr int kDescriptionLines = 3;
constexpr int kFailedLineX = 20, kFailedLineY = 200;
// Always the last item row; describe gives it no lines, and item_list recognises it by its index.
constexpr const wchar_t* kBackRow = L"Back";
// Same width as the spaces that open the HP row, so each name and its HP figure start in the same
// column.
constexpr const wchar_t* kNameIndent = L"          ";
constexpr const wchar_t* kSuspendFailedText = L"The game could not be suspended.";

// The order must match the entries built in main_menu, because choice_window_result is the chosen
// row's index.
enum MainRow { kRowTools, kRowVictims, kRowSuspend, kRowQuit, kRowClose };

void delete_sprites(int first, int last) {
  for (int n = first; n <= last; ++n) sprite_delete(n);
}

// Every choice window's cursor goes back to its first row, so the menu next opens at the top.
void reset_all_cursors() {
  for (std::int32_t& cursor : choice_window_cursor) cursor = 0;
}

// Returns the text after the first colon, or the whole text when there is none: "3:Key" gives
// "Key", "Key" stays "Key".
std::wstring after_colon(const std::wstring& text) {
  const std::size_t colon = text.find(L':');
  return colon == std::wstring::npos ? text : text.substr(colon + 1);
}

// The faces of the party's first three portraits, loaded again when they changed.
void load_faces() {
  // All three faces are reloaded if any one differs from the cached numbers; otherwise nothing is
  // loaded this frame.
  bool changed = false;
  for (int k = 0; k < kFaceCount; ++k) changed = changed || party_graphics[k] != game_menu_run.face_graphics[k];
  if (!changed) return;
  for (int k = 0; k < kFaceCount; ++k) {
    const int face = party_graphics[k];
    graph_free(kFaceGraph + k);
    // Face 0 and numbers outside face_names load nothing, so the slot stays freed while its frame
    // is still defined.
    if (face > 0 && face < static_cast<int>(face_names.size()))
      graph_load(kFaceGraph + k, (L"face/" + face_names[static_cast<std::size_t>(face)]).c_str());
    frame_define(kFaceFrame + k, kFaceGraph + k, -1, 0);
    // Caching the number is what lets later frames skip the reload.
    game_menu_run.face_graphics[k] = face;
  }
}

// Each member takes four rows: the name, an HP line showing hp against kHpMax, and two empty rows.
void add_member_rows(int k) {
  menu_entries.push_back(kNameIndent + party_names[k]);
  menu_entries.push_back(wformat(L"          HP \x3000%d/%d", hp, kHpMax));
  menu_entries.push_back(L"");
  menu_entries.push_back(L"");
}

void party_panel() {
  // With no graphic for the first member, no panel and no faces are drawn.
  if (party_graphics[0] == 0) return;
  menu_entries.clear();
  add_member_rows(0);
  // Members 1 and 2 are listed only when they have a graphic or a name; member 0 is always listed.
  for (int k = 1; k < kFaceCount; ++k)
    if (party_graphics[k] != 0 || !party_names[k].empty()) add_member_rows(k);
  choice_window_update(144, 16, kChoiceStyleWide, kPartyWindowSprite, kChoiceInformation);
  for (int k = 0; k < kFaceCount; ++k) {
    const int sprite = kFaceSprite + k;
    // Members after the first with no graphic get their face sprite removed; the first member's
    // face is always placed.
    if (k > 0 && party_graphics[k] == 0) {
      sprite_delete(sprite);
      continue;
    }
    if (Sprite* s = sprite_place(sprite, kFaceFrame + k, 0, kFaceX, kFaceY[k])) s->scale_x = s->scale_y = kDoubleScale;
  }
  // Draws only the three face sprites.
  sprites_draw(kFaceSprite, kFaceCount, kDrawOnly);
}

void draw_line(const wchar_t* text, int x, int y) {
  text_set(text);
  pen_x = x;
  pen_y = y;
  text_draw(0);
}

// ---- main menu

void main_menu() {
  // For example, 3725 seconds gives "Play Time: 1H 02M 05S".
  const int t = play_seconds;
  menu_entries = {wformat(L"Play Time: %0dH %02dM %02dS", t / 3600, t % 3600 / 60, t % 60)};
  choice_window_update(320, 400, kChoiceStyleWide, kTimeWindowSprite, kChoiceInformation);
  // Cleared before the interactive window, so -1 afterwards means nothing was chosen this frame.
  choice_window_result = -1;
  menu_entries = {L"Tools", L"Victims", L"Suspend", L"Quit", L"Close"};
  choice_window_update(16, 16, kChoiceStyleNarrow, kMenuCursor, kChoiceInteractive);
  // The failure line stays up until a row is chosen, because choosing any row clears the flag.
  if (game_menu_run.suspend_failed == 1) draw_line(kSuspendFailedText, kFailedLineX, kFailedLineY);
  const int row = choice_window_result;
  if (row < 0) {
    party_panel();
    return;
  }
  // Resetting the cursor lets the next window drawn with this cursor entry start at its first row.
  choice_window_cursor[kMenuCursor] = 0;
  game_menu_run.suspend_failed = 0;
  switch (row) {
    case kRowTools:
      game_menu_state = kGameMenuItems;
      game_menu_run.shown_item = -1;
      break;
    // The victims screen is entered directly, and the menu stays in its main state.
    case kRowVictims: victims_screen(); break;
    case kRowSuspend: game_menu_state = kGameMenuSuspendQuestion; break;
    case kRowQuit: game_menu_state = kGameMenuQuitQuestion; break;
    // Close, and any other result, starts the closing step on the next frame.
    default: game_menu_state = kGameMenuClosing; break;
  }
}

// ---- item list

// The items of the active character set (none for a set without a list).
const LineList& held_items() {
  // Static so a reference can be returned; used for a negative party_set or one at or past
  // kPartyListCount.
  static const LineList none;
  if (party_set == 0) return inventory;
  if (party_set > 0 && party_set < kPartyListCount) return party_inventories[party_set];
  return none;
}

LineList item_rows() {
  const LineList& held = held_items();
  LineList rows;
  // Each held item is matched by the part after its colon; the translated key at the same index
  // gives the row. Items that match no name get no row.
  if (translated_items_valid == 1) {
    for (const std::wstring& item : held) {
      for (std::size_t k = 0; k < item_names.size(); ++k) {
        if (after_colon(item_names[k]) == item) {
          rows.push_back(after_colon(line_at(translated_item_keys, static_cast<int>(k))));
          break;
        }
      }
    }
  } else {
    rows = held;
  }
  // Back is always appended last, so item_list can find it as the final index.
  rows.push_back(kBackRow);
  return rows;
}

// The description of an item row in up to three lines, cut at the separators.
LineList describe(const std::wstring& row) {
  if (row == kBackRow) return {};
  const bool translated = translated_items_valid == 1;
  // The lookup list and the description list must run in the same order, because the index found
  // in one is used to read the other.
  const LineList& names = translated ? translated_item_keys : item_names;
  int item = 0;
  for (int k = 0; k < kDescribedItems && k < static_cast<int>(names.size()); ++k) {
    if (after_colon(names[static_cast<std::size_t>(k)]) == row) {
      item = k;
      break;
    }
  }
  const std::wstring text = line_at(translated ? translated_item_values : item_texts, item);
  // Translated descriptions are cut at backslashes, the others at commas.
  const wchar_t separator = translated ? L'\\' : L',';
  LineList lines;
  std::size_t from = 0;
  // At most three lines: "a,b,c,d" gives "a", "b", "c", and everything after the third separator
  // is dropped.
  while (static_cast<int>(lines.size()) < kDescriptionLines) {
    const std::size_t next = text.find(separator, from);
    if (next == std::wstring::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, next - from));
    // A trailing separator adds no empty line: "a,b," gives just "a" and "b".
    if (next + 1 == text.size()) break;
    from = next + 1;
  }
  return lines;
}

void item_list() {
  choice_window_result = -1;
  menu_entries = item_rows();
  const int back = static_cast<int>(menu_entries.size()) - 1;
  choice_window_update(90, 16, kChoiceStyleWide, kMenuCursor, kChoiceInteractive);
  // Only Back acts; choosing any other row does nothing, and the description follows the cursor
  // instead.
  if (choice_window_result == back) {
    choice_window_result = -1;
    game_menu_state = kGameMenuMain;
    choice_window_cursor[kMenuCursor] = 0;
    return;
  }
  const int row = choice_window_cursor[kMenuCursor];
  // The description is rebuilt only when the cursor moves; shown_item is -1 on entry, which forces
  // the first build.
  if (row != game_menu_run.shown_item) {
    game_menu_run.description = describe(line_at(menu_entries, row));
    game_menu_run.shown_item = row;
  }
  // menu_entries is reused to hand the description lines to item_window_draw.
  menu_entries = game_menu_run.description;
  item_window_draw();
}

// ---- closing and the questions

void closing() {
  // Runs for one frame only: the sprites are cleared, the state returns to main for the next
  // opening, and the party panel is drawn once more.
  delete_sprites(kFirstClosingSprite, kLastClosingSprite);
  game_menu_open = 0;
  game_menu_state = kGameMenuMain;
  game_menu_run.suspend_failed = 0;
  reset_all_cursors();
  party_panel();
}

// "Yes" to suspending or quitting: to the title, the suspend file written first.
// A suspend that could not be written keeps the player in the menu.
void leave_to_title(bool suspend) {
  // A failed suspend plays the cancel sound and returns without leaving; question has already set
  // the main state, so the main menu shows the failure line.
  if (suspend && !suspend_save()) {
    game_menu_run.suspend_failed = 1;
    sound_play(kSoundCancel, 1);
    return;
  }
  reset_all_cursors();
  game_menu_open = 0;
  // Only requests the title; the switch happens outside this menu.
  title_request = 1;
  delete_sprites(kFirstMenuSprite, kLastMenuSprite);
  point_bgm.enabled = 0;
  sound_stop(kSoundPointBgm);
}

void question(bool suspend) {
  menu_entries = suspend ? LineList{L"Suspend game and", L"return to title?"}
                         : LineList{L"Return to title", L"without saving?"};
  // An information-only window asks the question, and the Yes/No window below it takes the answer.
  choice_window_update(90, 350, kChoiceStyleWide, kQuestionWindowSprite, kChoiceInformation);
  choice_window_result = -1;
  menu_entries = {L"Yes", L"No"};
  choice_window_update(16, 16, kChoiceStyleNarrow, kMenuCursor, kChoiceInteractive);
  const int answer = choice_window_result;
  // While no answer is given, the panel is drawn and the question is asked again next frame.
  if (answer < 0) {
    party_panel();
    return;
  }
  choice_window_result = -1;
  choice_window_cursor[kMenuCursor] = 0;
  // Set before leave_to_title, so "No" or a failed suspend lands back on the main menu.
  game_menu_state = kGameMenuMain;
  if (answer == 0) leave_to_title(suspend);
}

}  // namespace

void game_menu() {
  player_moving = 0;
  // Runs every frame; it costs nothing unless a portrait changed.
  load_faces();
  switch (game_menu_state) {
    case kGameMenuItems: item_list(); break;
    case kGameMenuClosing: closing(); break;
    case kGameMenuSuspendQuestion: question(true); break;
    case kGameMenuQuitQuestion: question(false); break;
    default:
      game_menu_state = kGameMenuMain;
      main_menu();
      break;
  }
  // When this frame changed the state, the previous state's windows are wiped so none linger under
  // the new one.
  if (game_menu_state != game_menu_run.previous_state) {
    delete_sprites(kFirstMenuSprite, kLastMenuSprite);
    game_menu_run.previous_state = game_menu_state;
  }
}
