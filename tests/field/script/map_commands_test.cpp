// The map, movement and character commands, called as the interpreter calls
// them: the parsed arguments in script_args.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "field/movement/movement.h"
#include "field/movement/movement_fixture.h"
#include "field/script/commands.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

using MapCommands = support::MovementWorld;

// Empties every script_args entry before filling from index 0, so an argument left by an earlier
// command never reaches the next one; entries past the list stay empty.
void args(std::initializer_list<std::wstring> values) {
  for (auto& a : script_args) a.clear();
  int i = 0;
  for (const auto& v : values) script_args[i++] = v;
}

// A name's position in map_names is the map number the commands resolve it to: in
// SetchaseAndEndchase "B" at position 1 gives chaser.map 1.
void maps(std::initializer_list<std::wstring> names) { map_names.assign(names.begin(), names.end()); }

// Each row is a map name, tile x, tile y, a camera switch and a facing word. Tiles become pixels
// at 32 per tile, so tile (5, 6) is (160, 192). A jumped camera sits at player_x - 320; an eased
// one keeps the 1000 set before the call.
TEST_F(MapCommands, TeleportTable) {
  struct Case {
    const char* name;
    std::vector<std::wstring> a;
    int map, x, y, changed, delay, cam_x, facing;
  };
  // Moving to B (map 1) sets the delay to 200, while staying keeps the 7 set below. 左 and R turn
  // the player, and "x" leaves kFacingDown. An unknown name still moves the player, to tile (1, 1)
  // = (32, 32). The extreme tiles clamp to tile 127 across (127 * 32 = 4064) and to 0 down.
  const std::vector<Case> cases = {
      {"another map jumps the camera and delays the chaser", {L"B", L"5", L"6", L"ON", L"左"}, 1, 160, 192, 1, 200, 160 - 320, kFacingLeft},
      {"same map, camera eases, no delay", {L"A", L"5", L"6", L"ON", L"R"}, 0, 160, 192, 0, 7, 1000, kFacingRight},
      {"same map with OFF jumps", {L"A", L"5", L"6", L"off", L"x"}, 0, 160, 192, 0, 7, 160 - 320, kFacingDown},
      {"name not listed stays on the map", {L"Z", L"1", L"1", L"", L""}, 0, 32, 32, 0, 7, 1000, kFacingDown},
      {"a map listed past 48 counts as not found", {L"far", L"1", L"1", L"", L""}, 0, 32, 32, 0, 7, 1000, kFacingDown},
      {"tiles off the map give its edge", {L"A", L"2147483647", L"-2147483648", L"OFF", L""}, 0, 4064, 0, 0, 7, 4064 - 320, kFacingDown},
  };
  // reset_all runs for every row because the command writes shared globals. The list is padded to
  // 60 so that "far" sits at index 50, past the 48 the command searches.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    std::vector<std::wstring> names = {L"A", L"B"};
    names.resize(60, L"-");
    names[50] = L"far";
    map_names.assign(names.begin(), names.end());
    // Known values are written before the call so each expectation shows whether the command
    // changed that value or left it alone.
    chaser.enter_delay = 7;
    camera_x = 1000;
    player_facing = kFacingDown;
    player_step_dir = 4;
    // Every one of the kScriptArgCount slots is written, and slots past the row's arguments get
    // empty strings.
    for (int i = 0; i < kScriptArgCount; ++i) script_args[i] = i < static_cast<int>(c.a.size()) ? c.a[i] : L"";
    command_teleport();
    EXPECT_EQ(current_map, c.map);
    EXPECT_EQ(player_x, c.x);
    EXPECT_EQ(player_y, c.y);
    // The step direction, preset to 4, is cleared in every row whatever the other arguments are.
    EXPECT_EQ(player_step_dir, 0);
    EXPECT_EQ(map_changed_by_teleport, c.changed);
    EXPECT_EQ(chaser.enter_delay, c.delay);
    EXPECT_EQ(camera_x, c.cam_x);
    EXPECT_EQ(player_facing, c.facing);
  }
}

