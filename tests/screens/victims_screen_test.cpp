// The victims screen: the list's lines, the counts and rates, and whole visits
// driven by scripted keys on the headless back end.
#include "screens/victims_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/bitmap_text.h"
#include "runtime/progress_files.h"
#include "screens/screen_fixture.h"
#include "screens/screens.h"
#include "support/field_data_builders.h"
#include "support/image_files.h"
#include "support/progress_builders.h"
#include "support/sprite_picture.h"

namespace {

// Tag values in the progress file: 0 not collected, 1 new, 2 seen here.
const std::vector<std::wstring> kVictims = {
    L"1:1\\School\\Student\\Aoi\\first\\second\\third",
    L"2:1\\School\\Teacher\\Ben\\b1\\b2\\b3",
    L"3:2\\School\\Janitor\\Cal",
    L"4:1\\Forest\\Hiker\\Dan",
    L"5:3\\Forest\\Ranger\\Eve",
    L"6:6\\Hidden\\Guard\\Fay",       // chapter 6 has no tab
    L"7:8\\School\\Ghost\\Gus",       // chapter 8: the "all" chapter itself
    L"10:0\\Limbo\\Nobody\\Kim",      // chapter 0 has no tab
    L"11:9\\Nine\\Nobody\\Lee",       // nor has chapter 9
    // Lines the screen leaves out.
    L"0:1\\School\\Zero\\Zed",
    L"100:1\\School\\Big\\Hal",
    L"8:10\\School\\Ten\\Ida",
    L"9:-1\\School\\Minus\\Jo",
    L"x:1\\School\\None\\Kay",
    L"",
};

// Tags for the font sheet's and the screen sheet's coded pixels, so that text_at and coded_colour
// can tell which sheet a shown pixel came from.
constexpr std::uint32_t kFontTag = 0xFF800000u;
// Screen-sheet tag, used for the dead_list.png written in the badge test.
constexpr std::uint32_t kSheetTag = 0xFF400000u;

// The fixture writes both game files before load_game reads them. Tests that replace the list call
// write_victims and then load_game again.
class VictimsScreen : public support::ScreenTest {
 protected:
  // Victim 1 (Aoi) is written as seen and Ben as new, along with numbers 6, 7, 10 and 11. Numbers
  // left out, such as 3, 4 and 5, are counted as not collected by the rates below.
  void SetUp() override {
    ScreenTest::SetUp();
    support::coded_image_in_slot(kFontSheetSlot, kFontTag, 512, 560);
    write_progress({{1, 2}, {2, 1}, {6, 1}, {7, 1}, {10, 1}, {11, 1}});
    write_victims(kVictims);
    load_game();
  }
  // One name tag per (number, value) pair; the builder's bytes replace the whole progress file.
  void write_progress(const std::vector<std::pair<int, int>>& tags) {
    support::GameDataBuilder data;
    for (auto [n, v] : tags) data.name_tag(n, v);
    dir.write("save_data/game_data.dat", data.bytes());
  }
  // Lines are joined with CRLF and encoded by sjis_lines before being written, as the screen reads
  // them from dead_list.txt.
  void write_victims(const std::vector<std::wstring>& lines) {
    dir.write("system_graphic/dead_list.txt", support::sjis_lines(lines, "\r\n"));
  }
  // Reads the file on disk rather than `name_tags`, so it shows only what was saved: one 4-byte
  // entry per victim number after kNameTagsAt.
  std::int32_t saved_tag(int n) const {
    return support::get_i32(dir.read("save_data/game_data.dat"), support::GameDataBuilder::kNameTagsAt + 4 * n);
  }
  // The picture of the frame being shown.
  static std::vector<std::uint32_t> picture() {
    // `w` and `h` receive the size; the pixels come back row by row.
    int w = 0, h = 0;
    return headless::ReadGraphPixels(offscreen_handle, &w, &h);
  }
  static std::wstring text_at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return support::coded_text_at(pixels, kFontTag, x, y);
  }
  static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    // Row-major with a width of 640; `pixels.at` throws for a point past the end.
    return pixels.at(static_cast<std::size_t>(y) * 640 + x);
  }
  // A sound in a slot, so that its plays show in the sound log.
  SoundHandle tone_in(int slot) {
    // Each slot gets its own file, so the handles in the sound log can be told apart.
    const std::string name = "se/" + std::to_string(slot) + ".ogg";
    write_tone(name, 4410);
    sound_load(std::wstring(name.begin(), name.end()), slot);
    return sound_slots[slot].handle;
  }
};

