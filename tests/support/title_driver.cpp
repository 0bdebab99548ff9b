// The title pilot.
#include "support/title_driver.h"

#include <memory>

#include "platform/headless.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace support {

namespace {

void schedule_step(const std::shared_ptr<std::function<bool()>>& step) {
  headless::AtPresent(headless::PresentCount() + 1, [step] {
    if ((*step)()) schedule_step(step);
  });
}

bool intro_state(std::int32_t s) { return s >= kTitleBlackPause && s <= kTitleSlideUp; }

bool selector_state_of(std::int32_t s) {
  return s == kTitleMainMenu || s == kTitleNewOrContinue || s == kTitleSuspendQuestion ||
         s == kTitleExtraMenu || s == kTitleConfiguration;
}

struct Pilot {
  std::vector<TitleMove> moves;
  std::size_t next = 0;
  bool hold_intro = true;
  int key_down = 0;  // the key to release after this present, 0 none

  bool step() {
    if (key_down != 0) {
      headless::KeyAt(headless::Now(), key_down, false);
      key_down = 0;
      return true;
    }
    const std::int32_t s = title_run.state;
    if (hold_intro && intro_state(s) && next == 0) {
      headless::KeyAt(headless::Now(), kKeyAccept, true);
      return true;
    }
    if (hold_intro && next == 0 && !intro_state(s)) {
      // Let go of the held accept before the first move.
      hold_intro = false;
      headless::KeyAt(headless::Now(), kKeyAccept, false);
      return true;
    }
    if (next == moves.size()) return false;
    const TitleMove& m = moves[next];
    if (s != m.state) return true;
    // A selector that has just made a choice starts afresh at its next call.
    if (selector_state_of(s) && selector_state.active == 0) return true;
    headless::KeyAt(headless::Now(), m.key, true);
    key_down = m.key;
    ++next;
    return true;
  }
};

}  // namespace

void each_present(std::function<bool()> step) {
  schedule_step(std::make_shared<std::function<bool()>>(std::move(step)));
}

void drive_title(std::vector<TitleMove> moves, bool hold_intro) {
  auto pilot = std::make_shared<Pilot>();
  pilot->moves = std::move(moves);
  pilot->hold_intro = hold_intro;
  headless::CloseRequestAt(headless::Now() + kTitleDriveLimitMs);
  each_present([pilot] { return pilot->step(); });
}

std::vector<TitleMove> new_game_moves(int row) {
  std::vector<TitleMove> moves;
  for (int i = 0; i < row; ++i) moves.push_back({kTitleMainMenu, kKeyDown});
  moves.push_back({kTitleMainMenu, kKeyAccept});
  moves.push_back({kTitleNewOrContinue, kKeyAccept});
  return moves;
}

}  // namespace support
