// The flag, item and HP commands, run from script files through whole frames.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "field/script/main_loop_script_fixture.h"
#include "platform/headless.h"
#include "state/field_state.h"
#include "state/screens_state.h"
#include "runtime/sound.h"
#include "support/ogg_writer.h"

namespace {

// A line that the interpreter skips: every test page ends with it, since a page
// of a single command line ends before running it.
const std::wstring kFiller = L"note:end of the test page";

// Runs flag, item and HP lines to the end of a page, against an item table whose rows are bound to
// flags.
class FlagCommands : public MainLoopScriptTest {
 protected:
  void SetUp() override {
    MainLoopScriptTest::SetUp();
    // Rows 0 and 1 share flag 40, row 2 is flag 41, row 3 (flag 42) has an empty
    // name, and row 10 (flag 43) lies past the end of the short name list.
    item_table[0].flag = 40;
    item_table[1].flag = 40;
    item_table[2].flag = 41;
    item_table[3].flag = 42;
    item_table[10].flag = 43;
    // Every other row gets flag 600, which no case sets, so only rows 0 to 3 and row 10 ever take
    // part.
    for (int row = 11; row < kItemCount; ++row) item_table[row].flag = 600;
    // The name is the text after the first colon of its row's entry. Row 3 has an empty name, and
    // row 10 has no entry.
    item_names = {L"0:Key", L"1:Lamp", L"2:Old coin: silver", L"3:"};
  }

