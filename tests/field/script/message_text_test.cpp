// Message text run frame by frame: the reveal at each speed, the typing sound,
// the message voice, the close rules, skipping and the chapter-5 layout.
#include <map>
#include <string>
#include <vector>

#include "field/script/interpreter.h"
#include "script_fixture.h"

using support::Keys;
using Lines = std::vector<std::wstring>;

namespace {

// Frames (1 = the command's own call) in which the handle started.
std::vector<int> start_frames(SoundHandle handle, std::int32_t first_ms) {
  // Converts each Start of the handle at or after first_ms into a frame number at 16 ms per frame,
  // counting first_ms as frame 1: a start at first_ms + 32 gives frame 3.
  std::vector<int> frames;
  for (const headless::SoundEvent& e : headless::SoundLog())
    if (e.op == headless::SoundEvent::Start && e.handle == handle && e.time_ms >= first_ms)
      frames.push_back((e.time_ms - first_ms) / 16 + 1);
  return frames;
}

// A command line with the given arguments by index, the others empty.
std::wstring command(const std::wstring& word, const std::map<int, std::wstring>& args) {
  // Writes the arguments up to the highest index given, leaving empty gaps, so {0: "ab", 1: "c",
  // 8: "100"} becomes "oldtext:ab,c,,,,,,,100". With no arguments, last is -1 and the line is just
  // "word:".
  std::wstring line = word + L":";
  const int last = args.empty() ? -1 : args.rbegin()->first;
  for (int i = 0; i <= last; ++i) {
    if (i > 0) line += L",";
    const auto found = args.find(i);
    if (found != args.end()) line += found->second;
  }
  return line;
}

}  // namespace

// Empty lines become waiting in call 16 at Normal, 24 at Slow and 8 at Fast. The fixed-rate switch
// makes Slow take the Normal 16, and "ab" adds 8 calls. A speed of -1 uses fallback 2, which is
// Fast's 8.
TEST_F(ScriptTest, TheRevealRateFollowsTheMessageSpeed) {
  struct Case {
    const char* name;
    int speed, fallback, fixed_rate;
    std::wstring line;
    int waiting_in_call;       // 0: never by itself
  };
  const std::vector<Case> cases = {
      {"normal, empty lines", 1, 1, 0, L"", 16},
      {"slow", 0, 1, 0, L"", 24},
      {"fast", 2, 1, 0, L"", 8},
      {"slow at the fixed rate", 0, 1, 1, L"", 16},
      {"unset speed uses the fallback", -1, 2, 0, L"", 8},
      {"normal, two characters", 1, 1, 0, L"ab", 24},
      {"speed 3 never reveals", 3, 1, 0, L"", 0},
      {"speed far out of range", 1000000, 1, 0, L"ab", 0},
  };
  for (const Case& c : cases) {
    settings->MessageSpeed = c.speed;
    message_speed_fallback = c.fallback;
    // Six commas after the text put the fixed-rate switch at argument 7 of showtext.
    page({L"showtext:who," + c.line + L",,,,,," + (c.fixed_rate ? L"ON" : L""), L"next"});
    // An expectation of 201 means the message was not waiting within the 200-frame limit.
    const int got = support::frames_until([] { return message_waiting == 1; }, 200);
    EXPECT_EQ(got, c.waiting_in_call ? c.waiting_in_call : 201) << c.name;
    if (c.waiting_in_call) {
      EXPECT_EQ(message_lines_shown[0], c.line) << c.name;
    }
    // Any speed from 0 up, even 1000000, is stored as the fallback.
    if (c.speed >= 0) {
      EXPECT_EQ(message_speed_fallback, c.speed) << c.name;
    }
    // State is global and the fixture's SetUp runs once per test, so the cases reset and set up
    // again by hand.
    reset_all();
    SetUp();
  }
}

