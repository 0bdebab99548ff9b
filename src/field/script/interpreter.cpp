// The event-script interpreter: one command line per call while nothing
// blocks, then the per-frame steps of whatever is in progress.
#include "field/script/interpreter.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "field/data/event_pages.h"
#include "field/data/map_data.h"
#include "field/data/script_loading.h"
#include "field/field.h"
#include "field/script/command_table.h"
#include "field/script/commands.h"
#include "runtime/progress_files.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

// Sound slot numbers handed to sound_play: the window-close sound when a page ends with its
// message window open, and the confirm sound when a choice is taken.
constexpr int kSoundWindowCloses = 4;
constexpr int kSoundChoiceConfirmed = 7;
constexpr int kChoiceReadyX = 180;      // the choice window takes input once slid in this far
constexpr int kMoveTileSteps = 32;      // pixels of one route token
constexpr int kMoveTurnStep = 3;        // a turn or a pause: 11 frames
// Event graphic alpha is kept in thousandths: 255000 is fully opaque, and each fade step is 256000
// divided by the frame count.
constexpr int kAlphaOpaque = 255000;

// While any of these is set, run_event_script reads no new line and only runs the per-frame steps.
bool any_blocker() {
  return text_revealing != 0 || message_waiting != 0 || choice_opening != 0 || choice_state != 0 ||
         fade_out_active != 0 || fade_in_active != 0 || script_wait != 0 || move_in_progress != 0 ||
         gfx_fade_dir != 0 || prompt_waiting != 0;
}

void reset_blockers() {
  text_revealing = 0;
  message_waiting = 0;
  choice_opening = 0;
  choice_state = 0;
  fade_out_active = 0;
  fade_in_active = 0;
  script_wait = 0;
  move_in_progress = 0;
  map_changed_by_teleport = 0;
}

bool event_index_ok(int e) { return e >= 0 && e < kEventsPerMap; }

// ---- per-frame steps

// Step 3: the choice window.  False ends the call.
bool choice_step() {
  // The first frame after the choice command copies the three options from the command's
  // arguments, before run_event_script clears them on its next call.
  if (choice_opening == 1) {
    for (int i = 0; i < 3; ++i) choice_texts[i] = script_args[i];
    choice_state = 1;
    choice_opening = 0;
    reset_reveal_counters();
    return false;
  }
  // The cursor stays at -1, and input is ignored, until the window has slid left past
  // kChoiceReadyX. The held direction then picks the start row: 8 gives row 1, anything else row
  // 0.
  if (choice_state == 1) {
    choice_cursor = -1;
    if (choice_window_x < kChoiceReadyX) {
      choice_state = 2;
      choice_cursor = input_state.direction_bits == 8 ? 1 : 0;
    }
    return false;
  }
  if (choice_state == 2) {
    if (input_state.accept_pressed == 1) {
      sound_play(kSoundChoiceConfirmed, 1);
      // A cursor outside 0-2 gives an empty option text, so the scan looks for the bare labels
      // "▼:" or "branch:".
      const std::wstring text = (choice_cursor >= 0 && choice_cursor < 3) ? choice_texts[choice_cursor] : L"";
      scan_past_label(L"▼:" + text, L"branch:" + text);
      message_waiting = 0;
      choice_state = 0;
      message_window_open = 0;
      choice_open = 0;
      for (auto& t : choice_texts) t.clear();
    }
    // Direction 2 moves to row 0 and 8 to row 1; the cursor sound plays only when the row actually
    // changes.
    if (input_state.direction_bits == 2) {
      if (choice_cursor == 1) sound_play(kSoundCursor, 1);
      choice_cursor = 0;
    } else if (input_state.direction_bits == 8) {
      if (choice_cursor == 0) sound_play(kSoundCursor, 1);
      choice_cursor = 1;
    }
  }
  return true;
}

