// The four maps of "chap1" and their event scripts.  The walkthrough that plays
// them from the title to the endings is tests/e2e/walkthrough.md.
//
//   0 Courtyard  the intro (rain, thunder, captions), the keeper (face, voice,
//                a choice, an item given), a cat, the locked front door (the
//                item used)
//   1 Hall       the photo (a picture and a second item), the candle (save
//                point), the music box (positional music, a voice), the mirror
//                (side episode: play as Mina), the stairs to the cellar
//   2 Attic      Mina: darkness, haze, a caption; a name tag; the lever that
//                opens the stairs, then back to Ren with Mina following
//   3 Cellar     dark; the ghost's cut-in, the chase; the stairs up (good
//                ending: staff roll) or being caught (bad end: game over)
#include <array>

#include "sample_data/sample_data.h"
#include "support/field_data_builders.h"

namespace sample {

namespace {

// Every map is a 128x128 grid. Each layer is a flat vector indexed y * kSide + x.
constexpr int kSide = 128;
// Numbered 0..3 in the same order as the sprite sheets' facings, so a page's facing picks a sheet
// row and column directly.
enum Facing : int { kUp, kRight, kDown, kLeft };
// These values are written unchanged into page word 3.
enum Trigger : int { kAction, kTouch, kAutoRun };
// Lines of "chap1/chara.lst".
enum Graphic : int { kNone, kRenGraphic, kMinaGraphic, kKeeperGraphic, kGhostGraphic, kCatGraphic };
// Light effects of events (the chapter resources' effect names).
constexpr int kCandleEffect = 1;
// Effect numbers go into page word 13. Only these two appear on pages.
constexpr int kBlueWispEffect = 3;
// The flag the chaser raises when it catches the player.
constexpr int kCaughtFlag = 250;

// One page of an event. Only the fields written by map_file reach the map file. The script goes to
// the script file, and an empty script writes no block.
struct Page {
  // A flag of -1 is written as words 0 and 1 both 0. Any other flag sets word 0 to 1 and word 1 to
  // the flag number.
  int cond_flag = -1;  // -1: the page always holds
  int trigger = kAction;
  int graphic = kNone;
  int facing = kDown;
  int solid = 0;
  int effect = 0;
  std::vector<std::wstring> script;
};

// number identifies the event's slot and must be below 128, since map_file clears exactly that
// many slots. Its script blocks carry the same number.
struct Event {
  int number = 0;
  int x = 0, y = 0;
  std::vector<Page> pages;
};

// Ground starts as kVoid on every cell and the upper layer as 0. The fills in each map only paint
// the area that is used.
struct MapPlan {
  std::vector<std::int32_t> ground = std::vector<std::int32_t>(kSide * kSide, kVoid);
  std::vector<std::int32_t> upper = std::vector<std::int32_t>(kSide * kSide, 0);
  std::vector<Event> events;
  // Only index 1 (darkness) and index 5 are set by these maps. The others stay 0.
  std::array<std::int32_t, 10> settings{};  // reserved, darkness, haze, shade, thunder, barred, ...
};

// The layer is indexed row-major, y * kSide + x.
void put(std::vector<std::int32_t>& layer, int x, int y, int chip) { layer[y * kSide + x] = chip; }

// Fills columns x0..x1 of rows y0..y1 (inclusive).
void fill(std::vector<std::int32_t>& layer, int x0, int y0, int x1, int y1, int chip) {
  // Both bounds are inclusive. For example, fill(l, 10, 3, 10, 13, c) paints one column of 11
  // cells.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) put(layer, x, y, chip);
}

// A tree: a two-tile trunk at (x, y) and (x + 1, y) and its canopy on the upper
// layer over the two rows above, which the player walks beneath.
void tree(MapPlan& m, int x, int y) {
  // This needs y >= 2 so the canopy rows above stay on the grid. Every tree in the courtyard
  // stands on row 6 or lower.
  put(m.ground, x, y, kTrunkLeft);
  put(m.ground, x + 1, y, kTrunkRight);
  put(m.upper, x, y - 2, kCanopyTopLeft);
  put(m.upper, x + 1, y - 2, kCanopyTopRight);
  put(m.upper, x, y - 1, kCanopyBottomLeft);
  put(m.upper, x + 1, y - 1, kCanopyBottomRight);
}

// Writes both layers cell by cell, then the events, then the chip set name and the settings.
std::string map_file(const MapPlan& m) {
  support::MapDataBuilder b;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      b.layer(support::MapDataBuilder::kGround, x, y, m.ground[y * kSide + x]);
      b.layer(support::MapDataBuilder::kUpper, x, y, m.upper[y * kSide + x]);
    }
  // First every slot gets a page count of -1, meaning no pages. The loop below then overwrites
  // only the slots that have events.
  for (int e = 0; e < 128; ++e) b.page_count(e, -1);
  for (const Event& ev : m.events) {
    b.place(ev.number, ev.x, ev.y, 1, 1);
    // The value stored is the last page index, not the number of pages. Two pages give 1, and the
    // caught event's single page gives 0.
    b.page_count(ev.number, int(ev.pages.size()) - 1);
    for (std::size_t p = 0; p < ev.pages.size(); ++p) {
      const Page& pg = ev.pages[p];
      const int page = int(p);
      // Words 0-2: condition; 3 on: the event's state (trigger, graphic, facing,
      // walking, move type, solid, pose, animation speed, reserved, priority, effect).
      b.page_word(ev.number, page, 0, pg.cond_flag < 0 ? 0 : 1);
      b.page_word(ev.number, page, 1, pg.cond_flag < 0 ? 0 : pg.cond_flag);
      b.page_word(ev.number, page, 3, pg.trigger);
      b.page_word(ev.number, page, 4, pg.graphic);
      b.page_word(ev.number, page, 5, pg.facing);
      b.page_word(ev.number, page, 8, pg.solid);
      b.page_word(ev.number, page, 13, pg.effect);
    }
  }
  b.chip_set("mansion.png");
  b.settings(m.settings);
  return b.bytes();
}

// Collects one block per page that has a script, in event order and then page order. The page
// index stored with each block is the same one map_file used.
std::string script_file(const MapPlan& m, const std::wstring& title) {
  std::vector<support::ScriptBlock> blocks;
  for (const Event& ev : m.events)
    for (std::size_t p = 0; p < ev.pages.size(); ++p)
      if (!ev.pages[p].script.empty()) blocks.push_back({ev.number, int(p), ev.pages[p].script});
  // The title goes first as a comment line in Shift JIS with a CRLF ending, for example "// chap1
  // map 0: Courtyard".
  return support::sjis(L"// " + title + L"\r\n") + support::script_map_file(blocks);
}

// ---- map 0: the courtyard before the house

MapPlan courtyard() {
  // Later fills and puts overwrite earlier ones, so the order of the steps below is the order of
  // the layers.
  MapPlan m;
  // The chase, set up only in the cellar script, is barred on this map.
  m.settings[5] = 1;  // the chaser never comes here
  // The garden runs on beyond its hedges as far as the view can reach.
  fill(m.ground, 0, 0, 39, 29, kHedge);
  fill(m.ground, 0, 0, 39, 0, kWallTop);
  fill(m.ground, 0, 1, 39, 2, kWallFace);
  // Rows 0 to 2 form the house front: wall top, then two rows of wall face, with windows on row 1
  // and the door on row 2 at x = 10.
  for (int x : {3, 6, 13, 16, 23, 26, 29, 33, 36}) put(m.ground, x, 1, kWindowWall);
  put(m.ground, 10, 2, kDoor);
  // Trees at x = 21, 25, 29, 33 and 37. y = 6 + (x % 3) * 4 gives rows 6, 10, 14, 6 and 10, so the
  // row of trees looks irregular.
  for (int x = 21; x < 40; x += 4) tree(m, x, 6 + (x % 3) * 4);
  fill(m.ground, 1, 3, 18, 13, kGrass);
  // The path runs from the door's row 3 down to row 13. The next fill widens it to three cells on
  // rows 3 and 4, in front of the door.
  fill(m.ground, 10, 3, 10, 13, kPath);
  fill(m.ground, 9, 3, 11, 4, kPath);
  put(m.ground, 10, 11, kPuddle);
  fill(m.ground, 2, 9, 5, 12, kWater);
  for (int x : {2, 3, 16, 17}) put(m.ground, x, 4, kFlowerbed);
  tree(m, 15, 7);
  tree(m, 7, 12);
  tree(m, 15, 12);

  // The autorun intro sits at (0, 0) and has no graphic. Its second page holds once flag 1 is
  // raised and has no script, so it writes no script block.
  m.events.push_back({1, 0, 0,
                      {{.trigger = kAutoRun,
                        .script = {L"gfxchange:0,ren.png,下,OFF,OFF,0,0,,0",
                                   L"setplayer:ren.png,Ren,,,1,,",
                                   L"tripflags:1,49,OFF",
                                   L"bgm:MOTH-PC-HALL.ogg,ON,,ON,120,80",
                                   L"ambientse:rain.ogg,ON,ON,60",
                                   L"rain:ON",
                                   L"fadesub:The old house on the hill,30,120,30,,40",
                                   L"oldtext:The rain would not stop that night.,"
                                   L"Somewhere in the old house a light was burning.,",
                                   L"thunder",
                                   L"impact",
                                   L"eventmove:0,U,上,medium",
                                   L"showtext:Ren,Mina ran off to the old house again...,"
                                   L"I have to bring her home before the storm.,",
                                   L"フラグ:1,ON"}},
                       {.cond_flag = 1, .script = {}}}});
  // The keeper's second page holds once flag 2 is raised, which only the first answer of the
  // choice does. getitem:10 refers to the Rusty Key, whose item row in project.dat carries flag
  // 10.
  m.events.push_back(
      {2, 12, 5,
       {{.graphic = kKeeperGraphic,
         .solid = 1,
         .script = {L"顔グラフィック:keeper.png",
                    L"showtext:Keeper,Good evening. The house is closed tonight.,"
                    L"Are you looking for someone?,,VOICE/keeper01.ogg",
                    L"startchoice:My sister Mina,Just passing by",
                    L"branch:My sister Mina",
                    L"showtext:Keeper,She went inside an hour ago and never came out.,"
                    L"Take this key. Please bring her back.,",
                    L"getitem:10,ON",
                    L"eventmove:this,U,下,medium",
                    L"showtext:Keeper,The front door is right behind me.,,",
                    L"flag:2,ON",
                    L"branch:Just passing by",
                    L"showtext:Keeper,Then go home. It is not safe here after dark.,,",
                    L"endchoice",
                    L"showface:none"}},
        {.cond_flag = 2,
         .graphic = kKeeperGraphic,
         .solid = 1,
         .script = {L"showface:keeper.png", L"showtext:Keeper,The key opens the front door.,Be careful in there.,",
                    L"showface:none"}}}});
  // The door event stands on the door tile at (10, 2). Using the key clears flag 10 and raises
  // flag 12. Page 2, on flag 12, is a touch trigger that enters the Hall at (10, 12), the tile
  // just inside its door at (10, 13).
  m.events.push_back({3, 10, 2,
                      {{.solid = 1,
                        .script = {L"flagbranch:10:the rusty key",
                                   L"branch:on",
                                   L"se:door.wav,ON,OFF",
                                   L"showtext:,You unlock the front door with the rusty key.,,",
                                   L"flag:10,OFF",
                                   L"flag:12,ON",
                                   L"branch:off",
                                   L"showtext:,The front door is locked.,,",
                                   L"endbranch"}},
                       {.cond_flag = 12,
                        .trigger = kTouch,
                        .script = {L"se:door.wav,ON,OFF", L"teleport:Hall,10,12,,上"}}}});
  // The cat stands at (4, 7) on the grass beside the pond.
  m.events.push_back({4, 4, 7,
                      {{.graphic = kCatGraphic,
                        .solid = 1,
                        .script = {L"showtext:,A black cat watches you from the rain.,,",
                                   L"eventmove:this,L,下,medium"}}}});
  return m;
}

// ---- map 1: the hall

MapPlan hall() {
  // The hall covers cells 0..19 by 0..13. The fills then open the floor inside a ring of wall top,
  // with wall face rows at the top and bottom.
  MapPlan m;
  m.settings[5] = 1;
  fill(m.ground, 0, 0, 19, 13, kWallTop);
  fill(m.ground, 1, 1, 18, 2, kWallFace);
  for (int x : {8, 12}) put(m.ground, x, 1, kWindowWall);
  put(m.ground, 5, 2, kMirror);
  put(m.ground, 13, 2, kBookshelf);
  put(m.ground, 14, 2, kBookshelf);
  fill(m.ground, 1, 3, 18, 12, kWood);
  fill(m.ground, 10, 3, 10, 12, kCarpet);
  fill(m.ground, 1, 13, 18, 13, kWallFace);
  put(m.ground, 10, 13, kDoor);
  put(m.ground, 14, 5, kPhotoTable);
  put(m.ground, 16, 4, kLantern);
  put(m.ground, 3, 5, kMusicBox);
  put(m.ground, 2, 11, kStairsDown);
  // Pillars at (8, 9), (13, 10) and (16, 10) break up the floor.
  for (auto [x, y] : {std::pair{8, 9}, {13, 10}, {16, 10}}) put(m.ground, x, y, kPillar);
  put(m.ground, 7, 4, kTable);

  // The music is placed at (3, 5), the music box's cell, where event 4 stands.
  m.events.push_back({1, 0, 0,
                      {{.trigger = kAutoRun,
                        .script = {L"ambientse:rain.ogg,OFF", L"bgmvol:,60,60",
                                   L"bgmpoint:MOTH-PC-MUSICBOX.ogg,3,5,ON", L"maplight:60,60",
                                   L"fadesub:The hall,20,90,20,,40",
                                   L"showtext:Ren,Mina? Are you in here?,The house is so quiet...,",
                                   L"flag:3,ON"}},
                       {.cond_flag = 3, .script = {}}}});
  // The photo event sits on the kPhotoTable tile. getitem:11 is the Old Photo. Its second page, on
  // flag 13, leaves only the empty frame.
  m.events.push_back(
      {2, 14, 5,
       {{.solid = 1,
         .script = {L"setbmp:photo.png,180,60,20,-1,20",
                    L"showtext:Ren,A photo of Mina and me in front of this house.,She always loved this place.,",
                    L"getitem:11,ON", L"flag:13,ON"}},
        {.cond_flag = 13, .solid = 1, .script = {L"showtext:,An empty frame lies on the dusty table.,,", L"wait:1"}}}});
  // The candle stands on the kLantern tile and carries the candle light effect.
  m.events.push_back({3, 16, 4,
                      {{.solid = 1,
                        .effect = kCandleEffect,
                        .script = {L"showtext:,A candle burns on a small stand.,Its light feels warm and safe.,",
                                   L"savepoint:Hall"}}}});
  m.events.push_back({4, 3, 5,
                      {{.solid = 1,
                        .script = {L"showtext:,A music box plays a lullaby.,Mina used to hum this tune.,",
                                   L"voice:VOICE/mina02.ogg", L"wait:90", L"stopsound"}}}});
  // The mirror stands on the kMirror tile. startzap switches the player to Mina in the Attic at
  // (10, 9). The second page holds on flag 21, which only the attic lever raises.
  m.events.push_back(
      {5, 5, 2,
       {{.solid = 1,
         .script = {L"showtext:Ren,In the mirror... that is Mina!,She is upstairs in the attic.,",
                    L"fade:out,30,white", L"startzap:Attic,10,9,mina.png,上,mina.png,Mina,,,,,2", L"dozap",
                    L"fade:in,30,white", L"flag:20,ON"}},
        {.cond_flag = 21, .solid = 1, .script = {L"showtext:Ren,Just my own reflection now.,,", L"wait:1"}}}});
  // The grate on the stairs at (2, 11) gives way to a touch trigger once flag 21 is raised. That
  // trigger enters the Cellar at (10, 12), above the cellar's stairs down at (10, 13).
  m.events.push_back(
      {6, 2, 11,
       {{.solid = 1,
         .script = {L"showtext:Ren,A heavy iron grate covers the stairs.,It will not move from this side.,",
                    L"wait:1"}},
        {.cond_flag = 21, .trigger = kTouch, .script = {L"se:door.wav,ON,OFF", L"teleport:Cellar,10,12,,U"}}}});
  // Leaving through the hall door puts the player at (10, 3), the cell in front of the courtyard
  // door at (10, 2).
  m.events.push_back(
      {7, 10, 13, {{.trigger = kTouch, .script = {L"se:door.wav,ON,OFF", L"teleport:Courtyard,10,3,,D"}}}});
  return m;
}

// ---- map 2: the attic (Mina's side)

MapPlan attic() {
  // The attic occupies cells 4..16 by 1..12. The beam and the two cobwebs sit on the upper layer
  // over the boards.
  MapPlan m;
  m.settings[5] = 1;
  fill(m.ground, 4, 1, 16, 12, kWallTop);
  fill(m.ground, 6, 3, 14, 3, kWallFace);
  fill(m.ground, 6, 4, 14, 10, kBoards);
  put(m.ground, 13, 4, kLever);
  put(m.ground, 7, 5, kNameTag);
  put(m.ground, 14, 9, kCrate);
  put(m.ground, 6, 10, kBarrel);
  fill(m.upper, 6, 7, 14, 7, kBeam);
  put(m.upper, 6, 4, kCobweb);
  put(m.upper, 14, 4, kCobweb);

  // Mina's intro raises flag 22, which switches to an empty page.
  m.events.push_back(
      {1, 0, 0,
       {{.trigger = kAutoRun,
         .script = {L"ambientse:wind.ogg,ON,ON,60", L"haze:ON,上", L"setdark:700,ON", L"subtitle:1,,Mina,,",
                    L"showface:mina.png",
                    L"showtext:Mina,Ren? I can hear you downstairs!,I am stuck up here. The hatch is shut.,,"
                    L"VOICE/mina01.ogg",
                    L"showtext:Mina,There must be a way to open the grate...,,", L"showface:none",
                    L"subtitle:1,OFF", L"flag:22,ON"}},
        {.cond_flag = 22, .script = {}}}});
  // The name tag event is on the kNameTag tile. getnametag:1 matches the first line of
  // dead_list.txt, since line k is tag k + 1, and that line is Elsa Moore, the name read out here.
  m.events.push_back({2, 7, 5,
                      {{.solid = 1,
                        .effect = kBlueWispEffect,
                        .script = {L"getnametag:1", L"jingle:MOTH-PC-005.ogg",
                                   L"showtext:Mina,A torn name tag... 'Elsa Moore'.,"
                                   L"Someone else was lost in this house.,",
                                   L"flag:23,ON"}},
                       {.cond_flag = 23, .solid = 1, .script = {L"showtext:,Only dust is left here.,,", L"wait:1"}}}});
  // The lever on the kLever tile raises flag 21. That flips the hall's mirror and grate pages as
  // well as this one, and the rest of the script ends Mina's episode and puts her in Ren's party.
  m.events.push_back(
      {3, 13, 4,
       {{.solid = 1,
         .script = {L"showtext:Mina,A rusty lever. Here goes...,,",
                    L"se:lever.wav,ON,OFF",
                    L"sethp:5,lower",
                    L"shakecamera:ON,1",
                    L"impact",
                    L"wait:40",
                    L"shakecamera:OFF",
                    L"showtext:Mina,Ouch! Something clanked far below.,The grate downstairs must be open now!,",
                    L"flag:21,ON",
                    L"fade:out,30,white",
                    L"dozap",
                    L"endzap",
                    L"editparty:mina.png",
                    // Ren turns from the mirror (or the action key's scan would go on
                    // to the mirror he faces).
                    L"eventmove:0,D,下,medium",
                    L"ambientse:wind.ogg,OFF",
                    L"fade:in,30,white",
                    L"showtext:Mina,Ren! I came down the back stairs.,Let's get out of here - through the cellar!,"}},
        {.cond_flag = 21, .solid = 1, .script = {L"showtext:,The lever is down.,,", L"wait:1"}}}});
  return m;
}

// ---- map 3: the cellar (dark; the chase)

MapPlan cellar() {
  // This is the only map that sets the darkness setting.
  MapPlan m;
  m.settings[1] = 1;  // dark
  fill(m.ground, 1, 1, 19, 14, kWallTop);
  fill(m.ground, 2, 2, 18, 2, kWallFace);
  put(m.ground, 18, 2, kStairsUp);
  fill(m.ground, 2, 3, 18, 12, kCellarFloor);
  fill(m.ground, 2, 13, 18, 13, kWallFace);
  // The stairs down at (10, 13) are where the hall's stairs arrive, at (10, 12) just above. The
  // stairs up at (18, 2) are where the exit event stands.
  put(m.ground, 10, 13, kStairsDown);
  put(m.ground, 14, 5, kPillar);
  put(m.ground, 14, 9, kPillar);
  put(m.ground, 2, 12, kCrate);
  put(m.ground, 3, 12, kCrate);
  put(m.ground, 2, 11, kBarrel);
  put(m.ground, 16, 11, kBarrel);

  // The cellar intro starts the chase and raises flag 40, which switches to an empty page.
  m.events.push_back({1, 0, 0,
                      {{.trigger = kAutoRun,
                        .script = {L"bgm:,OFF,,ON,60",
                                   L"ambientse:,OFF",
                                   L"setdark:1000,ON",
                                   L"wait:40",
                                   L"showcutin:8,ghost.png",
                                   L"se:scream.wav,ON,OFF",
                                   L"impact",
                                   L"shakecamera:ON",
                                   L"prompt",
                                   L"shakecamera:OFF",
                                   L"hidecutin:20",
                                   L"showtext:Mina,Ren... something is down here with us!,"
                                   L"Run for the stairs in the far corner!,",
                                   L"setchase:Cellar,3,3,ghost.png,D",
                                   L"bgm:MOTH-PC-CHASE.ogg,ON",
                                   L"suspendlock:ON",
                                   L"flag:40,ON"}},
                       {.cond_flag = 40, .script = {}}}});
  // Touching the stairs up ends the chase, and the following hpbranch picks one of two closing
  // lines before the ending and staff roll.
  m.events.push_back({2, 18, 2,
                      {{.trigger = kTouch,
                        .script = {L"endchase",
                                   L"suspendlock:OFF",
                                   L"layeroverride:0,ON",
                                   L"hpbranch:10",
                                   L"branch:10-",
                                   L"showtext:Ren,We... made it... barely.,,",
                                   L"branch:10+",
                                   L"showtext:Ren,We made it out!,,",
                                   L"endbranch",
                                   L"bgm:MOTH-PC-ENDING.ogg,ON,,ON,60",
                                   L"fade:out,90,black",
                                   L"portrait:mina.png,中,OFF",
                                   L"showtext:Mina,Thank you for coming to find me.,Let's go home together.,,"
                                   L"VOICE/mina02.ogg",
                                   L"portrait:none,中",
                                   L"credits:0"}}}});
  // Caught: the chaser raises the flag; without it this event has no page.  It
  // stands on row 0, where no one can look at it from above.
  m.events.push_back({3, 19, 0,
                      {{.cond_flag = kCaughtFlag,
                        .trigger = kAutoRun,
                        .script = {L"endchase", L"spatter", L"shakecamera:ON,1", L"wait:30", L"shakecamera:OFF",
                                   L"badend:1"}}}});
  // Row 0 of the cellar is left as kVoid by the fills above, so the caught event's cell is off the
  // walkable floor.
  return m;
}

}  // namespace

// The array order gives the map numbers 0 to 3. It matches kMapNames in the chapter data, so map
// n's files and name n refer to the same map.
void add_chapter_maps(DataFiles& files) {
  const std::pair<const wchar_t*, MapPlan> maps[] = {
      {L"Courtyard", courtyard()}, {L"Hall", hall()}, {L"Attic", attic()}, {L"Cellar", cellar()}};
  for (std::size_t n = 0; n < std::size(maps); ++n) {
    // The index goes into the file names, for example mapdata1.dat and SCRIPT_MAP1.dat for the
    // Hall.
    const std::string number = std::to_string(n);
    files["chap1/mapdata/mapdata" + number + ".dat"] = map_file(maps[n].second);
    // The script file's first line names the map, as in "chap1 map 3: Cellar".
    files["chap1/SCRIPT_MAP" + number + ".dat"] =
        script_file(maps[n].second, L"chap1 map " + std::to_wstring(n) + L": " + maps[n].first);
  }
}

}  // namespace sample
