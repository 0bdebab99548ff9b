/*
 * Tests the router that sends each path into an archive or to the disk. normalize_full_path turns
 * a path into an upper-case absolute form against a working folder; the router then serves it from
 * the outermost archive found beside one of its folders, or from the disk. Opened archives stay in
 * archive_table, counted by archive_count and capped by archive_table_limit. Open files and
 * listings hold a reference on their archive, and an idle archive can be closed to make room;
 * router_* stream handles carry marker bits and fail after close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_state.h"
#include "archive/file_ops.h"
#include "archive/router.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

namespace {

std::string archive_with(const std::vector<std::pair<std::string, std::string>>& files) {
  support::ArchiveWriter writer;
  for (const auto& [path, data] : files) writer.add_file(path, data);
  return writer.build();
}

std::string read_text(const wchar_t* path) {
  const FileHandle h = file_open(path, 0);
  if (h == 0) return "<none>";
  std::string data(4096, '\0');
  const int n = file_read(data.data(), 4096, h);
  file_close(h);
  data.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return data;
}

std::vector<std::wstring> listed(const wchar_t* pattern) {
  std::vector<std::wstring> names;
  FileInfo info;
  const std::intptr_t find = file_find_first(pattern, &info);
  // -1 means no match; otherwise the first entry is already in info, and names are collected until
  // file_find_next stops returning 0.
  if (find == -1) return names;
  do names.push_back(info.name);
  while (file_find_next(find, &info) == 0);
  EXPECT_EQ(file_find_close(find), 0);
  return names;
}

TEST(Router, NormalisesPaths) {
  const std::wstring cwd = L"C:\\Game\\Dir";
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {L"a/./b", L"C:\\GAME\\DIR\\A\\B"},
      {L"a\\\\b//c", L"C:\\GAME\\DIR\\A\\B\\C"},
      {L"chap1/../face/x.png", L"C:\\GAME\\DIR\\FACE\\X.PNG"},
      {L"\\x", L"C:\\X"},
      {L"/x/y", L"C:\\X\\Y"},
      {L"d:foo", L"D:\\FOO"},
      {L"d:\\foo", L"D:\\FOO"},
      {L"\\\\srv\\share\\x", L"\\\\SRV\\SHARE\\X"},
      {L"//srv/share", L"\\\\SRV\\SHARE"},
      {L"../../../..", L"C:"},
      {L"..\\other", L"C:\\GAME\\OTHER"},
      {L"", L"C:\\GAME\\DIR"},
      {L"Mixed\u00e9Case", L"C:\\GAME\\DIR\\MIXED\u00e9CASE"},
  };
  // Paths join the working folder and come back upper-cased with single backslashes: "." drops,
  // ".." pops one folder, a leading separator goes to the drive root, "d:foo" becomes D:\FOO, UNC
  // prefixes keep two backslashes, extra ".." stop at "C:", and é keeps its case.
  for (const Case& c : cases) {
    std::wstring out;
    ASSERT_TRUE(normalize_full_path(c.path, cwd, &out)) << c.path;
    EXPECT_EQ(out, c.expected) << c.path;
  }
  std::wstring out;
  // A null path gives the working folder itself, upper-cased and without its trailing backslash.
  EXPECT_TRUE(normalize_full_path(nullptr, L"c:\\x\\", &out));
  EXPECT_EQ(out, L"C:\\X");
  // Against "C:\G", 240 characters fit and 260 do not; a working folder of over 300 characters
  // also fails.
  EXPECT_TRUE(normalize_full_path(std::wstring(240, L'a').c_str(), L"C:\\G", &out));
  EXPECT_FALSE(normalize_full_path(std::wstring(260, L'a').c_str(), L"C:\\G", &out));
  EXPECT_FALSE(normalize_full_path(L"x", L"C:\\" + std::wstring(300, L'g'), &out));
}

TEST(Router, RoutesToTheOutermostArchiveElseTheDisk) {
  support::TempDir dir;
  dir.write("data.bcx", archive_with({{"title.png", "archived title"}, {"sub/deep.txt", "archived deep"},
                                      {"inner/y.txt", "outer archive's y"}}));
  dir.write("data/title.png", "loose title");
  dir.write("data/only_on_disk.txt", "loose only");
  // data/inner.bcx exists, yet data/inner/y.txt comes from data.bcx, the outermost archive.
  dir.write("data/inner.bcx", archive_with({{"y.txt", "inner archive's y"}}));
  dir.write("loose/plain.txt", "plain");
  dir.write("loose/file.txt.bcx", archive_with({{"x", "never"}}));
  dir.write(".bcx", archive_with({{"loose/plain.txt", "captured"}}));
  struct Case {
    const wchar_t* path;
    const char* expected;
  } cases[] = {
      {L"data/title.png", "archived title"},
      {L"DATA\\SUB\\DEEP.TXT", "archived deep"},
      {L"data/only_on_disk.txt", "<none>"},   // no fall-back to the disk
      {L"data/inner/y.txt", "outer archive's y"},
      {L"loose/plain.txt", "plain"},           // no archive: disk; a bare ".bcx" is no candidate
      {L"loose/file.txt", "<none>"},           // the file name itself is never a candidate
      {L"loose/../data/title.png", "archived title"},
      {L"./data/sub/../title.png", "archived title"},
      {L"missing/x.txt", "<none>"},
  };
  const std::wstring too_long = L"data/" + std::wstring(300, L'x') + L".png";
  // A path too long to normalise fails the open with 0.
  EXPECT_EQ(file_open(too_long.c_str(), 0), 0);
  // Paths holding "." or ".." are normalised first, so "loose/../data/title.png" still lands in
  // data.bcx.
  for (const Case& c : cases) EXPECT_EQ(read_text(c.path), c.expected) << c.path;
}

TEST(Router, CacheDoesNotHideDeeperPaths) {
  support::TempDir dir;
  dir.write("a.bcx", archive_with({{"x.png", "ax"}, {"b/y.png", "aby"}}));
  dir.write("a/b.bcx", archive_with({{"y.png", "inner"}}));
  dir.write("other.bcx", archive_with({{"z.png", "oz"}}));
  EXPECT_EQ(read_text(L"a/x.png"), "ax");
  EXPECT_EQ(read_text(L"a/b/y.png"), "aby");
  EXPECT_EQ(read_text(L"other/z.png"), "oz");
  EXPECT_EQ(read_text(L"a\\b\\y.png"), "aby");
  // Only a.bcx and other.bcx were opened: the backslash lookup after other.bcx still goes to
  // a.bcx, never to a/b.bcx.
  EXPECT_EQ(archive_count, 2);
}

TEST(Router, PriorityOtherThanZeroTriesLooseFilesFirst) {
  support::TempDir dir;
  dir.write("data.bcx", archive_with({{"a.txt", "archived a"}, {"b.txt", "archived b"}}));
  dir.write("data/a.txt", "loose a");
  for (int priority : {1, 3, -1}) {
    SCOPED_TRACE(priority);
    // Any nonzero priority, negative included, tries the loose file first and falls back to the
    // archive for b.txt, which exists only there.
    set_archive_priority(priority);
    EXPECT_EQ(read_text(L"data/a.txt"), "loose a");
    EXPECT_EQ(read_text(L"data/b.txt"), "archived b");
  }
  set_archive_priority(0);
  EXPECT_EQ(read_text(L"data/a.txt"), "archived a");
}

TEST(Router, ExtensionSettingPicksTheArchives) {
  support::TempDir dir;
  dir.write("data.DXA", archive_with({{"a.txt", "dxa"}}));
  dir.write("data.pak", archive_with({{"a.txt", "pak"}}));
  // With "pak" set, data.pak serves the path though data.DXA is also present.
  set_archive_extension(L"pak");
  EXPECT_EQ(read_text(L"data/a.txt"), "pak");
}

TEST(Router, DefaultExtensionWhenCleared) {
  support::TempDir dir;
  dir.write("data.DXA", archive_with({{"a.txt", "dxa"}}));
  // An empty setting falls back to the DXA default.
  set_archive_extension(L"");
  EXPECT_EQ(read_text(L"data/a.txt"), "dxa");
}

TEST(Router, ListsArchiveFoldersOrTheDisk) {
  support::TempDir dir;
  dir.write("pics.bcx", archive_with({{"b.png", "1"}, {"a.png", "2"}, {"face/c.png", "3"}}));
  dir.write("pics/disk_only.png", "x");
  dir.write("loose/b.png", "x");
  dir.write("loose/a.png", "x");
  dir.write("loose/c.txt", "x");
  using Names = std::vector<std::wstring>;
  // Archive names come in the order they were added, a subfolder listing adds "." and "..", disk
  // names come back a.png before b.png, and no match gives an empty list.
  EXPECT_EQ(listed(L"pics/*.png"), (Names{L"b.png", L"a.png"}));
  EXPECT_EQ(listed(L"pics\\face\\*"), (Names{L".", L"..", L"c.png"}));
  EXPECT_EQ(listed(L"loose/*.png"), (Names{L"a.png", L"b.png"}));
  EXPECT_EQ(listed(L"pics/*.ogg"), Names{});
  EXPECT_EQ(listed(L"nowhere/*"), Names{});
  // Listings hold their archive; closing them leaves it cached but unreferenced.
  EXPECT_EQ(archive_count, 1);
  // Empty slots in archive_table are null; every filled one must have a refcount of 0.
  for (ArchiveSlot* slot : archive_table) {
    if (slot) {
      EXPECT_EQ(slot->refcount, 0);
    }
  }
}

TEST(Router, ReferenceCountsAndIdleArchivesAreReleased) {
  support::TempDir dir;
  for (const char* name : {"a", "b", "c"})
    dir.write(std::string(name) + ".bcx", archive_with({{"f", name}}));
  // With room for only two archives, the open handles on a/f and b/f pin both.
  archive_table_limit = 2;
  const FileHandle a = file_open(L"a/f", 0);
  const FileHandle b = file_open(L"b/f", 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(archive_count, 2);
  // Both archives are in use: the third cannot be opened, and its path then
  // falls to the disk, where it does not exist.
  EXPECT_EQ(file_open(L"c/f", 0), 0);
  file_close(a);
  const FileHandle c = file_open(L"c/f", 0);  // a, now idle, is closed to make room
  ASSERT_GT(c, 0);
  EXPECT_EQ(archive_count, 2);
  char byte;
  EXPECT_EQ(file_read(&byte, 1, c), 1);
  EXPECT_EQ(byte, 'c');
  file_close(b);
  file_close(c);
  // Every handle was closed, so no file stays counted as open.
  EXPECT_EQ(open_file_count, 0);
}

TEST(Router, StreamHandlesAreNeverZeroAndDieOnClose) {
  support::TempDir dir;
  dir.write("x.bcx", archive_with({{"f", "data"}}));
  dir.write("plain.txt", "p");
  for (const wchar_t* path : {L"x/f", L"plain.txt"}) {
    const std::intptr_t h = router_open(path, 0, 1, 0);
    // Each handle has all kRouterHandleBits set, so a valid one is never 0; after close every call
    // on it fails.
    ASSERT_NE(h, 0) << path;
    EXPECT_EQ(h & kRouterHandleBits, kRouterHandleBits);
    EXPECT_EQ(router_close(h), 0);
    char buffer[4];
    EXPECT_EQ(router_close(h), -1);
    EXPECT_EQ(router_tell(h), ~0ull);
    EXPECT_EQ(router_seek(h, 0, 0), -1);
    EXPECT_EQ(router_read(buffer, 1, 4, h), 0u);
    EXPECT_EQ(router_eof(h), -1);
  }
  // A failed open's 0, or a number without the marker bits, never reaches the
  // file that holds slot 0.
  const std::intptr_t first = router_open(L"plain.txt", 0, 1, 0);
  // The first handle opened once all others are closed sits at index 0.
  ASSERT_EQ(first & kRouterIndexMask, 0);
  char byte = 0;
  // 0, a number without the marker bits, and the live handle with bit 40 added must all be refused
  // rather than taken as index 0.
  for (std::intptr_t bad : {std::intptr_t{0}, std::intptr_t{0x70000000}, first | (std::intptr_t{1} << 40)}) {
    EXPECT_EQ(router_read(&byte, 1, 1, bad), 0u) << bad;
    EXPECT_EQ(router_seek(bad, 0, 2), -1) << bad;
    EXPECT_EQ(router_close(bad), -1) << bad;
  }
  // The refused calls left the live stream at position 0.
  EXPECT_EQ(router_tell(first), 0u);
  EXPECT_EQ(router_read(&byte, 1, 1, first), 1u);
  EXPECT_EQ(byte, 'p');
  EXPECT_EQ(router_close(first), 0);
  // Find calls on unknown handles return -1.
  EXPECT_EQ(router_find_next(12345, nullptr), -1);
  EXPECT_EQ(router_find_close(-1), -1);
}

TEST(Router, WorkingFolderSlots) {
  support::TempDir dir;
  dir.write("sub/x.bcx", archive_with({{"f", "in sub"}}));
  wchar_t before[256];
  // stream_get_dir fills the caller's buffer with the current folder, whose second character is
  // the drive colon.
  EXPECT_EQ(stream_get_dir(before), 0);
  EXPECT_EQ(before[1], L':');
  EXPECT_EQ(stream_set_dir(L"sub"), 0);
  // After stream_set_dir("sub"), x/f resolves through sub/x.bcx.
  EXPECT_EQ(read_text(L"x/f"), "in sub");
  wchar_t after[256];
  stream_get_dir(after);
  // The new folder is the old one with "\sub" appended; the old folder is set back at the end.
  EXPECT_EQ(std::wstring(after), std::wstring(before) + L"\\sub");
  stream_set_dir(before);
}

}  // namespace