  // Appends the filler line, so that the last real command is run before the page ends.
  void run_lines(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> page = lines;
    page.push_back(kFiller);
    start_page(page);
    run_page();
  }
};

// One flag line and its effect on the flags, the inventory and the party item lists.
struct FlagCase {
  const char* what;
  std::vector<std::wstring> lines;
  // Before the page.
  int party;
  LineList held;
  std::map<int, LineList> party_held;
  std::map<int, int> flags_before;
  // After it.
  std::map<int, int> flags_after;
  LineList inventory_after;
  // Lists absent from the map are expected to be empty after the page.
  std::map<int, LineList> party_after;  // lists not named stay empty
};

// ON adds each named row to the inventory, and also to the current set's list when one exists for
// it. Names already held are skipped. OFF removes the first copy of each name everywhere, and
// flags outside 0 to 511 are ignored.
TEST_F(FlagCommands, FlagSetsOneFlagAndKeepsTheItemListsInStep) {
  const std::vector<FlagCase> cases = {
      {"number with a comment, ON", {L"flag:12:the door,ON"}, 0, {}, {}, {}, {{12, 1}}, {}, {}},
      {"lower-case on", {L"flag:12,on"}, 0, {}, {}, {}, {{12, 1}}, {}, {}},
      {"mixed-case On, Japanese word", {L"フラグ:12,On"}, 0, {}, {}, {}, {{12, 1}}, {}, {}},
      {"OFF", {L"flag:12,OFF"}, 0, {}, {}, {{12, 1}}, {{12, 0}}, {}, {}},
      {"neither ON nor OFF", {L"flag:12,yes"}, 0, {}, {}, {{12, 7}}, {{12, 7}}, {}, {}},
      {"full-width ON is neither", {L"flag:12,ＯＮ"}, 0, {}, {}, {}, {{12, 0}}, {}, {}},
      {"two rows of one flag join in row order", {L"flag:40,ON"}, 0, {}, {}, {}, {{40, 1}},
       {L"Key", L"Lamp"}, {}},
      {"the name is the text after the first colon", {L"flag:41,ON"}, 0, {}, {}, {}, {{41, 1}},
       {L"Old coin: silver"}, {}},
      {"a held name is not added again, nor to the set's list", {L"flag:40,ON"}, 2, {L"Key"}, {}, {},
       {{40, 1}}, {L"Key", L"Lamp"}, {{2, {L"Lamp"}}}},
      {"set 4 gets its own copy", {L"flag:41,ON"}, 4, {}, {}, {}, {{41, 1}}, {L"Old coin: silver"},
       {{4, {L"Old coin: silver"}}}},
      {"set 5 has no list: the inventory only", {L"flag:41,ON"}, 5, {}, {}, {}, {{41, 1}},
       {L"Old coin: silver"}, {}},
      {"an empty name is never added", {L"flag:42,ON"}, 1, {}, {}, {}, {{42, 1}}, {}, {}},
      {"a row past the end of the name list has an empty name", {L"flag:43,ON"}, 1, {}, {}, {}, {{43, 1}},
       {}, {}},
      {"OFF removes the first copy from the inventory and from all five lists", {L"flag:40,OFF"}, 3,
       {L"Lamp", L"Key", L"Coin", L"Key"},
       {{0, {L"Key"}}, {1, {L"Lamp", L"Key"}}, {3, {L"Key", L"Key"}}, {4, {L"Coin"}}}, {{40, 1}},
       {{40, 0}}, {L"Coin", L"Key"}, {{3, {L"Key"}}, {4, {L"Coin"}}}},
      {"OFF of a flag that was off still removes its items", {L"flag:41,off"}, 0,
       {L"Old coin: silver"}, {}, {}, {{41, 0}}, {}, {}},
      {"flag 512 changes nothing", {L"flag:512,ON"}, 1, {L"Key"}, {}, {{0, 5}, {511, 6}},
       {{0, 5}, {511, 6}}, {L"Key"}, {}},
      {"flag -1 changes nothing", {L"flag:-1,OFF"}, 0, {}, {}, {{0, 5}}, {{0, 5}}, {}, {}},
      {"a large flag number changes nothing", {L"flag:99999999999,ON"}, 0, {}, {}, {}, {{511, 0}}, {},
       {}},
      {"flag 511 is the last flag", {L"flag:511,ON"}, 0, {}, {}, {}, {{511, 1}}, {}, {}},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears every flag and every party list, so that nothing carries over from the previous case.
    for (auto& f : flags) f = 0;
    for (LineList& list : party_inventories) list.clear();
    party_set = c.party;
    inventory = c.held;
    for (const auto& [k, list] : c.party_held) party_inventories[k] = list;
    for (const auto& [n, v] : c.flags_before) flags[n] = v;
    run_lines(c.lines);
    for (const auto& [n, v] : c.flags_after) EXPECT_EQ(flags[n], v) << "flag " << n;
    EXPECT_EQ(inventory, c.inventory_after);
    for (int k = 0; k < kPartyListCount; ++k) {
      const auto it = c.party_after.find(k);
      // Checks every list, so an item added to the wrong set's list is caught.
      EXPECT_EQ(party_inventories[k], it == c.party_after.end() ? LineList{} : it->second) << "list " << k;
    }
  }
}

// getitem plays the jingle whether its switch is ON, OFF or another word. It adds items on ON,
// removes them on OFF, and leaves them otherwise.
TEST_F(FlagCommands, GetItemPlaysTheJingleWhateverTheSwitch) {
  dir.write("BGM/MOTH-PC-005.ogg", support::EncodeOggTone(support::OggTone{}));
  struct Case {
    std::wstring line;
    LineList held_before, held_after;
  };
  const std::vector<Case> cases = {
      {L"getitem:40,ON", {}, {L"Key", L"Lamp"}},
      {L"アイテム取得:40,OFF", {L"Key", L"Lamp"}, {}},
      {L"getitem:40,maybe", {L"Key"}, {L"Key"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    inventory = c.held_before;
    // Reset so that an active value of 1 proves that this line started the jingle.
    jingle_state = JingleState{};
    // Counted before the line, because loads from earlier cases remain in the log.
    const int loads_before = loads_of(L"BGM/MOTH-PC-005.ogg");
    run_lines({c.line});
    EXPECT_EQ(inventory, c.held_after);
    EXPECT_EQ(jingle_state.active, 1);
    EXPECT_EQ(loads_of(L"BGM/MOTH-PC-005.ogg"), loads_before + 1);
    EXPECT_EQ(starts(sound_slots[kSoundJingle].handle), 1);
  }
}

// The range is clipped to 0 to 511 with no overflow at the extremes, and a first number above the
// last does nothing. Flags set this way never add items.
TEST_F(FlagCommands, TripFlagsWalksOnlyTheFlagsOfItsRange) {
  struct Case {
    const char* what;
    std::wstring line;
    std::vector<int> set;        // flags that end up 1 (all others 0)
    int preset_value;            // every flag before the page
  };
  const std::vector<Case> cases = {
      {"10 to 12 ON", L"tripflags:10,12,ON", {10, 11, 12}, 0},
      {"item flags do not add items", L"フラグ一括編集:39,41,on", {39, 40, 41}, 0},
      {"first above last does nothing", L"tripflags:12,10,ON", {}, 0},
      {"one flag", L"tripflags:7,7,ON", {7}, 0},
      {"a range starting below 0", L"tripflags:-5,2,ON", {0, 1, 2}, 0},
      {"a range ending at the largest number", L"tripflags:509,2147483647,ON", {509, 510, 511}, 0},
      {"a range wholly outside", L"tripflags:512,2147483647,ON", {}, 0},
      {"a range wholly below", L"tripflags:-2147483648,-1,ON", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& f : flags) f = c.preset_value;
    inventory.clear();
    run_lines({c.line});
    std::vector<int> on;
    // Collects every flag that ends at 1, so a flag set outside the range also fails the case.
    for (int n = 0; n < kFlagCount; ++n)
      if (flags[n] == 1) on.push_back(n);
    EXPECT_EQ(on, c.set);
    EXPECT_EQ(inventory, LineList{});
  }
  // OFF clears, a word that is neither leaves the flags.
  for (auto& f : flags) f = 1;
  run_lines({L"tripflags:0,510,OFF"});
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[510], 0);
  EXPECT_EQ(flags[511], 1);
  run_lines({L"tripflags:0,511,yes"});
  EXPECT_EQ(flags[5], 0);
  EXPECT_EQ(flags[511], 1);
}

// raise adds and lower subtracts; any other or missing word sets the value. The result is held
// between 0 and 30, so 10 with sethp:99 gives 30. The extreme values clamp without overflow, for
// example 20 minus -2147483648 gives 30.
TEST_F(FlagCommands, SetHpChangesAndHoldsTheHitPoints) {
  struct Case {
    int before;
    std::wstring line;
    int after;
  };
  const std::vector<Case> cases = {
      {20, L"sethp:50,raise", 30},
      {20, L"sethp:50,lower", 0},
      {20, L"sethp:7", 7},
      {20, L"sethp:7,", 7},
      {20, L"sethp:7,Raise", 7},            // any other word sets
      {20, L"sethp:-5,lower", 25},
      {5, L"ＨＰ:3,増やす", 8},
      {5, L"ＨＰ:3,減らす", 2},
      {10, L"sethp:99", 30},
      {10, L"sethp:-4", 0},
      {20, L"sethp:2147483647,raise", 30},  // no overflow on the way
      {20, L"sethp:-2147483648,lower", 30},
      {20, L"sethp:2147483647,lower", 0},
      {20, L"sethp:-2147483648,raise", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    hp = c.before;
    run_lines({c.line});
    EXPECT_EQ(hp, c.after);
  }
}

// A new tag is stored as 1 and queued once. A tag already at 2 keeps that value and is not queued.
// Every accepted line writes the progress file, and tags outside 0 to 99 neither change nor write.
TEST_F(FlagCommands, NameTagsAreRecordedAndQueuedOnceAndWrittenEveryTime) {
  struct Case {
    const char* what;
    std::vector<std::wstring> lines;
    std::map<int, int> tags_before, tags_after;
    std::vector<int> queued;
    int writes;
  };
  const std::vector<Case> cases = {
      {"first time", {L"getnametag:7"}, {}, {{7, 1}}, {7}, 1},
      {"twice: one notice, two writes", {L"getnametag:7", L"名札取得:7"}, {}, {{7, 1}}, {7}, 2},
      {"already shown on the victims screen", {L"getnametag:3"}, {{3, 2}}, {{3, 2}}, {}, 1},
      {"two tags queue in order", {L"getnametag:9", L"getnametag:5"}, {}, {{9, 1}, {5, 1}}, {9, 5}, 2},
      {"tag 0 and tag 99", {L"getnametag:0", L"getnametag:99"}, {}, {{0, 1}, {99, 1}}, {0, 99}, 2},
      {"outside the table: ignored", {L"getnametag:100", L"getnametag:-1"}, {}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& t : name_tags) t = 0;
    nametag_notice_queue.clear();
    // A notice on show: the field pass takes no number from the queue meanwhile.
    nametag_notice_active = 1;
    nametag_notice_timer = 0;
    for (const auto& [n, v] : c.tags_before) name_tags[n] = v;
    std::vector<std::wstring> page = c.lines;
    page.push_back(kFiller);
    start_page(page);
    // Each write of the progress file holds the tags as they are after the line.
    int writes = 0;
    // Runs one frame at a time until the page ends, with kMaxFrames as the cap. An empty file
    // means nothing was written in that frame.
    while (event_running == 1 && frame < kMaxFrames) {
      frames(1);
      const std::string file = take_file("save_data/game_data.dat");
      if (file.empty()) continue;
      ++writes;
      for (int n = 0; n < kNameTagCount; ++n)
        EXPECT_EQ(file_word(file, offsetof(GameData, name_tags), n), name_tags[n]) << "tag " << n;
    }
    EXPECT_EQ(writes, c.writes);
    std::map<int, int> tags;
    for (int n = 0; n < kNameTagCount; ++n)
      if (name_tags[n] != 0) tags[n] = name_tags[n];
    EXPECT_EQ(tags, c.tags_after);
    // Notices must be queued in the order the lines ran.
    EXPECT_EQ(std::vector<int>(nametag_notice_queue.begin(), nametag_notice_queue.end()), c.queued);
  }
}

}  // namespace
