// The victims screen: the victims list browsed by chapter tab and group, with the
// name tags the player has collected, the acquisition rates and, for a collected
// tag, the victim's details.  Looking at a new tag marks it as seen.
#include "screens/victims_screen.h"

#include <algorithm>
#include <cstdlib>

#include "field/data/script_loading.h"
#include "platform/platform.h"
#include "runtime/bitmap_text.h"
#include "runtime/input.h"
#include "runtime/progress_files.h"
#include "runtime/screen_loop.h"
#include "runtime/sound.h"
#include "runtime/sprites.h"
#include "runtime/text.h"
#include "screens/screens.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Graphic slots. Slot 60 holds the screen's sprite sheet and slot 61 the red bar image. Slot 255
// holds the frame image, which place_frame_box loads only while frame_box_ready is 0.
constexpr int kSheetSlot = 60;
constexpr int kBarSlot = 61;
constexpr int kFrameBoxSlot = 255;
constexpr int kFrameBoxFrame = 800;     // 800..808
constexpr int kBarFrame = 809;          // 809..811

// The upper box takes sprites 100..108 and the lower box 109..117, which ends just below the bar
// sprites 118..120.
constexpr int kBackgroundSprite = 1;
constexpr int kHeaderSprite = 2;
constexpr int kUpperBox = 100;
constexpr int kLowerBox = 109;
constexpr int kBarLeft = 118, kBarMiddle = 119, kBarRight = 120;
constexpr int kArrowLeft = 121, kArrowRight = 122;
// Each unselected tab i goes on sprite 132 - i, so the tabs use numbers counting down from 132 and
// never share the selected tab's sprite 133.
constexpr int kSelectedTabSprite = 133;   // the other tabs: 132 - tab
constexpr int kBadgeSprite = 1000;

constexpr int kBackgroundFrame = 1;
constexpr int kHeaderFrame = 2;
// There is one labelled tab frame per tab, cut by enter from rows 24 pixels apart on the sheet.
constexpr int kLabelledTabFrame = 23;     // 23 + tab
constexpr int kPlainTabFrame = 31;
constexpr int kTabPointerFrame = 35;
constexpr int kArrowLeftFrame = 36;
constexpr int kArrowRightFrame = 37;
constexpr int kBadgeFrame = 38;

constexpr int kCursorSound = 1;
constexpr int kNextSound = 3;
constexpr int kPreviousSound = 4;
constexpr int kLoopSound = 12;
// These two voice slots are stopped on entry, and each one that was playing is restarted by leave.
constexpr int kVoiceSlots[] = {kSoundMessageVoice, kSoundCommandVoice};

// The grid shows at most 3 x 6 = 18 labels, filled row by row, so entry j sits at column j % 3 and
// row j / 3.
constexpr int kGridColumns = 3;
constexpr int kGridRows = 6;
constexpr int kCentreX = 320;
constexpr int kGroupRowY = 140;
// On a group change, group_x jumps 128 pixels off centre and draw_group_names eases it back, so
// the names slide in.
constexpr int kCarouselShift = 128;

// Tabs 0..4 and 7 have a chapter; 5 and 6 are never offered.
constexpr bool kTabEnabled[kVictimsTabCount] = {true, true, true, true, true, false, false, true};

// The last argument is a transparency. The callers pass 0 for fully shown text and fade text in by
// lowering the value from 255.
void draw_text(int x, int y, const std::wstring& text, int transparency) {
  pen_x = x;
  pen_y = y;
  text_set(text);
  text_draw(transparency);
}

// A third of the way (a fifth for widths) toward the target, then a pixel more.
void ease(std::int32_t& value, int target, int divisor, bool extra_pixel) {
  // Integer division truncates toward zero. Example: value 0, target 100, divisor 3 gives 33, then
  // the extra pixel makes 34. Once the gap is smaller than the divisor, only the extra pixel moves
  // the value. Without it (widths), a width of 12 aiming at 16 with divisor 5 stays at 12.
  value += (target - value) / divisor;
  if (!extra_pixel) return;
  if (value < target) {
    ++value;
  } else if (value > target) {
    --value;
  }
}

