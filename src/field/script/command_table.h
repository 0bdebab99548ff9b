// The table of script command words: each row selects the handler of one
// command.  English and Japanese words of a command share its handler.
#pragma once

#include <string>

// A command handler reads its arguments from script_args (see
// field/data/script_loading.h) and the word it was called by from
// script_command_word.  After it returns the interpreter moves to the next line
// and runs the per-frame steps, unless the handler set script_call_ended.
using ScriptHandler = void (*)();

struct CommandRow {
  const wchar_t* word;
  ScriptHandler handler;
};

extern const CommandRow command_table[];
extern const int command_table_size;

// The handler of a command word (compared exactly), or nullptr for a word in no
// row: such a line does nothing.
ScriptHandler find_command(const std::wstring& word);
