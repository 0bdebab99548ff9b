// The progress files over real files in a temporary folder: the byte layout of
// both records against files made by the test builders, round trips, files of
// other sizes, missing and unreadable files, the victims list, and saves cut
// short by the end of the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/progress_files.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/archive_writer.h"
#include "support/debug_capture.h"
#include "support/field_data_builders.h"
#include "support/progress_builders.h"
#include "support/temp_dir.h"

namespace {

using support::ChkPageBuilder;
using support::GameDataBuilder;

// Filled into the globals before a load, so any word the load does not write shows as -7.
constexpr std::int32_t kUntouched = -7;

class ProgressFiles : public ::testing::Test {
 protected:
  // Each test starts from reset screens state and chapter chap2, which names the page-record file.
  // A save_data folder is made by writing a placeholder file into it.
  void SetUp() override {
    reset_screens_state();
    saved_chapter_ = chapter_name;
    chapter_name = L"chap2";
    dir_.write("save_data/.keep", "");
  }
  void TearDown() override {
    // Restores the chapter name, so later tests see the one they started with.
    chapter_name = saved_chapter_;
    reset_screens_state();
  }
  // Sets every word of all four lists, including the viewed pages, which belong to the other
  // record.
  void fill_globals(std::int32_t value) {
    for (auto& v : endings) v = value;
    for (auto& v : name_tags) v = value;
    for (auto& v : unlock_notices) v = value;
    for (auto& v : viewed_pages) v = value;
  }

  support::TempDir dir_;
  std::wstring saved_chapter_;
};

// Where each word of the globals lies in "game_data.dat" (the endings twice).
struct WordPlace {
  const char* field;
  std::size_t offset;   // of the field's first word
  std::int32_t* words;
  int count;
};
const std::vector<WordPlace> kGameDataPlaces = {
    {"endings_head", 4, endings, 50},
    {"name_tags", 1228, name_tags, 100},
    {"endings", 1628, endings, 100},
    {"unlock_notices", 2028, unlock_notices, 50},
};

// A value of its own for every word of the file.
std::int32_t pattern(std::size_t offset) { return static_cast<std::int32_t>(0x10000 + offset * 3); }

// Every word of every list gets the pattern of its own offset, so a word read from the wrong place
// cannot pass. The text is two lines, converted by support::sjis.
GameDataBuilder patterned_game_data() {
  GameDataBuilder b;
  for (const WordPlace& p : kGameDataPlaces)
    for (int i = 0; i < p.count; ++i) b.word_at(p.offset + 4 * i, pattern(p.offset + 4 * i));
  b.text(support::sjis(L"一行目\n二行目"));
  return b;
}

std::string file_bytes(const support::TempDir& dir, const std::string& relative) { return dir.read(relative); }

}  // namespace

