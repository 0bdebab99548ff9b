// Achievements and statistics reported to the local store from the progress
// tables, and the calls a report makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "state/screens_state.h"
#include "support/temp_dir.h"

namespace {

// Statistics are listed in the order stats() returns them, which is also the order of the expected
// vectors.
const char* const kStatNames[6] = {"STAT_ALLENDINGS1",    "STAT_ALLENDINGS2",   "STAT_ALLENDINGS3",
                                   "STAT_ALLENDINGS4",    "STAT_ALLENDINGSFULL", "STAT_COMPLETIONIST"};

// Passes every call on to the local store, noting it; chosen statistic reads fail.
class RecordingStore : public StoreUserStats {
 public:
  // Each call is recorded as its name followed by its arguments, in the order made. Fetches are
  // not recorded.
  std::vector<std::string> calls;
  // Reads of these statistics return false without reaching the store.
  std::set<std::string> failing_reads;

  bool FetchCurrentStats() override { return SteamUserStats()->FetchCurrentStats(); }
  bool ReadIntStat(const char* name, std::int32_t* value) override {
    calls.push_back(std::string("ReadIntStat ") + name);
    if (failing_reads.count(name)) return false;
    return SteamUserStats()->ReadIntStat(name, value);
  }
  bool WriteIntStat(const char* name, std::int32_t value) override {
    calls.push_back(std::string("WriteIntStat ") + name + " " + std::to_string(value));
    return SteamUserStats()->WriteIntStat(name, value);
  }
  bool ReadAchievementState(const char* name, bool* achieved) override {
    calls.push_back(std::string("ReadAchievementState ") + name);
    return SteamUserStats()->ReadAchievementState(name, achieved);
  }
  bool GrantAchievement(const char* name) override {
    calls.push_back(std::string("GrantAchievement ") + name);
    return SteamUserStats()->GrantAchievement(name);
  }
  bool CommitStats() override {
    calls.push_back("CommitStats");
    return SteamUserStats()->CommitStats();
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

// The lambda installed by record() reaches the test's store through this pointer instead of
// capturing it.
RecordingStore* recording = nullptr;

class Achievements : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_screens_state();
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_TRUE(SteamUserStats()->FetchCurrentStats());
    SteamAPI_RunCallbacks();
  }
  void TearDown() override {
    // Restoring the real store accessor keeps later tests from reaching a destroyed recorder.
    achievement_store = SteamUserStats;
    recording = nullptr;
    reset_screens_state();
    headless::Reset();
  }
  void record() {
    recording = &store_;
    achievement_store = [] { return static_cast<StoreUserStats*>(recording); };
  }

  support::TempDir dir_;
  RecordingStore store_;
};

// These reads go to the store directly, not through the recorder, so checking the results adds no
// recorded calls.
std::set<std::string> unlocked() {
  std::set<std::string> out;
  for (const char* name : achievement_names) {
    bool achieved = false;
    EXPECT_TRUE(SteamUserStats()->ReadAchievementState(name, &achieved)) << name;
    if (achieved) out.insert(name);
  }
  return out;
}

std::vector<std::int32_t> stats() {
  std::vector<std::int32_t> out;
  for (const char* name : kStatNames) {
    // -99 stays in place if a read fails, so a failed read cannot pass as 0.
    std::int32_t value = -99;
    EXPECT_TRUE(SteamUserStats()->ReadIntStat(name, &value)) << name;
    out.push_back(value);
  }
  return out;
}

}  // namespace

