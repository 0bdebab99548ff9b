// The party and side-episode commands, run from script files frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "field/data/map_data.h"
#include "script_fixture.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace {

// A line that the interpreter skips, so that no test page is a single command
// line (such a page ends before running it).
const std::wstring kFiller = L"note:end of the test page";

// Fixture for the party commands; SetUp gives each graphic, face, map and item name list fixed
// indexes, so that a name in a script line resolves to a known number in the checks.
class PartyCommands : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The position in this list is the number stored for a graphic: hero.png 1, girl.png 2,
    // dog.png 3. Index 0 is what an unlisted or empty graphic yields where the command writes one.
    chara_names = {L"none", L"hero.png", L"girl.png", L"dog.png"};
    // Face numbers work the same way: hero_face.png 1, girl_face.png 2 and mask 3. The mask entry
    // has no extension, which lets the tests check how names without a dot are looked up.
    face_names = {L"none", L"hero_face.png", L"girl_face.png", L"mask"};
    // Map 48 is listed but lies past the maps.
    map_names.clear();
    // The names run map0 to map49, so a startzap argument "mapN" finds index N whether or not N
    // lies within the maps.
    for (int i = 0; i < 50; ++i) map_names.push_back(L"map" + std::to_wstring(i));
    // Items: flag 40 the key, flag 41 the coin, flag 42 the lamp.
    item_names = {L"0:Key", L"1:Coin", L"2:Lamp"};
    // Every row first gets flag 600, a flag these tests never turn on. Only rows 0 to 2 then
    // answer to flags 40 to 42.
    for (int row = 0; row < kItemCount; ++row) item_table[row].flag = 600;
    item_table[0].flag = 40;
    item_table[1].flag = 41;
    item_table[2].flag = 42;
  }

  // Appends kFiller so the page never holds a single command line, then runs it with
  // lines_run(50). The check fails if the page is still running afterwards, which catches a
  // command that stalls or waits.
  void run_lines(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> lines_and_filler = lines;
    lines_and_filler.push_back(kFiller);
    page(lines_and_filler);
    lines_run(50);
    EXPECT_EQ(event_running, 0) << "the page did not end";
  }
};