TEST_F(ProgressFiles, FieldOffsetsMatchTheRecordLayout) {
  // The record's fields in file order: each word field's first and last words,
  // as the builder's own setter places them, lie at these bytes, are read from
  // there and are written back there.
  using Setter = GameDataBuilder& (GameDataBuilder::*)(std::size_t, std::int32_t);
  struct Row {
    const char* field;
    std::size_t offset;
    std::size_t size;
    Setter set;              // null: not a word list
    std::int32_t* words;
    bool loaded;             // the head of the endings is read, then read over by the full list
  };
  // The offsets chain as 0+4, 4+200, 204+1024, 1228+400, 1628+400 and 2028+200, ending at 2228
  // bytes. That total must equal GameDataBuilder::kFileBytes.
  const Row rows[] = {
      {"version", 0, 4, nullptr, nullptr, false},
      {"endings_head", 4, 200, &GameDataBuilder::endings_head, endings, false},
      {"spare_text", 204, 1024, nullptr, nullptr, false},
      {"name_tags", 1228, 400, &GameDataBuilder::name_tag, name_tags, true},
      {"endings", 1628, 400, &GameDataBuilder::ending, endings, true},
      {"unlock_notices", 2028, 200, &GameDataBuilder::unlock_notice, unlock_notices, true},
  };
  std::size_t end = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    EXPECT_EQ(row.offset, end);  // no gap, no overlap
    end = row.offset + row.size;
    if (row.set == nullptr) continue;
    // The last word's index and byte offset: for name_tags, 400/4-1 = 99, at 1228+400-4 = 1624.
    const std::size_t last = row.size / 4 - 1;
    const std::size_t last_at = row.offset + row.size - 4;
    GameDataBuilder b;
    (b.*row.set)(0, 1001);
    (b.*row.set)(last, 1002);
    EXPECT_EQ(support::get_i32(b.bytes(), row.offset), 1001);
    EXPECT_EQ(support::get_i32(b.bytes(), last_at), 1002);
    if (row.loaded) {
      dir_.write("save_data/game_data.dat", b.bytes());
      fill_globals(0);
      // The list read from this field must take the values. The head row never gets here, because
      // the full block overwrites it.
      load_game();
      EXPECT_EQ(row.words[0], 1001);
      EXPECT_EQ(row.words[last], 1002);
      // The other loaded lists must stay 0, which shows the field's bytes reach no other list.
      for (const Row& other : rows)
        if (other.loaded && other.words != row.words) EXPECT_EQ(other.words[0], 0) << other.field;
    }
    // The save side also runs for the head row: endings[0] and endings[49] must land at 4 and 200,
    // so a save copies the first 50 endings into the head.
    fill_globals(0);
    row.words[0] = 2001;
    row.words[last] = 2002;
    ASSERT_EQ(save_game(), 1);
    const std::string saved = file_bytes(dir_, "save_data/game_data.dat");
    // A save always writes the whole record of 2228 bytes.
    ASSERT_EQ(saved.size(), GameDataBuilder::kFileBytes);
    EXPECT_EQ(support::get_i32(saved, row.offset), 2001);
    EXPECT_EQ(support::get_i32(saved, last_at), 2002);
  }
  EXPECT_EQ(end, GameDataBuilder::kFileBytes);
  // The version word and the text block, written by save_game where the builder
  // puts them.
  fill_globals(0);
  // "memo" must sit at offset 204 followed by a zero byte, hence the five-byte compare. The
  // version word written is 3.
  game_data_text = {L"memo"};
  ASSERT_EQ(save_game(), 1);
  const std::string saved = file_bytes(dir_, "save_data/game_data.dat");
  const std::string built = GameDataBuilder().text("memo").bytes();
  EXPECT_EQ(saved.substr(0, 4), built.substr(0, 4));
  EXPECT_EQ(support::get_i32(saved, 0), 3);
  EXPECT_EQ(saved.substr(204, 1024), built.substr(204, 1024));
  EXPECT_EQ(saved.substr(204, 5), std::string("memo", 5));
}

TEST_F(ProgressFiles, LoadGameTakesEveryWordFromItsOffset) {
  const GameDataBuilder b = patterned_game_data();
  dir_.write("save_data/game_data.dat", b.bytes());
  support::DebugCapture debug;
  // Debug output is captured to show that a good file logs nothing.
  load_game();
  for (const WordPlace& p : kGameDataPlaces) {
    if (std::string(p.field) == "endings_head") continue;  // overwritten by the full block
    for (int i = 0; i < p.count; ++i)
      ASSERT_EQ(p.words[i], pattern(p.offset + 4 * i)) << p.field << "[" << i << "]";
  }
  // The text block is split at the newline, giving one entry per line.
  EXPECT_EQ(game_data_text, (LineList{L"一行目", L"二行目"}));
  EXPECT_EQ(debug.text(), L"");
}

TEST_F(ProgressFiles, SaveGamePutsEveryWordAtItsOffset) {
  for (int i = 0; i < kEndingCount; ++i) endings[i] = 100 + i;
  for (int i = 0; i < kNameTagCount; ++i) name_tags[i] = i % 3;
  for (int i = 0; i < kUnlockNoticeCount; ++i) unlock_notices[i] = i < 4 ? 1 : 0;
  game_data_text = {L"メモ", L"two"};
  EXPECT_EQ(save_game(), 1);

  GameDataBuilder expected;
  // The expected file repeats the first kEndingsHeadCount endings in the head copy, as the saver
  // does.
  for (int i = 0; i < kEndingsHeadCount; ++i) expected.endings_head(i, 100 + i);
  for (int i = 0; i < kEndingCount; ++i) expected.ending(i, 100 + i);
  for (int i = 0; i < kNameTagCount; ++i) expected.name_tag(i, i % 3);
  for (int i = 0; i < 4; ++i) expected.unlock_notice(i, 1);
  expected.text(support::sjis(L"メモ\ntwo"));
  const std::string written = file_bytes(dir_, "save_data/game_data.dat");
  ASSERT_EQ(written.size(), GameDataBuilder::kFileBytes);
  EXPECT_EQ(support::get_i32(written, 0), 3);
  for (std::size_t at = 0; at < written.size(); at += 4)
    ASSERT_EQ(support::get_i32(written, at), support::get_i32(expected.bytes(), at)) << "offset " << at;
  // No game_data.dat.tmp may be left behind after a successful save.
  EXPECT_FALSE(dir_.exists("save_data/game_data.dat.tmp"));
}

