// Plain disk files, folder searches and the runtime's file calls, on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// Collects every name a wildcard search yields. A first result of -1 means no match and gives an
// empty list. The walk stops at the first nonzero result from FindNextFileW, and closing the
// search must then succeed.
std::vector<std::wstring> list(const wchar_t* pattern) {
  std::vector<std::wstring> names;
  DiskFindData data;
  std::intptr_t find = FindFirstFileW(pattern, &data);
  if (find == -1) return names;
  do names.push_back(data.name);
  while (FindNextFileW(find, &data) == 0);
  EXPECT_EQ(FindClose(find), 0);
  return names;
}

TEST(DiskFile, ReadsSeeksAndReportsTheEnd) {
  support::TempDir dir;
  dir.write("Data/Blob.bin", "0123456789");
  // The file is found under another case and with a backslash; a handle of 0 means the open
  // failed.
  std::intptr_t f = OpenDiskFile(L"data\\BLOB.BIN", 0, 1, 0);
  ASSERT_NE(f, 0);
  char buf[16] = {};
  // Counts are in elements: two elements of four bytes read eight bytes and return 2.
  EXPECT_EQ(ReadDiskFile(buf, 4, 2, f), 2u);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  EXPECT_EQ(IsDiskFileAtEnd(f), 0);
  EXPECT_EQ(TellDiskFile(f), 8u);
  EXPECT_EQ(ReadDiskFile(buf, 4, 1, f), 0u);   // only half an element left
  // A read that stops short sets the end mark, which is reported as -1.
  EXPECT_EQ(IsDiskFileAtEnd(f), -1);
  EXPECT_EQ(TellDiskFile(f), 10u);

  // Origins 2, 1 and 0 count from the end, the current spot and the start: 10-3 gives 7, then 7-2
  // gives 5, then 1.
  EXPECT_EQ(SeekDiskFile(f, -3, 2), 0);
  EXPECT_EQ(IsDiskFileAtEnd(f), 0);            // a seek clears the end
  EXPECT_EQ(TellDiskFile(f), 7u);
  EXPECT_EQ(SeekDiskFile(f, -2, 1), 0);
  EXPECT_EQ(TellDiskFile(f), 5u);
  EXPECT_EQ(SeekDiskFile(f, 1, 0), 0);
  EXPECT_EQ(ReadDiskFile(buf, 0, 5, f), 0u);   // element size 0 reads nothing
  EXPECT_EQ(ReadDiskFile(buf, 1, 0, f), 0u);
  EXPECT_EQ(TellDiskFile(f), 1u);
  // A position before the start and an unknown origin are both refused with -1, and the position
  // stays at 1.
  EXPECT_EQ(SeekDiskFile(f, -1, 0), -1);
  EXPECT_EQ(SeekDiskFile(f, 0, 7), -1);
  EXPECT_EQ(IsDiskFileIdle(f), 1);
  // From position 1 nine bytes remain, so of four 3-byte elements only three whole ones come back.
  EXPECT_EQ(ReadDiskFile(buf, 3, 4, f), 3u);   // whole elements only
  EXPECT_EQ(std::string(buf, 9), "123456789");
  EXPECT_EQ(IsDiskFileAtEnd(f), -1);
  EXPECT_EQ(CloseDiskFile(f), 0);
}

TEST(DiskFile, RefusesMissingFilesFoldersAndStaleHandles) {
  support::TempDir dir;
  dir.write("Folder/a.txt", "a");
  EXPECT_EQ(OpenDiskFile(L"missing.txt", 0, 1, 0), 0);
  // A folder is not opened as a file, even though its name resolves.
  EXPECT_EQ(OpenDiskFile(L"folder", 0, 1, 0), 0);
  std::intptr_t f = OpenDiskFile(L"folder/A.TXT", 0, 1, 0);
  ASSERT_NE(f, 0);
  EXPECT_EQ(CloseDiskFile(f), 0);
  std::intptr_t g = OpenDiskFile(L"folder/a.txt", 0, 1, 0);   // may reuse the slot
  ASSERT_NE(g, 0);
  // Even when the slot is reused, the new handle has a different value, so every call below can
  // tell the stale handle apart and refuse it.
  EXPECT_NE(f, g);
  char c;
  EXPECT_EQ(CloseDiskFile(f), -1);
  EXPECT_EQ(ReadDiskFile(&c, 1, 1, f), 0u);
  EXPECT_EQ(TellDiskFile(f), ~std::uint64_t{0});
  EXPECT_EQ(SeekDiskFile(f, 0, 0), -1);
  EXPECT_EQ(IsDiskFileAtEnd(f), -1);
  EXPECT_EQ(ReadDiskFile(&c, 1, 1, g), 1u);
  EXPECT_EQ(CloseDiskFile(g), 0);
  // Zero and a negative value are refused as handles.
  EXPECT_EQ(CloseDiskFile(0), -1);
  EXPECT_EQ(CloseDiskFile(-5), -1);
}

