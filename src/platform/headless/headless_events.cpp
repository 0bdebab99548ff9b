// Scripted keys, pads and window events.  Each takes effect at the first pump
// point (present, message pump, wait, input read) at or after its virtual time,
// in time order and, at equal times, in the order they were scripted.
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/core/life_state.h"
#include "platform/headless.h"
#include "platform/headless/headless_state.h"

namespace plat_life::hl {

namespace {

enum class EventKind { Key, XPad, XPadRemoved, DirectPad, DirectPadRemoved, Active, Close, Quit };

struct ScriptedEvent {
  std::int64_t time_ms;
  EventKind kind;
  int number;        // key code or pad number
  bool flag;         // key down / window active
  XPadState xpad;
  DirectPadState dpad;
};

std::vector<ScriptedEvent> g_events;   // sorted by time, stable

struct PresentAction {
  std::size_t presents;
  std::function<void()> action;
};
std::vector<PresentAction> g_present_actions;   // sorted by present count, stable

void schedule(const ScriptedEvent& event) {
  auto at = std::upper_bound(g_events.begin(), g_events.end(), event.time_ms,
                             [](std::int64_t t, const ScriptedEvent& e) { return t < e.time_ms; });
  g_events.insert(at, event);
}

ScriptedEvent make(std::int32_t ms, EventKind kind, int number = 0, bool flag = false) {
  return ScriptedEvent{ms, kind, number, flag, XPadState{}, released_dpad()};
}

void apply(const ScriptedEvent& event) {
  switch (event.kind) {
    case EventKind::Key:
      if (event.number >= 0 && event.number < kKeyCount) g_input.keys[event.number] = event.flag;
      break;
    case EventKind::XPad: g_input.xpads[event.number] = event.xpad; break;
    case EventKind::XPadRemoved: g_input.xpads.erase(event.number); break;
    case EventKind::DirectPad: g_input.dpads[event.number] = event.dpad; break;
    case EventKind::DirectPadRemoved: g_input.dpads.erase(event.number); break;
    case EventKind::Active: g_status.active = event.flag; break;
    case EventKind::Close: g_status.close_requested = true; break;
    case EventKind::Quit: g_status.quit = true; break;
  }
}

// Applies the events due by time; false when there were none.
bool apply_timed() {
  auto due = std::find_if(g_events.begin(), g_events.end(),
                          [](const ScriptedEvent& e) { return e.time_ms > g_now_ms; });
  if (due == g_events.begin()) return false;
  std::vector<ScriptedEvent> now(g_events.begin(), due);
  g_events.erase(g_events.begin(), due);
  for (const ScriptedEvent& event : now) apply(event);
  return true;
}

// Runs the actions due by present count; false when there were none.
bool run_present_actions() {
  const std::size_t presents = headless::PresentCount();
  auto due = std::find_if(g_present_actions.begin(), g_present_actions.end(),
                          [presents](const PresentAction& a) { return a.presents > presents; });
  if (due == g_present_actions.begin()) return false;
  std::vector<PresentAction> now(std::make_move_iterator(g_present_actions.begin()),
                                 std::make_move_iterator(due));
  g_present_actions.erase(g_present_actions.begin(), due);
  for (PresentAction& a : now) a.action();
  return true;
}

}  // namespace

void apply_due_events() {
  // An action may script further events for now: apply until nothing more is due.
  // Both run on every pass (no short circuit).
  while (static_cast<int>(apply_timed()) | static_cast<int>(run_present_actions())) {
  }
}

bool next_wake_time(std::int64_t* time_ms) {
  for (const ScriptedEvent& e : g_events) {
    bool wakes = (e.kind == EventKind::Active && e.flag) || e.kind == EventKind::Close ||
                 e.kind == EventKind::Quit;
    if (wakes) {
      *time_ms = e.time_ms;
      return true;
    }
  }
  return false;
}

void clear_events() {
  g_events.clear();
  g_present_actions.clear();
}

}  // namespace plat_life::hl

namespace headless {

using plat_life::hl::EventKind;
using plat_life::hl::make;
using plat_life::hl::schedule;

void KeyAt(std::int32_t ms, int dik_code, bool down) { schedule(make(ms, EventKind::Key, dik_code, down)); }

void XPadAt(std::int32_t ms, int pad, const XPadState& state) {
  auto event = make(ms, EventKind::XPad, pad);
  event.xpad = state;
  schedule(event);
}

void XPadRemovedAt(std::int32_t ms, int pad) { schedule(make(ms, EventKind::XPadRemoved, pad)); }

void DirectPadAt(std::int32_t ms, int pad, const DirectPadState& state) {
  auto event = make(ms, EventKind::DirectPad, pad);
  event.dpad = state;
  schedule(event);
}

void DirectPadRemovedAt(std::int32_t ms, int pad) {
  schedule(make(ms, EventKind::DirectPadRemoved, pad));
}

void ActiveAt(std::int32_t ms, bool active) { schedule(make(ms, EventKind::Active, 0, active)); }

void CloseRequestAt(std::int32_t ms) { schedule(make(ms, EventKind::Close)); }

void QuitAt(std::int32_t ms) { schedule(make(ms, EventKind::Quit)); }

void AtPresent(std::size_t presents, std::function<void()> action) {
  auto& actions = plat_life::hl::g_present_actions;
  auto at = std::upper_bound(actions.begin(), actions.end(), presents,
                             [](std::size_t n, const auto& a) { return n < a.presents; });
  actions.insert(at, {presents, std::move(action)});
}

}  // namespace headless