// A line is "number:fields" with fields split on backslashes; fields[0] is the chapter text, so
// the chapter also appears there. It is listed only with a number from 1 to 99 and a chapter from
// 0 to 9. A number that does not parse gives 0 (e.g. "name:1"), and a line without ':' is all
// number, with chapter 0 and empty fields.
TEST_F(VictimsScreen, LinesGiveNumberChapterAndFields) {
  struct Case {
    std::wstring line;
    bool listed;
    int number, chapter;
    std::vector<std::wstring> fields;
  };
  const Case cases[] = {
      {L"12:3\\G\\H\\L\\d1\\d2\\d3", true, 12, 3, {L"3", L"G", L"H", L"L", L"d1", L"d2", L"d3", L""}},
      {L"99:9\\G", true, 99, 9, {L"9", L"G", L"", L"", L"", L"", L"", L""}},
      {L"1:0", true, 1, 0, {L"0", L"", L"", L"", L"", L"", L"", L""}},
      // Anything after an eighth separator is left out.
      {L"5:1\\a\\b\\c\\d\\e\\f\\g\\h\\i", true, 5, 1, {L"1", L"a", L"b", L"c", L"d", L"e", L"f", L"g"}},
      {L" 7:2\\x", true, 7, 2, {L"2", L"x", L"", L"", L"", L"", L"", L""}},
      {L"0:1\\G", false, 0, 1, {L"1", L"G", L"", L"", L"", L"", L"", L""}},
      {L"100:1\\G", false, 100, 1, {L"1", L"G", L"", L"", L"", L"", L"", L""}},
      {L"-3:1\\G", false, -3, 1, {L"1", L"G", L"", L"", L"", L"", L"", L""}},
      {L"4:10\\G", false, 4, 10, {L"10", L"G", L"", L"", L"", L"", L"", L""}},
      {L"4:-1\\G", false, 4, -1, {L"-1", L"G", L"", L"", L"", L"", L"", L""}},
      {L"name:1\\G", false, 0, 1, {L"1", L"G", L"", L"", L"", L"", L"", L""}},
      {L"4", true, 4, 0, {L"", L"", L"", L"", L"", L"", L"", L""}},   // no fields: chapter 0
  };
  for (const Case& c : cases) {
    // A fresh VictimLine for each case, so fields left empty are not stale from the previous line.
    VictimLine v;
    EXPECT_EQ(parse_victim_line(c.line, v), c.listed) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(v.number, c.number);
    EXPECT_EQ(v.chapter, c.chapter);
    EXPECT_EQ(std::vector<std::wstring>(std::begin(v.fields), std::end(v.fields)), c.fields);
  }
}