TEST_F(ScriptTest, EachCharacterTypesOneRevealPeriodLate) {
  struct Case {
    const char* name;
    std::wstring command;
    std::vector<int> typing_frames;
  };
  // The marks listed in the second row type nothing, and the ASCII marks all stay silent. Giving
  // an auto-close time or a voice turns the typing sound off for the whole message.
  const std::vector<Case> cases = {
      // Normal rate: "a" shows in call 8 and types in call 10, "b" in 12 and 14;
      // the first typing frame of each line is silent.
      {"two characters", command(L"oldtext", {{0, L"ab"}, {1, L"c"}}), {10, 14, 22}},
      {"listed marks are silent", command(L"oldtext", {{0, L"a、b。c：d　e ?!x"}}), {10, 18, 26, 34, 42, 58}},
      {"ASCII marks", command(L"oldtext", {{0, L":!?.'-+=;()$*%\\/"}}), {}},
      {"with an auto-close time", command(L"oldtext", {{0, L"ab"}, {1, L"c"}, {8, L"100"}}), {}},
      {"with a voice", command(L"oldtext", {{0, L"ab"}, {1, L"c"}, {3, L"voice.ogg"}, {4, L"0"}}), {}},
  };
  write_tone("voice.ogg", 2000);
  for (const Case& c : cases) {
    // The typing tone sits in slot 5 and is loaded again after every reset, so each case checks a
    // fresh handle.
    const SoundHandle typing = tone_in_slot(5, 10);
    page({c.command, L"next"});
    const std::int32_t first = headless::Now();
    support::frames_until([] { return message_waiting == 1; }, 200);
    EXPECT_EQ(start_frames(typing, first), c.typing_frames) << c.name;
    reset_all();
    SetUp();
  }
}

// Slot kSoundCommandVoice is started by the test itself, which accounts for its one start. While
// it plays, the text types nothing.
TEST_F(ScriptTest, NoTypingWhileTheVoiceCommandsVoicePlays) {
  const SoundHandle typing = tone_in_slot(5, 10);
  const SoundHandle voice = tone_in_slot(kSoundCommandVoice, 2000);
  sound_play(kSoundCommandVoice, 1);
  page({L"oldtext:abc,,", L"next"});
  support::frames_until([] { return message_waiting == 1; }, 200);
  EXPECT_EQ(starts(typing), 0);
  EXPECT_EQ(starts(voice), 1);
}

// "voice.wav" is opened as voice.ogg, the same extension swap the next test shows. Start values 3
// to 5 line up with the line starts given above. Values 0 to 2, empty, 0, 7 and the lowest int
// each behave as the table says.
TEST_F(ScriptTest, TheMessageVoiceStartsWithItsLine) {
  struct Case {
    std::wstring start_line;
    std::vector<int> started_in_call;
  };
  // Lines "ab", "c", "d" at the Normal rate: line 1 begins in call 16, line 2
  // in call 24, and the text is complete in call 32.
  const std::vector<Case> cases = {
      {L"", {1}}, {L"1", {1}}, {L"2", {1}}, {L"3", {16}}, {L"4", {24}}, {L"5", {32}}, {L"0", {}}, {L"7", {}},
      {L"-2147483648", {}},
  };
  write_tone("voice.ogg", 5000);
  for (const Case& c : cases) {
    page({L"oldtext:ab,c,d,voice.wav," + c.start_line, L"next"});
    const std::int32_t first = headless::Now();
    support::frames_until([] { return message_waiting == 1; }, 200);
    // The message voice's handle is read after the run, since the command loads the file into
    // kSoundMessageVoice.
    EXPECT_EQ(start_frames(sound_slots[kSoundMessageVoice].handle, first), c.started_in_call)
        << std::string(c.start_line.begin(), c.start_line.end());
    reset_all();
    SetUp();
  }
}

// Each name's extension becomes .ogg, and ".." inside a file name is allowed. A parent step, a
// leading / or \, or a drive letter loads nothing.
TEST_F(ScriptTest, VoiceNamesOutsideTheGameFolderAreNotOpened) {
  struct Case {
    std::wstring name, opened;
  };
  const std::vector<Case> cases = {
      {L"voice/a..b.wav", L"voice/a..b.ogg"}, {L"sub/line.mp3", L"sub/line.ogg"},
      {L"../line.ogg", L""},                  {L"sub\\..\\..\\line.ogg", L""},
      {L"/tmp/line.ogg", L""},                {L"\\line.ogg", L""},
      {L"C:line.ogg", L""},                   {L"c:\\game\\line.ogg", L""},
  };
  for (const Case& c : cases) {
    const SoundHandle previous = tone_in_slot(kSoundMessageVoice, 1000);
    const std::size_t log_before = headless::SoundLog().size();
    // The voice name is argument 4 of showtext. One script frame is enough for any load to appear
    // in the log.
    page({L"showtext:who,text,,," + c.name, L"next"});
    support::script_frame();
    std::vector<std::wstring> loaded;
    for (std::size_t i = log_before; i < headless::SoundLog().size(); ++i)
      if (headless::SoundLog()[i].op == headless::SoundEvent::Load) loaded.push_back(headless::SoundLog()[i].path);
    EXPECT_EQ(loaded, c.opened.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.opened});
    // A refused name counts as a missing file: the earlier voice is gone too.
    if (c.opened.empty()) {
      EXPECT_EQ(sound_slots[kSoundMessageVoice].handle, 0);
    }
    // The earlier tone loaded into the slot is replaced whether the name is opened or refused.
    EXPECT_NE(sound_slots[kSoundMessageVoice].handle, previous);
    // A message with a voice name leaves the typing sound off.
    EXPECT_EQ(typing_sound_on, 0);
    reset_all();
    SetUp();
  }
}