// Step 4: the screen fade.
void screen_fade_step() {
  // The alpha sum is clamped to 32 bits before the range test. Text skipping finishes either fade
  // in the same frame.
  if (fade_out_active == 1) {
    fade_alpha = clamp_i32(static_cast<std::int64_t>(fade_alpha) + fade_step);
    if (fade_alpha > 255 || text_skipping == 1) {
      fade_alpha = 255;
      fade_out_active = 0;
    }
  }
  if (fade_in_active == 1) {
    fade_alpha = clamp_i32(static_cast<std::int64_t>(fade_alpha) - fade_step);
    if (fade_alpha < 0 || text_skipping == 1) {
      fade_alpha = 0;
      fade_in_active = 0;
    }
  }
}

// Step 5: the graphic fade of command_target_event.
void graphic_fade_step() {
  if (gfx_fade_dir == 0) return;
  const int t = command_target_event;
  if (!event_index_ok(t)) {
    gfx_fade_dir = 0;  // nothing to fade: do not hold the script
    return;
  }
  // With 16 frames the step is 16000. A fade out from 255000 passes below 0 after 16 steps, and
  // the graphic is swapped only then. A count of 0 leaves the alpha unchanged.
  if (gfx_fade_frames != 0) {
    const std::int64_t step = static_cast<std::int64_t>(256000 / gfx_fade_frames) * gfx_fade_dir;
    event_alpha[t] = clamp_i32(event_alpha[t] + step);
  }
  if (event_alpha[t] < 0 && gfx_fade_dir == -1) {
    event_states[t].graphic = gfx_after_fade;
    gfx_fade_dir = 0;
  } else if (event_alpha[t] >= kAlphaOpaque && gfx_fade_dir == 1) {
    gfx_fade_dir = 0;
  }
}

// Step 6: the wait counter.
void wait_step() {
  // A negative wait is cleared rather than counted, and skipping cancels any wait.
  if (text_skipping == 1 || script_wait < 0) {
    script_wait = 0;
  } else if (script_wait > 0) {
    --script_wait;
  }
}

// Step 7: the button prompt.
void prompt_step() {
  if (prompt_waiting == 1 && input_state.accept_pressed == 1) prompt_waiting = 0;
}

struct MoveToken {
  int dx = 0, dy = 0;     // direction of a walking token
  bool walks = false;
  int facing = -1;        // facing set by the token; -1 none
  bool facing_always = false;
  bool known = true;
};

// A player token becomes the direction that covers the larger gap, with ties going to the
// horizontal one. When the player stands on the event, it becomes 0, an unknown token.
MoveToken read_move_token(wchar_t c, int t) {
  if (c == L'Ｐ' || c == L'p') {
    const std::int64_t dx = static_cast<std::int64_t>(player_x) - event_pos[t].x;
    const std::int64_t dy = static_cast<std::int64_t>(player_y) - event_pos[t].y;
    if (std::llabs(dx) >= std::llabs(dy)) {
      c = dx > 0 ? L'r' : dx < 0 ? L'l' : 0;
    } else {
      c = dy > 0 ? L'd' : L'u';
    }
  }
  MoveToken m;
  switch (c) {
    // Arrows and lower-case letters walk and face that way; kanji and upper-case letters only
    // turn; w pauses. Facing numbers: 0 up, 1 right, 2 down, 3 left.
    case L'→': case L'r': m = {1, 0, true, 1, false, true}; break;
    case L'←': case L'l': m = {-1, 0, true, 3, false, true}; break;
    case L'↑': case L'u': m = {0, -1, true, 0, false, true}; break;
    case L'↓': case L'd': m = {0, 1, true, 2, false, true}; break;
    case L'右': case L'R': m = {0, 0, false, 1, true, true}; break;
    case L'左': case L'L': m = {0, 0, false, 3, true, true}; break;
    case L'上': case L'U': m = {0, 0, false, 0, true, true}; break;
    case L'下': case L'D': m = {0, 0, false, 2, true, true}; break;
    case L'Ｗ': case L'w': m = {0, 0, false, -1, false, true}; break;
    default: m.known = false; break;
  }
  return m;
}