// This is -1 when there are no groups.
int highest_group() { return static_cast<int>(victims_groups.size()) - 1; }

// The min is applied before the max, so with no groups (highest -1) the result is 0 rather than
// -1.
void limit_group() {
  victims_group = std::min(victims_group, highest_group());
  victims_group = std::max(victims_group, 0);
}

void play(int slot) { sound_play(slot, 1); }

// What one visit keeps besides the globals.
struct Visit {
  std::int32_t group_x = kCentreX;   // slide position of the group names
  // The black cover starts opaque and fades out by 10 per frame. Cancelling turns the step to +10,
  // and the visit ends once the cover is opaque again.
  int cover = 255;
  int cover_step = -10;
  // Input and cancel are ignored on the first frame.
  bool first_frame = true;
  bool voice_was_playing[2] = {false, false};
};

void enter(Visit& v) {
  // Achievements are updated before the lists are counted.
  update_achievements();
  victims_groups.clear();
  for (LineList* list : {&victims_labels, &victims_headings, &victims_detail1, &victims_detail2, &victims_detail3})
    list->clear();
  sprites_delete_all();

  // All slots from music through the point music are muted for the visit, and the screen's own
  // loop plays instead.
  for (int slot = kSoundMusic; slot <= kSoundPointBgm; ++slot) sound_set_volume(slot, 0);
  sound_play_loop(kLoopSound);
  for (int i = 0; i < 2; ++i) {
    // Bit 0 of the slot state is taken as "playing". The voice is stopped only after its state is
    // recorded.
    v.voice_was_playing[i] = (sound_state(kVoiceSlots[i]) & 1) != 0;
    sound_stop(kVoiceSlots[i]);
  }

  graph_load(kSheetSlot, L"system_graphic/dead_list.png");
  graph_load(kBarSlot, L"system_graphic/select_line_red.png");
  frame_cut(kBackgroundFrame, kSheetSlot, 0, 0, 320, 240);
  frame_cut(kHeaderFrame, kSheetSlot, 0, 248, 512, 128);
  for (int k = 0; k < kVictimsTabCount; ++k)
    frame_cut(kLabelledTabFrame + k, kSheetSlot, 321, 24 * k + 1, 133, 24);
  frame_cut(kPlainTabFrame, kSheetSlot, 321, 193, 133, 20);
  frame_cut(kTabPointerFrame, kSheetSlot, 320, 232, 32, 16);
  frame_cut(kArrowLeftFrame, kSheetSlot, 320, 216, 16, 32);
  frame_cut(kArrowRightFrame, kSheetSlot, 336, 216, 16, 32);
  frame_cut(kBadgeFrame, kSheetSlot, 352, 216, 40, 16);

  // A chapter name other than chap1..chap5 or title keeps the tab from the last visit.
  victims_tab = victims_tab_for_chapter(chapter_name, victims_tab);
  // The groups must be gathered before the first frame reads victims_groups.
  count_victims();
  // -1 differs from the polled bits, so the first frame that handles input acts on whatever
  // direction is held at that moment.
  victims_prev_dirs = -1;
}

void leave(const Visit& v) {
  sprites_delete_all();
  // Mode 0 and an invalid list make the next visit start on the group row with a freshly built
  // list.
  victims_mode = 0;
  victims_list_valid = 0;
  sound_stop(kLoopSound);
  save_game();
  for (int i = 0; i < 2; ++i)
    if (v.voice_was_playing[i]) sound_play(kVoiceSlots[i], 0);
}