// なし and "none" both mean no voice, and voice_check 0 turns voices off. Holding cancel with
// TextSkipType 1 skips the text. In none of these cases is voice.ogg loaded.
TEST_F(ScriptTest, NoMessageVoiceWhenVoicesAreOffOrTextIsSkipped) {
  write_tone("voice.ogg");
  struct Case {
    const char* name;
    std::wstring voice;
    int check;
    bool skipping;
  };
  const std::vector<Case> cases = {
      {"no voice", L"なし", 1, false}, {"none", L"none", 1, false}, {"voices off", L"voice.ogg", 0, false},
      {"skipping", L"voice.ogg", 1, true},
  };
  settings->TextSkipType = 1;
  for (const Case& c : cases) {
    voice_check = c.check;
    const int before = loads_of(L"voice.ogg");
    page({L"wait", L"showtext:who,text,,," + c.voice, L"next"});
    // The third Keys field holds cancel, the same field the skipping test below calls cancel.
    support::script_frame({false, false, c.skipping, 0});
    support::script_frame({false, false, c.skipping, 0});
    EXPECT_EQ(loads_of(L"voice.ogg") - before, 0) << c.name;
    EXPECT_EQ(script_line, 2) << c.name;
  }
}

TEST_F(ScriptTest, MessagesCloseByKeyTimeVoiceOrDelay) {
  struct Case {
    const char* name;
    Lines lines;
    int voice2_ms;                 // the voice command's voice, 0 none
    int press_from_call;           // 0: never
    int closes_in_call;            // counted from the message command's call; 0 never
  };
  // Every text is one character on the first line: complete in call 20.
  const std::wstring a = L"a";
  // Arguments by the case names: showtext's 8 locks the key, 9 is the auto-close time and 11
  // allows that close during the delay. oldtext's 7 locks the key, 8 is the auto-close time, 3 the
  // voice and 5 or 9 close at the end of that voice or of the voice command's.
  const std::vector<Case> cases = {
      {"showtext: the key once complete", {command(L"showtext", {{1, a}}), L"n"}, 0, 21, 21},
      {"showtext: never by itself", {command(L"showtext", {{1, a}}), L"n"}, 0, 0, 0},
      // The key locked: the message closes itself once the 60-frame delay is over.
      {"showtext: key locked", {command(L"showtext", {{1, a}, {8, L"ON"}}), L"n"}, 0, 21, 79},
      {"oldtext: key locked", {command(L"oldtext", {{0, a}, {7, L"ON"}}), L"n"}, 0, 21, 20},
      // ... unless a delay left by an earlier showtext still counts (59 left).  That
      // message ended by itself, so this one starts one character in and is
      // complete in call 16.
      {"oldtext: key locked in a showtext's delay",
       {command(L"showtext", {{9, L"1"}, {11, L"ON"}}), command(L"oldtext", {{0, a}, {7, L"ON"}}), L"n"}, 0, 0, 74},
      {"oldtext: auto-close 100", {command(L"oldtext", {{0, a}, {8, L"100"}}), L"n"}, 0, 0, 101},
      {"oldtext: auto-close 5", {command(L"oldtext", {{0, a}, {8, L"5"}}), L"n"}, 0, 0, 20},
      // A 500 ms voice is silent from call 33 on.
      {"oldtext: at the voice's end", {command(L"oldtext", {{0, a}, {3, L"v.ogg"}, {5, L"ON"}}), L"n"}, 0, 0, 33},
      {"oldtext: at the voice's end, key locked",
       {command(L"oldtext", {{0, a}, {3, L"v.ogg"}, {5, L"ON"}, {7, L"ON"}}), L"n"}, 0, 21, 33},
      {"oldtext: the key during the voice", {command(L"oldtext", {{0, a}, {3, L"v.ogg"}, {5, L"ON"}}), L"n"}, 0, 21,
       21},
      {"oldtext: at the voice command's end", {command(L"oldtext", {{0, a}, {9, L"ON"}}), L"n"}, 500, 0, 33},
      // An auto-close time with the key locked waits for the delay unless the
      // timed close may happen during it.
      {"showtext: auto-close in the delay", {command(L"showtext", {{1, a}, {8, L"ON"}, {9, L"5"}}), L"n"}, 0, 0, 79},
      {"showtext: auto-close allowed in the delay",
       {command(L"showtext", {{1, a}, {8, L"ON"}, {9, L"5"}, {11, L"ON"}}), L"n"}, 0, 0, 20},
  };
  write_tone("v.ogg", 500);
  for (const Case& c : cases) {
    const SoundHandle close_sound = tone_in_slot(1, 10);
    if (c.voice2_ms) {
      tone_in_slot(kSoundCommandVoice, c.voice2_ms);
      sound_play(kSoundCommandVoice, 1);
    }
    page(c.lines);
    // Up to the call before the message command's.
    const int message_line = static_cast<int>(c.lines.size()) - 2;
    // For the two-message case, frames run until the first message has ended, so counting starts
    // at the oldtext's own call. message_line is 0 for one message, and then nothing runs here.
    if (message_line > 0) support::frames_until([&] { return script_line == message_line && !blocked(); }, 400);
    int closed = 0;
    for (int call = 1; call <= 300 && closed == 0; ++call) {
      support::script_frame({c.press_from_call != 0 && call >= c.press_from_call});
      // A call counts as the close when it comes after the command's own call and the text is
      // neither revealing nor waiting.
      if (call > 1 && message_waiting == 0 && text_revealing == 0) closed = call;
    }
    EXPECT_EQ(closed, c.closes_in_call) << c.name;
    // A message that closes leaves the window open. The slot 1 sound starts only when the key was
    // held at or before the closing call.
    if (closed) {
      EXPECT_EQ(message_window_open, 1) << c.name;
      EXPECT_EQ(starts(close_sound), c.press_from_call != 0 && c.press_from_call <= closed ? 1 : 0) << c.name;
    }
    reset_all();
    SetUp();
  }
}

