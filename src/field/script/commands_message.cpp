// Script commands: message window text.  The text is revealed character by
// character with a typing sound, an optional voice starts with one of its
// lines, and the message then waits for the action key or closes by itself.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "field/script/interpreter.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"

namespace {

constexpr int kSoundCloseByKey = 1;
constexpr int kSoundWindowOpens = 3;
constexpr int kSoundTyping = 5;
constexpr int kShowtextDelay = 60;
constexpr wchar_t kIdeographicSpace = L'　';
constexpr wchar_t kWideColon = L'：';

bool slot_playing(int slot) { return (sound_state(slot) & 1) != 0; }

bool is_on(const std::wstring& arg) { return script_switch(arg) == kSwitchOn; }

// Characters after which no typing sound plays.
bool is_silent_mark(wchar_t c) {
  static const std::wstring kMarks = L"　：、。 :!?.'-+=,;()$*%\\/";
  return kMarks.find(c) != std::wstring::npos;
}

void begin_message() {
  for (auto& line : message_lines_shown) line.clear();
  speaker_name.clear();
}

void open_window() {
  if (message_window_open == 0 && after_wait == 0) sound_play(kSoundWindowOpens, 1);
  message_window_open = 1;
  text_revealing = 1;
  typing_sound_on = 1;
  close_on_voice_end = 0;
  voice_start_line = -1;
}

void play_message_voice() {
  sound_set_volume(kSoundMessageVoice, voice_volume / 1000);
  sound_play(kSoundMessageVoice, 1);
}

// The message voice: file, the line whose start plays it, close when it ends.
void set_up_voice(const std::wstring& file, const std::wstring& start, const std::wstring& close_at_end) {
  if (file.empty() || file == L"なし" || file == L"none") return;
  if (voice_check != 1 || text_skipping != 0) return;
  const std::wstring path = script_file_path(L"", file, L".ogg");
  if (path.empty()) {
    sound_free(kSoundMessageVoice);  // a name outside the game folder counts as missing
  } else {
    sound_load(path, kSoundMessageVoice);
  }
  sound_set_volume(kSoundMessageVoice, voice_volume / 1000);
  typing_sound_on = 0;
  voice_start_line = 0;
  if (start.empty()) {
    sound_play(kSoundMessageVoice, 1);
  } else {
    const std::int64_t v = script_number(start);
    voice_start_line = clamp_i32(v - 1 <= 0 ? v - 1 : v - 2);
    if (voice_start_line == 0) sound_play(kSoundMessageVoice, 1);
  }
  if (is_on(close_at_end)) close_on_voice_end = 1;
}

// The options every message command takes, from argument `first` on: Normal
// rate, key does not close, auto-close frames, close when the voice command's
// voice ends, timed close allowed during the delay.
void set_common_options(int first) {
  fixed_reveal_rate = is_on(script_args[first]) ? 1 : 0;
  message_key_locked = is_on(script_args[first + 1]) ? 1 : 0;
  auto_close_frames = script_number(script_args[first + 2]);
  if (auto_close_frames != 0) typing_sound_on = 0;
  auto_close_timer = 0;
  close_on_voice2_end = is_on(script_args[first + 3]) ? 1 : 0;
  close_during_delay = is_on(script_args[first + 4]) ? 1 : 0;
  if (slot_playing(kSoundCommandVoice)) typing_sound_on = 0;
  after_wait = 0;
}

// Chapter 5 writes the speaker and the text on one line ("speaker：text") with a
// blank third line; the speaker part then gets a line of its own and the text
// moves down, indented.
void reflow_chapter5_lines() {
  std::wstring& line0 = message_lines[0];
  const std::size_t colon = line0.rfind(kWideColon);
  const std::size_t k = colon == std::wstring::npos ? 0 : colon;
  if (k == 0 || message_lines[2] != L" ") return;
  const std::wstring speaker = line0.substr(0, k + 1);
  std::wstring text = line0.substr(k + 1);
  if (text.empty()) return;
  if (text[0] != kIdeographicSpace) text.insert(text.begin(), kIdeographicSpace);
  std::wstring second = message_lines[1];
  if (second.empty() || second[0] != kIdeographicSpace) second.insert(second.begin(), kIdeographicSpace);
  message_lines[2] = second;
  message_lines[1] = text;
  message_lines[0] = speaker;
  // The voice starts with the text unless the script names a line.
  if (script_args[4].empty()) script_args[4] = L"1";
}

void close_message() {
  if (input_state.accept_pressed == 1) sound_play(kSoundCloseByKey, 1);
  message_waiting = 0;
  sound_stop(kSoundMessageVoice);
  if (text_skipping == 1) sound_stop(kSoundCommandVoice);
  auto_close_frames = 0;
}

bool message_should_close() {
  voice_done = (text_skipping == 1 || !slot_playing(kSoundMessageVoice)) ? 1 : 0;
  voice2_done = (text_skipping == 1 || !slot_playing(kSoundCommandVoice)) ? 1 : 0;
  if (text_delay > 0) --text_delay;
  const bool delay_over = text_delay == 0;
  if ((input_state.accept_pressed == 1 || text_skipping == 1) && message_key_locked == 0) return true;
  const std::int32_t f = auto_close_frames, c = auto_close_timer;
  const bool time_over = f == 0 || c > f;
  const bool timed_close = f != 0 && c > f && (delay_over || close_during_delay == 1);
  if (voice2_done == 1 && close_on_voice2_end == 1 && delay_over && time_over) return true;
  if (voice_done == 1 && close_on_voice_end == 1 && delay_over && time_over) return true;
  if (voice_done == 1 && voice2_done == 1 && message_key_locked == 1) return f == 0 ? delay_over : timed_close;
  return timed_close;
}

// One reveal frame; false when a key press showed the whole text.
bool reveal_step() {
  if (reveal_timer < INT32_MAX) ++reveal_timer;
  std::int64_t speed = settings->MessageSpeed;
  if (speed < 0) {
    speed = message_speed_fallback;
  } else {
    message_speed_fallback = settings->MessageSpeed;
  }
  std::int64_t typing_frame = 2, reveal_frame = 4;
  if (fixed_reveal_rate != 1 && speed != 1) {
    typing_frame = 3 - speed;
    reveal_frame = 2 * typing_frame;
  }
  if (reveal_line < 0 || reveal_line > 2) reveal_line = 0;
  if (reveal_timer == typing_frame && typing_sound_on == 1 && !slot_playing(kSoundMessageVoice)) {
    const std::wstring& shown = message_lines_shown[reveal_line];
    if (!shown.empty() && !is_silent_mark(shown.back())) sound_play(kSoundTyping, 1);
  }
  if (reveal_timer == reveal_frame) {
    const std::wstring& full = message_lines[reveal_line];
    const std::size_t chars = reveal_chars < 0 ? 0 : static_cast<std::size_t>(reveal_chars);
    message_lines_shown[reveal_line] = full.substr(0, std::min(chars, full.size()));
    if (chars > full.size()) {
      ++reveal_line;
      reveal_chars = 0;
      if (voice_start_line == reveal_line) {
        play_message_voice();
        voice_start_line = -1;
      }
      if (reveal_line > 2) {
        message_waiting = 1;
        text_revealing = 0;
        reveal_line = 0;
      }
    }
    ++reveal_chars;
    reveal_timer = 0;
  }
  if (input_state.accept_held == 0) action_handled = 0;
  if ((input_state.accept_pressed == 1 || text_skipping == 1) && action_handled == 0) {
    for (int i = 0; i < 3; ++i) message_lines_shown[i] = message_lines[i];
    message_waiting = 1;
    text_revealing = 0;
    reset_reveal_counters();
    return false;
  }
  return true;
}

}  // namespace