// Event 2 walks from tile (2, 2) and event 3 stands at (5, 4), so the plain route is 3 steps
// across and 2 down. The command word picks the alphabet: the Japanese word writes arrows and
// "eventmove" writes letters. The longer axis goes first, as in PLACE4:7, which gives "dddddrr".
TEST_F(MapCommands, RouteBuilderGoesAroundObstaclesKeepingItsLength) {
  place_event(2, 2, 2);
  place_event(3, 5, 4);
  struct Case {
    const char* name;
    const wchar_t* word;
    std::wstring route;
    bool wall;
    std::wstring expected;
    // (64, 64) is tile (2, 2), and the player's (0, 96) is tile (0, 3), which makes the route to
    // EVENT0 2 left and 1 down.
    EventPosition from = {64, 64};     // event 2, the one walking
    EventPosition player = {0, 96};
  };
  // The last row clamps the player at 200 * 32 to tile 127, which is 125 steps right of tile 2;
  // tile 3 down is one step.
  const std::vector<Case> cases = {
      {"japanese arrows", L"イベント移動", L"EVENT3", false, L"→→→↓↓"},
      {"english letters", L"eventmove", L"EVENT3", false, L"rrrdd"},
      {"a wall at (3, 2) turns the first step", L"イベント移動", L"EVENT3", true, L"↓→→→↓"},
      {"place", L"eventmove", L"PLACE4:7", false, L"dddddrr"},
      {"lower-case word", L"eventmove", L"place4:7", false, L"dddddrr"},
      // Equal distances: the horizontal axis is preferred.
      {"equal distances to a place go across first", L"eventmove", L"PLACE5:5", false, L"rrrddd"},
      {"equal distances to an event go across first", L"イベント移動", L"EVENT0", false, L"←←↑↑", {64, 64}, {0, 0}},
      {"event 0 is the player", L"eventmove", L"EVENT0", false, L"lld"},
      {"event outside 0-63: no route", L"eventmove", L"EVENT99", false, L""},
      {"place goal clamped to the map", L"eventmove", L"PLACE-5:2", false, L"ll"},
      // Tiles off the map count as its nearest edge tile.
      {"a start past the map's edge", L"eventmove", L"PLACE120:2", false, L"lllllll", {140 * 32, 64}},
      {"a start before the map's edge", L"eventmove", L"PLACE3:2", false, L"rrr", {-96, 64}},
      {"a goal past the map's edge", L"eventmove", L"EVENT0", false, std::wstring(125, L'r') + L"d", {64, 64},
       {200 * 32, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop never resets state, so the wall tile (3, 2), indexed [y][x], is written on every
    // pass. A row without a wall puts 0 back there.
    chip_attributes[777] = kChipStairsRight;
    ground_layer.value[2][3] = c.wall ? 777 : 0;
    event_pos[2] = c.from;
    player_x = c.player.x;
    player_y = c.player.y;
    script_command_word = c.word;
    // Argument 0 selects the event and argument 1 gives the route target. "fast" in argument 3 is
    // expected to set move_speed 4, and move_in_progress 1 means the script waits for the walk.
    args({L"2", c.route, L"", L"fast"});
    command_eventmove();
    EXPECT_EQ(route_text, c.expected);
    EXPECT_EQ(move_in_progress, 1);
    EXPECT_EQ(move_speed, 4);
  }
}

// With argument 5 ON, the route goes into the event's own tables, so move_in_progress stays 0 and
// the script goes on. 下 sets the final facing, "zoom" is speed 32 and OFF clears route_animate.
// The command also closes the message window.
TEST_F(MapCommands, EventmoveHandsARouteToTheEventWhenAskedAndGoesOnAtOnce) {
  place_event(4, 10, 10);
  message_window_open = 1;
  args({L"4", L"rrd", L"下", L"zoom", L"OFF", L"ON"});
  command_eventmove();
  EXPECT_EQ(move_in_progress, 0);
  EXPECT_EQ(event_states[4].move_type, 10);
  EXPECT_EQ(event_route_index[4], 1);
  EXPECT_EQ(event_move_speed[4], 32);
  EXPECT_EQ(event_final_facing[4], kFacingDown);
  EXPECT_EQ(route_animate, 0);
  EXPECT_EQ(event_routes[4], L"rrd");
  EXPECT_EQ(message_window_open, 0);
  // From (320, 320), the route "rrd" ends 64 right and 32 down. A single update_event_movement
  // call covers all of it at this speed.
  update_event_movement();  // walked under event movement
  EXPECT_EQ(event_pos[4].x, 384);
  EXPECT_EQ(event_pos[4].y, 352);
}

// The event stands at (320, 320). A player straight above, right, below or left sets that facing.
// At the diagonal (640, 640), pending_facing keeps the 9 written before each call.
TEST_F(MapCommands, EventmoveFinalFacingTowardThePlayer) {
  place_event(4, 10, 10);
  struct Case {
    int px, py, facing;
  } cases[] = {{320, 0, kFacingUp}, {640, 320, kFacingRight}, {320, 640, kFacingDown}, {0, 320, kFacingLeft}, {640, 640, 9}};
  for (const Case& c : cases) {
    // pending_facing is preset to 9 so that a case the command does not handle shows up as an
    // unchanged value.
    pending_facing = 9;
    player_x = c.px;
    player_y = c.py;
    args({L"4", L" ", L"player"});
    command_eventmove();
    EXPECT_EQ(pending_facing, c.facing) << c.px << "," << c.py;
  }
}

TEST_F(MapCommands, SelectorsOutsideTheEventsDoNothing) {
  // 64 and -1 both fall outside 0-63. None of the three commands changes anything for them, which
  // the checks after the loop confirm.
  for (const wchar_t* selector : {L"64", L"-1"}) {
    args({selector, L"ON"});
    command_layeroverride();
    args({selector, L"rr", L"", L"", L"", L"ON"});
    command_eventmove();
    args({selector, L"", L"", L"", L"", L"", L"", L"", L"30"});
    command_gfxchange();
  }
  for (int e = 0; e < kEventsPerMap; ++e) EXPECT_EQ(layer_override[e], 0);
  EXPECT_EQ(move_in_progress, 0);
  EXPECT_EQ(gfx_fade_dir, 0);
  // "this" resolves to script_event, here 12.
  args({L"this", L"ON"});
  script_event = 12;
  command_layeroverride();
  EXPECT_EQ(layer_override[12], 1);
}

// In these checks gfx_list_pos is one past the matched entry: "girl" at index 1 gives 2, and
// "none" at index 0 gives 1. Arguments 2 to 8 are facing, solid, walking, pose, animation speed,
// effect name and fade frames.
TEST_F(MapCommands, GfxchangeTable) {
  chara_names = {L"none", L"girl", L"ghost"};
  effect_names = {L"none", L"ロウソク", L"怨霊(青)"};
  place_event(6, 3, 3);
  event_states[6].graphic = 2;
  // A fade-in to another graphic.
  args({L"6", L"girl", L"右", L"ON", L"OFF", L"2", L"5", L"ロウソク", L"30"});
  // An effect named ロウソク is index 1 of effect_names. A fade-in starts from alpha 0 with
  // gfx_fade_dir 1.
  command_gfxchange();
  EXPECT_EQ(gfx_list_pos, 2);
  EXPECT_EQ(event_states[6].graphic, 1);
  EXPECT_EQ(event_states[6].facing, kFacingRight);
  EXPECT_EQ(event_states[6].pose, 2);
  EXPECT_EQ(event_states[6].solid, 1);
  EXPECT_EQ(event_states[6].walking, 0);
  EXPECT_EQ(event_states[6].anim_speed, 5);
  EXPECT_EQ(event_states[6].effect, 1);
  EXPECT_EQ(gfx_fade_dir, 1);
  EXPECT_EQ(event_alpha[6], 0);
  EXPECT_EQ(gfx_fade_frames, 30);
  // A fade-out to the first entry keeps the graphic until the fade ends.
  args({L"6", L"none", L"", L"", L"", L"0", L"0", L"", L"-5"});
  // Fading out to index 0 keeps graphic 1 and stores 0 in gfx_after_fade. Alpha starts at 255000,
  // and the empty effect name gives 0.
  command_gfxchange();
  EXPECT_EQ(event_states[6].graphic, 1);
  EXPECT_EQ(gfx_after_fade, 0);
  EXPECT_EQ(gfx_fade_dir, -1);
  EXPECT_EQ(event_alpha[6], 255000);
  EXPECT_EQ(gfx_fade_frames, 1);  // clamped so the fade ends
  EXPECT_EQ(event_states[6].effect, 0);
  // A name not listed keeps gfx_list_pos and still fades.
  gfx_fade_dir = 0;
  // The fade left running by the call above is cleared first, so the -1 seen afterwards comes from
  // this call. 999999999 frames is limited to 256000.
  args({L"6", L"nobody", L"", L"", L"", L"0", L"0", L"", L"999999999"});
  command_gfxchange();
  EXPECT_EQ(gfx_list_pos, 1);
  EXPECT_EQ(gfx_fade_dir, -1);
  EXPECT_EQ(gfx_fade_frames, 256000);
}

// Selector 0 is the player. With walking ON, pose is 0 and the speed 7 is kept. With walking OFF,
// pose 4 is kept and the speed becomes 0. No fade starts in either call.
TEST_F(MapCommands, GfxchangeOnThePlayer) {
  chara_names = {L"none", L"girl"};
  args({L"0", L"girl", L"上", L"ON", L"ON", L"4", L"7"});
  command_gfxchange();
  EXPECT_EQ(player_graphic, 1);
  EXPECT_EQ(player_facing, kFacingUp);
  EXPECT_EQ(player_walking, 1);
  EXPECT_EQ(player_pose, 0);
  EXPECT_EQ(player_anim_speed, 7);
  args({L"0", L"girl", L"", L"", L"OFF", L"4", L"7"});
  command_gfxchange();
  EXPECT_EQ(player_walking, 0);
  EXPECT_EQ(player_pose, 4);
  EXPECT_EQ(player_anim_speed, 0);
  EXPECT_EQ(gfx_fade_dir, 0);
}

// Map B is 1 and tile (4, 5) is (128, 160). "oni" is index 2, L faces left and enter_delay is -1.
// present is 1 only because shown_map is also 1, so the second call, to map A, clears it.
TEST_F(MapCommands, SetchaseAndEndchase) {
  maps({L"A", L"B"});
  chara_names = {L"none", L"girl", L"oni"};
  shown_map = 1;
  args({L"B", L"4", L"5", L"oni", L"L"});
  command_setchase();
  EXPECT_EQ(chaser.map, 1);
  EXPECT_EQ(chaser.present, 1);
  EXPECT_EQ(chaser.x, 128);
  EXPECT_EQ(chaser.y, 160);
  EXPECT_EQ(chaser.graphic, 2);
  EXPECT_EQ(chaser.facing, kFacingLeft);
  EXPECT_EQ(chaser.enter_delay, -1);
  EXPECT_EQ(chaser.enabled, 1);
  EXPECT_EQ(chaser_placed, 0);
  args({L"A", L"1", L"1", L"nobody", L""});
  command_setchase();
  EXPECT_EQ(chaser.present, 0);  // on another map
  EXPECT_EQ(chaser.graphic, 2);  // a name not listed keeps the graphic
  command_endchase();
  EXPECT_EQ(chaser.enabled, 0);
}

}  // namespace