// The facing and walking flag saved for the move are put back only for an animated move. Event 0
// is the player, so the player's facing follows.
void end_scripted_move(EventState& target, int t) {
  move_in_progress = 0;
  if (move_animate == 1) {
    target.facing = pending_facing;
    target.walking = move_saved_walking;
    if (t == 0) player_facing = pending_facing;
  }
  player_moving = 0;
  move_token_walks = 0;
  move_animate = 0;
}

// Step 8: the scripted move of command_target_event, one route token at a time.
void scripted_move_step() {
  const int t = command_target_event;
  if (!event_index_ok(t)) {
    move_in_progress = 0;
    return;
  }
  EventState& target = event_states[t];
  for (;;) {
    // Skipping raises the speed to a whole tile, but only at a token boundary, so no token is left
    // half done.
    if (text_skipping == 1 && move_progress == 0) move_speed = kMoveTileSteps;
    // A route of one space is an empty route: the move ends at once, with no token read.
    if (route_text == L" ") {
      move_in_progress = 0;
      if (move_animate == 1) {
        target.facing = pending_facing;
        target.walking = move_saved_walking;
      }
      return;
    }
    // move_in_progress is a 1-based index into route_text. An index past the end reads 0, an
    // unknown token.
    const std::size_t index = static_cast<std::size_t>(move_in_progress - 1);
    const wchar_t c = index < route_text.size() ? route_text[index] : 0;
    const MoveToken token = read_move_token(c, t);
    // An unknown token keeps the walking state of the token before it.
    bool walks = move_token_walks != 0;
    if (token.known) {
      walks = token.walks;
      const int dx = token.dx * move_speed, dy = token.dy * move_speed;
      // Event and player positions move together when the target is event 0, so the two stay in
      // step.
      event_pos[t].x = hold_position(static_cast<std::int64_t>(event_pos[t].x) + dx);
      event_pos[t].y = hold_position(static_cast<std::int64_t>(event_pos[t].y) + dy);
      // Turning tokens always set facing; walking tokens do so only in an animated move.
      const bool sets_facing = token.facing >= 0 && (token.facing_always || move_animate == 1);
      if (sets_facing) target.facing = token.facing;
      if (t == 0) {
        player_x = clamp_i32(static_cast<std::int64_t>(player_x) + dx);
        player_y = clamp_i32(static_cast<std::int64_t>(player_y) + dy);
        if (sets_facing) player_facing = token.facing;
      }
    }
    move_token_walks = walks ? 1 : 0;
    if (t == 0) player_moving = walks ? 1 : 0;
    // At speed 4 a walking token takes 8 frames. A turn or pause adds 3 a frame and reaches 32 on
    // its 11th frame (33).
    if (walks) {
      if (move_saved_walking == 1 || move_animate == 1) target.walking = 1;
      move_progress = clamp_i32(static_cast<std::int64_t>(move_progress) + move_speed);
    } else {
      move_progress += kMoveTurnStep;
    }
    bool advanced = false;
    if (move_progress >= kMoveTileSteps) {
      ++move_in_progress;
      move_progress = 0;
      advanced = true;
    }
    // The move ends once the index runs past the last token.
    if (move_in_progress < 1 || static_cast<std::size_t>(move_in_progress) > route_text.size()) {
      end_scripted_move(target, t);
      return;
    }
    // The loop runs more than one token in a frame only at full-tile speed, so a skipped route
    // finishes in one frame.
    if (!advanced || move_speed != kMoveTileSteps) return;
  }
}

