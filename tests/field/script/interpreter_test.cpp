// The interpreter core run frame by frame: blockers, page ends, automatic pages,
// branches, choices and the per-frame steps.
#include <functional>
#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/field.h"
#include "field/script/interpreter.h"
#include "script_fixture.h"

using support::Keys;
using Lines = std::vector<std::wstring>;

namespace {
// A page counts as over once event_running is back to 0; the tests hand this to frames_until,
// which counts script calls until it holds.
bool page_over() { return event_running == 0; }
}  // namespace

// Each case loads its own script file and starts page 0 of event 1. The "no block" case gives the
// file only event 2, so the page has no lines and ends in the first call. Tracing "two lines": x,
// then y, then the END the loader adds, so the page is over in call 3. Four lines, one of them
// unknown, take 5 calls.
TEST_F(ScriptTest, PageEndsAfterItsLinesOneLinePerCall) {
  struct Case {
    const char* name;
    std::vector<support::ScriptBlock> blocks;
    // The call, counted from 1, in which page_over first holds; 50 calls bound the search.
    int ends_in_call;
  };
  const std::vector<Case> cases = {
      {"no block", {{2, 0, {L"x"}}}, 1},
      {"empty block", {{1, 0, {}}}, 1},
      // A page of one command line ends without running it.
      {"one line", {{1, 0, {L"x"}}}, 1},
      {"two lines", {{1, 0, {L"x", L"y"}}}, 3},
      {"unknown words cost a call each", {{1, 0, {L"x", L"y", L"z", L"?"}}}, 5},
      {"END in the middle", {{1, 0, {L"x", L"END", L"y"}}}, 2},
      {"no END_SCRIPT", {{1, 0, {L"x", L"y"}, false}}, 3},
  };
  // No reset between cases: each case replaces the script file and starts the page afresh, which
  // is all these cases depend on.
  for (const Case& c : cases) {
    support::use_script_file(c.blocks);
    support::start_page(1, 0);
    EXPECT_EQ(support::frames_until(page_over, 50), c.ends_in_call) << c.name;
  }
}

// The first frame runs line "a", leaving script_line at 1. Each blocker is set with whatever
// companion values it needs to still be busy in the next frame, for example a fade-in alpha above
// zero or a choice window still off its place. The line must stay at 1.
TEST_F(ScriptTest, EveryBlockerHoldsTheNextLine) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const std::vector<Case> cases = {
      {"text revealing", [] { text_revealing = 1; }},
      {"message waiting", [] { message_waiting = 1; }},
      {"choice opening", [] { choice_opening = 1; }},
      {"choice sliding in", [] { choice_state = 1; choice_window_x = 640; }},
      {"choice taking input", [] { choice_state = 2; }},
      {"fade out", [] { fade_out_active = 1; fade_step = 1; }},
      {"fade in", [] { fade_in_active = 1; fade_alpha = 200; fade_step = 1; }},
      {"wait", [] { script_wait = 5; }},
      {"scripted move", [] { move_in_progress = 1; route_text = L"w"; }},
      {"graphic fade", [] { gfx_fade_dir = 1; gfx_fade_frames = 100; command_target_event = 2; }},
      {"prompt", [] { prompt_waiting = 1; }},
  };
  for (const Case& c : cases) {
    page({L"a", L"b", L"c"});
    support::script_frame();
    ASSERT_EQ(script_line, 1);
    c.set();
    support::script_frame();
    EXPECT_EQ(script_line, 1) << c.name;
    // The blockers are globals and would carry into the next case's page, so the globals and the
    // fixture are rebuilt.
    reset_all();
    SetUp();
  }
}

