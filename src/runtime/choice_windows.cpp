// The choice window, the item window and the vertical selector.
#include "runtime/choice_windows.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/bitmap_text.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "state/field_state.h"

namespace {

// step_cursor compares these with the whole of direction_bits, so a diagonal or any other mix of
// bits moves no cursor.
constexpr int kDirectionUp = 2;
constexpr int kDirectionDown = 8;

// Window pieces: top 16, one 28-pixel middle band per row, bottom 16.
constexpr int kPieceTop = 16;
// Row i's text is drawn at y + 20 + 28i and the highlight bar aims at y + 14 + 28i; the middle
// piece is scaled to n bands of this height.
constexpr int kRowHeight = 28;

// Highlight bar pieces (left end, stretched middle, right end).
constexpr int kBarLeftFrame = 58;
constexpr int kBarMiddleFrame = 59;
constexpr int kBarRightFrame = 7;
// The middle bar piece is 16 pixels wide, so its horizontal scale in 1/256 steps is 256 *
// bar_width / 16: 1456 (about 5.7x) for the narrow 91-pixel bar, 7104 for the wide 444.
constexpr int kBarPieceWidth = 16;

constexpr int kRowOpaque = 0;
constexpr int kRowDim = 120;
constexpr int kRowBarred = 200;
constexpr const wchar_t* kSuspendRow = L"Suspend";

constexpr int kItemWindowX = 90;
constexpr int kItemWindowY = 350;
constexpr int kItemFirstSprite = 50;
constexpr int kItemLastSprite = 59;

constexpr int kSelectorRowStep = 40;
constexpr int kSelectorCentreX = 320;
constexpr int kSelectorCharWidth = 5;     // half of the assumed 10 pixels per character
constexpr int kSelectorBarLeft = 510;
constexpr int kSelectorBarMiddle = 511;
constexpr int kSelectorBarRight = 512;

// Moves a cursor one row up or down when the direction bits changed to exactly
// up or down, kept on the rows; true when it moved.
bool step_cursor(int& value, int rows, std::int32_t& previous_direction) {
  const std::int32_t bits = input_state.direction_bits;
  const int before = value;
  // Only a change of the bits counts, so holding a direction moves the cursor once; it moves again
  // only after the bits change, e.g. on release and a new press.
  if (bits != previous_direction) {
    if (bits == kDirectionUp) --value;
    if (bits == kDirectionDown) ++value;
    // With no rows the range is [0, 0], so the cursor stays at 0.
    value = std::clamp(value, 0, std::max(rows - 1, 0));
  }
  previous_direction = bits;
  // False when the clamp undid the step, e.g. up on row 0, so no cursor sound plays.
  return value != before;
}

bool row_barred(int row) {
  return row >= 0 && row < static_cast<int>(selector_barred.size()) && selector_barred[row] != 0;
}

}  // namespace

void choice_window_update(int x, int y, int style, int first, int mode) {
  // The window uses sprites first to first + 5 and cursor slot first, so first must be at least 1
  // and first + 5 must stay inside choice_window_cursor.
  if (first < 1 || first + 5 >= kChoiceCursorCount) return;
  const int n = static_cast<int>(menu_entries.size());
  ChoiceWindowState& st = choice_window_state;
  int& c = choice_window_cursor[first];
  // The cursor always lies on a row, also when the rows changed since the last call.
  c = std::clamp(c, 0, std::max(n - 1, 0));

  if (mode == kChoiceInteractive && step_cursor(c, n, st.previous_direction)) {
    sound_play(kSoundCursor, 1);
  }

  st.style = style;
  const bool wide = style == kChoiceStyleWide;
  // Frames 40 to 42 are the 128-wide sub-menu pieces and 43 to 45 the 480-wide item-menu pieces.
  const int top_frame = wide ? 43 : 40;
  const int bar_width = wide ? 444 : 91;
  sprite_place(first, top_frame, x, y);
  sprite_place(first + 1, top_frame + 1, x, y + kPieceTop);
  // An empty list still scales by one band, so the scale is never zero.
  sprite_set_scale(first + 1, 256, 256 * (n == 0 ? 1 : n));
  sprite_place(first + 2, top_frame + 2, x, y + kPieceTop + kRowHeight * n);

  if (mode == kChoiceInteractive) {
    const int target = y + 14 + kRowHeight * c;
    // A cleared bar_set snaps the bar onto the cursor row; it is cleared after a choice so the
    // next opening does not slide in from the old row.
    if (st.bar_set == 0) {
      st.bar_y = target;
      st.bar_set = 1;
    } else {
      // Each call moves the bar a fifth of the gap plus one pixel, so it lands exactly: from 100
      // towards 150 it goes 111, 119, 126; once the gap is under 5 the division gives 0 and the
      // single-pixel step finishes.
      st.bar_y += (target - st.bar_y) / 5;
      if (st.bar_y < target) ++st.bar_y;
      if (st.bar_y > target) --st.bar_y;
    }
    sprite_place(first + 3, kBarLeftFrame, x + 10, st.bar_y + 8);
    sprite_place(first + 4, kBarMiddleFrame, x + 18, st.bar_y + 8);
    sprite_set_scale(first + 4, 256 * bar_width / kBarPieceWidth, 256);
    sprite_place(first + 5, kBarRightFrame, x + 18 + bar_width, st.bar_y + 8);
  } else {
    sprite_delete(first + 3);
  }

  for (int i = 0; i < n; ++i) {
    // Information mode shows every row solid; otherwise only the cursor row is.
    int transparency = (mode == kChoiceInformation || i == c) ? kRowOpaque : kRowDim;
    if (suspend_barred == 1 && menu_entries[i] == kSuspendRow) transparency = kRowBarred;
    text_draw_at(menu_entries[i], x + 25, y + 20 + kRowHeight * i, transparency);
  }

  if (mode != kChoiceInteractive) return;
  const std::int32_t accept = input_state.accept_held;
  // Accept counts only on the change from not held to held, so holding it picks once.
  if (accept != 0 && accept != st.previous_accept_held) {
    // The c < n test keeps an empty list from indexing menu_entries.
    const bool barred = suspend_barred == 1 && c < n && menu_entries[c] == kSuspendRow;
    if (!barred) {
      choice_window_result = c;
      // The last row doubles as the cancel row and gets the cancel sound.
      sound_play(c == n - 1 ? kSoundCancel : kSoundAccept, 1);
      st.bar_set = 0;
    }
  } else if (input_state.cancel_pressed != 0) {
    // Cancel always picks the last row; with an empty list that is -1.
    choice_window_result = n - 1;
    sound_play(kSoundCancel, 1);
    st.bar_set = 0;
  }
  // Only reached in interactive mode, so a window drawn for information leaves the stored held
  // state untouched.
  st.previous_accept_held = accept;
}