// Only School and Forest become groups, in first-seen order, though Hidden, Limbo and Nine lines
// are listed. Slot 8 ("all") totals chapters 1 to 5 and 8 (3+1+1+1 = 6), not 0, 6 or 9. Collected
// counts tags 1 and 2: chapter 1 has Aoi 2, Ben 1 and Dan 0, which gives 2.
TEST_F(VictimsScreen, CountsAndAcquisitionRatesOfEachTab) {
  count_victims();
  EXPECT_EQ(victims_groups, (LineList{L"School", L"Forest"}));
  //                                              chapter 0  1  2  3  4  5  6  7  8  9
  EXPECT_EQ(std::vector<int>(std::begin(victims_total), std::end(victims_total)),
            (std::vector<int>{1, 3, 1, 1, 0, 0, 1, 0, 6, 1}));
  EXPECT_EQ(std::vector<int>(std::begin(victims_collected), std::end(victims_collected)),
            (std::vector<int>{1, 2, 0, 0, 0, 0, 1, 0, 3, 1}));
  struct Rate {
    int tab;
    const wchar_t* text;
  };
  // Tabs 0 to 4 are chapters 1 to 5 and tab 7 is "All", whose total shows as "?". Tabs 5 and 6
  // have no chapter.
  const Rate rates[] = {
      {0, L"Chapter 1 Acquisition Rate (2/3)"}, {1, L"Chapter 2 Acquisition Rate (0/1)"},
      {2, L"Chapter 3 Acquisition Rate (0/1)"}, {3, L"Chapter 4 Acquisition Rate (0/0)"},
      {4, L"Chapter 5 Acquisition Rate (0/0)"}, {7, L"All Acquisition Rate (3/?)"},
  };
  for (const Rate& r : rates) {
    victims_tab = r.tab;
    EXPECT_EQ(victims_rate_text(), r.text);
  }
}

TEST_F(VictimsScreen, ListOfAGroupAndTab) {
  count_victims();
  struct Case {
    int tab, group;
    LineList labels;
    std::vector<int> numbers, states, chapters;
  };
  const Case cases[] = {
      {0, 0, {L"Aoi", L"Ben"}, {1, 2}, {2, 1}, {1, 1}},
      {0, 1, {L"???"}, {4}, {0}, {1}},
      {1, 0, {L"???"}, {3}, {0}, {2}},
      {3, 0, {}, {}, {}, {}},
      {7, 0, {L"Aoi", L"Ben", L"???", L"Gus"}, {1, 2, 3, 7}, {2, 1, 0, 1}, {1, 1, 2, 8}},
      {7, 1, {L"???", L"???"}, {4, 5}, {0, 0}, {1, 3}},
  };
  for (const Case& c : cases) {
    victims_tab = c.tab;
    victims_group = c.group;
    rebuild_victims_list();
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " group " << c.group);
    EXPECT_EQ(victims_labels, c.labels);
    // ASSERT stops the case before the loop below indexes past a shorter list.
    ASSERT_EQ(victims_count, static_cast<int>(c.numbers.size()));
    for (int j = 0; j < victims_count; ++j) {
      EXPECT_EQ(victims_number[j], c.numbers[j]);
      EXPECT_EQ(victims_tag_state[j], c.states[j]);
      EXPECT_EQ(victims_chapter[j], c.chapters[j]);
    }
  }
  // Fields 2, 4 and 6 feed the headings and detail lines: "Student", "first" and "third" for Aoi.
  victims_tab = 0;
  victims_group = 0;
  rebuild_victims_list();
  EXPECT_EQ(victims_headings, (LineList{L"Student", L"Teacher"}));
  EXPECT_EQ(victims_detail1, (LineList{L"first", L"b1"}));
  EXPECT_EQ(victims_detail3, (LineList{L"third", L"b3"}));
}