TEST_F(ScriptTest, PageStartClearsTheBlockersButTheGraphicFadeAndPrompt) {
  struct Case {
    const char* name;
    std::int32_t* blocker;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"text revealing", &text_revealing, true},   {"message waiting", &message_waiting, true},
      {"choice opening", &choice_opening, true},   {"choice state", &choice_state, true},
      {"fade out", &fade_out_active, true},        {"fade in", &fade_in_active, true},
      {"wait", &script_wait, true},                {"scripted move", &move_in_progress, true},
      {"graphic fade", &gfx_fade_dir, false},      {"prompt", &prompt_waiting, false},
  };
  for (const Case& c : cases) {
    page({L"a", L"b"});
    *c.blocker = 1;
    map_changed_by_teleport = 1;
    gfx_fade_frames = 0;  // the graphic fade stands still
    support::script_frame();
    EXPECT_EQ(script_line, c.cleared ? 1 : 0) << c.name;
    EXPECT_EQ(map_changed_by_teleport, 0) << c.name;
    reset_all();
    SetUp();
  }
}

// The read mark's index packs map, event and page: 3 * 640 + 5 * 10 + 2 = 1972.
TEST_F(ScriptTest, OnlyPagesStartedFromTheScriptFileAreMarkedRead) {
  constexpr int kMap = 3, kEvent = 5, kPage = 2;
  const int index = kMap * 640 + kEvent * 10 + kPage;
  current_map = kMap;
  support::use_script_file({{kEvent, kPage, {L"x", L"y"}}});
  struct Case {
    const char* name;
    std::function<void()> start;
    bool marked;
  };
  const std::vector<Case> cases = {
      {"loaded page", [] { support::start_page(kEvent, kPage); }, true},
      // A floor trigger, the chaser's catch or the time limit raise a page without
      // a script after the last loaded one has ended.
      {"raised after a page end", [] { event_running = 1; }, false},
      // The chapter hand-over forgets the page that was running.
      {"raised after the hand-over",
       [] {
         // The loaded page is started and runs a frame, yet this case expects no mark. So the mark
         // comes when a page ends with its script still known, not when it starts.
         support::start_page(kEvent, kPage);
         support::script_frame();
         forget_event_page();
         event_running = 1;
       },
       false},
      // Loading a saved game drops the running page's lines.
      {"raised after a load",
       [] {
         support::start_page(kEvent, kPage);
         support::script_frame();
         script_lines.clear();
         script_line = 0;
         event_running = 1;
       },
       false},
  };
  // Both read tables are cleared before each case, since every case uses the same index and the
  // first case sets it.
  for (const Case& c : cases) {
    viewed_pages[index] = 0;
    viewed_pages_copy[index] = 0;
    c.start();
    // The bound keeps a page that never ends from hanging the test. The marks are read only after
    // the page is over.
    EXPECT_LE(support::frames_until(page_over, 10), 10) << c.name;
    EXPECT_EQ(viewed_pages[index], c.marked ? 1 : 0) << c.name;
    EXPECT_EQ(viewed_pages_copy[index], c.marked ? 1 : 0) << c.name;
  }
}

TEST_F(ScriptTest, PageEndSwitchesOffWindowPortraitsAndOverrides) {
  // The sound in slot 4 plays when the page end closes an open message window. With the window
  // shut (0) it does not start, so the count rises by exactly the window value.
  const SoundHandle closes = tone_in_slot(4);
  for (int window : {1, 0}) {
    page({L"x", L"y"});
    support::script_frame();
    message_window_open = window;
    portrait_left_shown = portrait_right_shown = portrait_centre_shown = face_shown = 1;
    layer_override[7] = 1;
    event_alpha[3] = 1000;
    const int before = starts(closes);
    // Line "x" already ran in the first frame. Line "y" and the added END take the two further
    // calls.
    ASSERT_EQ(support::frames_until(page_over, 5), 2);
    EXPECT_EQ(starts(closes) - before, window) << "window " << window;
    EXPECT_EQ(message_window_open + portrait_left_shown + portrait_right_shown + portrait_centre_shown +
                  face_shown + layer_override[7],
              0);
    // The page end sets the alpha of event 3 and of the untouched event 63 to the same 255000, so
    // it resets more than the events a page changed.
    EXPECT_EQ(event_alpha[3], 255000);
    EXPECT_EQ(event_alpha[63], 255000);
    EXPECT_EQ(script_lines.size(), 0u);
    EXPECT_EQ(script_line, 0);
  }
}

