// Script commands: progress, waiting and screen requests.  The screens asked
// for here are started by the main loop, which serves the request flags after
// the interpreter has run, in the same frame.
#include <algorithm>
#include <cstdint>
#include <string>

#include "field/data/event_pages.h"
#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "field/script/interpreter.h"
#include "runtime/progress_files.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr std::int32_t kSceneSave = 1;
constexpr std::int32_t kWindowYNormal = 480;
constexpr std::int32_t kWindowYPushedOff = 500;
constexpr std::int32_t kChoiceWindowHidden = 640;
constexpr std::int32_t kFaceWindowHidden = -150;
constexpr int kEndingsPerChapter = 10;     // [0] the chapter cleared, [1..9] its endings
constexpr int kEndingsMaskBits = 32;

// The chapter's row of `endings`: its folder's place among the chapters.
int chapter_index() {
  static constexpr const wchar_t* kChapters[] = {L"chap1",    L"chap2",    L"chap3",    L"chap4",       L"chap5",
                                                 L"extra001", L"extra002", L"extra003", L"extrapreview"};
  const auto* it = std::find(std::begin(kChapters), std::end(kChapters), chapter_name);
  return it == std::end(kChapters) ? 0 : static_cast<int>(it - std::begin(kChapters));
}

// Marks entry n of the chapter's row of endings and writes the progress file.
// Only the row's own entries are recorded; the file is written in any case.
void record_chapter_entry(int n) {
  if (n >= 0 && n < kEndingsPerChapter) endings[chapter_index() * kEndingsPerChapter + n] = 1;
  save_game();
}

// credits / badend: argument 0 the ending number N.
void record_ending() {
  const int n = script_number(script_args[0]);
  ending_number = n;
  // Wrapping unsigned arithmetic keeps the mask's bits exact, bit 31 included.
  if (n > 0 && n <= kEndingsMaskBits)
    endings_mask = static_cast<std::int32_t>(static_cast<std::uint32_t>(endings_mask) + (1u << (n - 1)));
  record_chapter_entry(n);
}

void record_page_read() {
  mark_page_read();
  message_window_open = 0;
  message_window_y = kWindowYNormal;
}

}  // namespace

// Argument 0 the frames to wait (a negative count waits none); argument 1 "OPEN"
// keeps the message window open.
void command_wait() {
  script_wait = std::max(script_number(script_args[0]), 0);
  if (script_args[1] != L"OPEN") message_window_open = 0;
  after_wait = 1;
}

void command_prompt() { prompt_waiting = 1; }

// Argument 0 the save point's name.  Restores the hit points and opens the save
// screen; the script goes on once the screen has given the field back.
void command_savepoint() {
  save_point_name = script_args[0];
  message_window_y = kWindowYPushedOff;
  choice_window_x = kChoiceWindowHidden;
  face_window_x = kFaceWindowHidden;
  message_window_open = 0;
  hp = kHpMax;
  scene = kSceneSave;
}

// Argument 0 the ending number; 0 is the chapter's plain end.
void command_credits() {
  record_ending();
  credits_request = ending_number == 0 ? 1 : 2;
  record_page_read();
}

// Argument 0 the bad-end number.
void command_badend() {
  record_ending();
  bad_end_request = 1;
  record_page_read();
}

// Argument 0 "ON" records the chapter as cleared.
void command_titlescreen() {
  if (script_switch(script_args[0]) == kSwitchOn) {
    ending_number = 0;
    record_chapter_entry(0);
  }
  record_page_read();
  title_request = 1;
}

// Argument 0 the seconds of the limit, or "OFF" to end it; argument 1 "OFF" hides
// the countdown.
void command_timecount() {
  if (script_switch(script_args[0]) == kSwitchOff) {
    time_limit_on = 0;
    flag_set(kTimeUpFlag, 0);
  } else {
    time_limit_on = 1;
    time_limit_seconds = script_number(script_args[0]);
  }
  time_limit_visible = script_switch(script_args[1]) == kSwitchOff ? 0 : 1;
}

// Argument 0 "ON" bars the menu's "Suspend", "OFF" allows it again.
void command_suspendlock() {
  switch (script_switch(script_args[0])) {
    case kSwitchOn:
      suspend_barred = 1;
      break;
    case kSwitchOff:
      suspend_barred = 0;
      break;
    case kSwitchNeither:
      break;
  }
}