void group_row_input(Visit& v, int bits) {
  // Down enters the grid only if the list has victims. The cursor starts on the middle column, or
  // on column 0 when there is a single victim.
  if (bits == kDirDown && victims_count > 0) {
    victims_mode = 1;
    play(kCursorSound);
    victims_col = victims_count != 1 ? 1 : 0;
    victims_row = 0;
    return;
  }
  if (bits == kDirUp) {
    victims_mode = 2;
    play(kCursorSound);
    return;
  }
  // Right and left move only within 0..highest_group. The names start off centre on the side the
  // new group comes from.
  if (bits == kDirRight && victims_group < highest_group()) {
    ++victims_group;
    v.group_x = kCentreX + kCarouselShift;
    play(kNextSound);
  } else if (bits == kDirLeft && victims_group > 0) {
    --victims_group;
    v.group_x = kCentreX - kCarouselShift;
    play(kPreviousSound);
  }
  limit_group();
  // The list is rebuilt for any handled direction change, even one that left the group as it was.
  victims_list_valid = 0;
}

void grid_input(int bits) {
  const int col = victims_col, row = victims_row;
  if (bits == kDirRight) {
    // The cursor moves only onto an occupied cell, one whose index col + 3 * row is below
    // victims_count. Example: with 4 victims, down from (0,0) reaches index 3, but down from (1,0)
    // would need index 4 and is refused.
    if (col < kGridColumns - 1 && col + 1 + kGridColumns * row < victims_count) {
      ++victims_col;
      play(kCursorSound);
    }
  } else if (bits == kDirLeft) {
    if (col > 0 && col - 1 + kGridColumns * row < victims_count) {
      --victims_col;
      play(kCursorSound);
    }
  } else if (bits == kDirDown) {
    if (row < kGridRows - 1 && col + kGridColumns * (row + 1) < victims_count) {
      ++victims_row;
      play(kCursorSound);
    }
  } else if (bits == kDirUp) {
    if (row > 0) {
      if (col + kGridColumns * (row - 1) < victims_count) {
        --victims_row;
        play(kCursorSound);
      }
    } else {
      victims_mode = 0;
      play(kCursorSound);
    }
  }
}

void tab_input(int bits) {
  if (bits == kDirDown) {
    victims_mode = 0;
    play(kCursorSound);
    return;
  }
  // Right scans forward for the next enabled tab, so tab 4 goes straight to tab 7, skipping 5 and
  // 6. Left does the same backwards, so tab 7 goes to 4.
  if (bits == kDirRight && victims_tab < kVictimsAllTab) {
    for (int i = victims_tab + 1; i < kVictimsTabCount; ++i) {
      if (kTabEnabled[i]) {
        victims_tab = i;
        break;
      }
    }
    play(kNextSound);
  } else if (bits == kDirLeft && victims_tab > 0) {
    for (int i = victims_tab - 1; i >= 0; --i) {
      if (kTabEnabled[i]) {
        victims_tab = i;
        break;
      }
    }
    play(kPreviousSound);
  }
  victims_list_valid = 0;
}

void handle_input(Visit& v) {
  const int bits = input_state.direction_bits;
  // A direction acts only when the bits change, so a held direction moves once. Bits that match
  // none of the four single directions change nothing.
  if (bits != victims_prev_dirs) {
    switch (victims_mode) {
      case 0: group_row_input(v, bits); break;
      case 1: grid_input(bits); break;
      case 2: tab_input(bits); break;
    }
  }
  victims_prev_dirs = bits;
}