TEST_F(ProgressFiles, EndingsComeFromTheFullBlockWhenTheCopiesDiffer) {
  GameDataBuilder b;
  // A version other than 3 is still loaded.
  b.version(99);  // never compared
  for (int i = 0; i < 50; ++i) b.endings_head(i, 1);
  // The head holds 1 everywhere, yet endings[1] comes out 0. Every index the full block holds is
  // taken from the full block, never from the head.
  b.ending(0, 0).ending(7, 2).ending(49, 0).ending(99, 5);
  dir_.write("save_data/game_data.dat", b.bytes());
  load_game();
  EXPECT_EQ(endings[0], 0);
  EXPECT_EQ(endings[7], 2);
  EXPECT_EQ(endings[1], 0);
  EXPECT_EQ(endings[49], 0);
  EXPECT_EQ(endings[99], 5);
}

TEST_F(ProgressFiles, GameDataRoundTrip) {
  // (i*7)%3-1 gives -1, 0 and 1, so negative words, along with an empty text line, go through the
  // round trip too.
  for (int i = 0; i < kEndingCount; ++i) endings[i] = (i * 7) % 3 - 1;
  for (int i = 0; i < kNameTagCount; ++i) name_tags[i] = i % 3;
  unlock_notices[2] = 1;
  game_data_text = {L"a", L"", L"日本語のテキスト"};
  ASSERT_EQ(save_game(), 1);
  std::vector<std::int32_t> e(endings, endings + kEndingCount), n(name_tags, name_tags + kNameTagCount),
      u(unlock_notices, unlock_notices + kUnlockNoticeCount);
  const LineList text = game_data_text;
  // Setting kUntouched and an empty text before the load shows the values came from the file and
  // were not left over from the save.
  fill_globals(kUntouched);
  game_data_text.clear();
  load_game();
  EXPECT_EQ(std::vector<std::int32_t>(endings, endings + kEndingCount), e);
  EXPECT_EQ(std::vector<std::int32_t>(name_tags, name_tags + kNameTagCount), n);
  EXPECT_EQ(std::vector<std::int32_t>(unlock_notices, unlock_notices + kUnlockNoticeCount), u);
  EXPECT_EQ(game_data_text, text);
}

// A shorter file fills the words it holds whole; every other word keeps its value.
// A longer one is read up to the record's size.
TEST_F(ProgressFiles, FilesOfOtherSizesFillWhatTheyHold) {
  const GameDataBuilder b = patterned_game_data();
  // The lengths sit on field edges. 3 holds no whole word and 4 only the version. 204 ends the
  // head and 1228 ends the text block. 2227 is one byte short of the last word, 2228 is exact, and
  // 4000 runs past the end.
  const std::size_t lengths[] = {0, 3, 4, 6, 100, 204, 210, 1227, 1228, 1230, 1640, 2027, 2227, 2228, 4000};
  for (std::size_t length : lengths) {
    SCOPED_TRACE("length " + std::to_string(length));
    fill_globals(kUntouched);
    game_data_text = {L"old"};
    std::string bytes = b.bytes();
    if (length <= bytes.size()) bytes.resize(length);
    else bytes += std::string(length - bytes.size(), '\x5A');
    dir_.write("save_data/game_data.dat", bytes);
    load_game();

    // A word counts only if all four of its bytes are in the file. At length 1640, endings 0 to 2
    // come from bytes 1628 to 1639, endings 3 to 49 from the head, and endings 50 to 99 keep -7.
    auto held = [&](std::size_t offset) { return offset + 4 <= length; };
    for (int i = 0; i < kEndingCount; ++i) {
      const std::size_t full = 1628 + 4 * i, head = 4 + 4 * i;
      const std::int32_t want = held(full) ? pattern(full) : i < 50 && held(head) ? pattern(head) : kUntouched;
      ASSERT_EQ(endings[i], want) << "endings[" << i << "]";
    }
    for (int i = 0; i < kNameTagCount; ++i)
      ASSERT_EQ(name_tags[i], held(1228 + 4 * i) ? pattern(1228 + 4 * i) : kUntouched) << i;
    for (int i = 0; i < kUnlockNoticeCount; ++i)
      ASSERT_EQ(unlock_notices[i], held(2028 + 4 * i) ? pattern(2028 + 4 * i) : kUntouched) << i;
    // At 204 bytes or fewer no text byte is present, so the old text stays. From 1228 the whole
    // block is present. Lengths in between are not checked.
    if (length <= 204) {
      EXPECT_EQ(game_data_text, LineList{L"old"});
    } else if (length >= 1228) {
      EXPECT_EQ(game_data_text, (LineList{L"一行目", L"二行目"}));
    }
  }
}

