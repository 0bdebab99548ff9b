// Starting an event page: its lines are found in the map's script file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "support/temp_dir.h"

namespace {

// A script file's lines, the page and event asked for, and the script_lines expected afterwards.
struct PageCase {
  const char* what;
  LineList file;
  int page, event;
  LineList expected;
};

TEST(ScriptPages, CopiesTheFirstMatchingBlock) {
  // A header must read exactly SCRIPT<event>,<page> with no leading zero or blank; the first
  // matching header wins even when its block is empty, which gives the fallback "end","END"; a
  // block without END_SCRIPT runs to the file's end, taking later headers as lines, and a found
  // block gets "END" appended.
  const std::vector<PageCase> cases = {
      {"two lines", {L"SCRIPT3,0", L"a:1", L"b:2", L"END_SCRIPT"}, 0, 3, {L"a:1", L"b:2", L"END"}},
      {"leading zero never matches", {L"SCRIPT03,0", L"a", L"END_SCRIPT"}, 0, 3, {L"end", L"END"}},
      {"blank after the comma", {L"SCRIPT3, 0", L"a", L"END_SCRIPT"}, 0, 3, {L"end", L"END"}},
      {"trailing blank", {L"SCRIPT3,0 ", L"a", L"END_SCRIPT"}, 0, 3, {L"end", L"END"}},
      {"event and page in order", {L"SCRIPT0,3", L"a", L"END_SCRIPT"}, 0, 3, {L"end", L"END"}},
      {"empty block", {L"SCRIPT3,0", L"END_SCRIPT", L"SCRIPT3,0", L"x"}, 0, 3, {L"end", L"END"}},
      {"duplicate block: the first counts",
       {L"SCRIPT3,1", L"first", L"END_SCRIPT", L"SCRIPT3,1", L"second", L"END_SCRIPT"}, 1, 3,
       {L"first", L"END"}},
      {"missing END_SCRIPT runs to the end",
       {L"comment", L"SCRIPT12,9", L"x", L"SCRIPT12,8", L"y"}, 9, 12,
       {L"x", L"SCRIPT12,8", L"y", L"END"}},
      {"one command line", {L"SCRIPT1,0", L"se:door", L"END_SCRIPT"}, 0, 1, {L"se:door", L"END"}},
      {"lines outside blocks are ignored", {L"a", L"END_SCRIPT", L"SCRIPT1,0"}, 1, 1,
       {L"end", L"END"}},
      {"no file lines", {}, 0, 1, {L"end", L"END"}},
  };
  for (const PageCase& c : cases) {
    // current_map is 6 so that script_map is shown to come from it.
    current_map = 6;
    script_map_lines = c.file;
    script_lines = {L"old"};
    load_event_page_script(c.page, c.event);
    EXPECT_EQ(script_lines, c.expected) << c.what;
    EXPECT_EQ(script_map, 6);
    EXPECT_EQ(script_event, c.event);
    EXPECT_EQ(script_page, c.page);
  }
}

TEST(ScriptPages, MissingScriptFileGivesEmptyPages) {
  support::TempDir dir;
  script_map_lines.clear();
  // The folder has no such file yet, so the read leaves the list empty and the page falls back to
  // "end","END".
  read_text_lines(L"chapS/SCRIPT_MAP2.dat", script_map_lines);
  load_event_page_script(0, 1);
  EXPECT_EQ(script_lines, (LineList{L"end", L"END"}));

  // read_text_lines converts the file's multibyte bytes to wide text, and the found block then
  // gets "END" after it.
  dir.write("chapS/SCRIPT_MAP2.dat", "SCRIPT1,0\r\nmsg:\x82\xa0\r\nEND_SCRIPT\r\n");
  script_map_lines.clear();
  read_text_lines(L"chapS/SCRIPT_MAP2.dat", script_map_lines);
  load_event_page_script(0, 1);
  EXPECT_EQ(script_lines, (LineList{L"msg:あ", L"END"}));
}

}  // namespace