TEST_F(ScriptTest, AnAutomaticPageRunsAgainUntilAFlagChangesItsPage) {
  // Event 3: page 0 runs by itself; page 1, shown while flag 10 is on, waits for
  // the action key.
  event_pages[0][3][0].state[0] = kTriggerAutoRun;
  // Page 1 is selected by flag 10 through cond_type 1, and it has no auto-run trigger.
  event_pages[0][3][1].cond_type = 1;
  event_pages[0][3][1].cond_flag = 10;
  page_counts[3] = 1;
  event_enabled[3] = 1;
  // Event 63 is never searched.
  event_pages[0][63][0].state[0] = kTriggerAutoRun;
  event_enabled[63] = 1;
  support::use_script_file({{3, 0, {L"auto", L"again"}}, {63, 0, {L"never", L"x"}}});
  refresh_event_pages(0);
  // The search picks event 3 and loads its page, so event_running and script_event are set before
  // any frame runs.
  start_auto_run_page();
  ASSERT_EQ(event_running, 1);
  ASSERT_EQ(script_event, 3);

  // Six frames give two whole runs of three calls each, END included. event_running never drops
  // between them, because the END starts the page again at once.
  EXPECT_EQ(lines_run(6), (Lines{L"auto", L"again", L"END", L"auto", L"again", L"END"}));
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(event_done[3], 1);
  EXPECT_EQ(last_found_event, 3);
  // The flag is set after the second END, so the run that END already began still plays out. Its
  // END then finds page 1, which waits for the action key. The page stays over for the rest of the
  // 10 frames, and event_done is cleared.
  flags[10] = 1;
  EXPECT_EQ(lines_run(10), (Lines{L"auto", L"again", L"END"}));
  EXPECT_EQ(event_running, 0);
  EXPECT_EQ(event_done[3], 0);
  EXPECT_EQ(event_done[63], 0);
}

TEST_F(ScriptTest, APageRaisedByAFlagEndsAtOnceAndStartsThePageTheFlagSelects) {
  event_pages[0][5][0].state[0] = kTriggerAutoRun;
  event_pages[0][5][0].cond_type = 1;
  event_pages[0][5][0].cond_flag = 250;
  event_enabled[5] = 1;
  support::use_script_file({{5, 0, {L"caught", L"x"}}});
  refresh_event_pages(0);
  // The chaser's catch: the flag and the running state, no script.
  flags[250] = 1;
  event_running = 1;
  // That frame only loads the lines, with END appended, and leaves script_line at 0. The three
  // lines run in the three frames after it.
  support::script_frame();
  EXPECT_EQ(event_running, 1);
  EXPECT_EQ(script_event, 5);
  EXPECT_EQ(script_line, 0);
  EXPECT_EQ(script_lines, (LineList{L"caught", L"x", L"END"}));
  EXPECT_EQ(lines_run(3), (Lines{L"caught", L"x", L"END"}));
}