// The fields the side episode swaps, as one value.
struct PartySide {
  // Mirrors one side of the party swap. controlled() fills it from the live player and party
  // values, and stored() fills it from the zap_stored_* values, so a swap is checked by comparing
  // two whole values.
  std::int32_t x, y, graphic, facing, set;
  std::array<std::int32_t, 3> faces;
  std::array<std::wstring, 3> names;
  // The defaulted comparison includes the names, but operator<< prints no names, so a name
  // mismatch shows identical-looking values in the failure message.
  bool operator==(const PartySide&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PartySide& s) {
  out << "(" << s.x << "," << s.y << " graphic " << s.graphic << " facing " << s.facing << " set " << s.set
      << " faces " << s.faces[0] << "," << s.faces[1] << "," << s.faces[2] << ")";
  return out;
}
PartySide controlled() {
  return {player_x,
          player_y,
          player_graphic,
          player_facing,
          party_set,
          {party_graphics[0], party_graphics[1], party_graphics[2]},
          {party_names[0], party_names[1], party_names[2]}};
}
PartySide stored() {
  return {zap_stored_pos[0],
          zap_stored_pos[1],
          zap_stored_graphic,
          zap_stored_facing,
          zap_stored_chapter,
          {zap_stored_party[0], zap_stored_party[1], zap_stored_party[2]},
          {zap_stored_names[0], zap_stored_names[1], zap_stored_names[2]}};
}

// Each listed graphic fills the party slot at its position; an unlisted name or an empty argument
// leaves that slot alone. From {7,7,7}, "girl.png,missing,dog.png" gives {2,7,3}; then ",hero.png"
// keeps slot 0, sets slot 1 to 1, and keeps slot 2 because that argument is missing. The second
// line uses the command's other spelling.
TEST_F(PartyCommands, EditpartyPicksListedFollowersAndKeepsTheOthers) {
  party[0] = party[1] = party[2] = 7;
  run_lines({L"editparty:girl.png,missing,dog.png"});
  EXPECT_EQ((std::array<std::int32_t, 3>{party[0], party[1], party[2]}), (std::array<std::int32_t, 3>{2, 7, 3}));
  run_lines({L"パーティー編成:,hero.png"});
  EXPECT_EQ((std::array<std::int32_t, 3>{party[0], party[1], party[2]}), (std::array<std::int32_t, 3>{2, 1, 3}));
}

TEST_F(PartyCommands, SetplayerSetsPortraitsNamesAndTheSetAsGiven) {
  struct Case {
    const char* what;
    std::wstring line;
    std::array<std::int32_t, 3> faces;
    std::array<std::wstring, 3> names;
    std::int32_t set;
  };
  // First case traced: hero_face.bmp is looked up as hero_face.png (1), girl_face.png is 2, and
  // hero_face has no dot, so it is looked up as written, is not in the list, and gives 0. The
  // fifth argument is the set, here 2.
  const std::vector<Case> cases = {
      {"faces looked up as .png; one without a dot as written", L"setplayer:hero_face.bmp,Ann,girl_face.png,Bo,2,hero_face,Cy",
       {1, 2, 0}, {L"Ann", L"Bo", L"Cy"}, 2},
      {"a face without an extension is looked up as written", L"プレイヤー設定:mask,Ann,mask.png,,1",
       {3, 0, 0}, {L"Ann", L"", L""}, 1},
      {"empty or missing faces show none", L"setplayer:,Ann,ghost.png,Bo,0,,Cy", {0, 0, 0},
       {L"Ann", L"Bo", L"Cy"}, 0},
      {"the extension is taken from the last dot", L"setplayer:hero_face.x.bmp,,girl_face.png.jpg",
       {0, 0, 0}, {L"", L"", L""}, 0},
      {"any set number is stored", L"setplayer:,,,,7", {0, 0, 0}, {L"", L"", L""}, 7},
      {"negative set", L"setplayer:,,,,-3", {0, 0, 0}, {L"", L"", L""}, -3},
  };
  // Faces are preset to 9 and names to "old" before each case, so an expected 0 or empty name
  // proves the command wrote that place rather than leaving it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 3; ++k) {
      party_graphics[k] = 9;
      party_names[k] = L"old";
    }
    run_lines({c.line});
    EXPECT_EQ((std::array<std::int32_t, 3>{party_graphics[0], party_graphics[1], party_graphics[2]}), c.faces);
    EXPECT_EQ((std::array<std::wstring, 3>{party_names[0], party_names[1], party_names[2]}), c.names);
    EXPECT_EQ(party_set, c.set);
  }
}

TEST_F(PartyCommands, ItemsGotUnderASetGoToItsListOnlyForSetsOneToFour) {
  struct Case {
    std::wstring set;
    int list;   // -1 none
  };
  // Set n sends new items to list n only for 2 and 4 here; 0, 5, 9 and -1 reach no list. Every
  // case still expects the key in the main inventory.
  for (const Case& c : std::vector<Case>{{L"2", 2}, {L"4", 4}, {L"0", -1}, {L"5", -1}, {L"9", -1}, {L"-1", -1}}) {
    SCOPED_TRACE(std::string(c.set.begin(), c.set.end()));
    inventory.clear();
    for (LineList& list : party_inventories) list.clear();
    // Flag 40 is the key through item_table row 0, so turning it on gives the key under the set
    // just chosen.
    run_lines({L"setplayer:,,,," + c.set, L"flag:40,ON"});
    EXPECT_EQ(inventory, (LineList{L"Key"}));
    for (int k = 0; k < kPartyListCount; ++k)
      EXPECT_EQ(party_inventories[k], k == c.list ? LineList{L"Key"} : LineList{}) << "list " << k;
    // Cleared so that the next case starts with the key's flag off again.
    flags[40] = 0;
  }
}