TEST_F(ProgressFiles, TextBlockWithoutAZeroByteStaysWithinItsBytes) {
  GameDataBuilder b;
  // The block is 1024 bytes with no zero byte, and the first name tag follows it at 1228.
  b.text(std::string(1024, 'A')).name_tag(0, 0x42424242);  // "BBBB" right after the block
  dir_.write("save_data/game_data.dat", b.bytes());
  load_game();
  // The text ends at the block's last byte, so none of the name tag's bytes join it, and the tag
  // is still read.
  EXPECT_EQ(game_data_text, LineList{std::wstring(1024, L'A')});
  EXPECT_EQ(name_tags[0], 0x42424242);
}

TEST_F(ProgressFiles, MissingProgressFileIsSilentAndChangesNothing) {
  fill_globals(kUntouched);
  game_data_text = {L"kept"};
  support::DebugCapture debug;
  load_game();
  EXPECT_EQ(endings[0], kUntouched);
  EXPECT_EQ(name_tags[99], kUntouched);
  EXPECT_EQ(unlock_notices[3], kUntouched);
  EXPECT_EQ(game_data_text, LineList{L"kept"});
  // Unlike the page record, a missing progress file writes no debug line, and it leaves every
  // global and the text as they were.
  EXPECT_EQ(debug.text(), L"");
}

TEST_F(ProgressFiles, ProgressFileThatCannotBeOpenedGivesADebugLine) {
  // A folder at the file's path makes the open fail, instead of finding nothing.
  std::filesystem::create_directory(dir_.path() + "/save_data/game_data.dat");
  fill_globals(kUntouched);
  support::DebugCapture debug;
  load_game();
  EXPECT_EQ(debug.text(), L"load_game(): Could not open file \"save_data/game_data.dat\"\n");
  EXPECT_EQ(endings[0], kUntouched);
}

TEST_F(ProgressFiles, SaveGameReportsFailureAndKeepsTheOldFile) {
  endings[0] = 1;
  {
    SCOPED_TRACE("no save folder");
    // With no save_data folder the save gives 0 and creates nothing.
    std::filesystem::remove_all(dir_.path() + "/save_data");
    EXPECT_EQ(save_game(), 0);
    EXPECT_FALSE(dir_.exists("save_data/game_data.dat"));
  }
  {
    SCOPED_TRACE("a folder where the file belongs");
    // A folder in the file's place makes the save give 0, with no temporary file left over.
    std::filesystem::create_directories(dir_.path() + "/save_data/game_data.dat");
    EXPECT_EQ(save_game(), 0);
    EXPECT_FALSE(dir_.exists("save_data/game_data.dat.tmp"));
  }
}

// A write that fails part-way (the file-size limit stands in for a full disk)
// gives 0 and leaves the old file as it was.
TEST_F(ProgressFiles, AFailedWriteGivesZeroAndKeepsTheOldFile) {
  const std::string old_bytes = patterned_game_data().bytes();
  dir_.write("save_data/game_data.dat", old_bytes);
  endings[5] = 1;
  // The size limit is set in a child process, so it cannot affect the test runner.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ makes writing past the limit a failed write, instead of ending the child.
    signal(SIGXFSZ, SIG_IGN);
    // 1000 bytes is less than the 2228 of a full record, so the write stops part-way.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Exit status 10 means save_game returned 0; 11 means any other result.
    _exit(save_game() == 0 ? 10 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 10);
  // The old file must be unchanged, byte for byte.
  EXPECT_EQ(file_bytes(dir_, "save_data/game_data.dat"), old_bytes);
  EXPECT_FALSE(dir_.exists("save_data/game_data.dat.tmp"));
}