TEST_F(ScriptTest, AChoiceContinuesAfterTheChosenLabelAndSkipsToItsEndMarker) {
  const Lines choice = {L"startchoice:Yes,No,Never", L"▼:Yes", L"yes", L"▼:No", L"startchoice:A,B",
                        L"branch:A", L"a", L"branch:B", L"b", L"endchoice", L"no", L"選択終了", L"after"};
  // Keys fields as these tests use them: the first is the action key, the third is cancel or skip,
  // and the fourth is the direction, where 8 is down, 2 is up and 1 is left.
  const Keys none{}, accept{true}, down{false, false, false, 8}, cancel{false, false, true, 0};
  struct Case {
    const char* name;
    std::vector<Keys> keys;
    Lines run;
    int confirm_sounds, cursor_sounds;
  };
  const std::vector<Case> cases = {
      // Open, slide in, confirm; the label of the next branch skips past the
      // nested choice to the end marker.
      {"first entry", {none, none, accept, none}, {choice[0], L"yes", L"▼:No", L"選択終了", L"after", L"END"}, 1, 0},
      // Held down as the window finishes sliding in: the second entry.
      {"second entry", {none, down, accept, none}, {choice[0], choice[4]}, 1, 0},
      // Confirmed on the frame of a press: the cursor as it was, then it moves.
      {"confirm with a press", {none, none, {true, false, false, 8}, none},
       {choice[0], L"yes", L"▼:No", L"選択終了", L"after", L"END"}, 1, 1},
      // Only the action key confirms.
      {"cancel does not", {none, none, cancel}, {choice[0]}, 0, 0},
      // The nested choice: its branch ends at its own marker.
      {"nested", {none, down, accept, none, none, down, accept, none},
       {choice[0], choice[4], L"b", L"endchoice", L"no", L"選択終了", L"after", L"END"}, 2, 1},
  };
  for (const Case& c : cases) {
    // Sounds are looked up again each case because reset_all and SetUp rebuild them. Slot 1 is the
    // cursor sound, slot 6 plays when a choice opens, and slot 7 plays on a confirm.
    const SoundHandle cursor = tone_in_slot(1), opens = tone_in_slot(6), confirmed = tone_in_slot(7);
    page(choice);
    EXPECT_EQ(lines_run(30, c.keys), c.run) << c.name;
    // Only a run that reached the nested startchoice opens a second window. For example, "second
    // entry" runs {choice[0], choice[4]}, so it expects 2.
    EXPECT_EQ(starts(opens), c.run.size() > 1 && c.run[1] == choice[4] ? 2 : 1) << c.name;
    EXPECT_EQ(starts(confirmed), c.confirm_sounds) << c.name;
    EXPECT_EQ(starts(cursor), c.cursor_sounds) << c.name;
    reset_all();
    SetUp();
  }
}

TEST_F(ScriptTest, TheChoiceWaitsForTheWindowAndClosesItWhenConfirmed) {
  page({L"startchoice:Yes,No,Third", L"▼:No", L"no", L"▼:Yes", L"yes"});
  // With the window at x 640 the choice slides in (state 1). A down press during the slide leaves
  // the cursor at -1.
  choice_window_x = 640;
  support::script_frame();
  EXPECT_EQ(choice_open, 1);
  EXPECT_EQ(message_window_open, 1);
  EXPECT_EQ(choice_texts[2], L"Third");
  EXPECT_EQ(choice_state, 1);
  support::script_frame({false, false, false, 8});
  EXPECT_EQ(choice_cursor, -1);
  EXPECT_EQ(choice_state, 1);
  // Once the window x is 179, the next frame starts input with the cursor on 0. The combined
  // down-and-left press does not move the cursor.
  choice_window_x = 179;
  support::script_frame({false, false, false, 8 | 1});  // down and left: not exactly down
  EXPECT_EQ(choice_state, 2);
  EXPECT_EQ(choice_cursor, 0);
  support::script_frame({false, false, false, 8});
  EXPECT_EQ(choice_cursor, 1);
  support::script_frame({false, false, false, 2});
  EXPECT_EQ(choice_cursor, 0);
  message_waiting = 1;
  // The confirm also clears message_waiting and the choice texts. With the cursor on 0 ("Yes"), it
  // continues after the "▼:Yes" label at index 3, so script_line becomes 4.
  support::script_frame({true});
  EXPECT_EQ(choice_open + choice_state + message_waiting + message_window_open, 0);
  EXPECT_EQ(choice_texts[0], L"");
  EXPECT_EQ(script_line, 4);
}

