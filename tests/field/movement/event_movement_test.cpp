// Events moving by themselves: wandering, approaching, lockstep and routes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/movement/movement.h"
#include "field/movement/movement_fixture.h"
#include "platform/platform.h"
#include "support/crt_sequence.h"

namespace {

using EventMoves = support::MovementWorld;

// Runs update_event_movement n times, one call per frame.
void frames(int n) {
  for (int i = 0; i < n; ++i) update_event_movement();
}

// Resizes event_routes to kEventsPerMap first so that index e exists, then installs the route
// text, starts at index 1 and sets move_type 10, the state the later tests see while a route is
// walked; they see move_type 0 and index 0 once it has ended.
void route(int e, const std::wstring& text, int speed, int animate = 1) {
  event_routes.resize(kEventsPerMap);
  event_routes[static_cast<std::size_t>(e)] = text;
  event_route_index[e] = 1;
  event_move_speed[e] = speed;
  route_animate = animate;
  event_states[e].move_type = 10;
}

// CrtSequence seeded like crt_srand replays the same draws, so each decision can be predicted: for
// example a remainder of 2 moves 32 pixels right and faces right, while 0 keeps both position and
// facing.
TEST_F(EventMoves, RandomWalkTakesOneDrawPerDecision) {
  place_event(5, 20, 20);
  event_states[5].move_type = 1;
  crt_srand(1234);
  // The same draws replayed: each decision takes one, and its remainder by 5
  // names a pause (0) or a step up, right, down or left (1-4).
  support::CrtSequence draws{1234};
  // Tile (20, 20) times 32 pixels per tile.
  EventPosition at{640, 640};
  std::vector<EventPosition> expected, path;
  std::vector<int> expected_facings, facings;
  int facing = event_states[5].facing;
  int seen[5] = {};
  // The facing is read just after a decision; the position is read after 32 frames, when the step
  // has ended and the next decision has been made.
  frames(1);  // the first decision; each one then covers 32 frames
  for (int i = 0; i < 40; ++i) {
    const int d = draws.next() % 5;
    ++seen[d];
    const int dx[5] = {0, 0, 32, 0, -32}, dy[5] = {0, -32, 0, 32, 0};
    const int facing_of[5] = {-1, kFacingUp, kFacingRight, kFacingDown, kFacingLeft};
    at = EventPosition{at.x + dx[d], at.y + dy[d]};
    if (d != 0) facing = facing_of[d];
    expected.push_back(at);
    expected_facings.push_back(facing);
    facings.push_back(event_states[5].facing);
    frames(32);
    path.push_back(event_pos[5]);
  }
  // Without every outcome the comparison would leave pauses or some direction unchecked.
  for (int d = 0; d < 5; ++d) ASSERT_GT(seen[d], 0) << "the seed never draws " << d;
  for (std::size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(path[i].x, expected[i].x);
    EXPECT_EQ(path[i].y, expected[i].y);
    EXPECT_EQ(facings[i], expected_facings[i]);
  }
}

TEST_F(EventMoves, RandomWalkPausesBeforeAttributeOneButWalksIntoNine) {
  // Walls of attribute 1 all around: the event only ever pauses.
  place_event(5, 20, 20);
  event_states[5].move_type = 1;
  // The four neighbours of tile (20, 20).
  for (auto [c, r] : {std::pair{20, 19}, {21, 20}, {20, 21}, {19, 20}}) cell(c, r, kChipWall);
  crt_srand(7);
  // Twenty decisions of 32 frames each.
  frames(32 * 20);
  EXPECT_EQ(event_pos[5].x, 640);
  EXPECT_EQ(event_pos[5].y, 640);
  // Attribute 9 does not stop a wandering event.
  for (auto [c, r] : {std::pair{20, 19}, {21, 20}, {20, 21}, {19, 20}}) cell(c, r, kChipAnimatedWall);
  frames(32 * 20);
  EXPECT_FALSE(event_pos[5].x == 640 && event_pos[5].y == 640);
}

TEST_F(EventMoves, APauseLasts32Frames) {
  // A seed whose first draw is a pause (0) and whose second a step right (2).
  std::uint32_t seed = 1;
  // Stops at the first seed whose first two draws give a pause and then a step right.
  for (;; ++seed) {
    support::CrtSequence draws{seed};
    if (draws.next() % 5 == 0 && draws.next() % 5 == 2) break;
  }
  place_event(5, 20, 20);
  event_states[5].move_type = 1;
  crt_srand(seed);
  // Frame 1 decides the pause and sets step_left to 32; 31 more frames bring it to 1.
  frames(1);
  EXPECT_EQ(event_step_dir[5], 0);
  EXPECT_EQ(event_step_left[5], 32);
  frames(31);
  EXPECT_EQ(event_step_left[5], 1);
  EXPECT_EQ(event_pos[5].x, 640);
  // The 32nd frame of the pause ends it and makes the next decision.
  frames(1);
  EXPECT_EQ(event_step_dir[5], 2);
  EXPECT_EQ(event_step_left[5], 32);
  EXPECT_EQ(event_pos[5].x, 640);
  frames(1);
  // One pixel per frame, so a wandering step takes 32 frames per tile.
  EXPECT_EQ(event_pos[5].x, 641);
}

// Approach goes along the longer axis, vertically on a tie. When the way is blocked it goes
// sideways, but only if the player is off the column: 10 pixels off it, a wall above turns it
// right, while exactly on the column it pauses with facing 0.
TEST_F(EventMoves, ApproachTable) {
  struct Case {
    const char* name;
    int px, py;
    std::vector<std::pair<int, int>> walls;
    int x, y, facing;  // after the first decision and its 32 frames, from tile (20, 20)
  };
  const std::vector<Case> cases = {
      {"player to the right", 640 + 200, 640 + 10, {}, 672, 640, kFacingRight},
      {"player above", 640 + 10, 640 - 200, {}, 640, 608, kFacingUp},
      {"equal distances: vertical", 640 + 64, 640 + 64, {}, 640, 672, kFacingDown},
      {"blocked above: goes sideways", 640 + 10, 640 - 200, {{20, 19}}, 672, 640, kFacingRight},
      {"exactly below a wall under the player: pauses", 640, 640 - 200, {{20, 19}}, 640, 640, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    place_event(5, 20, 20);
    event_states[5].move_type = 2;
    player_x = c.px;
    player_y = c.py;
    for (auto [col, row] : c.walls) cell(col, row, kChipWall);
    frames(1);
    EXPECT_EQ(event_states[5].facing, c.facing);
    frames(32);
    EXPECT_EQ(event_pos[5].x, c.x);
    EXPECT_EQ(event_pos[5].y, c.y);
  }
}

TEST_F(EventMoves, RouteTimingAndFinalFacing) {
  place_event(5, 20, 20);
  // At speed 4 a tile takes 8 frames, so x is 672 after 8 frames and 704 after 16; the third token
  // is a turn.
  route(5, L"→→右", 4);
  event_final_facing[5] = kFacingDown;
  frames(8);
  EXPECT_EQ(event_pos[5].x, 672);
  EXPECT_EQ(event_states[5].walking, 1);
  frames(8);
  EXPECT_EQ(event_pos[5].x, 704);
  frames(10);
  // Only on the 27th frame does the route end, when the final facing is applied and walking and
  // the index are cleared.
  EXPECT_EQ(event_states[5].move_type, 10);  // the turn takes 11 frames
  frames(1);
  EXPECT_EQ(event_states[5].move_type, 0);
  EXPECT_EQ(event_states[5].facing, kFacingDown);
  EXPECT_EQ(event_states[5].walking, 0);
  EXPECT_EQ(event_route_index[5], 0);
}

TEST_F(EventMoves, EnglishTokensWalkLikeTheArrowsAndEveryTokenIsWalked) {
  // At speed 8 a tile takes 4 frames, so three tokens end in 12 frames at (704, 672) with
  // move_type already 0, showing no extra frame after the last token.
  for (const std::wstring text : {L"rrd", L"→→↓"}) {
    reset_all();
    place_event(5, 20, 20);
    route(5, text, 8);
    frames(12);
    EXPECT_EQ(event_pos[5].x, 704);
    EXPECT_EQ(event_pos[5].y, 672);
    EXPECT_EQ(event_states[5].move_type, 0);
  }
}

TEST_F(EventMoves, TextSkippingWalksAWholeRouteInOneFrame) {
  // With text_skipping every token is walked in one frame: three tiles right to 736 and two down
  // to 704.
  place_event(5, 20, 20);
  route(5, L"rrrdd", 1);
  text_skipping = 1;
  frames(1);
  EXPECT_EQ(event_pos[5].x, 736);
  EXPECT_EQ(event_pos[5].y, 704);
  EXPECT_EQ(event_states[5].move_type, 0);
}

// The player is 96 pixels left and 96 below; unlike approach (move_type 2), the route token p goes
// horizontally on a tie, one tile per frame at speed 32.
TEST_F(EventMoves, TowardThePlayerPrefersHorizontalAtEqualDistances) {
  place_event(5, 20, 20);
  player_x = 640 - 96;
  player_y = 640 + 96;
  route(5, L"p", 32);
  frames(1);
  EXPECT_EQ(event_pos[5].x, 608);
  EXPECT_EQ(event_pos[5].y, 640);
}

TEST_F(EventMoves, ARouteIndexPastItsEndEndsTheRoute) {
  place_event(5, 20, 20);
  route(5, L"rr", 4);
  // Index 9 lies past the two-token route, so it ends in the first frame without a step.
  event_route_index[5] = 9;
  frames(1);
  EXPECT_EQ(event_route_index[5], 0);
  EXPECT_EQ(event_states[5].move_type, 0);
  EXPECT_EQ(event_pos[5].x, 640);
}

TEST_F(EventMoves, LockstepFollowsThePreviousEventAlsoDuringAScript) {
  place_event(4, 20, 20);
  place_event(5, 21, 20);
  event_states[5].move_type = 3;
  route(4, L"rr", 4);
  // Event 4 moves 4 pixels per frame, and event 5 copies its motion: 3 frames give 12.
  frames(3);
  EXPECT_EQ(event_pos[5].x, 672 + 12);
  event_running = 1;  // the route stops, but lockstep goes on
  // The route is halted by event_running, yet moving event 4 by hand by 5 pixels is still
  // mirrored.
  event_pos[4].x += 5;
  frames(1);
  EXPECT_EQ(event_pos[5].x, 672 + 17);
}

TEST_F(EventMoves, LockstepOnEventZeroReadsNoEventBeforeIt) {
  place_event(0, 20, 20);
  event_states[0].move_type = 3;
  // Event 0 has no previous event to follow, so it stays.
  frames(5);
  EXPECT_EQ(event_pos[0].x, 640);
}

TEST_F(EventMoves, EventsOutsideTheCameraWindowStandStill) {
  place_event(5, 40, 20);
  event_states[5].move_type = 10;
  route(5, L"r", 32);
  // Event at tile 40 is x 1280; 768 pixels from the camera is outside the window, 767 inside,
  // where one step of speed 32 moves a full tile in one frame.
  camera_x = 1280 - 768;  // 768 pixels right of the camera: outside
  frames(1);
  EXPECT_EQ(event_pos[5].x, 1280);
  camera_x = 1280 - 767;
  frames(1);
  EXPECT_EQ(event_pos[5].x, 1312);
}

}  // namespace
