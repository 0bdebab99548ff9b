// Scripted keys, pads and window events.  Each takes effect at the first pump
// point (present, message pump, wait, input read) at or after its virtual time,
// in time order and, at equal times, in the order they were scripted.
#include <algorithm>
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

}  // namespace

void apply_due_events() {
  auto due = std::find_if(g_events.begin(), g_events.end(),
                          [](const ScriptedEvent& e) { return e.time_ms > g_now_ms; });
  std::vector<ScriptedEvent> now(g_events.begin(), due);
  g_events.erase(g_events.begin(), due);
  for (const ScriptedEvent& event : now) apply(event);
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

void clear_events() { g_events.clear(); }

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

}  // namespace headless