void command_oldtext() {
  begin_message();
  for (int i = 0; i < 3; ++i) message_lines[i] = script_args[i];
  if (chapter_name == L"chap5") reflow_chapter5_lines();
  open_window();
  set_up_voice(script_args[3], script_args[4], script_args[5]);
  set_common_options(6);
}

void command_showtext() {
  begin_message();
  for (int i = 0; i < 3; ++i) message_lines[i] = script_args[i + 1];
  speaker_name = script_args[0];
  open_window();
  text_delay = kShowtextDelay;
  set_up_voice(script_args[4], script_args[5], script_args[6]);
  set_common_options(7);
}

void reset_reveal_counters() {
  reveal_line = 0;
  reveal_chars = 0;
  reveal_timer = 0;
}

void text_skip_step() {
  const int page = viewed_page_index();
  const bool read = page >= 0 && viewed_pages[page] == 1;
  text_skipping = (input_state.cancel_held == 1 && (read || settings->TextSkipType > 0)) ? 1 : 0;
  if (text_skipping == 1) {
    close_on_voice_end = 0;
    message_key_locked = 0;
  }
}

bool message_text_step() {
  if (text_revealing == 1 && !reveal_step()) return false;
  if (auto_close_frames != 0 && auto_close_timer < INT32_MAX) ++auto_close_timer;
  if (message_waiting == 1 && message_should_close()) close_message();
  return true;
}