// The expected runs show a difference. A choice whose label or end marker is missing scans onto
// the added END and runs it. A flag or HP branch with no matching label ends the page without
// running END.
TEST_F(ScriptTest, ScansStopAtTheLastLineOfThePage) {
  struct Case {
    const char* name;
    Lines lines;
    std::vector<Keys> keys;
    Lines run;
  };
  const Keys none{}, accept{true};
  const std::vector<Case> cases = {
      {"no label for the choice", {L"startchoice:Yes,No", L"▼:No", L"no"}, {none, none, accept},
       {L"startchoice:Yes,No", L"END"}},
      {"no end marker", {L"startchoice:Yes,No", L"▼:Yes", L"yes", L"▼:No", L"no"}, {none, none, accept},
       {L"startchoice:Yes,No", L"yes", L"▼:No", L"END"}},
      {"no flag label", {L"flagbranch:3", L"▼:ON", L"x"}, {none}, {L"flagbranch:3"}},
      {"no HP label", {L"hpbranch:10", L"branch:10+", L"x"}, {none}, {L"hpbranch:10"}},
  };
  for (const Case& c : cases) {
    page(c.lines);
    EXPECT_EQ(lines_run(20, c.keys), c.run) << c.name;
    EXPECT_EQ(event_running, 0) << c.name;
  }
}

TEST_F(ScriptTest, FlagBranchesFollowTheFlagAndPassNestedBlocks) {
  // The nested flagbranch:11 block, up to 分岐終了, is passed over whole. The upper-case "branch:ON"
  // is not taken for a flag of 1; only "branch:on" is. Running the "branch:off" label then skips
  // to endbranch.
  const Lines lines = {L"flagbranch:10:door open?", L"flagbranch:11", L"▼:ON", L"inner on", L"▼:OFF",
                       L"inner off", L"分岐終了", L"branch:ON", L"upper case", L"branch:on", L"on",
                       L"branch:off", L"off", L"endbranch", L"after"};
  struct Case {
    const char* name;
    std::wstring argument;
    std::int32_t value;
    Lines run;
  };
  const std::vector<Case> cases = {
      {"on", L"10", 1, {lines[0], L"on", L"branch:off", L"endbranch", L"after", L"END"}},
      {"off", L"10", 0, {lines[0], L"off", L"endbranch", L"after", L"END"}},
      // Neither 0 nor 1: no label matches and the scan ends the page.
      {"other value", L"10", 2, {lines[0]}},
      // A number outside the flags reads as 0.
      {"outside the flags", L"600", 1, {L"flagbranch:600", L"off", L"endbranch", L"after", L"END"}},
      {"negative", L"-1", 1, {L"flagbranch:-1", L"off", L"endbranch", L"after", L"END"}},
  };
  for (const Case& c : cases) {
    Lines page_lines = lines;
    // Only flag 10 gets the trailing ":door open?" part, which is ignored. In the 600 and -1
    // cases, flag 10 is set but never read.
    page_lines[0] = L"flagbranch:" + c.argument + (c.argument == L"10" ? L":door open?" : L"");
    flags[10] = c.value;
    page(page_lines);
    EXPECT_EQ(lines_run(30), c.run) << c.name;
    EXPECT_EQ(event_running, 0) << c.name;
  }
}

// The English word finds only the "branch:5-" and "branch:5+" labels, and the Japanese word finds
// only the ▼ labels. An hp of 5 or less, including -3, takes the at-most label, and 6 takes the
// above label.
TEST_F(ScriptTest, HpBranchesLookOnlyForTheirOwnKindOfLabel) {
  const Lines labels = {L"▼:5以下", L"ja at most", L"▼:5より上", L"ja above", L"branch:5-", L"en at most",
                        L"branch:5+", L"en above"};
  struct Case {
    std::wstring word, argument;
    std::int32_t hp;
    std::wstring first;
  };
  const std::vector<Case> cases = {
      {L"hpbranch", L"5", 5, L"en at most"},     {L"hpbranch", L"5", 6, L"en above"},
      {L"ＨＰで分岐", L"5", 5, L"ja at most"},   {L"ＨＰで分岐", L"5", 6, L"ja above"},
      {L"hpbranch", L"5", -3, L"en at most"},
      // The argument enters the label as written.
      {L"hpbranch", L"05", 5, L""},
  };
  for (const Case& c : cases) {
    Lines lines = {c.word + L":" + c.argument};
    lines.insert(lines.end(), labels.begin(), labels.end());
    hp = c.hp;
    page(lines);
    const Lines run = lines_run(3);
    // The first line run after the branch, or empty when the scan found no label. That is the "05"
    // case, whose "branch:05-" label does not exist.
    EXPECT_EQ(run.size() > 1 ? run[1] : L"", c.first) << c.hp;
    // Only the page state is cleared between cases, so hp and the other globals are simply
    // overwritten by the next case.
    event_running = 0;
    script_line = 0;
  }
}

