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

bool row_barred(int row) {
  return row >= 0 && row < static_cast<int>(selector_barred.size()) && selector_barred[row] != 0;
}

struct Pilot {
  std::vector<TitleMove> moves;
  std::size_t next = 0;
  bool hold_intro = true;
  bool holding = false;   // accept held through an intro
  int key_down = 0;       // the key to release after this present, 0 none

  bool step() {
    if (key_down != 0) {
      headless::KeyAt(headless::Now(), key_down, false);
      key_down = 0;
      return true;
    }
    const std::int32_t s = title_run.state;
    if (hold_intro && intro_state(s)) {
      headless::KeyAt(headless::Now(), kKeyAccept, true);
      holding = true;
      return true;
    }
    if (holding) {
      // Let go of the held accept before the next move.
      headless::KeyAt(headless::Now(), kKeyAccept, false);
      holding = false;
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

struct Autopilot {
  std::function<void()> on_visit;
  std::int32_t presents_seen = 0;
  bool accept_down = false;
  bool tapped = false;   // accept was tapped: let go at the next present

  void step() {
    // Only the title's own pictures count; a run's first picture starts a visit.
    const bool title_picture = title_presents != presents_seen;
    presents_seen = title_presents;
    if (!title_picture) {
      if (accept_down) release();
      return;
    }
    if (title_run.frames_presented == 1 && on_visit) on_visit();
    const std::int32_t s = title_run.state;
    if (intro_state(s)) {
      press();
      return;
    }
    if (tapped || accept_down) {
      release();
      return;
    }
    if (selector_state_of(s) && selector_state.active != 0 && row_barred(selector_state.row)) {
      // Accept would be refused for ever (a chapter without data): the program
      // is closed instead, which the test sees.
      headless::CloseRequestAt(headless::Now());
      return;
    }
    if ((selector_state_of(s) && selector_state.active != 0) || s == kTitleNoticeWait) {
      press();
      tapped = true;
    }
  }
  void press() {
    headless::KeyAt(headless::Now(), kKeyAccept, true);
    accept_down = true;
  }
  void release() {
    headless::KeyAt(headless::Now(), kKeyAccept, false);
    accept_down = false;
    tapped = false;
  }
};

}  // namespace

void autopilot_title(std::function<void()> on_visit) {
  auto pilot = std::make_shared<Autopilot>();
  pilot->on_visit = std::move(on_visit);
  pilot->presents_seen = title_presents;
  each_present([pilot] {
    pilot->step();
    return true;
  });
}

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
