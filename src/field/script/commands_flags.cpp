// Script commands: flags, items and HP.  Items are flags: an item is held while
// its flag is on, and only these commands move item names into and out of the
// held-item lists.
#include <algorithm>
#include <cstdint>
#include <string>

#include "field/data/event_pages.h"
#include "field/data/script_loading.h"
#include "field/script/commands.h"
#include "runtime/progress_files.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/screens_state.h"

namespace {

constexpr const wchar_t* kItemJingle = L"BGM/MOTH-PC-005.wav";

bool flag_number_valid(int n) { return n >= 0 && n < kFlagCount; }

// A flag number argument: the number before the first ":", the rest is a comment.
int flag_number_arg(const std::wstring& arg) { return script_number(arg.substr(0, arg.find(L':'))); }

// The name of item row `row`: its line of item_names after the first ":" (the
// whole line without one); a row past the end of the list has an empty name.
std::wstring item_name(int row) {
  const std::wstring& line = line_at(item_names, row);
  const std::size_t colon = line.find(L':');
  return colon == std::wstring::npos ? line : line.substr(colon + 1);
}

bool holds(const LineList& list, const std::wstring& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void remove_first(LineList& list, const std::wstring& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

// Every item of flag n not held yet joins the inventory and the active
// character set's list, in row order.
void add_items_of_flag(int n) {
  for (int row = 0; row < kItemCount; ++row) {
    if (item_table[row].flag != n) continue;
    const std::wstring name = item_name(row);
    if (name.empty() || holds(inventory, name)) continue;
    inventory.push_back(name);
    // Set 5 has no list of its own: its items go to the inventory only.
    if (party_set >= 1 && party_set < kPartyListCount) party_inventories[party_set].push_back(name);
  }
}

// Every item of flag n leaves the inventory and all five character lists.
void remove_items_of_flag(int n) {
  for (int row = 0; row < kItemCount; ++row) {
    if (item_table[row].flag != n) continue;
    const std::wstring name = item_name(row);
    remove_first(inventory, name);
    for (LineList& list : party_inventories) remove_first(list, name);
  }
}

// flag / getitem: argument 0 the flag number, argument 1 "ON" or "OFF".  A number
// outside the flags changes neither a flag nor an item list.
void switch_flag_and_items() {
  const int n = flag_number_arg(script_args[0]);
  if (!flag_number_valid(n)) return;
  switch (script_switch(script_args[1])) {
    case kSwitchOn:
      flag_set(n, 1);
      add_items_of_flag(n);
      break;
    case kSwitchOff:
      flag_set(n, 0);
      remove_items_of_flag(n);
      break;
    case kSwitchNeither:
      break;
  }
}

}  // namespace

void command_flag() { switch_flag_and_items(); }

void command_getitem() {
  switch_flag_and_items();
  play_jingle(kItemJingle);
}

// Arguments 0 and 1 the first and last flag, 2 "ON" or "OFF".  Only the part of
// the range that names flags is walked; held items are left as they are.
void command_tripflags() {
  const ScriptSwitch on_off = script_switch(script_args[2]);
  if (on_off == kSwitchNeither) return;
  const int first = std::max(script_number(script_args[0]), 0);
  const int last = std::min(script_number(script_args[1]), kFlagCount - 1);
  for (int n = first; n <= last; ++n) flag_set(n, on_off == kSwitchOn ? 1 : 0);
}

// Argument 0 the amount; argument 1 "減らす"/"lower" subtracts it, "増やす"/"raise"
// adds it, anything else sets hp to it.  Worked out in 64 bits, then held within
// the HP range.
void command_sethp() {
  const std::int64_t amount = script_number(script_args[0]);
  const std::wstring& how = script_args[1];
  std::int64_t value = amount;
  if (how == L"減らす" || how == L"lower") {
    value = std::int64_t{hp} - amount;
  } else if (how == L"増やす" || how == L"raise") {
    value = std::int64_t{hp} + amount;
  }
  hp = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kHpMax));
}

// Argument 0 the name-tag number.  A tag collected for the first time is recorded
// and its notice queued; the progress file is written every time.  Numbers
// outside the tag table are ignored.
void command_getnametag() {
  const int n = script_number(script_args[0]);
  if (n < 0 || n >= kNameTagCount) return;
  if (name_tags[n] == 0) {
    name_tags[n] = 1;
    nametag_notice_queue.push_back(n);
  }
  save_game();
}