// A child process saves two versions of the progress in turn and is killed at many
// points; the file on disk is always one of the two, whole.
TEST_F(ProgressFiles, AKilledSaveLeavesTheOldOrTheNewFile) {
  // The two records differ only in the endings: 1 in a and 2 in b, in both the head and the full
  // block. This matches what the child's alternating saves write.
  GameDataBuilder a, b;
  for (int i = 0; i < kEndingCount; ++i) {
    a.ending(i, 1);
    b.ending(i, 2);
  }
  for (int i = 0; i < kEndingsHeadCount; ++i) {
    a.endings_head(i, 1);
    b.endings_head(i, 2);
  }
  dir_.write("save_data/game_data.dat", a.bytes());
  int saw_a = 0, saw_b = 0;
  for (int round = 0; round < 60; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      // The byte tells the parent the child is running, so the kill always lands after the save
      // loop could start.
      const char go = 1;
      if (write(ready[1], &go, 1) != 1) _exit(2);
      for (int n = 0; n < 100000; ++n) {
        for (auto& v : endings) v = n % 2 == 0 ? 2 : 1;
        save_game();
      }
      _exit(0);
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    // round*53 % 1500 spreads the kill over 0 to 1499 microseconds after the child reports in.
    usleep(static_cast<useconds_t>(round * 53 % 1500));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const std::string on_disk = file_bytes(dir_, "save_data/game_data.dat");
    // The file must equal one of the two records whole; a torn or short file fails.
    ASSERT_TRUE(on_disk == a.bytes() || on_disk == b.bytes()) << "round " << round << ", "
                                                              << on_disk.size() << " bytes";
    (on_disk == a.bytes() ? saw_a : saw_b)++;
    fill_globals(kUntouched);
    load_game();
    // Loading whatever survived must give a consistent set of endings.
    EXPECT_TRUE(endings[0] == 1 || endings[0] == 2);
    EXPECT_EQ(endings[99], endings[0]);
  }
  EXPECT_EQ(saw_a + saw_b, 60);
}

TEST_F(ProgressFiles, ChkPageFileLayoutAndRoundTrip) {
  ChkPageBuilder b;
  // viewed(a, b, c) marks entry a*640 + b*10 + c, with 1 unless a value is given. 47, 63, 9 gives
  // 30080+630+9 = 30719, the last word of the 122880-byte file, here set to 5.
  b.viewed(0, 0, 0).viewed(3, 17, 9).viewed(47, 63, 9, 5);
  dir_.write("save_data/chap2_chk_page.dat", b.bytes());
  fill_globals(kUntouched);
  load_chk_page();
  EXPECT_EQ(viewed_pages[0], 1);
  EXPECT_EQ(viewed_pages[3 * 640 + 17 * 10 + 9], 1);
  EXPECT_EQ(viewed_pages[30719], 5);
  EXPECT_EQ(viewed_pages[1], 0);

  // Changing the chapter sends the save to save_data/extra001_chk_page.dat.
  chapter_name = L"extra001";
  viewed_pages[12345] = 1;
  ASSERT_EQ(save_chk_page(), 1);
  // The builder gets the same entry, so its bytes must equal the saved file.
  b.viewed(19, 18, 5);  // 12345 = 19 x 640 + 18 x 10 + 5
  EXPECT_EQ(file_bytes(dir_, "save_data/extra001_chk_page.dat"), b.bytes());
  const std::vector<std::int32_t> before(viewed_pages, viewed_pages + kViewedPageCount);
  fill_globals(kUntouched);
  load_chk_page();
  EXPECT_EQ(std::vector<std::int32_t>(viewed_pages, viewed_pages + kViewedPageCount), before);
}

TEST_F(ProgressFiles, ShortAndLongChkPageFiles) {
  ChkPageBuilder b;
  b.viewed(0, 0, 1).viewed(0, 0, 2).viewed(47, 63, 9);
  // Each entry is a 4-byte word at 4 x index, with no header. A length of 8 holds entry 1 and 12
  // holds entry 2. 122879 misses the last word by one byte, and 122884 runs past the 122880-byte
  // record.
  const std::size_t lengths[] = {6, 8, 11, 12, 122879, 122880, 122884};
  for (std::size_t length : lengths) {
    SCOPED_TRACE(length);
    std::string bytes = b.bytes();
    if (length <= bytes.size()) bytes.resize(length);
    else bytes += std::string(length - bytes.size(), '\x01');
    dir_.write("save_data/chap2_chk_page.dat", bytes);
    fill_globals(kUntouched);
    load_chk_page();
    // Entry 0 is held by every length tried, from 6 up, and is 0 in the builder.
    EXPECT_EQ(viewed_pages[0], 0);
    EXPECT_EQ(viewed_pages[1], length >= 8 ? 1 : kUntouched);
    EXPECT_EQ(viewed_pages[2], length >= 12 ? 1 : kUntouched);
    EXPECT_EQ(viewed_pages[3], length >= 16 ? 0 : kUntouched);
    EXPECT_EQ(viewed_pages[30719], length >= 122880 ? 1 : kUntouched);
  }
}