void place_bar_and_arrows(bool has_previous, bool has_next, const std::wstring& group) {
  if (victims_mode == 0) {
    // The bar is 10 pixels per SJIS byte plus 16. Example: an 8-byte group name gives 96.
    select_bar_target_width = 10 * sjis_byte_length(group) + 16;
    select_bar_target_x = kCentreX;
    select_bar_target_y = kGroupRowY;
  } else if (victims_mode == 1) {
    // victims_selected is updated only here in grid mode; in the other modes it keeps its last
    // value.
    victims_selected = victims_col + kGridColumns * victims_row;
    // Example: column 2, row 1 puts the bar target at (506, 220).
    select_bar_target_x = 146 + 180 * victims_col;
    select_bar_target_y = 192 + 28 * victims_row;
    select_bar_target_width = 10 * sjis_byte_length(line_at(victims_labels, victims_selected)) + 16;
  }
  if (victims_mode == 0 || victims_mode == 1) {
    ease(select_bar_x, select_bar_target_x, 3, true);
    ease(select_bar_y, select_bar_target_y, 3, true);
    ease(select_bar_width, select_bar_target_width, 5, false);
    place_select_bar();
  }
  if (victims_mode == 0) {
    // In the group row, the bar sprites placed just above are removed again, and the arrows sit
    // either side of the eased bar width.
    for (int n = kBarLeft; n <= kBarRight; ++n) sprite_delete(n);
    if (has_previous) {
      sprite_place(kArrowLeft, kArrowLeftFrame, kSpriteCentred, 288 - select_bar_width / 2, select_bar_target_y);
    } else {
      sprite_delete(kArrowLeft);
    }
    if (has_next) {
      sprite_place(kArrowRight, kArrowRightFrame, kSpriteCentred, 352 + select_bar_width / 2, select_bar_target_y);
    } else {
      sprite_delete(kArrowRight);
    }
  } else {
    sprite_delete(kArrowLeft);
    sprite_delete(kArrowRight);
  }
  // In tab mode, the left bar sprite shows the tab pointer instead, 40 pixels right of the tab's
  // left edge and above the tabs.
  if (victims_mode == 2) {
    select_bar_target_x = victims_tab_spacing * victims_tab + 112;
    select_bar_target_y = 76;
    ease(select_bar_x, select_bar_target_x, 3, true);
    ease(select_bar_y, select_bar_target_y, 3, true);
    sprite_place(kBarLeft, kTabPointerFrame, 0, select_bar_x, select_bar_y);
    sprite_delete(kBarMiddle);
    sprite_delete(kBarRight);
  }
}

void place_tabs() {
  for (int i = 0; i < kVictimsTabCount; ++i)
    if (kTabEnabled[i] && i != victims_tab)
      sprite_place(kSelectedTabSprite - 1 - i, kPlainTabFrame, 0, victims_tab_spacing * i + 72, 96);
  // The selected tab is drawn 4 pixels higher than the plain ones and uses its own labelled frame.
  sprite_place(kSelectedTabSprite, kLabelledTabFrame + victims_tab, 0, victims_tab_spacing * victims_tab + 72, 92);
}

void draw_group_names(Visit& v, const std::wstring& current, const std::wstring* previous,
                      const std::wstring* next) {
  // Example after pressing right: group_x 448 eases to 448 - 25 - 1 = 422. Then a = |2 * (320 -
  // 422)| = 204, so the new name is mostly transparent, and the previous name, 128 pixels to its
  // left, shows at 51.
  ease(v.group_x, kCentreX, 5, true);
  const int a = std::clamp(std::abs(2 * (kCentreX - v.group_x)), 0, 255);
  const int x = v.group_x - 10 * (sjis_byte_length(current) / 2);
  draw_text(x, 128, current, a);
  if (previous != nullptr && v.group_x > kCentreX) draw_text(x - kCarouselShift, 128, *previous, 255 - a);
  if (next != nullptr && v.group_x < kCentreX) draw_text(x + kCarouselShift, 128, *next, 255 - a);
}

void draw_details(const std::wstring& group) {
  // A new selection restarts the fade at 255. It then drops by 8 per frame, so the details take 32
  // frames to appear fully.
  if (victims_selected != victims_prev_selected) victims_detail_alpha = 255;
  victims_detail_alpha = std::max(victims_detail_alpha - 8, 0);
  if (victims_mode != 1 || victims_selected < 0 || victims_selected >= victims_count) return;
  const int j = victims_selected;
  const int n = victims_number[j];
  // Details are drawn only for a collected tag. Viewing one sets the tag and its list entry to 2,
  // which removes its badge in draw_grid.
  if (name_tags[n] != 0) {
    draw_text(48, 332, wformat(L"%s %s", group.c_str(), line_at(victims_headings, j).c_str()), victims_detail_alpha);
    draw_text(48, 358, line_at(victims_detail1, j), victims_detail_alpha);
    draw_text(48, 384, line_at(victims_detail2, j), victims_detail_alpha);
    draw_text(48, 410, line_at(victims_detail3, j), victims_detail_alpha);
    name_tags[n] = 2;
    victims_tag_state[j] = 2;
  }
  // The chapter line is drawn even for an uncollected tag, right-aligned at x 598.
  const std::wstring chapter = wformat(L"(Chapter %d)", victims_chapter[j]);
  draw_text(598 - text_width(chapter), 410, chapter, victims_detail_alpha);
}

