// The command words: every English and Japanese word, run as a script line,
// does what its command does; any other word is no command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "field/data/event_pages.h"
#include "field/script/command_table.h"
#include "field/script/field_script_fixture.h"
#include "platform/headless.h"
#include "runtime/sound.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/ogg_writer.h"

namespace {

using Op = headless::SoundEvent::Op;
using Page = std::vector<std::wstring>;

// fresh_state sets both the music maximum and the setting to this value, so the bgmvol case can
// expect 50 percent to give a target of 100000 and ten frames to give a step of 10000.
constexpr int kMusicVolume = 200000;

// A fixture that writes the sound and picture files the command words load, then reads the
// headless sound log to see what a single script line did. Each helper reads only log entries from
// from_ onward.
class CommandWords : public FieldScriptTest {
 protected:
  // These files go into dir once per test. The many cases of the test below share them, because
  // fresh_state resets the state without writing them again.
  void SetUp() override {
    FieldScriptTest::SetUp();
    support::OggTone tone;
    // 22050 frames of tone. One encoding is written under every sound name below, so any of them
    // loads.
    tone.frames = 44100 / 2;
    const std::string bytes = support::EncodeOggTone(tone);
    // If the encoder returned nothing, every sound case would fail later with a far less clear
    // message, so the set-up stops here.
    ASSERT_FALSE(bytes.empty());
    // Script lines name .wav files, but the checks expect the .ogg under these paths to be loaded.
    // For example, bgm:theme.wav loads BGM/theme.ogg, and ambientse:rain.wav loads
    // chap1/SE/rain.ogg.
    for (const char* name : {"BGM/theme.ogg", "BGM/fanfare.ogg", "BGM/MOTH-PC-005.ogg", "chap1/SE/rain.ogg",
                             "chap1/SE/door.ogg", "voice/v1.ogg"})
      dir.write(name, bytes);
    // The effect list with a CRLF line ending. The se case calls load_se_list in its before step
    // so that door.wav is known when the line runs.
    dir.write("chap1/SE/se.lst", "door.wav\r\n");
    // Small opaque grey pictures for the face, portrait, bitmap and cut-in commands.
    for (const char* name : {"face/f.png", "bs/b.png", "chap1/bitmap/pic.png", "EVENT_GRAPHIC/cut.png"})
      image(name, 8, 8, 0xFF808080u);
  }

  // The program's start state with the names the lines below refer to.
  void fresh_state() {
    // Calls only the base set-up, not CommandWords::SetUp, so the state starts fresh for each
    // spelling while the files written above are not written again.
    FieldScriptTest::SetUp();
    music_max_volume = music_volume_setting = kMusicVolume;
    // Map and character words are looked up by their index in these lists. So m2 means map 2, and
    // the character b means graphic or party member 1.
    map_names = {L"m0", L"m1", L"m2"};
    chara_names = {L"a", L"b"};
    // 20 is above the hpbranch threshold of 10 and below kHpMax, which the savepoint case expects
    // to be restored.
    hp = 20;
    // Starts the log window at the current end, so sound events from set-up and from earlier cases
    // are not counted.
    from_ = headless::SoundLog().size();
  }

  // The path last loaded into the sound slot since the line ran ("" when none).
  std::wstring loaded_into(int slot) const {
    // Each matching Load overwrites path, so the last load into the slot wins. The result stays
    // empty when the slot loaded nothing.
    std::wstring path;
    const auto& log = headless::SoundLog();
    for (std::size_t i = from_; i < log.size(); ++i)
      if (log[i].op == Op::Load && log[i].handle == sound_slots[slot].handle) path = log[i].path;
    return path;
  }
  // Counts the log entries of one operation on the handle the slot holds now.
  int events(Op op, int slot) const {
    int n = 0;
    const auto& log = headless::SoundLog();
    for (std::size_t i = from_; i < log.size(); ++i)
      n += log[i].op == op && log[i].handle == sound_slots[slot].handle ? 1 : 0;
    return n;
  }
  // Counts loads on every handle. The bgmvol case uses this to show that a volume change loads no
  // file.
  int loads() const {
    int n = 0;
    const auto& log = headless::SoundLog();
    for (std::size_t i = from_; i < log.size(); ++i) n += log[i].op == Op::Load ? 1 : 0;
    return n;
  }