TEST(LoaderFileAccess, ReadsPlainDiskFilesUntilATableIsInstalled) {
  support::TempDir dir;
  dir.write("Sound/Se.ogg", "OggS");
  const LoaderFileAccess& disk = GetLoaderFileAccess();
  // The default table opens plain disk files with the same case-blind lookup.
  std::intptr_t s = disk.open(L"sound/SE.OGG");
  ASSERT_NE(s, 0);
  char buf[4];
  EXPECT_EQ(disk.read(buf, 1, 4, s), 4u);
  EXPECT_EQ(disk.tell(s), 4u);
  EXPECT_EQ(disk.close(s), 0);

  // Static so that the lambda, which captures nothing, can still count its calls.
  static int opened;
  opened = 0;
  LoaderFileAccess mine = disk;
  mine.open = [](const wchar_t*) -> std::intptr_t { return ++opened; };
  SetLoaderFileAccess(&mine);
  mine.open = nullptr;   // the layer keeps its own copy
  EXPECT_EQ(GetLoaderFileAccess().open(L"x"), 1);
  SetLoaderFileAccess(nullptr);
  // Passing null restores disk access: the real file opens, and the count stays 1, so the
  // replacement open is no longer called.
  EXPECT_NE(GetLoaderFileAccess().open(L"sound/se.ogg"), 0);
  EXPECT_EQ(opened, 1);
}

TEST(FolderSearch, ListsInCaseBlindOrderWithTheDotEntriesFirst) {
  support::TempDir dir;
  for (const char* name : {"b.png", "A.png", "c.PNG", "a2.png", "notes.txt", "README", "_x.png"})
    dir.write(name, "x");
  dir.write("Sub/inner.png", "x");
  // Names compare with letters folded to upper case. So _x.png sorts after c.PNG, because
  // underscore follows Z, and A.png comes before a2.png, because '.' sorts before '2'. The dot
  // entries don't match *.png.
  EXPECT_EQ(list(L"*.png"),
            (std::vector<std::wstring>{L"A.png", L"a2.png", L"b.png", L"c.PNG", L"_x.png"}));
  EXPECT_EQ(list(L"*.*"), (std::vector<std::wstring>{L".", L"..", L"A.png", L"a2.png", L"b.png",
                                                     L"c.PNG", L"notes.txt", L"README", L"Sub",
                                                     L"_x.png"}));
  EXPECT_EQ(list(L"*"), list(L"*.*"));
  // ? stands for exactly one character, so a2.png is left out.
  EXPECT_EQ(list(L"?.PNG"), (std::vector<std::wstring>{L"A.png", L"b.png", L"c.PNG"}));
  EXPECT_EQ(list(L"SUB\\*.png"), (std::vector<std::wstring>{L"inner.png"}));
  EXPECT_EQ(list(L".\\sub/*.*"), (std::vector<std::wstring>{L".", L"..", L"inner.png"}));
  EXPECT_EQ(list(L"readme"), (std::vector<std::wstring>{L"README"}));
  EXPECT_EQ(list(L"sub"), (std::vector<std::wstring>{L"Sub"}));   // a folder finds itself
  EXPECT_TRUE(list(L"*.ogg").empty());
  EXPECT_TRUE(list(L"missing\\*.*").empty());
  EXPECT_TRUE(list(L"sub\\").empty());
  // The root has no "." or ".." entries.
  std::vector<std::wstring> root = list(L"C:\\*.*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root.front(), L".");
}

TEST(FolderSearch, FillsKindSizeAndLocalDates) {
  support::TempDir dir;
  dir.write("Save/game.dat", std::string(1234, 'x'));
  DiskFindData data;
  std::intptr_t find = FindFirstDiskFile(L"save\\GAME.DAT", &data);
  ASSERT_NE(find, -1);
  // The name comes back as stored on disk, not as spelled in the pattern.
  EXPECT_EQ(data.name, L"game.dat");
  EXPECT_FALSE(data.is_directory);
  EXPECT_EQ(data.size, 1234u);
  struct stat st;
  ASSERT_EQ(stat((dir.path() + "/Save/game.dat").c_str(), &st), 0);
  std::tm tm{};
  // Dates are in local time, with a full year and months counted from 1, so they are checked
  // against localtime of the file's modification time.
  localtime_r(&st.st_mtime, &tm);
  EXPECT_EQ(data.last_written.year, tm.tm_year + 1900);
  EXPECT_EQ(data.last_written.month, tm.tm_mon + 1);
  EXPECT_EQ(data.last_written.day, tm.tm_mday);
  EXPECT_EQ(data.last_written.hour, tm.tm_hour);
  EXPECT_EQ(data.last_written.minute, tm.tm_min);
  EXPECT_GE(data.created.year, 2000);
  // The one match is used up. After the search is closed, closing again and searching again both
  // fail with -1.
  EXPECT_EQ(FindNextDiskFile(find, &data), -1);
  EXPECT_EQ(CloseDiskFind(find), 0);
  EXPECT_EQ(CloseDiskFind(find), -1);
  EXPECT_EQ(FindNextDiskFile(find, &data), -1);

  find = FindFirstDiskFile(L"SAVE", &data);
  ASSERT_NE(find, -1);
  EXPECT_TRUE(data.is_directory);
  EXPECT_EQ(data.size, 0u);
  EXPECT_EQ(CloseDiskFind(find), 0);
}

TEST(Wildcards, MatchTheWindowsWay) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool match;
  } cases[] = {
      {L"*.*", L"noext", true},     {L"*.*", L"a.b.c", true},      {L"*.*", L".", true},
      {L"*", L"..", true},          {L"*.png", L"X.PNG", true},    {L"*.png", L"x.png.bak", false},
      {L"a?c", L"ABC", true},       {L"a?c", L"ac", false},        {L"a*c", L"ac", true},
      {L"*.", L"noext", true},      {L"*.", L"a.b", false},        {L"name.*", L"NAME", true},
      {L"name.*", L"name.txt", true}, {L"*.png", L".", false},     {L"ｆ*", L"Ｆile", true},
      {L"*a*b", L"xaxxb", true},    {L"*a*b", L"xaxxbc", false},   {L"", L"", true},
  };
  // The cases show the Windows rules: *.* matches names without a dot, *. matches only those,
  // name.* matches NAME alone, and full-width letters also fold case.
  for (const auto& c : cases)
    EXPECT_EQ(plat_internal::wildcard_match(c.pattern, c.name), c.match)
        << plat_internal::to_utf8(c.pattern) << " / " << plat_internal::to_utf8(c.name);
}