void draw_grid() {
  // An empty list shows N/A in place of the grid.
  if (victims_count == 0) {
    draw_text(265, 212, L"N/A", 0);
    return;
  }
  const int shown = std::min(victims_count, kGridColumns * kGridRows);
  for (int j = 0; j < shown; ++j) {
    const int y = 192 + 28 * (j / kGridColumns);
    const int offset = 180 * (j % kGridColumns);
    const std::wstring& label = line_at(victims_labels, j);
    // The label is centred on offset + 142 at 5 pixels per byte. Example: a 6-byte label in column
    // 1 starts at 180 + 142 - 30 = 292.
    const int x = offset + 142 - 5 * sjis_byte_length(label);
    draw_text(x, y - 11, label, victims_mode == 1 && j == victims_selected ? 0 : 200);
    // Only entries in state 1 get the badge. Each one is placed on the same sprite number and
    // drawn at once, before the next entry reuses it.
    if (victims_tag_state[j] == 1) {
      if (sprite_place(kBadgeSprite, kBadgeFrame, kSpriteCentred, x + 6, y - 6) != nullptr)
        sprites_draw(kBadgeSprite, 1, kDrawOnly);
    }
  }
}

// One frame of the screen; false once it is over.
bool frame(Visit& v) {
  offscreen_begin(16, 16, 16);
  input_poll();
  // Input is handled before anything is placed, so a change of mode, group or tab shows in the
  // same frame.
  if (!v.first_frame) handle_input(v);

  const std::wstring current = line_at(victims_groups, victims_group);
  const bool has_previous = victims_group > 0;
  const bool has_next = victims_group < highest_group();
  const std::wstring previous = has_previous ? line_at(victims_groups, victims_group - 1) : std::wstring();
  const std::wstring next = has_next ? line_at(victims_groups, victims_group + 1) : std::wstring();

  sprite_place(kBackgroundSprite, kBackgroundFrame, 0, 0, 0);
  sprite_set_scale(kBackgroundSprite, 512, 512);
  sprite_place(kHeaderSprite, kHeaderFrame, 0, 0, 0);
  menu_entries = {L"Yes", L"No"};
  place_frame_box(112, 320, kUpperBox);
  place_frame_box(320, 448, kLowerBox);
  place_bar_and_arrows(has_previous, has_next, current);
  place_tabs();
  sprites_draw(1, 0, kDrawStepFades);

  draw_group_names(v, current, has_previous ? &previous : nullptr, has_next ? &next : nullptr);
  // The rebuild comes after the group names are drawn and before the details and grid read the
  // list.
  if (victims_list_valid == 0) {
    rebuild_victims_list();
    victims_list_valid = 1;
  }
  draw_details(current);
  draw_grid();
  // This must follow draw_details, which compares the previous selection against the current one
  // to restart the fade.
  victims_prev_selected = victims_selected;
  const std::wstring rate = victims_rate_text();
  draw_text(576 - 11 * sjis_byte_length(rate), 450, rate, 0);

  // Example: from 255 with step -10, the cover reaches 0 after 26 frames.
  v.cover = std::clamp(v.cover + v.cover_step, 0, 255);
  cover_screen(0, 0, 0, v.cover);
  if (!v.first_frame && input_state.cancel_pressed != 0) {
    victims_leaving = 1;
    v.cover_step = 10;
  }
  bool more = true;
  // The visit ends only once the cover is fully opaque after a cancel.
  if (victims_leaving == 1 && v.cover == 255) {
    victims_leaving = 0;
    more = false;
  }
  v.first_frame = false;
  screen_frame_end();
  return more;
}

}  // namespace