  // Index into the sound log from which the helpers read; it is reset by fresh_state and by some
  // before steps.
  std::size_t from_ = 0;
};

// One command with all its spellings. Each page is run separately from a fresh state, and the same
// before and check steps are used for each spelling.
struct WordCase {
  const char* command;
  std::vector<Page> pages;             // one page per spelling, the word on its first line
  // An empty function is allowed; the loop tests it before calling.
  std::function<void()> before;        // state the line needs (may be empty)
  std::function<void()> check;         // the command's own effect
};

}  // namespace

// Every spelling of every command is run as the first line of a page, and the check looks for that
// command's own effect.
TEST_F(CommandWords, EveryWordRunsItsCommand) {
  // Shorthand for flag_value, which the lambdas capture by reference.
  auto on = [](int n) { return flag_value(n); };
  const std::vector<WordCase> cases = {
      {"END (page end)",
       {{L"END", L"note:not reached"}},
       {},
       [] {
         // END stops the event, so the following note line is never reached.
         EXPECT_EQ(event_running, 0);
         // The page is still marked as viewed in slot 10 (1 * 10 + 0) when END ends it.
         EXPECT_EQ(viewed_pages[1 * 10 + 0], 1);
       }},
      {"branch label reached: skip to the block's end",
       {{L"branch:a", L"note:skipped", L"endbranch", L"note:after"},
        {L"▼:a", L"note:skipped", L"分岐終了", L"note:after"}},
       {},
       [] {
         // Reaching a branch label in normal flow jumps to the endbranch line at index 2, and the
         // event keeps running.
         EXPECT_EQ(script_line, 2);
         EXPECT_EQ(event_running, 1);
       }},
      {"oldtext",
       {{L"oldtext:one,two,three"}, {L"文字表示:one,two,three"}},
       {},
       [] {
         // oldtext has no speaker field, so all three fields become message lines and the speaker
         // name stays empty.
         EXPECT_EQ(text_revealing, 1);
         EXPECT_EQ(message_lines[0], L"one");
         EXPECT_EQ(message_lines[2], L"three");
         EXPECT_EQ(speaker_name, L"");
       }},
      {"showtext",
       {{L"showtext:Ann,one,two,three"}, {L"newtext:Ann,one,two,three"}},
       {},
       [] {
         // The first field of showtext is the speaker; the fields after it become the message
         // lines.
         EXPECT_EQ(text_revealing, 1);
         EXPECT_EQ(speaker_name, L"Ann");
         EXPECT_EQ(message_lines[0], L"one");
         EXPECT_EQ(message_lines[2], L"three");
       }},
      {"startchoice",
       {{L"startchoice:Yes,No"}, {L"選択肢:Yes,No"}},
       {},
       [] {
         // Both the open flag and the choice state are 1, and each field becomes one choice text.
         EXPECT_EQ(choice_open, 1);
         EXPECT_EQ(choice_state, 1);
         EXPECT_EQ(choice_texts[0], L"Yes");
         EXPECT_EQ(choice_texts[1], L"No");
       }},
      {"bgm",
       {{L"bgm:theme.wav,ON"}, {L"ＢＧＭ:theme.wav,ON"}},
       {},
       [&] {
         // The file is loaded from the .ogg, while the channel records the name as written, with
         // the BGM folder in front.
         EXPECT_EQ(loaded_into(kSoundMusic), L"BGM/theme.ogg");
         EXPECT_EQ(music_channels[0].file_name, L"BGM/theme.wav");
       }},
      {"bgmvol",
       {{L"bgmvol:ON,10,50"}, {L"ＢＧＭ音量:ON,10,50"}},
       {},
       [&] {
         // 50 percent of the maximum is 100000, and spreading it over 10 frames gives a step of
         // 10000.
         EXPECT_EQ(music_channels[0].target, kMusicVolume / 2);
         EXPECT_EQ(music_channels[0].step, kMusicVolume / 2 / 10);
         // A volume change loads no file.
         EXPECT_EQ(loads(), 0);
       }},
      {"teleport",
       {{L"teleport:m2,3,4"}, {L"場所移動:m2,3,4"}},
       {},
       [] {
         // Tile 3,4 becomes pixels 96,128, which is 32 pixels per tile.
         EXPECT_EQ(current_map, 2);
         EXPECT_EQ(player_x, 96);
         EXPECT_EQ(player_y, 128);
       }},
      {"fade",
       {{L"fade:out,10,red"}, {L"フェード:アウト,10,赤"}},
       {},
       [] {
         // 255 over 10 frames truncates to a step of 25; red is colour 2, in either language.
         EXPECT_EQ(fade_out_active, 1);
         EXPECT_EQ(fade_step, 25);
         EXPECT_EQ(fade_colour, 2);
       }},
      {"wait: the frame of the line counts",
       {{L"wait:5"}, {L"時間待ち:5"}},
       {},
       [] {
         // The wait of 5 leaves 4, because the frame in which the line runs counts as the first.
         EXPECT_EQ(script_wait, 4);
         EXPECT_EQ(after_wait, 1);
       }},
      {"eventmove: the first step in the same frame",
       {{L"eventmove:1,rr,,fast"}, {L"イベント移動:1,→→,,速い"}},
       [] { event_pos[1] = {64, 64}; },
       [] {
         // fast moves event 1 four pixels to the right in the frame the line runs, from 64 to 68.
         EXPECT_EQ(command_target_event, 1);
         EXPECT_EQ(move_in_progress, 1);
         EXPECT_EQ(event_pos[1].x, 68);
         EXPECT_EQ(event_pos[1].y, 64);
       }},
      {"gfxchange",
       {{L"gfxchange:1,b,D"}, {L"グラフィック変更:1,b,下"}},
       {},
       [] {
         // b is index 1 in chara_names, and D (down) gives facing 2.
         EXPECT_EQ(event_states[1].graphic, 1);
         EXPECT_EQ(event_states[1].facing, 2);
       }},
      {"layeroverride", {{L"layeroverride:1,ON"}}, {}, [] { EXPECT_EQ(layer_override[1], 1); }},
      {"se",
       {{L"se:door.wav,ON,OFF"}, {L"ＳＥ:door.wav,ON,OFF"}},
       [] { ASSERT_TRUE(load_se_list()); },
       [&] { EXPECT_EQ(events(Op::Start, kSoundFirstEffect), 1); }},
      {"shakecamera",
       {{L"shakecamera:ON,1"}, {L"カメラ振動:ON,1"}},
       {},
       [] {
         // A second word of 1 names quake 2; the other quake stays off.
         EXPECT_EQ(quake2_on, 1);
         EXPECT_EQ(quake1_on, 0);
       }},
      {"flag: no jingle",
       {{L"flag:5,ON"}, {L"フラグ:5,ON"}},
       {},
       [&] {
         // Only flag 5 changes, and a plain flag plays no jingle.
         EXPECT_EQ(on(5), 1);
         EXPECT_EQ(on(6), 0);
         EXPECT_EQ(jingle_state.active, 0);
       }},
      {"getitem: the flag and the item jingle",
       {{L"getitem:5,ON"}, {L"アイテム取得:5,ON"}},
       {},
       [&] {
         EXPECT_EQ(on(5), 1);
         EXPECT_EQ(jingle_state.active, 1);
         // getitem plays this fixed jingle file, which SetUp wrote.
         EXPECT_EQ(loaded_into(kSoundJingle), L"BGM/MOTH-PC-005.ogg");
       }},
      {"flagbranch: flag 5 off goes on after its label",
       {{L"flagbranch:5", L"▼:ON", L"note:on", L"▼:OFF", L"note:off", L"endbranch"},
        {L"フラグ分岐:5", L"branch:on", L"note:on", L"branch:off", L"note:off", L"分岐終了"}},
       {},
       [] { EXPECT_EQ(script_line, 4); }},
      {"showface",
       {{L"showface:f.png"}, {L"顔グラフィック:f.png"}},
       {},
       [] {
         // A face picture does not show the left portrait.
         EXPECT_EQ(face_shown, 1);
         EXPECT_EQ(portrait_left_shown, 0);
       }},
      {"ambientse",
       {{L"ambientse:rain.wav,ON"}, {L"環境音:rain.wav,ON"}},
       {},
       [&] { EXPECT_EQ(loaded_into(kSoundAmbience), L"chap1/SE/rain.ogg"); }},
      {"jingle",
       {{L"jingle:fanfare.wav"}, {L"ジングル:fanfare.wav"}},
       {},
       [&] {
         // The jingle file is loaded into the jingle slot and started once.
         EXPECT_EQ(loaded_into(kSoundJingle), L"BGM/fanfare.ogg");
         EXPECT_EQ(events(Op::Start, kSoundJingle), 1);
       }},
      {"savepoint",
       {{L"savepoint:Hall"}, {L"セーブポイント:Hall"}},
       {},
       [] {
         // The save point switches the scene to 1 and restores hp from 20 to kHpMax.
         EXPECT_EQ(scene, 1);
         EXPECT_EQ(save_point_name, L"Hall");
         EXPECT_EQ(hp, kHpMax);
       }},
      {"credits",
       {{L"credits:2"}, {L"スタッフロール:2"}},
       {},
       [] {
         // credits and badend each set only their own request, and both store the ending number.
         EXPECT_EQ(credits_request, 2);
         EXPECT_EQ(bad_end_request, 0);
         EXPECT_EQ(ending_number, 2);
       }},
      {"sethp", {{L"sethp:12"}, {L"ＨＰ:12"}}, {}, [] { EXPECT_EQ(hp, 12); }},
      {"hpbranch: 20 is above 10",
       {{L"hpbranch:10", L"branch:10-", L"note:low", L"branch:10+", L"note:high"},
        {L"ＨＰで分岐:10", L"▼:10以下", L"note:low", L"▼:10より上", L"note:high"}},
       {},
       [] { EXPECT_EQ(script_line, 4); }},
      {"badend",
       {{L"badend:3"}, {L"バッドエンド:3"}},
       {},
       [] {
         EXPECT_EQ(bad_end_request, 1);
         EXPECT_EQ(credits_request, 0);
         EXPECT_EQ(ending_number, 3);
       }},
      {"portrait",
       {{L"portrait:b.png,L"}, {L"バストショット:b.png,左"}},
       {},
       [] {
         EXPECT_EQ(portrait_left_shown, 1);
         EXPECT_EQ(face_shown, 0);
       }},
      {"getnametag",
       {{L"getnametag:3"}, {L"名札取得:3"}},
       {},
       [] {
         // The tag is recorded as 1, and one notice is queued for it.
         EXPECT_EQ(name_tags[3], 1);
         EXPECT_EQ(nametag_notice_queue.size(), 1u);
       }},
      {"voice",
       {{L"voice:voice/v1.wav"}, {L"音声再生:voice/v1.wav"}},
       {},
       [&] {
         // The path is taken relative to the data folder, with .ogg in place of .wav.
         EXPECT_EQ(loaded_into(kSoundCommandVoice), L"voice/v1.ogg");
         EXPECT_EQ(events(Op::Start, kSoundCommandVoice), 1);
       }},
      {"tripflags",
       {{L"tripflags:3,6,ON"}, {L"フラグ一括編集:3,6,ON"}},
       {},
       [&] {
         // The range is inclusive: flags 3 to 6 are set, and the neighbours 2 and 7 stay off.
         EXPECT_EQ(on(2), 0);
         EXPECT_EQ(on(3), 1);
         EXPECT_EQ(on(6), 1);
         EXPECT_EQ(on(7), 0);
       }},
      {"setbmp",
       {{L"setbmp:pic.png,10,20,0,0,0"}, {L"ビットマップ挿入:pic.png,10,20,0,0,0"}},
       {},
       [] {
         // The first free picture slot is 0. It takes the given position, and its hold count is 0.
         EXPECT_EQ(picture_slots.in_use[0], 1);
         EXPECT_EQ(picture_slots.pos[0].x, 10);
         EXPECT_EQ(picture_slots.pos[0].y, 20);
         EXPECT_EQ(picture_slots.hold_frames[0], 0);
       }},
      {"rain", {{L"rain:ON"}, {L"降雨:ON"}}, {}, [] { EXPECT_EQ(rain_on, 1); }},
      {"editparty",
       {{L"editparty:b,b,b"}, {L"パーティー編成:b,b,b"}},
       {},
       [] {
         // Each b is the index 1 in chara_names.
         EXPECT_EQ(party[0], 1);
         EXPECT_EQ(party[2], 1);
       }},
      {"setdark",
       {{L"setdark:200,ON"}, {L"暗所表現:200,ON"}},
       {},
       [] {
         // ON makes darkness mode 2, the script's own darkness, with the given radius.
         EXPECT_EQ(light_radius, 200);
         EXPECT_EQ(darkness_mode, 2);
       }},
      {"bgmpoint",
       {{L"bgmpoint:theme.wav,3,4,ON,1"}, {L"ポイントＢＧＭ:theme.wav,3,4,ON,1"}},
       {},
       [&] {
         EXPECT_EQ(loaded_into(kSoundPointBgm), L"BGM/theme.ogg");
         EXPECT_EQ(point_bgm.enabled, 1);
         EXPECT_EQ(point_bgm.tile_x, 3);
         EXPECT_EQ(point_bgm.tile_y, 4);
         EXPECT_EQ(point_bgm.volume_source, 1);
       }},
      {"maplight",
       {{L"maplight:100,10"}, {L"マップ明度:100,10"}},
       {},
       [] {
         // A level of 100 is stored times 100 as 10000. From a shade of 0 over 10 frames, the step
         // is 1000.
         EXPECT_EQ(map_shade_target, 10000);
         EXPECT_EQ(map_shade_step, 1000);
       }},
      {"subtitle",
       {{L"subtitle:1,ON,Hello,10,20"}},
       {},
       [] {
         // Subtitle 1 takes its text and its position.
         ASSERT_NE(subtitles[1], nullptr);
         EXPECT_EQ(subtitles[1]->text, L"Hello");
         EXPECT_EQ(subtitles[1]->x, 10);
         EXPECT_EQ(subtitles[1]->y, 20);
       }},
      {"fadesub",
       {{L"fadesub:Hello,10,10,10,10,20"}},
       {},
       [] {
         // fadesub goes only to its queue and leaves subtitle slot 1 empty.
         ASSERT_EQ(fadesub_queue.size(), 1u);
         EXPECT_EQ(fadesub_queue.front().text, L"Hello");
         EXPECT_EQ(subtitles[1], nullptr);
       }},
      {"setplayer",
       {{L"setplayer:,Ann,,Bob,2"}, {L"プレイヤー設定:,Ann,,Bob,2"}},
       {},
       [] {
         // The last field, 2, becomes party_set, and the two non-empty names fill party names 0
         // and 1.
         EXPECT_EQ(party_set, 2);
         EXPECT_EQ(party_names[0], L"Ann");
         EXPECT_EQ(party_names[1], L"Bob");
       }},
      {"impact", {{L"impact"}, {L"インパクト"}}, {}, [] { EXPECT_EQ(impact_timer, 10); }},
      {"thunder", {{L"thunder"}, {L"雷"}}, {}, [] { EXPECT_EQ(thunder_now, 1); }},
      {"setchase",
       {{L"setchase:m2,5,6,b,L"}, {L"追跡者配置:m2,5,6,b,L"}},
       {},
       [] {
         // Tile 5,6 becomes pixels 160,192; b is graphic 1, and L gives facing 3.
         EXPECT_EQ(chaser.enabled, 1);
         EXPECT_EQ(chaser.map, 2);
         EXPECT_EQ(chaser.x, 160);
         EXPECT_EQ(chaser.y, 192);
         EXPECT_EQ(chaser.graphic, 1);
         EXPECT_EQ(chaser.facing, 3);
       }},
      {"endchase", {{L"endchase"}, {L"追跡終了"}}, [] { chaser.enabled = 1; }, [] { EXPECT_EQ(chaser.enabled, 0); }},
      {"prompt", {{L"prompt"}, {L"ボタン待ち"}}, {}, [] { EXPECT_EQ(prompt_waiting, 1); }},
      {"suspendlock", {{L"suspendlock:ON"}}, {}, [] { EXPECT_EQ(suspend_barred, 1); }},
      {"titlescreen",
       {{L"titlescreen:OFF"}, {L"タイトルへ:OFF"}},
       {},
       [] {
         // The title request does not also request credits.
         EXPECT_EQ(title_request, 1);
         EXPECT_EQ(credits_request, 0);
       }},
      {"timecount",
       {{L"timecount:60"}, {L"時間制限:60"}},
       {},
       [] {
         EXPECT_EQ(time_limit_on, 1);
         EXPECT_EQ(time_limit_seconds, 60);
       }},
      {"spatter", {{L"spatter"}, {L"血しぶき"}}, {}, [] { EXPECT_EQ(blood_spatter, 1); }},
      {"haze",
       {{L"haze:ON,U"}, {L"白霧:ON,上"}},
       {},
       [] {
         // U gives haze mode 1, and the change starts a 30-frame transition.
         EXPECT_EQ(haze_mode, 1);
         EXPECT_EQ(haze_timer, 30);
       }},
      {"movie", {{L"movie"}, {L"ムービー"}}, {}, [] { EXPECT_EQ(movie_request, 1); }},
      {"stopsound",
       {{L"stopsound"}, {L"音声再生停止"}},
       [&] {
         // Loads and starts a voice, then moves the window past those events so the check sees
         // only the halt caused by the line.
         tone_in_slot(kSoundCommandVoice, 500);
         sound_play(kSoundCommandVoice, 1);
         from_ = headless::SoundLog().size();
       },
       [&] { EXPECT_EQ(events(Op::Halt, kSoundCommandVoice), 1); }},
      {"showcutin",
       {{L"showcutin:0,cut.png"}, {L"イベント画像表示:0,cut.png"}},
       {},
       [] {
         // A cut-in uses picture slot 0 with a hold count of -2, where setbmp gives 0.
         EXPECT_EQ(picture_slots.in_use[0], 1);
         EXPECT_EQ(picture_slots.hold_frames[0], -2);
       }},
      {"hidecutin",
       {{L"hidecutin:10"}, {L"イベント画像非表示:10"}},
       [] {
         // The before step marks slot 0 as shown, so that hidecutin has something to fade.
         picture_slots.in_use[0] = 1;
         picture_slots.state[0] = 1;
       },
       [] {
         // Fading over 10 frames moves the slot to state 2 with a step of 25500, which is 255
         // times 100 divided by 10.
         EXPECT_EQ(picture_slots.state[0], 2);
         EXPECT_EQ(picture_slots.fade_out_step[0], 25500);
       }},
      {"startzap",
       {{L"startzap:m2,3,4"}, {L"ザッピング起動:m2,3,4"}},
       {},
       [] {
         // The target map and the tile 3,4 as pixels 96,128 are stored, but the player is not
         // moved yet.
         EXPECT_EQ(zapping_active, 1);
         EXPECT_EQ(zap_target_map, 2);
         EXPECT_EQ(zap_stored_pos[0], 96);
         EXPECT_EQ(zap_stored_pos[1], 128);
       }},
      {"dozap: the parties trade places",
       {{L"dozap"}, {L"ザッピング"}},
       [] {
         // Sets up the same values that startzap:m2,3,4 leaves behind.
         zapping_active = 1;
         zap_target_map = 2;
         zap_stored_pos[0] = 96;
         zap_stored_pos[1] = 128;
       },
       [] {
         // The player takes the stored map and position, and zapping stays active.
         EXPECT_EQ(current_map, 2);
         EXPECT_EQ(player_x, 96);
         EXPECT_EQ(player_y, 128);
         EXPECT_EQ(zapping_active, 1);
       }},
      {"endzap",
       {{L"endzap"}, {L"ザッピング終了"}},
       [] {
         zapping_active = 1;
         zap_target_map = 2;
       },
       [] {
         // endzap turns zapping off and leaves current_map at 0, not the target 2.
         EXPECT_EQ(zapping_active, 0);
         EXPECT_EQ(current_map, 0);
       }},
      {"endchoice: a skip from a label stops there",
       {{L"▼:a", L"note:skipped", L"endchoice", L"note:after"},
        {L"▼:a", L"note:skipped", L"選択終了", L"note:after"}},
       {},
       [] { EXPECT_EQ(script_line, 2); }},
      {"endbranch: a skip from a label stops there",
       {{L"branch:a", L"note:skipped", L"endbranch", L"note:after"},
        {L"branch:a", L"note:skipped", L"分岐終了", L"note:after"}},
       {},
       [] { EXPECT_EQ(script_line, 2); }},
  };
  // Each spelling runs from a fresh state. The trace names the case and the first line, so a
  // failure shows which spelling broke.
  for (const WordCase& c : cases) {
    for (const Page& lines : c.pages) {
      SCOPED_TRACE(::testing::Message() << c.command << ": " << lines[0]);
      fresh_state();
      if (c.before) c.before();
      run_first_line(lines);
      c.check();
    }
  }
}

// Lookup matches only exact command words. Another case, a leading or trailing space, full-width
// ON, ASCII BGM (only the full-width spelling is a command), an empty word and a label line all
// give nullptr.
TEST(CommandTable, OtherWordsAreNoCommand) {
  for (const std::wstring word : {L"", L"End", L"end", L"BGM", L"SE", L"HP", L"ＯＮ", L"END_SCRIPT", L"wait ",
                                  L" wait", L"Showtext", L"▼:ON"})
    EXPECT_EQ(find_command(word), nullptr);
}
