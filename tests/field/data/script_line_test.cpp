// Cutting script lines into a command word and arguments, and reading arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/data/script_loading.h"
#include "state/field_state.h"

namespace {

// One line with its expected command word and arguments; arguments past the listed ones are
// expected empty.
struct LineCase {
  const wchar_t* line;
  const wchar_t* name;
  std::vector<std::wstring> args;
};

TEST(CommandLineParse, GivesWordAndArguments) {
  // The word ends at the first colon, a leading colon is skipped and later colons stay in the
  // arguments. An argument opening with a quote keeps commas until its closing quote, and a
  // backslash before a quote keeps both characters without closing it; after the closing quote one
  // character is skipped, so in "q"x,rest the x goes and the comma opens an empty argument.
  // Fourteen values give only twelve expected arguments.
  const std::vector<LineCase> cases = {
        LineCase{L"se:door,50", L"se", {L"door", L"50"}},
        LineCase{L"END", L"END", {}},
        LineCase{L"", L"", {}},
        LineCase{L":flag:3,ON", L"flag", {L"3", L"ON"}},
        LineCase{L"a:\"x,y\",z", L"a", {L"x,y", L"z"}},
        LineCase{L"a:ab\"c,d", L"a", {L"ab\"c", L"d"}},
        // Exactly one character after a closing quote is dropped.
        LineCase{L"a:\"q\"x,rest", L"a", {L"q", L"", L"rest"}},
        LineCase{L"a:\"open,never closed", L"a", {L"open,never closed"}},
        LineCase{L"a:\"say \\\"hi\\\"\",2", L"a", {L"say \\\"hi\\\"", L"2"}},
        LineCase{L"a:\"k,\\\"v\"", L"a", {L"k,\\\"v"}},
        LineCase{L"a:1,,3", L"a", {L"1", L"", L"3"}},
        LineCase{L"a:1,2,", L"a", {L"1", L"2"}},
        LineCase{L"a: ON", L"a", {L" ON"}},
        LineCase{L"a:\"\",b", L"a", {L"", L"b"}},
        LineCase{L"a:\"last\"", L"a", {L"last"}},
        LineCase{L"a:1,2,3,4,5,6,7,8,9,10,11,12,13,14", L"a",
                 {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12"}},
        LineCase{L"showtext:名前,一行目:続き", L"showtext", {L"名前", L"一行目:続き"}}};
  for (const LineCase& c : cases) {
    // name starts as "stale" so the empty line proves the parser overwrites it.
    std::wstring name = L"stale";
    std::wstring args[kScriptArgCount];
    parse_command_line(c.line, name, args);
    EXPECT_EQ(name, c.name) << "line " << testing::PrintToString(std::wstring(c.line));
    for (int i = 0; i < kScriptArgCount; ++i) {
      const std::wstring expected = i < static_cast<int>(c.args.size()) ? c.args[i] : L"";
      EXPECT_EQ(args[i], expected) << "argument " << i << " of "
                                   << testing::PrintToString(std::wstring(c.line));
    }
  }
}

// Leading blanks and one sign are accepted, reading stops at the first non-digit, out-of-range
// values saturate at the 32-bit limits, and a fullwidth digit counts as no digit.
TEST(ScriptArguments, NumbersReadLikeWtoi) {
  const std::vector<std::pair<std::wstring, int>> cases = {
      {L"42", 42},    {L"  -7", -7},   {L"+5", 5},          {L"12abc", 12},  {L"", 0},
      {L"abc", 0},    {L"- 3", 0},     {L"\t9", 9},         {L"99999999999", 2147483647},
      {L"-99999999999", -2147483647 - 1}, {L"３", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(script_number(text), value) << "'" << text.size();
}

// Only ON and OFF in any ASCII case match; blanks, fullwidth letters, digits or a prefix give
// kSwitchNeither.
TEST(ScriptArguments, SwitchesIgnoreAsciiCaseOnly) {
  const std::vector<std::pair<std::wstring, ScriptSwitch>> cases = {
      {L"ON", kSwitchOn},       {L"on", kSwitchOn},       {L"oN", kSwitchOn},
      {L"OFF", kSwitchOff},     {L"oFf", kSwitchOff},     {L" ON", kSwitchNeither},
      {L"ON ", kSwitchNeither}, {L"", kSwitchNeither},    {L"ＯＮ", kSwitchNeither},
      {L"1", kSwitchNeither},   {L"OF", kSwitchNeither}};
  for (const auto& [text, value] : cases) EXPECT_EQ(script_switch(text), value);
}

// "this" and the Japanese word select script_event; any other text, "This" included, is read as a
// number, so it gives 0 unless it starts with digits.
TEST(ScriptArguments, EventSelectorAndFacings) {
  script_event = 17;
  EXPECT_EQ(script_event_selector(L"このイベント"), 17);
  EXPECT_EQ(script_event_selector(L"this"), 17);
  EXPECT_EQ(script_event_selector(L"This"), 0);
  EXPECT_EQ(script_event_selector(L"5"), 5);
  EXPECT_EQ(script_event_selector(L""), 0);

  // Each facing has a kanji and an uppercase letter; lowercase, empty or longer text gives -1.
  const std::vector<std::pair<std::wstring, int>> facings = {
      {L"上", 0}, {L"U", 0}, {L"右", 1}, {L"R", 1}, {L"下", 2}, {L"D", 2},
      {L"左", 3}, {L"L", 3}, {L"u", -1}, {L"", -1}, {L"UP", -1}};
  for (const auto& [text, value] : facings) EXPECT_EQ(script_facing(text), value);
}

}  // namespace