bool parse_victim_line(const std::wstring& line, VictimLine& out) {
  out = VictimLine{};
  const std::size_t colon = line.find(L':');
  // The number comes from the text before the colon; without a colon, the whole line is used.
  out.number = script_number(line.substr(0, colon));
  if (colon != std::wstring::npos) {
    std::size_t start = colon + 1;
    // Fields are split on backslashes. If a line has fewer than eight pieces, the rest stay empty,
    // and anything after an eighth backslash is dropped. Example: "12:3\G\H\L\a\b\c" gives number
    // 12, chapter 3, group "G" and label "L".
    for (int f = 0; f < kVictimFieldCount; ++f) {
      const std::size_t end = line.find(L'\\', start);
      out.fields[f] = line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
      if (end == std::wstring::npos) break;
      start = end + 1;
    }
  }
  out.chapter = script_number(out.fields[0]);
  // A number in 1..kVictimNumberMax is what lets callers index name_tags with it.
  return out.number >= 1 && out.number <= kVictimNumberMax && out.chapter >= 0 &&
         out.chapter <= kVictimChapterMax;
}

bool victims_chapter_enabled(int chapter) {
  // Chapter c maps to tab c - 1.
  return chapter >= 1 && chapter <= kVictimsTabCount && kTabEnabled[chapter - 1];
}

int victims_tab_for_chapter(const std::wstring& chapter, int previous_tab) {
  static const wchar_t* const kChapters[] = {L"chap1", L"chap2", L"chap3", L"chap4", L"chap5"};
  for (int i = 0; i < 5; ++i)
    if (chapter == kChapters[i]) return i;
  if (chapter == L"title") return kVictimsAllTab;
  return previous_tab;
}

void count_victims() {
  std::fill(std::begin(victims_total), std::end(victims_total), 0);
  std::fill(std::begin(victims_collected), std::end(victims_collected), 0);
  victims_groups.clear();
  constexpr int kAll = kVictimsAllTab + 1;
  // Every valid line counts toward its own chapter's slot. Only enabled chapters also feed the all
  // slot and add their group, so groups of chapters 0, 6, 7 and 9 never appear.
  for (const std::wstring& line : victim_lines) {
    VictimLine v;
    if (!parse_victim_line(line, v)) continue;
    const int c = v.chapter;
    const int collected = name_tags[v.number] != 0 ? 1 : 0;
    ++victims_total[c];
    victims_collected[c] += collected;
    if (!victims_chapter_enabled(c)) continue;
    // A victim of the "all" chapter itself is already counted there.
    if (c != kAll) {
      ++victims_total[kAll];
      victims_collected[kAll] += collected;
    }
    // Groups are kept in first-seen order, each only once.
    if (std::find(victims_groups.begin(), victims_groups.end(), v.fields[1]) == victims_groups.end())
      victims_groups.push_back(v.fields[1]);
  }
}

void rebuild_victims_list() {
  for (LineList* list : {&victims_labels, &victims_headings, &victims_detail1, &victims_detail2, &victims_detail3})
    list->clear();
  std::fill(std::begin(victims_tag_state), std::end(victims_tag_state), 0);
  victims_count = 0;
  // With no groups, the list stays empty and victims_count stays 0.
  if (victims_groups.empty()) return;
  const std::wstring& group = line_at(victims_groups, victims_group);
  for (const std::wstring& line : victim_lines) {
    if (victims_count >= kVictimsListMax) break;
    VictimLine v;
    if (!parse_victim_line(line, v)) continue;
    if (v.fields[1] != group) continue;
    // The chapter must match the tab (chapter = tab + 1), or, on the all tab, be any enabled
    // chapter.
    if (v.chapter != victims_tab + 1 && !(victims_tab == kVictimsAllTab && victims_chapter_enabled(v.chapter)))
      continue;
    // Index j is shared by all the parallel lists and arrays, in the order of victim_lines.
    const int j = victims_count;
    victims_number[j] = v.number;
    victims_labels.push_back(name_tags[v.number] != 0 ? v.fields[3] : L"???");
    victims_tag_state[j] = name_tags[v.number];
    victims_chapter[j] = v.chapter;
    victims_headings.push_back(v.fields[2]);
    victims_detail1.push_back(v.fields[4]);
    victims_detail2.push_back(v.fields[5]);
    victims_detail3.push_back(v.fields[6]);
    ++victims_count;
  }
}