// startzap takes map, tile x, tile y, graphic, facing, three face and name pairs, and the other
// party's set.
TEST_F(PartyCommands, StartzapStoresTheOtherPartyAndCopiesTheActiveList) {
  inventory = {L"Key", L"Coin"};
  party_set = 3;
  chaser_placed = 1;
  chaser.enter_delay = 50;
  chaser.step_left = 12;
  // Traced: tile (3,4) is stored as (96,128), 32 per tile; girl.png is 2; facing L is 3;
  // girl_face.bmp is 2, hero_face.png is 1 and none.png is 0; the set is 2.
  run_lines({L"ザッピング起動:map7,3,4,girl.png,L,girl_face.bmp,Bo,hero_face.png,Ann,none.png,,2"});
  EXPECT_EQ(zapping_active, 1);
  EXPECT_EQ(zap_target_map, 7);
  EXPECT_EQ(stored(), (PartySide{96, 128, 2, 3, 2, {2, 1, 0}, {L"Bo", L"Ann", L""}}));
  // Starting the episode clears the chaser: it is no longer placed, enter_delay is -1 and
  // step_left is 0.
  EXPECT_EQ(chaser_placed, 0);
  EXPECT_EQ(chaser.enter_delay, -1);
  EXPECT_EQ(chaser.step_left, 0);
  // The active set 3 gets a copy of the whole inventory in its own list; party_set keeps 3 while 2
  // is only stored.
  EXPECT_EQ(party_inventories[3], (LineList{L"Key", L"Coin"}));
  EXPECT_EQ(party_set, 3);

  // While the side episode runs, startzap is ignored.
  run_lines({L"startzap:map9,1,1,dog.png,U,,X,,Y,,Z,4"});
  // The stored side from the first startzap is kept whole.
  EXPECT_EQ(zap_target_map, 7);
  EXPECT_EQ(stored().names[0], L"Bo");
}

TEST_F(PartyCommands, StartzapLeavesWhatItCannotFind) {
  struct Case {
    const char* what;
    std::wstring line;
    std::int32_t set;
    std::int32_t target;
    PartySide side;
    std::vector<int> lists_filled;
  };
  // Before each case: target 5, graphic 1, facing 2, faces {1, 1, 1}.  An
  // unlisted face keeps its entry; an empty one stores none.
  const std::vector<Case> cases = {
      {"unlisted names and facing", L"startzap:nowhere,1,2,ghost.png,sideways,ghost,A,ghost.png,B,,C,1", 0,
       5, {32, 64, 1, 2, 1, {1, 1, 0}, {L"A", L"B", L"C"}}, {}},
      {"a map listed past the 48 maps is not found", L"startzap:map48,0,0,,,,,,,,,0", 1, 5,
       {0, 0, 1, 2, 0, {0, 0, 0}, {L"", L"", L""}}, {1}},
      {"map 47 is the last map", L"startzap:map47,0,0,,U,,,,,,,0", 4, 47,
       {0, 0, 1, 0, 0, {0, 0, 0}, {L"", L"", L""}}, {4}},
      {"set 5 has no list", L"startzap:map1,0,0,,,,,,,,,0", 5, 1, {0, 0, 1, 2, 0, {0, 0, 0}, {}}, {}},
      {"a negative set has no list", L"startzap:map1,0,0,,,,,,,,,0", -2, 1, {0, 0, 1, 2, 0, {0, 0, 0}, {}},
       {}},
      {"tiles just off the map are kept", L"startzap:map1,-1,-2,,,,,,,,,0", 0, 1,
       {-32, -64, 1, 2, 0, {0, 0, 0}, {}}, {}},
      {"far tiles are held within the position limit", L"startzap:map1,99999999,-99999999,,,,,,,,,0", 0, 1,
       {kPositionLimit, -kPositionLimit, 1, 2, 0, {0, 0, 0}, {}}, {}},
  };
  // Each case first resets the episode flag, target, stored graphic, facing and faces, so any
  // value a case leaves unchanged shows up as 5, 1, 2 or 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zapping_active = 0;
    zap_target_map = 5;
    zap_stored_graphic = 1;
    zap_stored_facing = 2;
    for (std::int32_t& f : zap_stored_party) f = 1;
    party_set = c.set;
    inventory = {L"Key"};
    for (LineList& list : party_inventories) list.clear();
    run_lines({c.line});
    // The episode starts even when the map is not found; only the target then stays at 5. Traced:
    // unlisted graphic and facing keep 1 and 2, the unlisted face "ghost" keeps its 1, and the
    // empty third face stores 0. Tiles scale by 32, so (-1,-2) becomes (-32,-64), and huge tiles
    // are clamped to ±kPositionLimit.
    EXPECT_EQ(zapping_active, 1);
    EXPECT_EQ(zap_target_map, c.target);
    EXPECT_EQ(stored(), c.side);
    for (int k = 0; k < kPartyListCount; ++k) {
      // A list counts as filled only when its index appears in lists_filled. Set 0, 5 and -2 fill
      // none, while sets 1 and 4 fill their own list.
      const bool filled = std::find(c.lists_filled.begin(), c.lists_filled.end(), k) != c.lists_filled.end();
      EXPECT_EQ(party_inventories[k], filled ? LineList{L"Key"} : LineList{}) << "list " << k;
    }
  }
}