TEST_F(ScriptTest, FadesWaitsAndPromptsStepOncePerFrame) {
  struct Case {
    const char* name;
    std::function<void()> set;
    bool skipping;
    int next_line_in_call;
    std::function<bool()> after;
  };
  const std::vector<Case> cases = {
      {"wait 3", [] { script_wait = 3; }, false, 4, [] { return script_wait == 0; }},
      {"wait while skipping", [] { script_wait = 300; }, true, 2, [] { return script_wait == 0; }},
      {"negative wait", [] { script_wait = -5; }, false, 2, [] { return script_wait == 0; }},
      {"fade out", [] { fade_out_active = 1; fade_step = 100; }, false, 4, [] { return fade_alpha == 255; }},
      {"fade in", [] { fade_in_active = 1; fade_alpha = 255; fade_step = 100; }, false, 4,
       [] { return fade_alpha == 0; }},
      {"fade out while skipping", [] { fade_out_active = 1; fade_step = 1; }, true, 2,
       [] { return fade_alpha == 255; }},
      {"fade in while skipping", [] { fade_in_active = 1; fade_alpha = 255; fade_step = 1; }, true, 2,
       [] { return fade_alpha == 0; }},
      {"graphic fade out", [] {
         command_target_event = 3; event_alpha[3] = 255000; gfx_fade_dir = -1; gfx_fade_frames = 4;
         // After fading out over its 4 frames, the event takes gfx_after_fade as its graphic and
         // its alpha ends below zero.
         gfx_after_fade = 7; }, false, 5, [] { return event_states[3].graphic == 7 && event_alpha[3] < 0; }},
      {"graphic fade in", [] {
         command_target_event = 3; event_alpha[3] = 0; gfx_fade_dir = 1; gfx_fade_frames = 4; }, false, 5,
       [] { return event_alpha[3] == 256000; }},
      {"graphic fade of no event", [] { command_target_event = 99; gfx_fade_dir = 1; gfx_fade_frames = 4; },
       false, 2, [] { return gfx_fade_dir == 0; }},
  };
  // Skip type 1 is what these cases run under; it is set again after every reset so each case sees
  // the same setting.
  settings->TextSkipType = 1;
  for (const Case& c : cases) {
    page({L"a", L"b", L"c"});
    support::script_frame();
    c.set();
    const Keys keys{false, false, c.skipping, 0};
    // Line "a" ran in the first frame, so the first counted call is the one after the blocker was
    // set. A wait of 3 counts down 3, 2, 1 over three calls and line "b" runs in call 4. Fade-out
    // steps of 100 reach 255 in three calls. Skipping, or a negative wait, clears the blocker in
    // one call.
    EXPECT_EQ(support::frames_until([] { return script_line == 2; }, 20, keys), c.next_line_in_call) << c.name;
    EXPECT_TRUE(c.after()) << c.name;
    reset_all();
    SetUp();
    settings->TextSkipType = 1;
  }
}

TEST_F(ScriptTest, APromptWaitsForTheActionKey) {
  page({L"a", L"b", L"c"});
  support::script_frame();
  prompt_waiting = 1;
  // A bound of 5 returning 6 shows that the second key field never cleared the prompt.
  EXPECT_EQ(support::frames_until([] { return prompt_waiting == 0; }, 5, Keys{false, true}), 6);
  // The action key clears the prompt, but line "b" waits for the following frame.
  support::script_frame({true});
  EXPECT_EQ(prompt_waiting, 0);
  EXPECT_EQ(script_line, 1);
  support::script_frame();
  EXPECT_EQ(script_line, 2);
}

