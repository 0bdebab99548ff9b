// Pieces of the event-script interpreter shared by its command files.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

// Script values are 32-bit: sums are taken in 64 bits and clamped.
inline std::int32_t clamp_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The index of the running page in the viewed-page tables, or -1 when the page
// was not started from the script file (a page raised by a flag has none).
int viewed_page_index();

// Marks the running page as read in the viewed-page tables and writes them.
// Only a page started from the script file counts.
void mark_page_read();

// Ends the running page and starts the next automatic page of the map.
void end_event_page();

// The command word of a script line as the scans see it: the text before its
// first ':'.
std::wstring line_command_word(const std::wstring& line);
// Index of the page's last line ("END").
int script_last_line();
// Moves script_line to the next line; false (and no move) at the last line.
bool scan_to_next_line();
// Moves script_line past the first line from script_line on that equals one of
// the labels; without one it stops on the last line.
void scan_past_label(const std::wstring& label1, const std::wstring& label2);

// The reveal starts again from the first line with nothing shown.
void reset_reveal_counters();

// Per-frame steps of the message window text: computes text_skipping.
void text_skip_step();
// Reveals and closes the message; false when the call ends here (a key press
// showed the whole text).
bool message_text_step();
