/*
 * Tests the existence checks and listings used to find chapter data, over temp folders holding
 * archives and loose files. The archive files here hold just "anything", so archive_exists and
 * folder_or_archive_exists need only find the file beside the folder. list_files and
 * list_disk_files append one name and a newline per match to a caller's string and return the
 * count.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/file_ops.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

namespace {

TEST(Listing, ArchiveExistsLooksBesideTheFirstFolder) {
  support::TempDir dir;
  dir.write("save_data.bcx", "anything");
  dir.write("chap1.bcx", "anything");
  dir.write("chap2/SE/x.ogg", "x");
  struct Case {
    const wchar_t* path;
    bool exists;
  } cases[] = {
      {L"save_data", true}, {L"chap1/SE", true}, {L"chap1\\SE", true}, {L"chap1\\SE/x", true},
      {L"chap2/SE", false}, {L"chap2", false}, {L"SE", false}, {L"", false},
  };
  // Only the first path part counts: "chap1\\SE/x" is found through chap1.bcx, "chap2/SE" is not
  // though that folder is on disk, and "SE" alone has no SE.bcx beside it.
  for (const Case& c : cases) EXPECT_EQ(archive_exists(c.path), c.exists) << c.path;
}

// A chapter's data is a folder on disk or an archive beside its place; a plain
// file of the folder's name is neither.
TEST(Listing, FolderOrArchiveExists) {
  support::TempDir dir;
  dir.write("chap1.bcx", "anything");
  dir.write("chap2/SE/x.ogg", "x");
  dir.write("chap3", "a plain file");
  struct Case {
    const wchar_t* folder;
    bool exists;
  } cases[] = {
      {L"chap1", true}, {L"chap1/SE", true}, {L"chap2", true},
      {L"chap2/SE", true}, {L"chap3", false}, {L"chap4", false},
  };
  // chap1/SE counts through chap1.bcx without any SE inside it, and the plain file chap3 is not
  // taken as a folder.
  for (const Case& c : cases) EXPECT_EQ(folder_or_archive_exists(c.folder), c.exists) << c.folder;
}

TEST(Listing, DiskFileExists) {
  support::TempDir dir;
  dir.write("folder/a.png", "x");
  struct Case {
    const wchar_t* path;
    bool exists;
  } cases[] = {
      {L"folder", true}, {L"folder/a.png", true}, {L"FOLDER\\A.PNG", true},
      {L"folder/*.png", true}, {L"folder/*.ogg", false}, {L"missing", false},
  };
  // Folders, wildcard patterns and case or separator changes all match; *.ogg finds nothing in
  // folder.
  for (const Case& c : cases) EXPECT_EQ(disk_file_exists(c.path), c.exists) << c.path;
}

TEST(Listing, ListFilesThroughArchivesAndOnDisk) {
  support::TempDir dir;
  support::ArchiveWriter writer;
  writer.add_file("face/b.png", "1").add_file("face/a.png", "2").add_file("face/n.ogg", "3");
  dir.write("chap.bcx", writer.build());
  dir.write("chap/face/disk.png", "x");
  dir.write("disk/2.png", "x");
  dir.write("disk/1.png", "x");
  struct Case {
    const wchar_t* pattern;
    const wchar_t* folder;
    int count;
    const wchar_t* text;
  } cases[] = {
      {L"*.png", L"chap/face", 2, L"b.png\na.png\n"},
      {L"", L"chap\\face", 5, L".\n..\nb.png\na.png\nn.ogg\n"},
      {nullptr, L"chap/face", 5, L".\n..\nb.png\na.png\nn.ogg\n"},
      {L"*.png", L"disk", 2, L"1.png\n2.png\n"},
      {L"*.mp3", L"chap/face", 0, L""},
      {L"*.png", L"missing", 0, L""},
  };
  for (const Case& c : cases) {
    std::wstring out;
    // Archive names come in the order they were added (b.png before a.png), the disk listing comes
    // back 1.png then 2.png, and an empty or null pattern lists everything, "." and ".." included.
    EXPECT_EQ(list_files(c.pattern, out, c.folder), c.count) << c.pattern;
    EXPECT_EQ(out, c.text);
  }
  // The callers' fall-back: nothing through the file layer, then the disk folder.
  std::wstring out;
  // list_files finds two names through chap.bcx, so the disk fall-back is skipped and the
  // expression is 0.
  EXPECT_EQ(list_files(L"*.png", out, L"chap/face") ? 0 : list_disk_files(L"*.png", out, L"chap/face"), 0);
  out.clear();
  // The disk folder chap/face holds only disk.png, which the archive hides from list_files.
  EXPECT_EQ(list_disk_files(L"*.png", out, L"chap/face"), 1);
  EXPECT_EQ(out, L"disk.png\n");
  out = L"kept\n";
  EXPECT_EQ(list_disk_files(L"*.png", out, L"disk"), 2);
  // list_disk_files appends after what the string already held.
  EXPECT_EQ(out, L"kept\n1.png\n2.png\n");
}

}  // namespace
