// The chapter's translated item names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/data/item_names.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "support/field_data_builders.h"
#include "support/temp_dir.h"

namespace {

// item_count and text_count size item_names and item_texts before the load. chapter becomes
// chapter_name, and file_present writes the same text into both the chapter folder and the data
// root. keys, values and valid are the expected results.
struct TranslatedCase {
  const char* what;
  int item_count;
  int text_count;
  const char* chapter;
  bool file_present;
  std::string file;
  LineList keys;
  LineList values;
  int valid;
};

TEST(TranslatedItems, ReadsKeyAndDescriptionPairs) {
  // Each string is one double-byte character whose trail byte is 0x5C. The loader must step over
  // whole characters so this byte is never taken as the key/description separator.
  const std::string hyou = "\x95\x5c";  // a double-byte character whose second byte is '\'
  const std::string so = "\x83\x5c";
  const std::vector<TranslatedCase> cases = {
      {"two items", 2, 2, "chapI", true, "0:Key\\A key\r\n1:Map\\Old\\paper\r\n",
       {L"0:Key", L"1:Map"}, {L"A key", L"Old\\paper"}, 1},
      {"one line short", 3, 3, "chapI", true, "0:Key\\A key\n1:Map\\Paper\n",
       {L"0:Key", L"1:Map"}, {L"A key", L"Paper"}, 0},
      {"last line without a line feed", 2, 2, "chapI", true, "0:a\\x\n1:b\\y\r",
       {L"0:a", L"1:b"}, {L"x", L"y"}, 1},
      {"line without a backslash joins the next", 2, 2, "chapI", true, "0:a\n1:b\\y\n",
       {L"0:a\n1:b"}, {L"y"}, 0},
      {"trail byte 0x5C stays inside its character", 1, 1, "chapI", true,
       "0:" + hyou + so + "\\" + hyou + "\n", {L"0:表ソ"}, {L"表"}, 1},
      {"empty value", 1, 1, "chapI", true, "0:a\\\n", {L"0:a"}, {L""}, 1},
      {"item lists of different lengths", 2, 3, "chapI", true, "0:a\\x\n1:b\\y\n", {}, {}, 0},
      {"no item names", 0, 0, "chapI", true, "0:a\\x\n", {}, {}, 0},
      {"missing file", 1, 1, "chapI", false, "", {}, {}, 0},
      {"empty file", 1, 1, "chapI", true, "", {}, {}, 0},
      {"no chapter reads nothing", 1, 1, "", true, "0:a\\x\n", {}, {}, 0},
  };
  // Each case gets a fresh temporary folder, so a file from an earlier case is never found.
  for (const TranslatedCase& c : cases) {
    support::TempDir dir;
    if (c.file_present) {
      dir.write(std::string(c.chapter) + "/itemlist_translated.lst", c.file);
      // The copy at the data root lets the "no chapter" case show that an empty chapter name does
      // not fall back to the root file.
      dir.write("itemlist_translated.lst", c.file);
    }
    // The chapter is widened one char at a time, which holds only for the ASCII names these cases
    // use.
    chapter_name = std::wstring(c.chapter, c.chapter + std::char_traits<char>::length(c.chapter));
    item_names.assign(c.item_count, L"n");
    item_texts.assign(c.text_count, L"t");
    // The stale key and a valid flag of 1 are seeded so every failing case proves the load clears
    // the keys and drops the flag instead of keeping them. In the "two items" case only the first
    // backslash splits, so the value keeps "Old\paper". A line with no backslash joins the next
    // one with a line feed.
    translated_item_keys = {L"stale"};
    translated_items_valid = 1;

    load_translated_item_list();
    EXPECT_EQ(translated_item_keys, c.keys) << c.what;
    EXPECT_EQ(translated_item_values, c.values) << c.what;
    EXPECT_EQ(translated_items_valid, c.valid) << c.what;
  }
}

}  // namespace