TEST_F(Achievements, ConditionsAgainstTheStore) {
  struct Case {
    const char* what;
    std::vector<int> endings_set;   // entries set to 1
    int name_tag_count;
    std::set<std::string> want;
    std::vector<std::int32_t> want_stats;
  };
  std::vector<int> every_block;
  for (int i = 0; i < 90; ++i) every_block.push_back(i);
  // The first 17 names. Setting every counted entry never unlocks the 18th.
  const std::set<std::string> all_but_last(achievement_names, achievement_names + 17);
  const Case cases[] = {
      {"chapter 1 count capped", {0, 1, 2, 5}, 0, {"CLEARCHAPTER1", "ALLENDINGS1"}, {3, 0, 0, 0, 3, 3}},
      {"chapter 1 two endings", {1, 2}, 0, {}, {2, 0, 0, 0, 2, 2}},
      {"loop ending alone", {47}, 0, {"CLEARCHAPTER5LOOP"}, {0, 0, 0, 0, 1, 1}},
      {"chapter 5 true and alternative", {40, 41}, 0, {"CLEARCHAPTER5TRUE", "CLEARCHAPTER5ALT"}, {0, 0, 0, 0, 2, 2}},
      {"chapters 2 to 4 full",
       {10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34, 35},
       0,
       {"CLEARCHAPTER2", "CLEARCHAPTER3", "CLEARCHAPTER4", "ALLENDINGS2", "ALLENDINGS3", "ALLENDINGS4"},
       {0, 5, 5, 6, 16, 16}},
      {"extras", {50, 80, 85}, 0, {"CLEAREXTRA1", "CLEAREXTRA4"}, {0, 0, 0, 0, 2, 2}},
      {"entries 90-99, after the extra-preview block, are not counted", {90, 95}, 0, {}, {0, 0, 0, 0, 0, 0}},
      {"name tags alone", {}, 100, {}, {0, 0, 0, 0, 0, 84}},
      {"everything", every_block, 84, all_but_last, {3, 5, 5, 6, 33, 117}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir fresh;   // an empty store for each case
    // Fetching again after the fresh directory makes the store start empty for this case.
    ASSERT_TRUE(SteamUserStats()->FetchCurrentStats());
    SteamAPI_RunCallbacks();
    reset_screens_state();
    for (int e : c.endings_set) endings[e] = 1;
    // Each tag gets 1 or 2, both positive, so every tag counts.
    for (int t = 0; t < c.name_tag_count; ++t) name_tags[t] = 1 + t % 2;
    update_achievements();
    EXPECT_EQ(unlocked(), c.want);
    EXPECT_EQ(stats(), c.want_stats);
  }
}

TEST_F(Achievements, OnlyPositiveEntriesCount) {
  endings[0] = 2;
  endings[1] = -1;
  endings[2] = 7;
  endings[3] = 0;
  name_tags[0] = -2;
  name_tags[1] = 2;
  update_achievements();
  EXPECT_EQ(unlocked(), std::set<std::string>{"CLEARCHAPTER1"});
  // Entries 0 and 2 count because their values are positive, while -1 and 0 do not. The
  // completionist statistic is the 2 endings plus the one positive tag, 3.
  EXPECT_EQ(stats(), (std::vector<std::int32_t>{2, 0, 0, 0, 2, 3}));
}

TEST_F(Achievements, ARecountNeverLowersAStatisticOrTakesAnAchievementBack) {
  ASSERT_TRUE(SteamUserStats()->GrantAchievement("CLEARCHAPTER1"));
  ASSERT_TRUE(SteamUserStats()->WriteIntStat("STAT_ALLENDINGS1", 3));
  ASSERT_TRUE(SteamUserStats()->WriteIntStat("STAT_COMPLETIONIST", 50));
  endings[10] = 1;   // less progress than before (the progress file was deleted)
  record();
  update_achievements();
  // The earlier grant stays and the new chapter 2 grant is added.
  EXPECT_EQ(unlocked(), (std::set<std::string>{"CLEARCHAPTER1", "CLEARCHAPTER2"}));
  // Stored values above the recount, 3 and 50, are kept without any write.
  EXPECT_EQ(stats(), (std::vector<std::int32_t>{3, 1, 0, 0, 1, 50}));
  EXPECT_EQ(store_.count("WriteIntStat STAT_ALLENDINGS1"), 0);
  EXPECT_EQ(store_.count("WriteIntStat STAT_COMPLETIONIST"), 0);
}

// Every holding condition is reported again with seventeen state reads after its
// own and a commit; a final commit ends the report.
TEST_F(Achievements, CallsOfTwoReportsInARow) {
  endings[0] = endings[1] = endings[2] = 1;   // CLEARCHAPTER1 and ALLENDINGS1 hold
  record();
  update_achievements();
  EXPECT_EQ(store_.count("GrantAchievement"), 2);
  store_.calls.clear();
  update_achievements();
  EXPECT_EQ(store_.count("GrantAchievement"), 0);
  // Both holding conditions are already granted, so nothing is granted. Each still makes 1 + 17
  // state reads.
  EXPECT_EQ(store_.count("ReadAchievementState"), 2 * 18);
  EXPECT_EQ(store_.count("CommitStats"), 2 + 1);
  // Each of the six statistics is read once. Their values equal what is stored, so nothing is
  // written.
  EXPECT_EQ(store_.count("ReadIntStat"), 6);
  EXPECT_EQ(store_.count("WriteIntStat"), 0);
  EXPECT_EQ(store_.calls.back(), "CommitStats");
  EXPECT_EQ(store_.count("ReadAchievementState ALLACHIEVEMENTS"), 0);
  // The first condition's calls, in order.
  std::vector<std::string> first(store_.calls.begin(), store_.calls.begin() + 19);
  std::vector<std::string> want = {"ReadAchievementState CLEARCHAPTER1"};
  for (int i = 0; i < 17; ++i) want.push_back(std::string("ReadAchievementState ") + achievement_names[i]);
  want.push_back("CommitStats");
  EXPECT_EQ(first, want);
}

// A statistic whose read fails is left alone, never compared with what the read
// before it left behind (0 here, which would write 2 over the stored 5).
TEST_F(Achievements, AFailedStatisticReadWritesNothing) {
  ASSERT_TRUE(SteamUserStats()->WriteIntStat("STAT_ALLENDINGS2", 5));
  ASSERT_TRUE(SteamUserStats()->WriteIntStat("STAT_ALLENDINGS4", 1));
  endings[10] = endings[11] = 1;   // chapter 2 count 2, below the stored 5
  endings[30] = endings[31] = 1;   // chapter 4 count 2, above the stored 1
  store_.failing_reads = {"STAT_ALLENDINGS2", "STAT_ALLENDINGS3"};
  record();
  update_achievements();
  EXPECT_EQ(store_.count("WriteIntStat STAT_ALLENDINGS2"), 0);
  EXPECT_EQ(store_.count("WriteIntStat STAT_ALLENDINGS3"), 0);
  // The fourth statistic rises from 1 to 2. The second keeps its stored 5 because its failed read
  // stopped any write.
  EXPECT_EQ(stats(), (std::vector<std::int32_t>{0, 5, 0, 2, 4, 4}));
}

TEST_F(Achievements, UnlockAchievementOutsideTheTableDoesNothing) {
  record();
  // Indices 17, -1 and 18 produce no store call of any kind.
  unlock_achievement(17);
  unlock_achievement(-1);
  unlock_achievement(18);
  EXPECT_EQ(store_.calls, std::vector<std::string>{});
}