// chap1 to chap5 map to tabs 0 to 4 and title to tab 7 whatever came before; extra001 and
// extrapreview keep the previous tab.
TEST_F(VictimsScreen, TabOfTheChapterOpened) {
  struct Case {
    const wchar_t* chapter;
    int previous, tab;
  };
  const Case cases[] = {{L"chap1", 4, 0}, {L"chap3", 0, 2}, {L"chap5", 7, 4}, {L"title", 1, 7},
                        {L"extra001", 3, 3}, {L"extrapreview", 7, 7}, {L"CHAP2", 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(victims_tab_for_chapter(c.chapter, c.previous), c.tab);
}

// Mode 0 is the group row, 1 the grid and 2 the tabs. The grid is three columns wide and is
// entered in the middle column for two or more victims and in the first for one. Sound 1, 3 or 4
// names the slot that started (cursor, next, previous) and 0 none. With four victims on tab 7, row
// 1 holds only the first column, so Down from column 2 and Right from row 1 do nothing.
TEST_F(VictimsScreen, KeysMoveBetweenGroupsGridAndTabs) {
  chapter_name = L"chap1";
  const SoundHandle cursor = tone_in(1), next = tone_in(3), previous = tone_in(4);
  struct Step {
    int key;
    int mode, tab, group, col, row, count, sound;
    bool operator==(const Step&) const = default;
  };
  const std::vector<Step> steps = {
      {kKeyRight, 0, 0, 1, 0, 0, 1, 3},   // to "Forest": one victim
      {kKeyRight, 0, 0, 1, 0, 0, 1, 0},   // no group after it
      {kKeyDown, 1, 0, 1, 0, 0, 1, 1},    // one victim: the first column
      {kKeyRight, 1, 0, 1, 0, 0, 1, 0},
      {kKeyDown, 1, 0, 1, 0, 0, 1, 0},
      {kKeyUp, 0, 0, 1, 0, 0, 1, 1},      // up from the first row: the group row
      {kKeyLeft, 0, 0, 0, 0, 0, 2, 4},    // back to "School": two victims
      {kKeyDown, 1, 0, 0, 1, 0, 2, 1},    // two victims: the middle column
      {kKeyLeft, 1, 0, 0, 0, 0, 2, 1},
      {kKeyLeft, 1, 0, 0, 0, 0, 2, 0},
      {kKeyUp, 0, 0, 0, 0, 0, 2, 1},
      {kKeyUp, 2, 0, 0, 0, 0, 2, 1},      // the tabs
      {kKeyLeft, 2, 0, 0, 0, 0, 2, 0},
      {kKeyRight, 2, 1, 0, 0, 0, 1, 3},
      {kKeyRight, 2, 2, 0, 0, 0, 0, 3},
      {kKeyRight, 2, 3, 0, 0, 0, 0, 3},
      {kKeyRight, 2, 4, 0, 0, 0, 0, 3},
      {kKeyRight, 2, 7, 0, 0, 0, 4, 3},   // past the two tabs without a chapter
      {kKeyRight, 2, 7, 0, 0, 0, 4, 0},
      {kKeyLeft, 2, 4, 0, 0, 0, 0, 4},
      {kKeyRight, 2, 7, 0, 0, 0, 4, 3},
      {kKeyDown, 0, 7, 0, 0, 0, 4, 1},
      {kKeyDown, 1, 7, 0, 1, 0, 4, 1},
      {kKeyRight, 1, 7, 0, 2, 0, 4, 1},
      {kKeyDown, 1, 7, 0, 2, 0, 4, 0},    // nobody below the third column
      {kKeyLeft, 1, 7, 0, 1, 0, 4, 1},
      {kKeyLeft, 1, 7, 0, 0, 0, 4, 1},
      {kKeyDown, 1, 7, 0, 0, 1, 4, 1},
      {kKeyRight, 1, 7, 0, 0, 1, 4, 0},
  };
  mark_start();
  std::vector<Step> seen;
  // Start counts per slot, in the order cursor, next, previous; a step's sound is found by
  // comparing them with the last frame's counts.
  auto starts = [&] {
    return std::vector<int>{sound_starts(cursor), sound_starts(next), sound_starts(previous)};
  };
  std::vector<int> last_starts;
  // Baseline taken at frame 2, before the first key at frame 3.
  at_frame(2, [&] { last_starts = starts(); });
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int frame = 3 + 2 * static_cast<int>(i);
    press_in_frame(frame, steps[i].key);
    // `i` is captured by value because the lambda runs later, inside run(); the state is read in
    // the same frame as its key.
    at_frame(frame, [&, i] {
      const std::vector<int> now = starts();
      int sound = 0;
      if (now[0] > last_starts[0]) sound = 1;
      // If more than one slot started, the later check wins, so a step records one sound.
      if (now[1] > last_starts[1]) sound = 3;
      if (now[2] > last_starts[2]) sound = 4;
      last_starts = now;
      seen.push_back({steps[i].key, victims_mode, victims_tab, victims_group, victims_col, victims_row,
                      victims_count, sound});
    });
  }
  // Escape comes two frames after the last step's key.
  const int leave_frame = 3 + 2 * static_cast<int>(steps.size());
  press_in_frame(leave_frame, kKeyEscape);
  // run returns -1 when the screen is left with the cancel key; the window-closing tests expect 0.
  EXPECT_EQ(run(victims_screen), -1);
  ASSERT_EQ(seen.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(seen[i], steps[i]) << "step " << i;
  // The cover closes over 26 frames after the cancel key.
  EXPECT_EQ(frames_shown(), static_cast<std::size_t>(leave_frame + 26));
  // After leaving, the grid mode and the list are reset, but the tab stays 7, and sprite 1 is
  // gone.
  EXPECT_EQ(victims_mode, 0);
  EXPECT_EQ(victims_list_valid, 0);
  EXPECT_EQ(victims_tab, 7);
  EXPECT_EQ(sprite(1), nullptr);
}

// The grid is entered on Ben, in the middle column, at frame 3; his tag turns from 1 to 2 in
// memory that same frame. Going to the tabs and back rebuilds the list, which then shows both tags
// seen. Leaving with Escape writes the tags to the file.
TEST_F(VictimsScreen, LookingAtANewTagMarksItSeenAndTheProgressFileKeepsIt) {
  chapter_name = L"chap1";
  mark_start();
  std::vector<int> badges;   // tag states of the list, frame by frame
  at_frame(2, [&] { badges.assign(victims_tag_state, victims_tag_state + victims_count); });
  press_in_frame(3, kKeyDown);    // the grid, on Ben (new)
  int tag_while_shown = 0;
  at_frame(3, [&] { tag_while_shown = name_tags[2]; });
  press_in_frame(5, kKeyUp);
  press_in_frame(7, kKeyUp);      // the tabs ...
  press_in_frame(9, kKeyDown);    // ... and back: the list is rebuilt
  std::vector<int> rebuilt;
  at_frame(9, [&] { rebuilt.assign(victims_tag_state, victims_tag_state + victims_count); });
  press_in_frame(11, kKeyEscape);
  EXPECT_EQ(run(victims_screen), -1);
  EXPECT_EQ(badges, (std::vector<int>{2, 1}));
  EXPECT_EQ(tag_while_shown, 2);
  EXPECT_EQ(rebuilt, (std::vector<int>{2, 2}));
  EXPECT_EQ(saved_tag(2), 2);
  EXPECT_EQ(saved_tag(1), 2);
  EXPECT_EQ(saved_tag(7), 1);   // in the list but never looked at
}

// With chapter "title", the screen opens on tab 7 and leaves it there.
TEST_F(VictimsScreen, SoundsOnEntryAndLeaving) {
  chapter_name = L"title";
  const SoundHandle music = tone_in(kSoundMusic);
  const SoundHandle loop = tone_in(12);
  const SoundHandle voice = tone_in(kSoundMessageVoice);
  const SoundHandle quiet_voice = tone_in(kSoundCommandVoice);
  // Music and the message voice are playing before the screen starts; the command voice is not.
  sound_play_loop(kSoundMusic);
  sound_play_loop(kSoundMessageVoice);
  mark_start();
  bool voice_playing_inside = true;
  at_frame(1, [&] { voice_playing_inside = IsSoundPlaying(voice) == 1; });
  press_in_frame(30, kKeyEscape);
  // Log entries from before run are skipped, so only the screen's own events are listed.
  const std::size_t log_start = headless::SoundLog().size();
  EXPECT_EQ(run(victims_screen), -1);
  std::vector<std::string> ops;
  for (std::size_t i = log_start; i < headless::SoundLog().size(); ++i) {
    const headless::SoundEvent& e = headless::SoundLog()[i];
    const char* who = e.handle == music ? "music" : e.handle == loop ? "loop" : e.handle == voice ? "voice"
                      : e.handle == quiet_voice ? "quiet voice" : nullptr;
    // Events for other handles, and ops other than start, halt and volume, are left out.
    if (who == nullptr) continue;
    const char* op = e.op == headless::SoundEvent::Start ? " start " : e.op == headless::SoundEvent::Halt ? " halt"
                     : e.op == headless::SoundEvent::Volume ? " volume " : nullptr;
    if (op == nullptr) continue;
    std::string text = std::string(who) + op;
    if (e.op == headless::SoundEvent::Start) text += std::to_string(e.a) + "," + std::to_string(e.b);
    if (e.op == headless::SoundEvent::Volume) text += std::to_string(e.a);
    ops.push_back(text);
  }
  // The music is silenced and stays so; the screen's loop plays while it is open;
  // the voice playing on entry is held and then goes on from where it was.
  EXPECT_EQ(ops, (std::vector<std::string>{"music volume 0", "loop start 3,1", "voice halt", "quiet voice halt",
                                           "loop halt", "voice start 1,0"}));
  EXPECT_FALSE(voice_playing_inside);
  EXPECT_EQ(victims_tab, 7);
}

// The screen's texts and the "new" badge, read off the pictures it shows.  The
// font sheet and the screen's sheet are coded, so each glyph's first pixel names
// its character and each badge pixel its place on the sheet.
TEST_F(VictimsScreen, TextsAndTheNewBadgeStandInTheirPlaces) {
  // A coded sheet written before the screen loads it, so that each badge pixel can be traced to a
  // sheet position.
  dir.write("system_graphic/dead_list.png",
            support::png_bytes(support::PngKind::Rgba, 512, 376, support::coded_pixels(kSheetTag, 512, 376)));
  chapter_name = L"chap1";
  mark_start();
  std::vector<std::uint32_t> group_row, ben, dan;
  // Pictures are taken at frames 40, 80 and 124, each well after the key before it, so fades have
  // ended.
  at_frame(40, [&] { group_row = picture(); });
  press_in_frame(41, kKeyDown);     // the grid, on Ben (new), the middle column
  at_frame(80, [&] { ben = picture(); });   // the details have faded in
  press_in_frame(81, kKeyUp);
  press_in_frame(83, kKeyRight);    // "Forest": Dan, not collected
  press_in_frame(85, kKeyDown);
  at_frame(124, [&] { dan = picture(); });
  press_in_frame(125, kKeyEscape);
  EXPECT_EQ(run(victims_screen), -1);
  ASSERT_FALSE(dan.empty());

  // The rate line, opaque, at 576 - 11 x its length on row 450.
  EXPECT_EQ(text_at(group_row, 224, 450), L"Chapter 1 Acquisition Rate (2/3)");
  // Ben's tag is new: the badge, centred 6 pixels right of and above his label
  // (centred on 180 + 142 at row 192); Aoi's was seen before: none.
  EXPECT_EQ(at(group_row, 307 + 6 - 20, 192 - 6 - 8), support::coded_colour(kSheetTag, 352, 216));
  // The badge's corners at offsets -20,-8 and +19,+7 map to sheet pixels (352,216) and (391,231),
  // so it is a 40 × 16 piece of the sheet.
  EXPECT_EQ(at(group_row, 307 + 6 + 19, 192 - 6 + 7), support::coded_colour(kSheetTag, 391, 231));
  // Aoi's label starts at 127 (centre 142 - 15); no badge corner there, as her tag was already
  // seen.
  EXPECT_NE(at(group_row, 127 + 6 - 20, 192 - 6 - 8), support::coded_colour(kSheetTag, 352, 216));
  // No details on the group row.
  EXPECT_EQ(text_at(group_row, 48, 332), L"");
  // -1 means no glyph starts anywhere on row 410 from x 0.
  EXPECT_EQ(support::coded_text_start(group_row, kFontTag, 0, 410), -1);

  // Ben selected: his label opaque, his details, his chapter right-aligned to 598;
  // looked at, he has no badge any more.
  EXPECT_EQ(text_at(ben, 307, 181), L"Ben");
  const std::pair<int, const wchar_t*> details[] = {
      {332, L"School Teacher"}, {358, L"b1"}, {384, L"b2"}, {410, L"b3"}};
  for (const auto& [y, text] : details) EXPECT_EQ(text_at(ben, 48, y), text) << y;
  // The search starts at x 100, past the detail text at 48, to find where the chapter text begins.
  const int chapter_x = support::coded_text_start(ben, kFontTag, 100, 410);
  EXPECT_EQ(text_at(ben, chapter_x, 410), L"(Chapter 1)");
  // Right-aligned: start + 110 must be 598, so "(Chapter 1)" starts at 488.
  EXPECT_EQ(chapter_x + 11 * 10, 598);
  EXPECT_NE(at(ben, 307 + 6 - 20, 192 - 6 - 8), support::coded_colour(kSheetTag, 352, 216));
  EXPECT_EQ(text_at(ben, 224, 450), L"Chapter 1 Acquisition Rate (2/3)");

  // Dan, whose tag was never collected: "???" and only his chapter.
  EXPECT_EQ(text_at(dan, 0 + 142 - 15, 181), L"???");
  for (const auto& [y, text] : details) EXPECT_EQ(text_at(dan, 48, y), L"") << y;
  EXPECT_EQ(text_at(dan, 598 - 11 * 10, 410), L"(Chapter 1)");
}

TEST_F(VictimsScreen, AnEmptyListShowsNoGroupAndNoGrid) {
  // Both lines fall outside 1 to 99 and are dropped, leaving no victims in any chapter.
  write_victims({L"0:1\\School\\Zero\\Zed", L"200:1\\School\\Big\\Hal"});
  load_game();
  chapter_name = L"chap2";
  mark_start();
  std::vector<int> modes;
  press_in_frame(3, kKeyDown);
  at_frame(3, [&] { modes.push_back(victims_mode); });
  press_in_frame(5, kKeyRight);
  at_frame(5, [&] { modes.push_back(victims_group); });
  press_in_frame(7, kKeyUp);
  at_frame(7, [&] { modes.push_back(victims_mode); });
  press_in_frame(9, kKeyDown);
  at_frame(9, [&] { modes.push_back(victims_mode); });
  std::vector<std::uint32_t> shown;
  at_frame(40, [&] { shown = picture(); });
  press_in_frame(41, kKeyEscape);
  EXPECT_EQ(run(victims_screen), -1);
  // Down neither opens a grid nor leaves the group row, Right finds no group, Up reaches the tabs
  // and Down returns to the group row.
  EXPECT_EQ(modes, (std::vector<int>{0, 0, 2, 0}));
  EXPECT_EQ(text_at(shown, 265, 212), L"N/A");
  EXPECT_EQ(text_at(shown, 224, 450), L"Chapter 2 Acquisition Rate (0/0)");
  EXPECT_EQ(victims_groups, LineList{});
  EXPECT_EQ(victims_count, 0);
  EXPECT_EQ(victims_rate_text(), L"Chapter 2 Acquisition Rate (0/0)");
}

TEST_F(VictimsScreen, TheGridReachesOnlyTheFirstEighteen) {
  std::vector<std::wstring> lines;
  // 25 victims of chapter 4 in one group, Crowd.
  for (int n = 1; n <= 25; ++n) lines.push_back(std::to_wstring(n) + L":4\\Crowd\\H\\L");
  write_victims(lines);
  load_game();
  chapter_name = L"chap4";
  mark_start();
  int frame = 3;
  // The first Down enters the grid; the next six stop at row 5, as three columns × six rows hold
  // 18.
  for (int i = 0; i < 7; ++i, frame += 2) press_in_frame(frame, kKeyDown);
  // Entry is in column 1, so two Rights stop at column 2; selected = 5 × 3 + 2 = 17, the
  // eighteenth victim.
  for (int i = 0; i < 2; ++i, frame += 2) press_in_frame(frame, kKeyRight);
  int col = -1, row = -1, selected = -1, count = -1;
  at_frame(frame, [&] {
    col = victims_col;
    row = victims_row;
    selected = victims_selected;
    count = victims_count;
  });
  // Closing the window ends the run with 0 instead of -1.
  close_at_frame(frame);
  EXPECT_EQ(run(victims_screen), 0);
  EXPECT_EQ(count, 25);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(selected, 17);
}

TEST_F(VictimsScreen, CancelDuringTheFadeInTurnsTheCoverBack) {
  chapter_name = L"chap1";
  mark_start();
  // The cancel key held on the first frame is not read there.
  press_in_frame(1, kKeyEscape);
  // Escape at frame 5, still in the fade-in, sends the cover back, and the whole visit lasts 10
  // frames.
  press_in_frame(5, kKeyEscape);
  EXPECT_EQ(run(victims_screen), -1);
  EXPECT_EQ(frames_shown(), 10u);
}

TEST_F(VictimsScreen, ClosingTheWindowEndsTheProgramWithoutSaving) {
  chapter_name = L"chap1";
  // Byte copy of the progress file before the visit, compared after it.
  const std::string before = dir.read("save_data/game_data.dat");
  mark_start();
  press_in_frame(3, kKeyDown);   // looks at a new tag
  close_at_frame(4);
  EXPECT_EQ(run(victims_screen), 0);
  // The tag is marked seen in memory, yet the file is unchanged because no save follows a closed
  // window.
  EXPECT_EQ(name_tags[2], 2);
  EXPECT_EQ(dir.read("save_data/game_data.dat"), before);
}

TEST_F(VictimsScreen, FrameBoxAndSelectBarPieces) {
  write_image("system_graphic/face_waku_red.png", 128, 128);
  write_image("system_graphic/select_line_red.png", 32, 16);
  graph_load(61, L"system_graphic/select_line_red.png");
  // Sprites 100 to 108 are read back below, showing nine centred pieces with frames 800 to 808. A
  // scale of 256 leaves a piece at its own size, and 640 stretches it 2.5 times.
  place_frame_box(112, 320, 100);
  struct Piece {
    int frame, x, y, scale_x, scale_y;
    bool operator==(const Piece&) const = default;
  };
  std::vector<Piece> pieces;
  for (int n = 100; n < 109; ++n) {
    const Sprite* s = sprite(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags, kSpriteCentred);
    pieces.push_back({s->frame, s->x, s->y, s->scale_x, s->scale_y});
  }
  // The middle row is 320 - 112 - 48 = 160 pixels high: 64 pixels at scale 640.
  EXPECT_EQ(pieces, (std::vector<Piece>{{800, 48, 120, 256, 256},
                                        {801, 320, 120, 2048, 256},
                                        {802, 592, 120, 256, 256},
                                        {803, 48, 216, 256, 640},
                                        {804, 320, 216, 2048, 640},
                                        {805, 592, 216, 256, 640},
                                        {806, 48, 312, 256, 256},
                                        {807, 320, 312, 2048, 256},
                                        {808, 592, 312, 256, 256}}));
  // The middle piece is taken 32 pixels into the image and 64 pixels high.
  EXPECT_EQ(frames[804].src_x, 32);
  EXPECT_EQ(frames[804].height, 64);

  select_bar_x = 200;
  select_bar_y = 150;
  select_bar_width = 40;
  // Sprites 118 to 120 with frames 809 to 811. The middle piece is centred on select_bar_x with
  // scale 640, the right piece at 200 + 40 / 2 = 220, and the left at 176.
  place_select_bar();
  pieces.clear();
  for (int n = 118; n <= 120; ++n) pieces.push_back({sprite(n)->frame, sprite(n)->x, sprite(n)->y,
                                                     sprite(n)->scale_x, sprite(n)->scale_y});
  EXPECT_EQ(pieces, (std::vector<Piece>{{809, 176, 150, 256, 256}, {810, 200, 150, 640, 256},
                                        {811, 220, 150, 256, 256}}));
}

}  // namespace
