// Bytes as an event page: each input line becomes a script line (a command word
// chosen by its first byte, or a move to far tiles or along a long route, then
// arguments built from tokens), the page is written as a map's script file,
// loaded as the game loads it and run for a few hundred field frames (events,
// page, camera, field pass with the chaser) on the headless back end with keys
// taken from the bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/field.h"
#include "field/script/command_table.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/script_runner.h"
#include "support/sprite_picture.h"

namespace {

constexpr int kFrames = 300;
constexpr int kRepeatFrames = 30;
constexpr std::size_t kMaxLines = 64;

const wchar_t* const kTokens[] = {
    L",",       L"\"",       L":",        L"\\",        L" ",        L"0",       L"1",         L"2",
    L"3",       L"5",        L"9",        L"-",         L"+",        L"ON",      L"off",       L"OFF",
    L"this",    L"このイベント", L"▼:",   L"branch:",   L"endchoice", L"選択終了", L"endbranch", L"分岐終了",
    L"ON",      L"on",       L"off",      L"以下",      L"より上",   L"　",      L"：",        L"、",
    L"a",       L"b",        L"Yes",      L"No",        L"v.ogg",    L"../x.ogg", L"/abs.ogg", L"C:x.ogg",
    L"a..b.ogg", L"なし",    L"none",     L"rrl",       L"udpw",     L"RLUD",    L"→↓←↑",     L"Ｐ",
    L"2147483647", L"-2147483648", L"99999999999", L"100", L"64", L"511", L"512", L"-1",
    L"上",      L"右",       L"下",       L"左",        L"x",        L"\"a,b\"",  L"OPEN",     L"EVENT3",
    L"PLACE",   L"EVENT",    L"EVENT0",   L"EVENT1",    L"127",      L"128",     L"67108863",  L"-67108864",
    L"1000000", L"Hall",     L"Cellar",   L"ghost.png", L"player",   L"fast",    L"zoom",      L"→→→↓",
};
constexpr std::size_t kTokenCount = sizeof kTokens / sizeof kTokens[0];

// Moves to far tiles and along long routes: the player, the chaser and events
// sent across the map and beyond it (the tokens after add to the numbers).
const wchar_t* const kFarMoves[] = {
    L"teleport:Cellar,67108863,-67108864,OFF,",
    L"teleport:Hall,-1000000,2147483647,ON,",
    L"setchase:Hall,2147483647,-2147483648,ghost.png,",
    L"setchase:Cellar,127,0,,",
    L"eventmove:1,PLACE127:127,player,zoom,ON,",
    L"eventmove:this,PLACE0:0,,fast,ON,ON",
    L"イベント移動:0,EVENT1,,zoom,",
    L"eventmove:2,EVENT0,上,rush,OFF,ON",
};
constexpr std::size_t kFarMoveCount = sizeof kFarMoves / sizeof kFarMoves[0];

std::wstring make_line(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return L"";
  std::wstring line;
  if (bytes[0] >= 0xE0 && bytes[0] < 0xF0) {
    line = kFarMoves[bytes[0] % kFarMoveCount];
  } else if (bytes[0] < 0xF0) {
    line = command_table[bytes[0] % command_table_size].word;
    line += L":";
  }
  for (std::size_t i = 1; i < size; ++i) line += kTokens[bytes[i] % kTokenCount];
  return line;
}

// The back end is started once and started afresh every so many runs, so that
// its virtual clock and sound log stay small.
void start_back_end() {
  static int runs = 0;
  static bool folder_made = false;
  if (!folder_made) {
    folder_made = true;
    // In memory when it can be: the progress files are flushed at every page end.
    char folder[] = "/dev/shm/nightmoth-fuzz-script-XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
      // Runs stay inside this folder.
    }
  }
  if (runs++ % 20000 != 0) return;
  headless::Reset();
  InitLibrary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_back_end();
  // The state resets forget the field's off-screen picture, not the back end.
  FreeGraph(offscreen_handle);
  reset_field_state();
  reset_runtime_state();
  reset_screens_state();
  chapter_name = size > 0 && (data[0] & 1) ? L"chap5" : L"chap1";
  settings->MessageSpeed = size > 0 ? (data[0] >> 1) % 5 - 1 : 1;
  settings->TextSkipType = size > 0 ? (data[0] >> 4) & 1 : 0;
  message_speed_fallback = 1;
  voice_check = 1;
  hp = 15;
  // The field is redrawn every second frame (the game's "fpsmode"): clearing the
  // picture is most of a frame's time, and every step still runs each frame.
  fps_mode = 1;
  map_names = {L"Hall", L"Cellar"};
  chara_names = {L"head", L"hero.png", L"ghost.png"};
  support::enlarge_sprite_tables();

  std::vector<std::wstring> lines;
  std::size_t start = 1;
  for (std::size_t i = 1; i <= size && lines.size() < kMaxLines; ++i) {
    if (i == size || data[i] == '\n') {
      lines.push_back(make_line(data + start, i - start));
      start = i + 1;
    }
  }
  // Event 1 starts by itself, and when the first byte says so its page runs
  // again after every end during the first frames; when it says so, event 2
  // starts half-way as if by the action key.  (Every page end writes the
  // read-page file, the slow part of a run, so few pages end in a run.)
  const bool repeats = size > 0 && (data[0] & 0x40) != 0;
  event_pages[0][1][0].state[0] = kTriggerAutoRun;
  event_enabled[1] = 1;
  support::use_script_file({{1, 0, lines}, {2, 0, {L"showtext:a,b", L"END"}}});
  refresh_event_pages(0);
  start_auto_run_page();
  if (!repeats) event_pages[0][1][0].state[0] = kTriggerAction;
  refresh_event_pages(0);

  for (int frame = 0; frame < kFrames; ++frame) {
    const std::uint8_t key = size > 0 ? data[(frame * 7) % size] : 0;
    support::Keys keys;
    keys.accept = (key & 0x03) == 0x03;
    keys.accept_held = (key & 0x04) != 0;
    keys.cancel = (key & 0x18) == 0x18;
    keys.direction = (key >> 5) & 0x0F;
    if (frame % 37 == 36) choice_window_x = (key & 1) ? 100 : 640;
    if (frame == kRepeatFrames) event_pages[0][1][0].state[0] = kTriggerAction;
    if (event_running == 0 && frame == kFrames / 2 && size > 0 && (data[0] & 0x20)) support::start_page(2, 0);
    // A page raised by a flag: running, without a script.
    if (event_running == 0 && frame % 61 == 60 && (key & 0x80)) event_running = 1;
    support::field_frame(keys);
  }
  return 0;
}
