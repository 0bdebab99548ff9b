// Line lists, Shift-JIS conversions, widths, comparisons, paths and the debug log.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "runtime/text.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

namespace {

LineList split(const std::wstring& text) {
  // The list starts with an entry, so the expected results prove that lines_split replaces the
  // list's contents instead of appending to them.
  LineList list{L"old"};
  lines_split(text.data(), list, static_cast<int>(text.size()));
  return list;
}

}  // namespace

TEST(LinesSplit, Table) {
  struct Case {
    std::wstring text;
    LineList expected;
  };
  // Both CRLF and LF end a line, and a lone CR is dropped, so "a\r\rb" gives "ab". A NUL ends a
  // line like LF does, and a run of NULs or a trailing line end adds no empty entry. A lone "\n"
  // still gives one empty entry.
  const std::vector<Case> cases = {
      {L"a\r\nb", {L"a", L"b"}},
      {L"a\n\nb\n", {L"a", L"", L"b"}},
      {L"a\r\rb\r\n\r\nc", {L"ab", L"", L"c"}},
      {std::wstring(L"ab\0cd", 5), {L"ab", L"cd"}},
      {std::wstring(L"a\n\0\0\0b", 6), {L"a", L"b"}},
      {L"\n", {L""}},
      {L"", {}},
      {L"single", {L"single"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split(c.text), c.expected) << "text of " << c.text.size() << " characters";
  }
}

TEST(LinesSplit, CountLengthAndNullText) {
  LineList list{L"keep"};
  // Null text returns 0 and leaves the list untouched.
  EXPECT_EQ(lines_split(nullptr, list, -1), 0);
  EXPECT_EQ(list, LineList{L"keep"});

  // A length of -1 reads up to the terminator. The return value is the number of entries produced.
  EXPECT_EQ(lines_split(L"x\ny\nz", list, -1), 3);
  EXPECT_EQ(list, (LineList{L"x", L"y", L"z"}));
  // An explicit length stops in the middle of the text.
  EXPECT_EQ(lines_split(L"x\ny\nz", list, 3), 2);
  EXPECT_EQ(list, (LineList{L"x", L"y"}));
}

TEST(LinesJoin, WritesEntriesAndZeroFill) {
  const LineList list{L"ab", L"c"};
  std::wstring buffer(6, L'#');
  // Entries are joined with LF, and the room left over is filled with zeros. The result is 0 when
  // everything needed fits.
  EXPECT_EQ(lines_join(6, buffer.data(), list), 0);
  EXPECT_EQ(buffer, std::wstring(L"ab\nc\0\0", 6));

  // Exactly filled: the line feed still fits, the entry after it is cut to nothing.
  std::wstring three(3, L'#');
  EXPECT_EQ(lines_join(3, three.data(), list), 0);
  EXPECT_EQ(three, L"ab\n");

  // No room for the second entry's line feed.
  std::wstring two(2, L'#');
  EXPECT_EQ(lines_join(2, two.data(), list), -1);
  EXPECT_EQ(two, L"ab");

  // A long entry is cut to the room left.
  std::wstring four(4, L'#');
  EXPECT_EQ(lines_join(4, four.data(), LineList{L"abcdef"}), 0);
  EXPECT_EQ(four, L"abcd");

  EXPECT_EQ(lines_join(4, nullptr, list), -1);
}

TEST(LinesEdit, PushAndErase) {
  LineList list;
  lines_push(list, L"a");
  lines_push(list, L"");
  lines_push(list, L"c");
  lines_erase(list, 1);
  EXPECT_EQ(list, (LineList{L"a", L"c"}));
  lines_erase(list, 5);
  lines_erase(list, -1);
  EXPECT_EQ(list.size(), 2u);
}

// Reading a stream appends to the list and splits only on LF, so a CR stays in its entry. A final
// LF yields an empty last entry, unlike lines_split. A NUL ends the whole read. The count is the
// number of entries added.
TEST(LinesReadStream, Table) {
  struct Case {
    std::wstring text;
    LineList expected;
  };
  const std::vector<Case> cases = {
      {L"a\nb\n", {L"a", L"b", L""}},
      {L"a\r\nb", {L"a\r", L"b"}},
      {std::wstring(L"a\nb\0c\nd\n", 8), {L"a", L"b"}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    std::wistringstream stream(c.text);
    LineList list{L"first"};
    const int count = lines_read_stream(list, stream);
    LineList expected{L"first"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(list, expected);
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
  }
  std::wistringstream failed(L"a\n");
  failed.setstate(std::ios::failbit);
  LineList list;
  EXPECT_EQ(lines_read_stream(list, failed), 0);
  EXPECT_TRUE(list.empty());
}


// A single byte counts 10 and a double-byte pair counts 21, so a pair followed by "A" gives 31. A
// lead byte followed by the terminator ends the text, so it adds nothing.
TEST(TextWidth, ShiftJisBytesStopAtTheTerminator) {
  struct Case {
    const char* bytes;
    int width;
  };
  const Case cases[] = {
      {"\x82\xA0" "A", 31},
      {"\x80\x41", 21},   // 0x80 leads a pair
      {"\xFD\xFF", 20},   // 0xFD-0xFF stand alone
      {"AB\x82", 20},     // a final lead byte ends the text
      {"\xE0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sjis_text_width(c.bytes), c.width) << c.bytes;
  EXPECT_EQ(sjis_text_width(nullptr), 0);
}


// Each narrow conversion reuses one shared buffer, so `first` is not checked after the second
// call. The wide conversion has a buffer of its own.
TEST(ShiftJis, SharedBuffersLiveUntilTheNextCall) {
  const char* first = to_sjis_temp(L"one");
  EXPECT_STREQ(first, "one");
  const char* second = to_sjis_temp(L"second");
  EXPECT_STREQ(second, "second");
  const wchar_t* wide = from_sjis_temp("abc", 3);
  EXPECT_EQ(std::wstring(wide), L"abc");
  EXPECT_STREQ(second, "second");  // a wide conversion leaves the narrow buffer alone
}



TEST(TextWidth, SingleAndDoubleByteCharacters) {
  EXPECT_EQ(text_width(L""), 0);
  EXPECT_EQ(text_width(L"Ab"), 20);
  // The width follows the Shift-JIS byte length: a kana takes 2 bytes and scores 21, while
  // half-width katakana takes 1 byte and scores 10.
  EXPECT_EQ(text_width(L"\u3042A"), 31);         // one kana, one Latin letter
  EXPECT_EQ(text_width(L"\uFF76"), 10);          // half-width katakana is one byte
  // That is 2 + 1 + 2 bytes.
  EXPECT_EQ(sjis_byte_length(L"\u3042A\u6F22"), 5);
}

TEST(ShiftJis, ConversionsRoundTrip) {
  const char bytes[] = "\x82\xA0\x83\x40" "A\r\n\x8A\xBF\0\0garbage";
  LineList list;
  // The length includes the CRLF and the two NULs. The text stops at the first NUL, so the
  // trailing bytes never become an entry.
  EXPECT_EQ(sjis_to_lines(static_cast<int>(sizeof bytes - 1), bytes, list), 2);
  EXPECT_EQ(list, (LineList{L"\u3042\u30A1A", L"\u6F22"}));

  char block[12];
  std::memset(block, '#', sizeof block);
  // Entries are rejoined with LF only. The return value counts the bytes written, 4 + 1 + 1 + 2 =
  // 8, and the rest is zero-filled.
  EXPECT_EQ(lines_to_sjis(12, block, list), 8);
  EXPECT_EQ(std::string(block, 12), std::string("\x82\xA0\x83\x40" "A\n\x8A\xBF\0\0\0\0", 12));

  // Cut at the buffer's size.
  char small[4];
  lines_to_sjis(4, small, list);
  EXPECT_EQ(std::string(small, 4), std::string("\x82\xA0\x83\x40", 4));

  // No code-page-932 form: a question mark.
  EXPECT_STREQ(to_sjis_temp(L"a\u00E9b"), "a?b");
  // The length counts bytes, so 3 covers one pair and "x". A length of -1 runs to the terminator.
  EXPECT_EQ(std::wstring(from_sjis_temp("\x82\xA0xyz", 3)), L"\u3042x");
  EXPECT_EQ(std::wstring(from_sjis_temp("\x82\xA0z", -1)), L"\u3042z");
}

TEST(ReadTextLines, FilesOnDisk) {
  support::TempDir dir;
  dir.write("crlf.txt", "A\r\nB\r\n");
  dir.write("lf.txt", "A\n\nB");
  dir.write("kana.txt", "\x82\xA0\n\x8A\xBF");
  dir.write("empty.txt", "");

  LineList list{L"old"};
  EXPECT_EQ(read_text_lines(L"crlf.txt", list), 2);
  EXPECT_EQ(list, (LineList{L"A", L"B"}));
  EXPECT_EQ(read_text_lines(L"lf.txt", list), 3);
  EXPECT_EQ(list, (LineList{L"A", L"", L"B"}));
  EXPECT_EQ(read_text_lines(L"kana.txt", list), 2);
  EXPECT_EQ(list, (LineList{L"\u3042", L"\u6F22"}));

  // A missing file returns 0 and keeps the previous list.
  EXPECT_EQ(read_text_lines(L"missing.txt", list), 0);
  EXPECT_EQ(list, (LineList{L"\u3042", L"\u6F22"}));
  // An empty file also returns 0, but it clears the list.
  EXPECT_EQ(read_text_lines(L"empty.txt", list), 0);
  EXPECT_TRUE(list.empty());
}

TEST(FileExists, OpenableOrOnDisk) {
  support::TempDir dir;
  dir.write("data/here.txt", "x");
  EXPECT_TRUE(file_exists(L"data/here.txt"));
  // Matching ignores letter case and accepts a backslash as the separator.
  EXPECT_TRUE(file_exists(L"DATA\\HERE.TXT"));
  EXPECT_FALSE(file_exists(L"data/none.txt"));
}

TEST(FileExists, AnArchiveStandsInForItsFolderAndTheDiskStillCounts) {
  support::TempDir dir;
  support::ArchiveWriter writer;
  writer.add_file("in.txt", "first\r\nsecond\r\n", true);
  dir.write("pack.bcx", writer.build());
  dir.write("pack/disk_only.txt", "x");
  struct Case {
    const wchar_t* path;
    bool exists;
  };
  // The archive pack.bcx serves paths under pack/. A file that is only on disk in that folder
  // still counts for file_exists.
  const Case cases[] = {
      {L"pack/in.txt", true},         // served from the archive
      {L"pack/disk_only.txt", true},  // the archive hides it from the file layer, not from the disk
      {L"pack/none.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file_exists(c.path), c.exists) << c.path;

  LineList list;
  EXPECT_EQ(read_text_lines(L"pack/in.txt", list), 2);
  EXPECT_EQ(list, (LineList{L"first", L"second"}));
  // read_text_lines goes through the file layer, which does not see the disk-only file, so it
  // returns 0 and keeps the list.
  EXPECT_EQ(read_text_lines(L"pack/disk_only.txt", list), 0);  // not through the file layer
  EXPECT_EQ(list, (LineList{L"first", L"second"}));
}

TEST(Compare, NoCaseOnlyFoldsAsciiLetters) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool equal;
  };
  const Case cases[] = {
      {L"FACE", L"face", true},  {L"", L"", true},          {L"\u00E9", L"\u00C9", false},
      {L"abc", L"abcd", false},  {L"a[", L"A{", false},     {L"Face1", L"fACE1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wcs_equal_nocase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(wstring_equal_nocase(c.a, c.b), c.equal);
  }
}

TEST(PathChangeExtension, Table) {
  struct Case {
    const wchar_t* path;
    const wchar_t* extension;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"bs/girl.wav", L".ogg", L"bs/girl.ogg"},
      {L"VOICE/none", L".ogg", L"VOICE/none"},
      {L"a.b/c", L".ogg", L"a.b/c"},            // the dot of a folder name is not an extension
      {L"a.b\\c", L".png", L"a.b\\c"},
      {L"x.tar.gz", L".png", L"x.tar.png"},
      {L"", L".png", L""},
      {L"chara/hero.bmp", L".png", L"chara/hero.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(path_change_extension(c.path, c.extension), c.expected) << c.path;
}

TEST(DebugLog, PiecesOf4095ThenLineFeed) {
  debug_log(std::wstring(9000, L'x'));
  debug_log(L"");
  debug_log(static_cast<const wchar_t*>(nullptr));
  const std::vector<std::wstring>& lines = headless::DebugLines();
  // Five entries in all: the long text in pieces of 4095 + 4095 + 810 = 9000 characters, then two
  // line feeds.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].size(), 4095u);
  EXPECT_EQ(lines[1].size(), 4095u);
  EXPECT_EQ(lines[2].size(), 810u);
  EXPECT_EQ(lines[3], L"\n");
  EXPECT_EQ(lines[4], L"\n");
}