// TextSkipType 0 skips only pages marked in viewed_pages, while 1 skips any page.
TEST_F(ScriptTest, HoldingCancelSkipsReadPagesOrEveryPageByTheSetting) {
  struct Case {
    const char* name;
    bool read;
    int skip_type;
    bool skipped;
  };
  const std::vector<Case> cases = {
      {"read page", true, 0, true},
      {"unread page, viewed text only", false, 0, false},
      {"unread page, any text", false, 1, true},
  };
  current_map = 2;
  for (const Case& c : cases) {
    settings->TextSkipType = c.skip_type;
    // The index assumes map * 640 + event * 10 + page, which here is map 2, event 1, page 0, the
    // page that page() starts.
    viewed_pages[2 * 640 + 1 * 10 + 0] = c.read ? 1 : 0;
    const SoundHandle voice2 = tone_in_slot(kSoundCommandVoice, 2000);
    sound_play(kSoundCommandVoice, 1);
    page({command(L"showtext", {{1, L"first"}, {8, L"ON"}}), command(L"oldtext", {{0, L"second"}}), L"n"});
    const Keys cancel{false, false, true, 0};
    support::script_frame(cancel);
    if (c.skipped) {
      // Shown whole in the command's own call, closed in the next; the key lock is
      // overridden and the voice command's voice stops.
      EXPECT_EQ(message_lines_shown[0], L"first") << c.name;
      // The key lock set by argument 8 is already lifted on the second frame. The last sound event
      // is a Halt of the voice command's handle.
      EXPECT_EQ(message_waiting, 1) << c.name;
      support::script_frame(cancel);
      EXPECT_EQ(message_waiting, 0) << c.name;
      EXPECT_EQ(message_key_locked, 0) << c.name;
      EXPECT_FALSE(headless::SoundLog().empty());
      EXPECT_EQ(headless::SoundLog().back().op, headless::SoundEvent::Halt) << c.name;
      EXPECT_EQ(headless::SoundLog().back().handle, voice2) << c.name;
      support::script_frame(cancel);
      EXPECT_EQ(message_lines_shown[0], L"second") << c.name;
    } else {
      EXPECT_EQ(message_lines_shown[0], L"") << c.name;
      EXPECT_EQ(text_skipping, 0) << c.name;
    }
    reset_all();
    SetUp();
    // reset_all clears current_map, so it is written again for the next case.
    current_map = 2;
  }
}