// A later side episode with fewer members: an empty face is no member, while an
// unlisted one keeps what the earlier episode stored.
TEST_F(PartyCommands, ALaterEpisodeWithFewerMembersShowsNoFaceForTheEmptyPlaces) {
  struct Case {
    const char* what;
    std::wstring faces;   // the second episode's arguments 5 to 10
    std::array<std::int32_t, 3> shown;
    std::array<std::wstring, 3> names;
  };
  const std::vector<Case> cases = {
      {"one member, two empty faces", L"girl_face.png,Bo,,,,", {2, 0, 0}, {L"Bo", L"", L""}},
      {"an unlisted face keeps the earlier member's", L"girl_face.png,Bo,ghost.png,Eve,,", {2, 3, 0},
       {L"Bo", L"Eve", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zapping_active = 0;
    // Both maps are set to 1 so that the first dozap leaves from a map that is shown.
    shown_map = current_map = 1;
    // The first episode's other party has three members; control goes over
    // and comes back, and the episode ends.
    run_lines({L"setplayer:hero_face.png,Ann,,,1", L"startzap:map6,2,2,,D,girl_face.png,Bo,mask,Cy,hero_face.png,Di,2",
               L"dozap"});
    // After the first dozap the episode's party is in control: girl_face 2, mask 3 and hero_face
    // 1.
    ASSERT_EQ((std::array<std::int32_t, 3>{party_graphics[0], party_graphics[1], party_graphics[2]}),
              (std::array<std::int32_t, 3>{2, 3, 1}));
    // shown_map follows the swap to map 6 before control goes back.
    shown_map = 6;
    run_lines({L"dozap", L"endzap"});
    // After endzap the first party's hero_face (1) is in front again.
    ASSERT_EQ(party_graphics[0], 1);
    // The second episode's other party.
    shown_map = 1;
    // c.faces supplies arguments 5 to 10, so the trailing ",2" is the set.
    run_lines({L"startzap:map6,2,2,,D," + c.faces + L",2", L"dozap"});
    EXPECT_EQ((std::array<std::int32_t, 3>{party_graphics[0], party_graphics[1], party_graphics[2]}), c.shown);
    EXPECT_EQ((std::array<std::wstring, 3>{party_names[0], party_names[1], party_names[2]}), c.names);
  }
}

TEST_F(PartyCommands, DozapTradesThePartiesAndTwiceComesBack) {
  // The player stands at (320,640) on map 2. player_step_dir is nonzero so the swap's reset of it
  // to 0 can be seen.
  shown_map = current_map = 2;
  player_x = 320;
  player_y = 640;
  player_graphic = 1;
  player_facing = 2;
  player_step_dir = 4;
  run_lines({L"setplayer:hero_face.png,Ann,,,1,,", L"editparty:dog.png",
             L"startzap:map9,10,5,girl.png,R,girl_face.png,Bo,,,,,2"});
  const PartySide first = controlled();
  const PartySide second = stored();
  ASSERT_EQ(first, (PartySide{320, 640, 1, 2, 1, {1, 0, 0}, {L"Ann", L"", L""}}));
  // startzap tile (10,5) gives (320,160); girl.png is 2 and facing R is 1.
  ASSERT_EQ(second, (PartySide{320, 160, 2, 1, 2, {2, 0, 0}, {L"Bo", L"", L""}}));

  run_lines({L"ザッピング"});
  EXPECT_EQ(controlled(), second);
  EXPECT_EQ(stored(), first);
  EXPECT_EQ(current_map, 9);
  EXPECT_EQ(zap_target_map, 2);   // the map left
  EXPECT_EQ(player_step_dir, 0);
  // The camera is placed at the new player position less (320,240): x 320-320 = 0 and y 160-240 =
  // -80.
  EXPECT_EQ(camera_x, 320 - 320);
  EXPECT_EQ(camera_y, 160 - 240);
  EXPECT_EQ(party[0], 3);         // the followers stay

  // The main loop would show map 9 by now.
  shown_map = 9;
  // Coming back the same rule gives camera_y 640-240 = 400, and each map becomes the other's
  // target.
  run_lines({L"dozap"});
  EXPECT_EQ(controlled(), first);
  EXPECT_EQ(stored(), second);
  EXPECT_EQ(current_map, 2);
  EXPECT_EQ(zap_target_map, 9);
  EXPECT_EQ(camera_x, 0);
  EXPECT_EQ(camera_y, 400);
}

TEST_F(PartyCommands, DozapNeedsASideEpisodeWithAMapForTheOtherParty) {
  struct Case {
    const char* what;
    std::int32_t active, target;
  };
  // zap_target_map also comes from the save files.
  const std::vector<Case> cases = {
      {"no side episode", 0, 3}, {"no map", 1, -1}, {"past the maps", 1, 48}, {"far past", 1, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zapping_active = c.active;
    zap_target_map = c.target;
    current_map = shown_map = 2;
    player_x = 100;
    // A stored x that differs from player_x, so any swap that happened would show in player_x.
    zap_stored_pos[0] = 500;
    run_lines({L"dozap"});
    EXPECT_EQ(current_map, 2);
    EXPECT_EQ(player_x, 100);
    EXPECT_EQ(zap_target_map, c.target);
  }
}

TEST_F(PartyCommands, StartzapWithAnUnknownMapAfterAnEpisodeCannotSwap) {
  // endzap sets the target to -1, and the unknown map in the second startzap keeps that -1, so
  // dozap refuses and map 0 stays current.
  run_lines({L"startzap:map4,1,1,,,,,,,,,0", L"endzap", L"startzap:somewhere,1,1,,,,,,,,,0", L"dozap"});
  EXPECT_EQ(zapping_active, 1);
  EXPECT_EQ(zap_target_map, -1);
  EXPECT_EQ(current_map, 0);
}

// endzap builds the inventory from lists 0 to 4 in index order; the active inventory's Lamp
// appears only through list 2. Afterwards the episode is off, the target is -1 and the set is 0.
TEST_F(PartyCommands, EndzapMergesTheListsInOrderDuplicatesIncluded) {
  zapping_active = 1;
  zap_target_map = 4;
  party_set = 2;
  inventory = {L"Lamp"};
  party_inventories[0] = {L"Old"};
  party_inventories[1] = {L"Key", L"Lamp"};
  party_inventories[2] = {L"Coin", L"Lamp"};
  party_inventories[4] = {L"Map"};
  run_lines({L"ザッピング終了"});
  EXPECT_EQ(zapping_active, 0);
  EXPECT_EQ(zap_target_map, -1);
  EXPECT_EQ(party_set, 0);
  // An item held in two lists is listed twice.
  EXPECT_EQ(inventory, (LineList{L"Old", L"Key", L"Lamp", L"Coin", L"Lamp", L"Map"}));
  // The per-set lists are read, not emptied.
  EXPECT_EQ(party_inventories[1], (LineList{L"Key", L"Lamp"}));
}

// endzap loses no item, in a side episode or outside one: the lists' items in
// list order, then the items got under a set without a list of its own (none, or
// 5); the set becomes 0.
TEST_F(PartyCommands, EndzapLosesNoItem) {
  struct Case {
    const char* what;
    std::vector<std::wstring> lines;   // run before endzap
    LineList inventory_after;
    std::int32_t set_after, zapping_after;
  };
  // Traces: case 2 puts the key in list 1 and the coin in list 2, and the lamp has no list, giving
  // Key, Coin, Lamp. Case 3 gets the coin under set 5 with no list, so it comes after list 1's Key
  // and Lamp. In case 4 the key came under set 0 and is placed after list 2's Coin.
  const std::vector<Case> cases = {
      {"outside an episode, no set", {L"flag:40,ON", L"flag:41,ON"}, {L"Key", L"Coin"}, 0, 0},
      // The coin under set 2, the lamp under no set, the key under set 1; ended under set 2.
      {"outside an episode, set 2",
       {L"setplayer:hero_face.png,Ann,,,2", L"flag:41,ON", L"setplayer:hero_face.png,Ann,,,0", L"flag:42,ON",
        L"setplayer:hero_face.png,Ann,,,1", L"flag:40,ON", L"setplayer:hero_face.png,Ann,,,2"},
       {L"Key", L"Coin", L"Lamp"}, 0, 0},
      {"the other party's set has no list",
       {L"setplayer:hero_face.png,Ann,,,1", L"flag:40,ON", L"startzap:map6,2,2,girl.png,D,girl_face.png,Bo,,,,,5",
        L"dozap", L"flag:41,ON", L"dozap", L"flag:42,ON"},
       {L"Key", L"Lamp", L"Coin"}, 0, 0},
      {"an episode started under no set",
       {L"flag:40,ON", L"startzap:map6,2,2,girl.png,D,girl_face.png,Bo,,,,,2", L"dozap", L"flag:41,ON"},
       {L"Coin", L"Key"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lists, the item flags and the set are reset so that each case's lines alone decide what
    // endzap merges.
    inventory.clear();
    for (LineList& list : party_inventories) list.clear();
    for (int n : {40, 41, 42}) flags[n] = 0;
    party_set = 0;
    run_lines(c.lines);
    run_lines({L"endzap"});
    EXPECT_EQ(inventory, c.inventory_after);
    EXPECT_EQ(party_set, c.set_after);
    EXPECT_EQ(zapping_active, c.zapping_after);
  }
}

TEST_F(PartyCommands, ASideEpisodeKeepsTheItemsOfEachPartyApartAndMergesThem) {
  shown_map = current_map = 1;
  run_lines({L"setplayer:hero_face.png,Ann,,,1", L"flag:40,ON",
             L"startzap:map6,2,2,girl.png,D,girl_face.png,Bo,,,,,2"});
  // startzap copied the inventory into the active set 1's list.
  EXPECT_EQ(party_inventories[1], (LineList{L"Key"}));

  // The second party gets the coin: the menu's list of set 2 shows only it.
  run_lines({L"dozap", L"flag:41,ON"});
  EXPECT_EQ(party_set, 2);
  EXPECT_EQ(party_inventories[2], (LineList{L"Coin"}));
  EXPECT_EQ(party_inventories[1], (LineList{L"Key"}));

  // Back to the first party, which gets the lamp.
  shown_map = 6;
  run_lines({L"dozap", L"flag:42,ON"});
  EXPECT_EQ(party_set, 1);
  EXPECT_EQ(party_inventories[1], (LineList{L"Key", L"Lamp"}));
  EXPECT_EQ(party_inventories[2], (LineList{L"Coin"}));
  // The main inventory holds the items in pickup order, while each list holds only its own party's
  // items.
  EXPECT_EQ(inventory, (LineList{L"Key", L"Coin", L"Lamp"}));

  run_lines({L"endzap"});
  // endzap rebuilds the order by list, so the lamp from list 1 comes before the coin from list 2.
  EXPECT_EQ(inventory, (LineList{L"Key", L"Lamp", L"Coin"}));
  EXPECT_EQ(party_set, 0);
  EXPECT_EQ(zapping_active, 0);
}

}  // namespace
