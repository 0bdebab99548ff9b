// The victims screen's pieces that tests look at.
#pragma once

#include <string>

inline constexpr int kVictimFieldCount = 8;
inline constexpr int kVictimNumberMax = 99;      // name_tags has one entry per number
inline constexpr int kVictimChapterMax = 9;

// One line of the victims list: "n:" then up to eight fields separated by "\":
// chapter number, group, heading, label and three detail lines.
struct VictimLine {
  int number = 0;
  int chapter = 0;
  std::wstring fields[kVictimFieldCount];
};
// False for a line the screen leaves out: a number outside 1..99 (0 or no number
// included) or a chapter number outside 0..9.
bool parse_victim_line(const std::wstring& line, VictimLine& out);
// Chapter c has a tab: 1 to 5, and 8 ("all").
bool victims_chapter_enabled(int chapter);
// The tab a visit opens on: "chap1".."chap5" tabs 0 to 4, "title" the "all" tab,
// any other chapter the tab of the last visit.
int victims_tab_for_chapter(const std::wstring& chapter, int previous_tab);
// Counts the whole victims list into victims_total and victims_collected and
// gathers victims_groups.
void count_victims();
// Rebuilds the shown list for the current group and tab.
void rebuild_victims_list();
// The acquisition rate line of the current tab.
std::wstring victims_rate_text();

// A nine-piece frame on sprites first..first + 8, 576 pixels wide (x 32 to 608),
// reaching from top - 8 to bottom + 8.
void place_frame_box(int top, int bottom, int first_sprite);
// A three-piece bar on sprites 118 to 120 centred at (select_bar_x, select_bar_y),
// its middle select_bar_width pixels wide.
void place_select_bar();