TEST_F(ScriptTest, TheKeyThatStartedTheEventDoesNotRevealTheText) {
  page({command(L"oldtext", {{0, L"text"}}), L"n"});
  // action_handled marks the action key as used for starting the event. Holding it on the first
  // two frames leaves the text still revealing.
  action_handled = 1;
  support::script_frame({true});
  support::script_frame({false, true});
  EXPECT_EQ(text_revealing, 1);
  // A frame with no key held clears action_handled, and the next press shows the whole text.
  support::script_frame();  // released
  EXPECT_EQ(action_handled, 0);
  support::script_frame({true});
  EXPECT_EQ(message_waiting, 1);
  EXPECT_EQ(message_lines_shown[0], L"text");
}

TEST_F(ScriptTest, TheWindowOpensWithASoundOnlyWhenItWasClosedAndNoWaitCameBefore) {
  // The opening sound is the tone in slot 3.
  const SoundHandle opens = tone_in_slot(3, 10);
  page({command(L"oldtext", {{0, L"one"}}), command(L"showtext", {{0, L"who"}, {1, L"two"}}), L"n", L"m"});
  support::script_frame({true});  // shown at once
  EXPECT_EQ(starts(opens), 1);
  EXPECT_EQ(message_window_open, 1);
  // Holding the key closes the message, but the window stays open.
  support::script_frame({true});  // closed, the window stays
  EXPECT_EQ(message_window_open, 1);
  // The showtext finds the window open, so no second opening sound plays. It sets its speaker and
  // a 60-frame delay.
  support::script_frame();
  EXPECT_EQ(speaker_name, L"who");
  EXPECT_EQ(text_delay, 60);
  EXPECT_EQ(starts(opens), 1);
  // After a wait the window opens silently.
  message_window_open = 0;
  after_wait = 1;
  // script_line 1 runs the showtext again. Clearing the message flags lets it run in this frame
  // with the window closed.
  script_line = 1;
  message_waiting = text_revealing = 0;
  support::script_frame();
  EXPECT_EQ(starts(opens), 1);
  EXPECT_EQ(after_wait, 0);
}

TEST_F(ScriptTest, ChapterFiveSplitsTheSpeakerFromTheText) {
  struct Case {
    const char* name;
    std::wstring chapter;
    std::vector<std::wstring> args;   // lines 0-2, voice, start line
    std::vector<std::wstring> shown;
    int voice_start_call;             // 0: not started
  };
  const std::vector<Case> cases = {
      {"speaker and text", L"chap5", {L"Ann：Hello", L"there", L" ", L"v.ogg", L""},
       {L"Ann：", L"　Hello", L"　there"}, 1},
      {"already indented", L"chap5", {L"Ann：　Hello", L"　there", L" ", L"", L""},
       {L"Ann：", L"　Hello", L"　there"}, 0},
      // An empty start line starts the voice with the text; a written one is used
      // as written.
      {"written start line", L"chap5", {L"Ann：Hello", L"there", L" ", L"v.ogg", L"4"},
       {L"Ann：", L"　Hello", L"　there"}, 52},
      {"no blank third line", L"chap5", {L"Ann：Hello", L"there", L"", L"", L""},
       {L"Ann：Hello", L"there", L""}, 0},
      {"nothing after the colon", L"chap5", {L"Ann：", L"there", L" ", L"", L""}, {L"Ann：", L"there", L" "}, 0},
      {"colon first", L"chap5", {L"：Hello", L"there", L" ", L"", L""}, {L"：Hello", L"there", L" "}, 0},
      {"other chapter", L"chap4", {L"Ann：Hello", L"there", L" ", L"", L""}, {L"Ann：Hello", L"there", L" "}, 0},
  };
  write_tone("v.ogg", 3000);
  for (const Case& c : cases) {
    chapter_name = c.chapter;
    std::map<int, std::wstring> args;
    // All five arguments are written, even empty ones, so the voice and start line stay at indices
    // 3 and 4.
    for (int i = 0; i < 5; ++i) args[i] = c.args[i];
    page({command(L"oldtext", args), L"n"});
    const std::int32_t first = headless::Now();
    support::frames_until([] { return message_waiting == 1; }, 200);
    // The argument lines passed in are not compared; message_lines, after the split, are.
    EXPECT_EQ((std::vector<std::wstring>{message_lines[0], message_lines[1], message_lines[2]}), c.shown) << c.name;
    const std::vector<int> started = start_frames(sound_slots[kSoundMessageVoice].handle, first);
    EXPECT_EQ(started, c.voice_start_call ? std::vector<int>{c.voice_start_call} : std::vector<int>{}) << c.name;
    reset_all();
    SetUp();
  }
}
