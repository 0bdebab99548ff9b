// The store platform, kept locally: this machine has no store, so achievements
// and statistics live in "nightmoth_store.ini" in the working folder, beside the
// settings file (never under "save_data", which may be an archive).
//
// Life of the store:
//   - SteamAPI_Init makes it available; before that every call fails.
//   - FetchCurrentStats asks for the stored state; the answer arrives at the next
//     SteamAPI_RunCallbacks (the game runs them after every present), which reads
//     the file.  Until then reads, grants, writes and commits fail, as a store
//     that has not answered yet would.
//   - Only the 18 achievements (the last, "ALLACHIEVEMENTS", is never granted by
//     the game) and 6 statistics below exist; a call naming any
//     other fails and leaves its out-value untouched.
//   - Grants and writes change the state at once (reads see them); CommitStats
//     writes the whole state to a new file and renames it over the old one, so
//     an end of the process at any moment leaves the old or the new file.  A
//     commit that would write what the file already holds writes nothing.
//   - A missing or damaged file (no header, a line that does not parse, no end
//     line) starts empty; the next commit writes a sound one.  A left-over ".tmp"
//     file (a commit cut short) is never read, and is removed when the store is read.
// File layout (LF line ends):
//   nightmoth-store 1
//   CLEARCHAPTER1=0|1        one line per achievement
//   STAT_ALLENDINGS1=<int>   one line per statistic
//   end
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/internal.h"
#include "platform/platform.h"

namespace {

constexpr const wchar_t* kStoreFile = L"nightmoth_store.ini";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kHeader = "nightmoth-store 1";
constexpr const char* kEndLine = "end";

constexpr std::array<const char*, 18> kAchievements{
    "CLEARCHAPTER1",     "CLEARCHAPTER2",    "CLEARCHAPTER3",     "CLEARCHAPTER4",
    "CLEARCHAPTER5TRUE", "CLEARCHAPTER5ALT", "CLEARCHAPTER5LOOP", "CLEAREXTRA1",
    "CLEAREXTRA2",       "CLEAREXTRA3",      "CLEAREXTRA4",       "ALLENDINGS1",
    "ALLENDINGS2",       "ALLENDINGS3",      "ALLENDINGS4",       "ALLENDINGSFULL",
    "COMPLETIONIST",     "ALLACHIEVEMENTS"};
constexpr std::array<const char*, 6> kStats{"STAT_ALLENDINGS1", "STAT_ALLENDINGS2",
                                            "STAT_ALLENDINGS3", "STAT_ALLENDINGS4",
                                            "STAT_ALLENDINGSFULL", "STAT_COMPLETIONIST"};

template <std::size_t N>
int index_of(const std::array<const char*, N>& names, const char* name) {
  if (!name) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (std::strcmp(names[i], name) == 0) return static_cast<int>(i);
  return -1;
}

struct StoreState {
  std::array<bool, kAchievements.size()> achieved{};
  std::array<std::int32_t, kStats.size()> stats{};
  bool operator==(const StoreState&) const = default;
};

bool parse_int32(std::string_view text, std::int32_t* out) {
  if (text.empty() || text.size() > 11) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<std::int32_t>(v);
  return true;
}

// The stored state, or an empty one when the file is missing or damaged
// (*sound tells which).
StoreState load_state(bool* sound) {
  *sound = false;
  StoreState state;
  std::string path = ResolveHostPath(kStoreFile);
  std::remove((path + kTempSuffix).c_str());   // a commit that never finished
  std::ifstream in(path, std::ios::binary);
  if (!in) return state;
  StoreState read;
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return state;
  bool ended = false;
  while (std::getline(in, line)) {
    if (ended) return state;            // nothing may follow the end line
    if (line == kEndLine) {
      ended = true;
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return state;
    std::string name = line.substr(0, eq);
    std::string_view value = std::string_view(line).substr(eq + 1);
    std::int32_t v = 0;
    if (!parse_int32(value, &v)) return state;
    if (int a = index_of(kAchievements, name.c_str()); a >= 0) {
      if (v != 0 && v != 1) return state;
      read.achieved[static_cast<std::size_t>(a)] = v == 1;
    } else if (int s = index_of(kStats, name.c_str()); s >= 0) {
      read.stats[static_cast<std::size_t>(s)] = v;
    }
    // Names this build does not know are passed over.
  }
  *sound = ended;
  return ended ? read : state;
}

bool save_state(const StoreState& state) {
  std::string text = std::string(kHeader) + "\n";
  for (std::size_t i = 0; i < kAchievements.size(); ++i)
    text += std::string(kAchievements[i]) + "=" + (state.achieved[i] ? "1" : "0") + "\n";
  for (std::size_t i = 0; i < kStats.size(); ++i)
    text += std::string(kStats[i]) + "=" + std::to_string(state.stats[i]) + "\n";
  text += std::string(kEndLine) + "\n";
  std::string target = ResolveHostPath(kStoreFile);
  std::string temp = target + kTempSuffix;
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

class LocalUserStats : public StoreUserStats {
 public:
  bool initialised = false;
  bool fetch_pending = false;
  bool received = false;
  StoreState state;
  // What the file holds when it is sound; a commit with nothing new leaves it be
  // (the game commits many times per report).
  std::optional<StoreState> on_disk;

  void deliver() {
    if (!fetch_pending) return;
    fetch_pending = false;
    bool sound = false;
    state = load_state(&sound);
    on_disk.reset();
    if (sound) on_disk = state;
    received = true;
  }

  bool FetchCurrentStats() override {
    if (!initialised) return false;
    fetch_pending = true;
    return true;
  }
  bool ReadIntStat(const char* name, std::int32_t* value) override {
    int i = index_of(kStats, name);
    if (!received || i < 0 || !value) return false;
    *value = state.stats[static_cast<std::size_t>(i)];
    return true;
  }
  bool WriteIntStat(const char* name, std::int32_t value) override {
    int i = index_of(kStats, name);
    if (!received || i < 0) return false;
    state.stats[static_cast<std::size_t>(i)] = value;
    return true;
  }
  bool ReadAchievementState(const char* name, bool* achieved) override {
    int i = index_of(kAchievements, name);
    if (!received || i < 0 || !achieved) return false;
    *achieved = state.achieved[static_cast<std::size_t>(i)];
    return true;
  }
  bool GrantAchievement(const char* name) override {
    int i = index_of(kAchievements, name);
    if (!received || i < 0) return false;
    state.achieved[static_cast<std::size_t>(i)] = true;
    return true;
  }
  bool CommitStats() override {
    if (!received) return false;
    if (on_disk && *on_disk == state) return true;
    if (!save_state(state)) return false;
    on_disk = state;
    return true;
  }
};

LocalUserStats g_stats;

// headless::Reset starts the layer afresh, as a new process would.
void forget_store() {
  g_stats.initialised = false;
  g_stats.fetch_pending = false;
  g_stats.received = false;
  g_stats.state = StoreState{};
  g_stats.on_disk.reset();
}

}  // namespace

bool SteamAPI_Init() {
  static const bool hooked = (plat_internal::add_headless_reset_hook(forget_store), true);
  (void)hooked;
  g_stats.initialised = true;
  return true;
}

void SteamAPI_RunCallbacks() {
  if (g_stats.initialised) g_stats.deliver();
}

StoreUserStats* SteamUserStats() { return &g_stats; }