TEST(RuntimeFiles, OpenStatRemoveAndMakeFolders) {
  support::TempDir dir;
  dir.write("Save_Data/Game.DAT", "old");
  // Writing to another spelling of an existing file replaces that file.
  std::FILE* f = _wfopen(L"save_data\\game.dat", L"wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(dir.read("Save_Data/Game.DAT"), "new");
  EXPECT_FALSE(dir.exists("Save_Data/game.dat"));

  // Append mode through yet another spelling adds to the same file, giving "new+".
  f = _wfopen(L"SAVE_DATA/GAME.DAT", L"a");
  ASSERT_NE(f, nullptr);
  std::fputs("+", f);
  std::fclose(f);
  f = _wfopen(L"save_data/game.dat", L"rt");
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 4u);
  std::fclose(f);
  EXPECT_EQ(std::string(buf), "new+");

  f = _wfopen(L"nightmoth.ini", L"w+");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(dir.exists("nightmoth.ini"));
  EXPECT_EQ(_wfopen(L"missing.txt", L"r"), nullptr);
  // A folder can't be opened as a file, and unknown mode letters are refused without creating the
  // file.
  EXPECT_EQ(_wfopen(L"save_data", L"r"), nullptr);
  EXPECT_EQ(_wfopen(L"x.txt", L"q"), nullptr);
  EXPECT_EQ(_wfopen(L"x.txt", L"wz"), nullptr);
  EXPECT_FALSE(dir.exists("x.txt"));

  WStat st{};
  EXPECT_EQ(_wstat(L"SAVE_DATA", &st), 0);
  // 0x4000 and 0x8000 are the folder and regular-file bits of st_mode.
  EXPECT_EQ(st.st_mode, 0x4000u);
  EXPECT_EQ(_wstat(L"save_data\\game.dat", &st), 0);
  EXPECT_EQ(st.st_mode, 0x8000u);
  EXPECT_EQ(st.st_size, 4u);
  st = WStat{7, 7};
  // A failed stat leaves the struct as it was, so the marker value 7 remains.
  EXPECT_EQ(_wstat(L"nothing", &st), -1);
  EXPECT_EQ(st.st_mode, 7u);

  EXPECT_EQ(_wmkdir(L"save_data"), -1);   // exists in another spelling
  // The parent is found case-blind, and the new folder keeps the spelling given, so it lands in
  // Save_Data/Sub.
  EXPECT_EQ(_wmkdir(L"save_data\\Sub"), 0);
  EXPECT_TRUE(dir.exists("Save_Data/Sub"));
  EXPECT_EQ(_wmkdir(L"none\\sub"), -1);

  EXPECT_EQ(_wremove(L"SAVE_DATA\\sub"), -1);   // folders are not removed
  EXPECT_EQ(_wremove(L"save_data/GAME.dat"), 0);
  EXPECT_FALSE(dir.exists("Save_Data/Game.DAT"));
  EXPECT_EQ(_wremove(L"save_data/GAME.dat"), -1);
}

}  // namespace
