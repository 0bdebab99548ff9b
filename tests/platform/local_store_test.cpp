// The local store: achievements and statistics kept beside the settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// Brings the store to the state where it answers: init, request the fetch, then deliver it through
// SteamAPI_RunCallbacks. A failed ASSERT here returns only from this helper.
void start_store() {
  ASSERT_TRUE(SteamAPI_Init());
  ASSERT_TRUE(SteamUserStats()->FetchCurrentStats());
  SteamAPI_RunCallbacks();
}

TEST(LocalStore, AnswersOnlyAfterTheFetchIsDelivered) {
  // The store file is looked for in this temporary folder; dir.exists and dir.read check it.
  support::TempDir dir;
  StoreUserStats* stats = SteamUserStats();
  ASSERT_NE(stats, nullptr);
  EXPECT_FALSE(stats->FetchCurrentStats());   // before SteamAPI_Init
  ASSERT_TRUE(SteamAPI_Init());
  ASSERT_TRUE(stats->FetchCurrentStats());
  // The out values start at non-default values so the checks can see they stay untouched until the
  // fetch is delivered.
  bool achieved = true;
  std::int32_t value = 77;
  EXPECT_FALSE(stats->ReadAchievementState("CLEARCHAPTER1", &achieved));
  EXPECT_FALSE(stats->ReadIntStat("STAT_ALLENDINGS1", &value));
  EXPECT_FALSE(stats->GrantAchievement("CLEARCHAPTER1"));
  EXPECT_FALSE(stats->CommitStats());
  EXPECT_TRUE(achieved);
  EXPECT_EQ(value, 77);
  // Delivering the fetch with no store file makes known achievements read false and stats read 0.
  SteamAPI_RunCallbacks();
  EXPECT_TRUE(stats->ReadAchievementState("CLEARCHAPTER1", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(stats->ReadIntStat("STAT_ALLENDINGS1", &value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(dir.exists("nightmoth_store.ini"));   // nothing written before a commit
}

TEST(LocalStore, UnknownNamesFailWithoutTouchingTheOutValue) {
  support::TempDir dir;
  start_store();
  StoreUserStats* stats = SteamUserStats();
  bool achieved = true;
  std::int32_t value = 33;
  // Names match exactly. Lower case, a STAT_ prefix on an achievement name, an empty name and a
  // trailing space are all unknown.
  for (const char* name : {"clearchapter1", "STAT_CLEARCHAPTER1", "", "ALLENDINGS1 "}) {
    EXPECT_FALSE(stats->ReadAchievementState(name, &achieved));
    EXPECT_FALSE(stats->GrantAchievement(name));
  }
  // Stat names need the STAT_ prefix, in upper case, followed by a known name.
  for (const char* name : {"ALLENDINGS1", "STAT_allendings1", "STAT_"}) {
    EXPECT_FALSE(stats->ReadIntStat(name, &value));
    EXPECT_FALSE(stats->WriteIntStat(name, 5));
  }
  // A null name fails as well.
  EXPECT_FALSE(stats->ReadIntStat(nullptr, &value));
  EXPECT_TRUE(achieved);
  EXPECT_EQ(value, 33);
}

TEST(LocalStore, CommittedStateSurvivesARestart) {
  support::TempDir dir;
  start_store();
  StoreUserStats* stats = SteamUserStats();
  EXPECT_TRUE(stats->GrantAchievement("CLEARCHAPTER5LOOP"));
  EXPECT_TRUE(stats->GrantAchievement("ALLACHIEVEMENTS"));
  EXPECT_TRUE(stats->WriteIntStat("STAT_COMPLETIONIST", 117));
  // Stats accept any int32, negatives included.
  EXPECT_TRUE(stats->WriteIntStat("STAT_ALLENDINGS2", -4));
  bool achieved = false;
  EXPECT_TRUE(stats->ReadAchievementState("CLEARCHAPTER5LOOP", &achieved));
  EXPECT_TRUE(achieved);                          // reads see changes before the commit
  EXPECT_TRUE(stats->CommitStats());
  EXPECT_FALSE(dir.exists("nightmoth_store.ini.tmp"));
  std::string committed = dir.read("nightmoth_store.ini");
  EXPECT_NE(committed.find("CLEARCHAPTER5LOOP=1\n"), std::string::npos);
  EXPECT_NE(committed.find("STAT_COMPLETIONIST=117\n"), std::string::npos);
  // A commit with nothing new does not write (the marker stays).
  dir.write("nightmoth_store.ini", committed + "# marker\n");
  EXPECT_TRUE(stats->GrantAchievement("CLEARCHAPTER5LOOP"));
  EXPECT_TRUE(stats->WriteIntStat("STAT_COMPLETIONIST", 117));
  EXPECT_TRUE(stats->CommitStats());
  // The file still carries the marker, so the second commit did not rewrite it.
  EXPECT_EQ(dir.read("nightmoth_store.ini"), committed + "# marker\n");
  // Restores the committed file for the restart part.
  dir.write("nightmoth_store.ini", committed);

  // Uncommitted changes are lost when the process ends; the next start reads the file.
  EXPECT_TRUE(stats->GrantAchievement("CLEARCHAPTER1"));
  // After Reset the store is unfetched again, so reads fail until start_store reloads the file.
  headless::Reset();
  EXPECT_FALSE(stats->ReadAchievementState("CLEARCHAPTER5LOOP", &achieved));
  start_store();
  std::int32_t value = 0;
  EXPECT_TRUE(stats->ReadAchievementState("CLEARCHAPTER1", &achieved));
  // CLEARCHAPTER1 was granted but never committed, so it reads false after the reload.
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(stats->ReadAchievementState("CLEARCHAPTER5LOOP", &achieved));
  EXPECT_TRUE(achieved);
  EXPECT_TRUE(stats->ReadIntStat("STAT_COMPLETIONIST", &value));
  EXPECT_EQ(value, 117);
  EXPECT_TRUE(stats->ReadIntStat("STAT_ALLENDINGS2", &value));
  EXPECT_EQ(value, -4);
}

TEST(LocalStore, ACommitThatCannotFinishLeavesTheOldFile) {
  support::TempDir dir;
  start_store();
  StoreUserStats* stats = SteamUserStats();
  EXPECT_TRUE(stats->GrantAchievement("CLEARCHAPTER1"));
  EXPECT_TRUE(stats->CommitStats());
  const std::string old = dir.read("nightmoth_store.ini");
  // The new file cannot be made (a folder stands in its place): the commit fails
  // and the committed file stays whole.
  dir.write("nightmoth_store.ini.tmp/blocker", "x");
  EXPECT_TRUE(stats->GrantAchievement("CLEARCHAPTER2"));
  EXPECT_TRUE(stats->WriteIntStat("STAT_ALLENDINGS2", 5));
  EXPECT_FALSE(stats->CommitStats());
  EXPECT_EQ(dir.read("nightmoth_store.ini"), old);
  // Once it can be made, the next commit writes everything.
  std::filesystem::remove_all(dir.path() + "/nightmoth_store.ini.tmp");
  // The changes from the failed commit stay pending, so this commit writes CLEARCHAPTER2 and
  // STAT_ALLENDINGS2 along with the earlier grant.
  EXPECT_TRUE(stats->CommitStats());
  const std::string now = dir.read("nightmoth_store.ini");
  EXPECT_NE(now.find("CLEARCHAPTER1=1\n"), std::string::npos);
  EXPECT_NE(now.find("CLEARCHAPTER2=1\n"), std::string::npos);
  EXPECT_NE(now.find("STAT_ALLENDINGS2=5\n"), std::string::npos);
  EXPECT_FALSE(dir.exists("nightmoth_store.ini.tmp"));
}

TEST(LocalStore, DamagedFilesStartEmptyAndLeftoverTempFilesAreIgnored) {
  // A valid file is a header line, name=value lines and a closing end line. An unknown name does
  // not spoil it.
  const std::string good =
      "nightmoth-store 1\nCLEARCHAPTER2=1\nSTAT_ALLENDINGS1=3\nSOMEFUTURENAME=1\nend\n";
  struct Case {
    std::string text;
    bool kept;
  } cases[] = {
      {good, true},
      {"nightmoth-store 1\nCLEARCHAPTER2=1\nSTAT_ALLENDINGS1=3\n", false},   // cut short
      {"garbage\n" + good, false},
      {"nightmoth-store 1\nCLEARCHAPTER2=2\nend\n", false},
      {"nightmoth-store 1\nSTAT_ALLENDINGS1=3x\nend\n", false},
      {"nightmoth-store 1\nSTAT_ALLENDINGS1=99999999999\nend\n", false},
      {"nightmoth-store 1\nCLEARCHAPTER2\nend\n", false},
      {good + "more\n", false},
      {std::string("\0\0\0", 3), false},
  };
  for (const auto& c : cases) {
    support::TempDir dir;
    dir.write("nightmoth_store.ini", c.text);
    // Every case also leaves a temp file granting CLEARCHAPTER3. It is never read, so that
    // achievement stays false, and the next commit removes the file.
    dir.write("nightmoth_store.ini.tmp", "nightmoth-store 1\nCLEARCHAPTER3=1\n");
    start_store();
    // achieved starts as the opposite of the expected result, so a read that left it untouched
    // would fail.
    bool achieved = !c.kept;
    std::int32_t value = -1;
    EXPECT_TRUE(SteamUserStats()->ReadAchievementState("CLEARCHAPTER2", &achieved));
    EXPECT_EQ(achieved, c.kept) << c.text;
    EXPECT_TRUE(SteamUserStats()->ReadIntStat("STAT_ALLENDINGS1", &value));
    EXPECT_EQ(value, c.kept ? 3 : 0) << c.text;
    EXPECT_TRUE(SteamUserStats()->ReadAchievementState("CLEARCHAPTER3", &achieved));
    EXPECT_FALSE(achieved);
    // The next commit writes a sound file over the damaged one.
    EXPECT_TRUE(SteamUserStats()->CommitStats());
    // rfind from position 0 checks that the rewritten file starts with the header.
    EXPECT_EQ(dir.read("nightmoth_store.ini").rfind("nightmoth-store 1\n", 0), 0u);
    EXPECT_FALSE(dir.exists("nightmoth_store.ini.tmp"));
  }
}

}  // namespace