std::wstring victims_rate_text() {
  const int k = victims_tab + 1;
  // The all tab shows only the collected count, with no total.
  if (k == kVictimsAllTab + 1) return wformat(L"All Acquisition Rate (%d/?)", victims_collected[k]);
  return wformat(L"Chapter %d Acquisition Rate (%d/%d)", k, victims_collected[k], victims_total[k]);
}

void place_frame_box(int top, int bottom, int first_sprite) {
  if (frame_box_ready == 0) {
    graph_load(kFrameBoxSlot, L"system_graphic/face_waku_red.png");
    static constexpr int kCuts[9][4] = {{0, 0, 32, 32},  {32, 0, 64, 32},  {96, 0, 32, 32},
                                        {0, 32, 32, 64}, {32, 32, 64, 64}, {96, 32, 32, 64},
                                        {0, 96, 32, 32}, {32, 96, 64, 32}, {96, 96, 32, 32}};
    for (int i = 0; i < 9; ++i)
      frame_cut(kFrameBoxFrame + i, kFrameBoxSlot, kCuts[i][0], kCuts[i][1], kCuts[i][2], kCuts[i][3]);
    frame_box_ready = 1;
  }
  // A scale of 256 is one-to-one, so 2048 stretches the 64-pixel middle column to 512 pixels,
  // spanning 64..576 between the 32-pixel corners.
  const int ys[3] = {top + 8, (top + bottom) / 2, bottom - 8};
  const int xs[3] = {48, 320, 592};
  // Example: for the upper box (112, 320), (160 * 1000 / 64) * 256 / 1000 = 640. That is 2.5 times
  // 64, so the 160-pixel middle row spans 136..296, between rows centred at 120 and 312.
  const int v = ((bottom - top - 48) * 1000 / 64) * 256 / 1000;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int piece = 3 * row + col;
      sprite_place(first_sprite + piece, kFrameBoxFrame + piece, kSpriteCentred, xs[col], ys[row]);
      const int across = col == 1 ? 2048 : 256;
      // The corners keep whatever scale sprite_place gives them; only the middle row and the
      // middle column are scaled here.
      if (row == 1) {
        sprite_set_scale(first_sprite + piece, across, v);
      } else if (col == 1) {
        sprite_set_scale(first_sprite + piece, across, 256);
      }
    }
  }
}

void place_select_bar() {
  if (select_bar_ready == 0) {
    frame_cut(kBarFrame, kBarSlot, 0, 0, 8, 16);
    frame_cut(kBarFrame + 1, kBarSlot, 8, 0, 16, 16);
    frame_cut(kBarFrame + 2, kBarSlot, 24, 0, 8, 16);
    select_bar_ready = 1;
  }
  sprite_place(kBarLeft, kBarFrame, kSpriteCentred, select_bar_x - select_bar_width / 2 - 4, select_bar_y);
  sprite_place(kBarMiddle, kBarFrame + 1, kSpriteCentred, select_bar_x, select_bar_y);
  // The 16-pixel middle is scaled to the width. Example: width 96 gives 6000 * 256 / 1000 = 1536,
  // six times its size. A negative width is held at 0.
  sprite_set_scale(kBarMiddle, std::max((select_bar_width * 1000 / 16) * 256 / 1000, 0), 256);
  sprite_place(kBarRight, kBarFrame + 2, kSpriteCentred, select_bar_x + select_bar_width / 2, select_bar_y);
}

void victims_screen() {
  // Each call gets a fresh Visit. enter and leave bracket the frame loop, which runs until frame
  // returns false.
  Visit v;
  enter(v);
  while (frame(v)) {
  }
  leave(v);
}
