// Achievements and statistics: a full recount of the persistent progress
// (endings and name tags) reported to the store each time the title screen
// (re)starts and the victims screen opens.  The store keeps what was reported;
// a recount never lowers a statistic and never takes an achievement back.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "screens/screens.h"
#include "state/screens_state.h"

namespace {

constexpr int kBlockSize = 10;   // endings per chapter block

// The chapter blocks in report order: chapters 1 to 5, then extras 1 to 4.
struct EndingBlock {
  int first;          // index of the block's first entry in endings
  int clear_achievement;
  int cap;
};
constexpr EndingBlock kBlocks[] = {
    {0, 0, 3},  {10, 1, 5},  {20, 2, 5},  {30, 3, 6},  {40, 4, 10},
    {50, 7, 1}, {60, 8, 1}, {70, 9, 1}, {80, 10, 1},
};
constexpr int kChapter5Block = 4;
constexpr int kChapter5AltEnding = 41;
constexpr int kChapter5LoopEnding = 47;
constexpr int kChapter5AltAchievement = 5;
constexpr int kChapter5LoopAchievement = 6;
constexpr int kTotalCap = 33;
constexpr int kNameTagCap = 84;
constexpr int kUnlockableCount = 17;   // "ALLACHIEVEMENTS" is never granted or read

// The counting achievements and the thresholds their statistics reach.
struct CountingAchievement {
  int index;
  int threshold;
};
constexpr CountingAchievement kCounting[] = {{11, 3}, {12, 5}, {13, 5}, {14, 6}, {15, 33}, {16, 117}};

int count_block(int first, int cap) {
  int count = 0;
  for (int i = first; i < first + kBlockSize; ++i)
    if (endings[i] > 0) ++count;
  return std::min(count, cap);
}

}  // namespace

StoreUserStats* (*achievement_store)() = SteamUserStats;

void unlock_achievement(int index) {
  if (index < 0 || index >= kUnlockableCount) return;
  bool achieved = false;
  achievement_store()->ReadAchievementState(achievement_names[index], &achieved);
  if (!achieved) achievement_store()->GrantAchievement(achievement_names[index]);
  for (int i = 0; i < kUnlockableCount; ++i) {
    bool state = false;
    achievement_store()->ReadAchievementState(achievement_names[i], &state);
  }
  achievement_store()->CommitStats();
}

void update_achievements() {
  int block_counts[std::size(kBlocks)] = {};
  for (std::size_t b = 0; b < std::size(kBlocks); ++b) {
    const EndingBlock& block = kBlocks[b];
    if (endings[block.first] > 0) unlock_achievement(block.clear_achievement);
    if (b == kChapter5Block) {
      if (endings[kChapter5AltEnding] > 0) unlock_achievement(kChapter5AltAchievement);
      if (endings[kChapter5LoopEnding] > 0) unlock_achievement(kChapter5LoopAchievement);
    }
    block_counts[b] = count_block(block.first, block.cap);
  }
  int total = 0;
  for (int count : block_counts) total += count;
  total = std::min(total, kTotalCap);
  int tags = 0;
  for (std::int32_t tag : name_tags)
    if (tag > 0) ++tags;
  tags = std::min(tags, kNameTagCap);

  const int values[std::size(kCounting)] = {block_counts[0], block_counts[1], block_counts[2],
                                            block_counts[3], total,           total + tags};
  for (std::size_t c = 0; c < std::size(kCounting); ++c) {
    const char* achievement = achievement_names[kCounting[c].index];
    const std::string stat = std::string("STAT_") + achievement;
    // Each statistic is compared with its own stored value; when it cannot be
    // read it is left alone this time (the next report tries again).
    std::int32_t stored = 0;
    if (achievement_store()->ReadIntStat(stat.c_str(), &stored) && values[c] > stored)
      achievement_store()->WriteIntStat(stat.c_str(), values[c]);
    if (values[c] >= kCounting[c].threshold) unlock_achievement(kCounting[c].index);
  }
  achievement_store()->CommitStats();
}
