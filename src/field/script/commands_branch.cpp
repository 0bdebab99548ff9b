// Script commands of the interpreter itself: the page end, branch labels,
// flag and HP branches and the two-way choice.
#include "field/data/event_pages.h"
#include "field/data/map_fixups.h"
#include "field/data/script_loading.h"
#include "field/script/command_table.h"
#include "field/script/commands.h"
#include "field/script/interpreter.h"
#include "runtime/sound.h"
#include "state/field_state.h"

namespace {

constexpr int kSoundChoiceOpens = 6;

bool opens_choice(ScriptHandler h) { return h == command_startchoice; }
bool opens_branch(ScriptHandler h) { return h == command_flagbranch || h == command_hpbranch; }

}  // namespace

void command_end() {
  end_event_page();
  script_call_ended = 1;
}

// A label reached in normal flow: the branch that ran is over, so the script
// goes on at the end marker of its block (nested blocks are passed over).
void command_branch() {
  int choice_depth = 0, branch_depth = 0;
  while (scan_to_next_line()) {
    const ScriptHandler h = find_command(line_command_word(script_lines[script_line]));
    if (opens_choice(h)) {
      ++choice_depth;
    } else if (opens_branch(h)) {
      ++branch_depth;
    } else if (h == command_endchoice) {
      if (choice_depth == 0) break;
      --choice_depth;
    } else if (h == command_endbranch) {
      if (branch_depth == 0) break;
      --branch_depth;
    }
  }
  script_call_ended = 1;
}

void command_startchoice() {
  for (auto& text : choice_texts) text.clear();
  choice_open = 1;
  message_window_open = 1;
  choice_opening = 1;
  sound_play(kSoundChoiceOpens, 1);
  after_wait = 0;
}

void command_flagbranch() {
  fixup_chap3_map20_flags();
  const std::wstring& arg = script_args[0];
  const std::int32_t value = flag_value(script_number(arg.substr(0, arg.find(L':'))));
  std::wstring label1, label2;
  if (value == 1) {
    label1 = L"▼:ON";
    label2 = L"branch:on";
  } else if (value == 0) {
    label1 = L"▼:OFF";
    label2 = L"branch:off";
  }
  int choice_depth = 0, branch_depth = 0;
  while (scan_to_next_line()) {
    const std::wstring& line = script_lines[script_line];
    const ScriptHandler h = find_command(line_command_word(line));
    if (opens_choice(h)) ++choice_depth;
    if (opens_branch(h)) ++branch_depth;
    if (line == L"選択終了" || line == L"endchoice") --choice_depth;
    if (line == L"分岐終了" || line == L"endbranch") --branch_depth;
    if ((line == label1 || line == label2) && choice_depth == 0 && branch_depth == 0) break;
  }
}

void command_hpbranch() {
  const std::wstring& arg = script_args[0];
  const bool at_most = hp <= script_number(arg);
  const std::wstring label = script_command_word == L"ＨＰで分岐"
                                 ? L"▼:" + arg + (at_most ? L"以下" : L"より上")
                                 : L"branch:" + arg + (at_most ? L"-" : L"+");
  while (scan_to_next_line()) {
    if (script_lines[script_line] == label) break;
  }
}

// End markers: only the scans look for them.
void command_endchoice() {}
void command_endbranch() {}