TEST_F(ScriptTest, AScriptedMoveStepsItsRouteFrameByFrame) {
  struct Case {
    const char* name;
    std::wstring route;
    int target, speed, animate;
    bool skipping;
    int frames, dx, dy, facing;
  };
  // With a 32-pixel tile, speed 2 walks 2 pixels a frame, so "rr" takes 16 + 16 = 32 frames for 64
  // pixels. Speed 32 covers a tile per frame, so a whole route fits in one call. Skipping walks at
  // 32 whatever the speed, so "llll" moves -128 in one call.
  const std::vector<Case> cases = {
      {"player, rr at speed 2", L"rr", 0, 2, 1, false, 32, 64, 0, 1},
      {"a route at speed 32 ends in one call", L"rrd", 2, 32, 1, false, 1, 64, 32, 1},
      {"Japanese arrows", L"→↓", 2, 32, 1, false, 1, 32, 32, 1},
      {"a turn lasts 11 frames", L"D", 2, 2, 0, false, 11, 0, 0, 2},
      {"a pause lasts 11 frames, also at speed 32", L"w", 2, 32, 0, false, 11, 0, 0, 0},
      {"one blank ends at once", L" ", 2, 2, 1, false, 1, 0, 0, 1},
      {"an empty route ends at once", L"", 2, 2, 1, false, 1, 0, 0, 1},
      {"skipping moves at 32", L"llll", 2, 1, 1, true, 1, -128, 0, 1},
      // An unknown token walks on the spot when the token before it walked.
      {"unknown token", L"u?", 2, 4, 1, false, 16, 0, -32, 1},
      {"toward the player", L"pp", 2, 4, 1, false, 16, 64, 0, 1},
      {"event outside the table", L"rr", 70, 2, 1, false, 1, 0, 0, 0},
  };
  settings->TextSkipType = 1;
  for (const Case& c : cases) {
    page({L"a", L"b", L"c"});
    support::script_frame();
    player_x = 100;
    player_y = 10;
    // The player's route starts from the player's position (100, 10) and the other events start
    // from the origin. Event 70 lies outside the table and gets no position.
    if (c.target < kEventsPerMap) event_pos[c.target] = c.target == 0 ? EventPosition{100, 10} : EventPosition{0, 0};
    command_target_event = c.target;
    route_text = c.route;
    move_speed = c.speed;
    move_animate = c.animate;
    // The walking cases end facing this pending 1. The turn "D" ends facing 2 and the pause leaves
    // 0.
    pending_facing = 1;
    move_in_progress = 1;
    move_progress = 0;
    const Keys keys{false, false, c.skipping, 0};
    EXPECT_EQ(support::frames_until([] { return move_in_progress == 0; }, 100, keys), c.frames) << c.name;
    if (c.target < kEventsPerMap) {
      const EventPosition start = c.target == 0 ? EventPosition{100, 10} : EventPosition{0, 0};
      EXPECT_EQ(event_pos[c.target].x - start.x, c.dx) << c.name;
      EXPECT_EQ(event_pos[c.target].y - start.y, c.dy) << c.name;
      EXPECT_EQ(event_states[c.target].facing, c.facing) << c.name;
    }
    // Moving event 0 moves the player too: player_x follows its route, and player_moving is off
    // once the route ends.
    if (c.target == 0) {
      EXPECT_EQ(player_x, 100 + c.dx);
      EXPECT_EQ(player_facing, c.facing);
      EXPECT_EQ(player_moving, 0);
    }
    // The move holds the line even in the frame it finishes. Line "b" runs only in the next frame.
    EXPECT_EQ(script_line, 1) << c.name;
    support::script_frame(keys);
    EXPECT_EQ(script_line, 2) << c.name;
    reset_all();
    SetUp();
    settings->TextSkipType = 1;
  }
}