void item_window_draw() {
  const int n = static_cast<int>(menu_entries.size());
  sprite_place(kItemFirstSprite, 43, kItemWindowX, kItemWindowY);
  sprite_place(kItemFirstSprite + 1, 44, kItemWindowX, kItemWindowY + kPieceTop);
  sprite_set_scale(kItemFirstSprite + 1, 256, 256 * (n == 0 ? 1 : n));
  sprite_place(kItemFirstSprite + 2, 45, kItemWindowX, kItemWindowY + kPieceTop + kRowHeight * n);
  for (int i = 0; i < n; ++i) text_draw_at(menu_entries[i], 123, 370 + kRowHeight * i, kRowOpaque);
  if (n == 0) {
    // An empty list removes all of sprites 50 to 59, including the three pieces just placed.
    for (int s = kItemFirstSprite; s <= kItemLastSprite; ++s) sprite_delete(s);
  }
}

int vertical_selector_update(int first_row, int centre_y) {
  const int n = static_cast<int>(selector_entries.size());
  SelectorState& st = selector_state;
  // Without rows there is nothing to show or choose.
  if (n == 0) {
    selector_result = -1;
    return -1;
  }
  // A fresh start puts first_row on the centre line: row i is drawn at scroll + 40i - 10, so row
  // first_row lands at centre_y - 10.
  if (st.active == 0) {
    st.active = 1;
    st.row = first_row;
    st.scroll = centre_y - kSelectorRowStep * st.row;
  }
  // Clamped on every call, also for a first_row past the list or a list that shrank.
  st.row = std::clamp(st.row, 0, n - 1);
  selector_result = -1;
  int& r = st.row;
  if (step_cursor(r, n, st.previous_direction)) sound_play(kSoundCursor, 1);

  // Unlike the choice window this uses the one-poll press edge; accept on a barred row is ignored
  // and the selector stays active.
  if (input_state.accept_pressed == 1 && !row_barred(r)) {
    sound_play(kSoundSelect, 1);
    selector_result = r;
    selector_last_index = r;
    st.active = 0;
    return r;
  }
  // Clearing active makes the next call start over from first_row.
  if (input_state.cancel_pressed == 1) {
    sound_play(kSoundCancel, 1);
    selector_result = -2;
    sprite_delete(501);
    sprite_delete(502);
    selector_last_index = r;
    st.active = 0;
    return -2;
  }

  const int target = centre_y - kSelectorRowStep * r;
  // The scroll closes 1/(3n) of the gap per call, then one more pixel for each of the n rows in
  // the loop below, skipped rows included; e.g. n = 4 and a gap of 120 gives 10 plus up to 4
  // pixels.
  st.scroll += (target - st.scroll) / (3 * n);
  for (int i = 0; i < n; ++i) {
    if (st.scroll < target) ++st.scroll;
    if (st.scroll > target) --st.scroll;
    int alpha;
    // Only the current row and two on each side are drawn; a barred current row is drawn at half
    // alpha.
    switch (std::abs(i - r)) {
      case 0: alpha = row_barred(i) ? 128 : 255; break;
      case 1: alpha = 90; break;
      case 2: alpha = 40; break;
      default: continue;
    }
    const std::wstring& row = selector_entries[i];
    text_draw_at(row, kSelectorCentreX - kSelectorCharWidth * static_cast<int>(row.size()),
             st.scroll + kSelectorRowStep * i - 10, 255 - alpha);
  }

  // The bar is sized by the row's Shift-JIS byte count w: ends at 312 - 8w and 320 + 8w (264 and
  // 368 for w = 6), middle centred on 320 and scaled w times.
  const int w = sjis_byte_length(selector_entries[r]);
  sprite_place(kSelectorBarLeft, kSelectorBarLeft, kSelectorCentreX - 8 - 8 * w, centre_y - 8);
  if (sprite_place(kSelectorBarMiddle, kSelectorBarMiddle, kSelectorCentreX, centre_y)) {
    sprites[kSelectorBarMiddle]->flags = kSpriteCentred;
  }
  sprite_set_scale(kSelectorBarMiddle, 256 * w, 256);
  sprite_place(kSelectorBarRight, kSelectorBarRight, kSelectorCentreX + 8 * w, centre_y - 8);

  selector_last_index = r;
  return r;
}