void per_frame_phase() {
  text_skip_step();                           // 1
  // Steps 2 and 3 can end the frame; the steps after them then wait for the next call.
  if (!message_text_step()) return;           // 2
  if (!choice_step()) return;                 // 3
  screen_fade_step();                         // 4
  graphic_fade_step();                        // 5
  wait_step();                                // 6
  prompt_step();                              // 7
  if (move_in_progress > 0) scripted_move_step();  // 8
}

}  // namespace

// Example: map m, event e, page p gives (m * kEventsPerMap + e) * kPagesPerEvent + p.
int viewed_page_index() {
  // A page raised by a flag runs without lines; the coordinates are then those
  // of an earlier page.
  if (script_page_loaded == 0 || script_lines.empty()) return -1;
  if (!map_number_valid(script_map) || !event_index_ok(script_event) || script_page < 0 ||
      script_page >= kPagesPerEvent)
    return -1;
  return script_map * kEventsPerMap * kPagesPerEvent + script_event * kPagesPerEvent + script_page;
}

void mark_page_read() {
  const int index = viewed_page_index();
  if (index < 0) return;
  viewed_pages[index] = 1;
  // The viewed-page copy is marked only after save_chk_page has run.
  save_chk_page();
  viewed_pages_copy[index] = 1;
}

void forget_event_page() {
  script_page_loaded = 0;
  script_lines.clear();
  script_line = 0;
}

void end_event_page() {
  // This must come before script_lines is cleared: with no lines, viewed_page_index returns -1 and
  // nothing would be marked.
  mark_page_read();
  script_page_loaded = 0;
  text_skipping = 0;
  event_running = 0;
  script_line = 0;
  script_lines.clear();
  if (message_window_open == 1) sound_play(kSoundWindowCloses, 1);
  for (auto& v : layer_override) v = 0;
  message_window_open = 0;
  portrait_centre_shown = 0;
  portrait_left_shown = 0;
  portrait_right_shown = 0;
  face_shown = 0;
  for (auto& v : event_alpha) v = kAlphaOpaque;
  // Pages are picked again after the per-page state is cleared, and only then is the map's next
  // automatic page started.
  refresh_event_pages(kRefreshPages);
  for (auto& v : event_done) v = 0;
  start_auto_run_page();
}

std::wstring line_command_word(const std::wstring& line) { return line.substr(0, line.find(L':')); }

int script_last_line() { return static_cast<int>(script_lines.size()) - 1; }

bool scan_to_next_line() {
  // At the last line, script_line stays where it is.
  if (script_line >= script_last_line()) return false;
  ++script_line;
  return true;
}

void scan_past_label(const std::wstring& label1, const std::wstring& label2) {
  // script_line ends on the line after the match. With no match it stops on the last line, and
  // that line is never compared.
  while (script_line >= 0 && script_line < script_last_line()) {
    const std::wstring& line = script_lines[script_line];
    ++script_line;
    if (line == label1 || line == label2) return;
  }
}

int run_event_script() {
  // Blockers are cleared only at a page's first line; a page resumed part-way keeps them.
  if (script_line == 0) reset_blockers();
  for (auto& arg : script_args) arg.clear();
  const int count = static_cast<int>(script_lines.size());
  if (!any_blocker()) {
    const std::wstring line = (script_line >= 0 && script_line < count) ? script_lines[script_line] : L"";
    std::wstring word;
    parse_command_line(line, word, script_args);
    // A line index out of range, or a page of two lines or fewer, ends the page instead of running
    // a command.
    if (script_line < 0 || script_line >= count || count <= 2) {
      end_event_page();
      return 0;
    }
    script_command_word = word;
    script_call_ended = 0;
    // A word with no handler does nothing, and the line is skipped.
    if (const ScriptHandler handler = find_command(word)) handler();
    // A handler that ends the call keeps script_line where it left it. The per-frame steps are
    // also skipped for this call.
    if (script_call_ended != 0) {
      script_call_ended = 0;
      return 0;
    }
    ++script_line;
  }
  per_frame_phase();
  return 0;
}
