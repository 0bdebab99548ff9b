// The command words: every English and Japanese word selects its command, the
// end markers do nothing, and any other word is no command.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "field/script/command_table.h"
#include "field/script/commands.h"

TEST(CommandTable, EveryWordSelectsItsCommand) {
  struct Row {
    std::vector<std::wstring> words;
    ScriptHandler handler;
  };
  const std::vector<Row> rows = {
      {{L"END"}, command_end},
      {{L"branch", L"▼"}, command_branch},
      {{L"oldtext", L"文字表示"}, command_oldtext},
      {{L"showtext", L"newtext"}, command_showtext},
      {{L"startchoice", L"選択肢"}, command_startchoice},
      {{L"bgm", L"ＢＧＭ"}, command_bgm},
      {{L"bgmvol", L"ＢＧＭ音量"}, command_bgmvol},
      {{L"teleport", L"場所移動"}, command_teleport},
      {{L"fade", L"フェード"}, command_fade},
      {{L"wait", L"時間待ち"}, command_wait},
      {{L"eventmove", L"イベント移動"}, command_eventmove},
      {{L"gfxchange", L"グラフィック変更"}, command_gfxchange},
      {{L"layeroverride"}, command_layeroverride},
      {{L"se", L"ＳＥ"}, command_se},
      {{L"shakecamera", L"カメラ振動"}, command_shakecamera},
      {{L"flag", L"フラグ"}, command_flag},
      {{L"getitem", L"アイテム取得"}, command_getitem},
      {{L"flagbranch", L"フラグ分岐"}, command_flagbranch},
      {{L"showface", L"顔グラフィック"}, command_showface},
      {{L"ambientse", L"環境音"}, command_ambientse},
      {{L"jingle", L"ジングル"}, command_jingle},
      {{L"savepoint", L"セーブポイント"}, command_savepoint},
      {{L"credits", L"スタッフロール"}, command_credits},
      {{L"sethp", L"ＨＰ"}, command_sethp},
      {{L"hpbranch", L"ＨＰで分岐"}, command_hpbranch},
      {{L"badend", L"バッドエンド"}, command_badend},
      {{L"portrait", L"バストショット"}, command_portrait},
      {{L"getnametag", L"名札取得"}, command_getnametag},
      {{L"voice", L"音声再生"}, command_voice},
      {{L"tripflags", L"フラグ一括編集"}, command_tripflags},
      {{L"setbmp", L"ビットマップ挿入"}, command_setbmp},
      {{L"rain", L"降雨"}, command_rain},
      {{L"editparty", L"パーティー編成"}, command_editparty},
      {{L"setdark", L"暗所表現"}, command_setdark},
      {{L"bgmpoint", L"ポイントＢＧＭ"}, command_bgmpoint},
      {{L"maplight", L"マップ明度"}, command_maplight},
      {{L"subtitle"}, command_subtitle},
      {{L"fadesub"}, command_fadesub},
      {{L"setplayer", L"プレイヤー設定"}, command_setplayer},
      {{L"impact", L"インパクト"}, command_impact},
      {{L"thunder", L"雷"}, command_thunder},
      {{L"setchase", L"追跡者配置"}, command_setchase},
      {{L"endchase", L"追跡終了"}, command_endchase},
      {{L"prompt", L"ボタン待ち"}, command_prompt},
      {{L"suspendlock"}, command_suspendlock},
      {{L"titlescreen", L"タイトルへ"}, command_titlescreen},
      {{L"timecount", L"時間制限"}, command_timecount},
      {{L"spatter", L"血しぶき"}, command_spatter},
      {{L"haze", L"白霧"}, command_haze},
      {{L"movie", L"ムービー"}, command_movie},
      {{L"stopsound", L"音声再生停止"}, command_stopsound},
      {{L"showcutin", L"イベント画像表示"}, command_showcutin},
      {{L"hidecutin", L"イベント画像非表示"}, command_hidecutin},
      {{L"startzap", L"ザッピング起動"}, command_startzap},
      {{L"dozap", L"ザッピング"}, command_dozap},
      {{L"endzap", L"ザッピング終了"}, command_endzap},
      // The end markers, found by the scans and doing nothing in normal flow.
      {{L"endchoice", L"選択終了"}, command_endchoice},
      {{L"endbranch", L"分岐終了"}, command_endbranch},
  };
  std::set<std::wstring> words;
  std::set<ScriptHandler> commands;
  for (const Row& row : rows) {
    for (const std::wstring& word : row.words) {
      EXPECT_EQ(find_command(word), row.handler) << std::string(word.begin(), word.end());
      words.insert(word);
    }
    if (row.handler != command_endchoice && row.handler != command_endbranch) commands.insert(row.handler);
  }
  // 107 words for 56 commands, and the four marker words: nothing else in the table.
  EXPECT_EQ(words.size(), 111u);
  EXPECT_EQ(commands.size(), 56u);
  EXPECT_EQ(command_table_size, 111);
  for (int i = 0; i < command_table_size; ++i) EXPECT_EQ(words.count(command_table[i].word), 1u);
}

TEST(CommandTable, OtherWordsAreNoCommand) {
  for (const std::wstring word : {L"", L"End", L"end", L"BGM", L"SE", L"HP", L"ＯＮ", L"END_SCRIPT", L"wait ",
                                  L" wait", L"Showtext", L"▼:ON"})
    EXPECT_EQ(find_command(word), nullptr);
}