TEST_F(ProgressFiles, MissingChkPageFileGivesADebugLineEachTime) {
  fill_globals(kUntouched);
  support::DebugCapture debug;
  load_chk_page();
  load_chk_page();
  // Unlike game_data.dat, a missing page record logs a line on every call.
  EXPECT_EQ(debug.text(), L"load_chk_page(): Could not open file \"save_data/chap2_chk_page.dat\"\n"
                          L"load_chk_page(): Could not open file \"save_data/chap2_chk_page.dat\"\n");
  EXPECT_EQ(viewed_pages[0], kUntouched);

  std::filesystem::remove_all(dir_.path() + "/save_data");
  debug.restart();
  // Without the folder, the save gives 0 and logs a line of its own.
  EXPECT_EQ(save_chk_page(), 0);
  EXPECT_EQ(debug.text(), L"save_chk_page(): Could not open file \"save_data/chap2_chk_page.dat\"\n");
}

TEST(VictimsList, FieldsOfALine) {
  struct Row {
    std::wstring line, f1, f2, f3;
  };
  // The first field, before the first backslash, is skipped. Fields 1 to 3 follow, and any that
  // are missing come back empty.
  const Row rows[] = {
      {L"a\\b\\c\\d", L"b", L"c", L"d"},
      {L"a\\b\\c\\d\\e\\f", L"b", L"c", L"d"},   // four or more: fields 1 to 3 only
      {L"\\\\\\", L"", L"", L""},
      {L"name\\age\\place", L"age", L"place", L""},  // fewer than three: the rest empty
      {L"name\\age", L"age", L"", L""},
      {L"name only", L"", L"", L""},
      {L"", L"", L"", L""},
      {L"\\x", L"x", L"", L""},
      {L"山田\\二十歳\\東京\\会社員", L"二十歳", L"東京", L"会社員"},
  };
  for (const Row& r : rows) {
    // Starting from "?" shows each output is assigned, even when the result is empty.
    std::wstring f1 = L"?", f2 = L"?", f3 = L"?";
    split_victim_line(r.line, f1, f2, f3);
    EXPECT_EQ(f1, r.f1) << r.line.size();
    EXPECT_EQ(f2, r.f2);
    EXPECT_EQ(f3, r.f3);
  }
}

TEST_F(ProgressFiles, VictimsListFillsFourAlignedLists) {
  // The lines are joined with CRLF. The empty line and the line with extra fields each still get
  // one entry in every list, which keeps the four lists aligned.
  dir_.write("system_graphic/dead_list.txt",
             support::sjis_lines({L"一\\田中\\十六\\学生", L"", L"二\\鈴木", L"三\\佐藤\\二十\\教師\\余り"},
                                 "\r\n"));
  load_game();
  EXPECT_EQ(victim_lines, (LineList{L"一\\田中\\十六\\学生", L"", L"二\\鈴木", L"三\\佐藤\\二十\\教師\\余り"}));
  EXPECT_EQ(victim_field1, (LineList{L"田中", L"", L"鈴木", L"佐藤"}));
  EXPECT_EQ(victim_field2, (LineList{L"十六", L"", L"", L"二十"}));
  EXPECT_EQ(victim_field3, (LineList{L"学生", L"", L"", L"教師"}));

  // Read again, the lists are rebuilt, not added to; a missing list empties them.
  load_game();
  EXPECT_EQ(victim_field1.size(), 4u);
  std::filesystem::remove(dir_.path() + "/system_graphic/dead_list.txt");
  load_game();
  EXPECT_EQ(victim_lines, LineList{});
  EXPECT_EQ(victim_field1, LineList{});
  EXPECT_EQ(victim_field3, LineList{});
}

TEST_F(ProgressFiles, VictimsListIsReadFromTheArchive) {
  support::ArchiveWriter writer;
  writer.add_file("dead_list.txt", support::sjis_lines({L"a\\b\\c\\d"}), true);
  dir_.write("system_graphic.bcx", writer.build());
  load_game();
  EXPECT_EQ(victim_lines, LineList{L"a\\b\\c\\d"});
  EXPECT_EQ(victim_field2, LineList{L"c"});
}
