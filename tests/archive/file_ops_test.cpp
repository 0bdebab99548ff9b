/*
 * Exercises the file layer's C-style calls against loose files and archives that each test builds
 * in a support::TempDir with support::ArchiveWriter. A path whose first folder has an archive
 * "<folder>.<extension>" beside it is read from that archive, otherwise from the disk. file_open
 * gives a positive handle on success and 0 on failure, while read, seek, tell and close answer -1
 * or ~0 for stale or forged handles. The extension, key string, plain-files mode and stream table
 * are process-wide settings, and the test that replaces the stream table puts the default back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_state.h"
#include "archive/file_ops.h"
#include "archive/router.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

namespace {

// The whole-file read the text loaders do: size by seeking to the end, then one read.
std::string read_whole(const wchar_t* path) {
  // Origin 2 seeks to the end and 0 to the start, the SEEK_END and SEEK_SET numbering, so the size
  // is the position tell reports at the end. A failed open returns "<missing>" so the mismatch
  // shows in the caller's expectation.
  const FileHandle h = file_open(path, 0);
  if (h == 0) return "<missing>";
  EXPECT_EQ(file_seek(h, 0, 2), 0);
  const std::uint64_t size = file_tell(h);
  EXPECT_EQ(file_seek(h, 0, 0), 0);
  std::string data(size, '\0');
  EXPECT_EQ(file_read(data.data(), static_cast<std::uint32_t>(size), h), static_cast<int>(size));
  EXPECT_EQ(file_close(h), 0);
  return data;
}

TEST(FileOps, WholeFileReadOnDiskAndInAnArchive) {
  support::TempDir dir;
  dir.write("loose/readme.txt", "plain bytes on disk");
  support::ArchiveWriter writer;
  writer.add_file("sub/story.txt", "bytes from the archive", true);
  dir.write("packed.bcx", writer.build());
  EXPECT_EQ(read_whole(L"loose/readme.txt"), "plain bytes on disk");
  // Upper case and backslashes still find the lower-case file written with slashes, so disk
  // lookups here ignore case and accept either separator.
  EXPECT_EQ(read_whole(L"LOOSE\\README.TXT"), "plain bytes on disk");
  EXPECT_EQ(read_whole(L"packed/sub/story.txt"), "bytes from the archive");
  // 19 is the length of "plain bytes on disk"; the archived "bytes from the archive" is 22 and is
  // reached through a backslash path as well.
  EXPECT_EQ(file_size(L"loose/readme.txt"), 19u);
  EXPECT_EQ(file_size(L"packed\\sub\\story.txt"), 22u);
}

TEST(FileOps, MissingFilesAndSizes) {
  support::TempDir dir;
  dir.write("empty.bin", "");
  dir.write("one.bin", "1");
  // A hundred failed opens each return 0, and the open of one.bin after them must still get a
  // positive handle.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(file_open(L"missing.bin", 0), 0);
  EXPECT_EQ(file_open(L"", 0), 0);
  EXPECT_EQ(file_open(L"no/such/folder/x", 0), 0);
  const FileHandle h = file_open(L"one.bin", 0);
  EXPECT_GT(h, 0);
  file_close(h);
  struct Case {
    const wchar_t* path;
    std::uint64_t size;
  } cases[] = {{L"missing.bin", kFileSizeFailure}, {L"empty.bin", 0}, {L"one.bin", 1}};
  for (const Case& c : cases) EXPECT_EQ(file_size(c.path), c.size);
}

TEST(FileOps, ShortReadsThenEndOfFile) {
  support::TempDir dir;
  dir.write("ten.bin", "0123456789");
  support::ArchiveWriter writer(5);
  writer.add_file("ten.bin", "0123456789");
  dir.write("arc.bcx", writer.build());
  // The same steps run on a disk file and on its copy in arc.bcx, so both back ends must agree
  // byte for byte.
  for (const wchar_t* path : {L"ten.bin", L"arc/ten.bin"}) {
    const FileHandle h = file_open(path, 0);
    ASSERT_GT(h, 0);
    char buffer[32] = {};
    EXPECT_EQ(file_read(buffer, 4, h), 4);
    // Origin 1 is relative: the 4 bytes read put the position at 4, and +3 gives 7, leaving the
    // three bytes "789".
    EXPECT_EQ(file_seek(h, 3, 1), 0);
    EXPECT_EQ(file_tell(h), 7u);
    EXPECT_EQ(file_read(buffer, 32, h), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    // At the end a read returns 0, not -1, and a zero-length request also returns 0.
    EXPECT_EQ(file_read(buffer, 32, h), 0);
    EXPECT_EQ(file_read(buffer, 0, h), 0);
    file_close(h);
  }
}

TEST(FileOps, ClosedAndForgedHandlesAreRefused) {
  support::TempDir dir;
  dir.write("a.bin", "abc");
  const FileHandle h = file_open(L"a.bin", 0);
  ASSERT_GT(h, 0);
  ASSERT_EQ(file_close(h), 0);
  const FileHandle reopened = file_open(L"a.bin", 0);  // the same slot, a new check count
  ASSERT_GT(reopened, 0);
  EXPECT_NE(reopened, h);
  char buffer[4];
  // Each is refused: the closed handle, 0, -1, an arbitrary number, and the live handle with bit
  // 31 or bit 26 flipped, so flipping either of those bits of a live handle is enough to make it
  // invalid.
  for (FileHandle bad : {h, 0, -1, 12345, reopened ^ (1 << 31), reopened ^ (1 << 26)}) {
    EXPECT_EQ(file_read(buffer, 3, bad), -1) << bad;
    EXPECT_EQ(file_seek(bad, 0, 0), -1) << bad;
    EXPECT_EQ(file_tell(bad), ~0ull) << bad;
    EXPECT_EQ(file_close(bad), -1) << bad;
  }
  // The refused calls above left the reopened handle working and still at offset 0.
  EXPECT_EQ(file_read(buffer, 3, reopened), 3);
  file_close(reopened);
}

TEST(FileOps, ElementSizeZeroReadsNothing) {
  support::TempDir dir;
  support::ArchiveWriter writer;
  writer.add_file("x", "data");
  dir.write("a.bcx", writer.build());
  const std::intptr_t stream = stream_open(L"a/x", 0, 1, 0);
  ASSERT_NE(stream, 0);
  char buffer[8];
  // With element size 0 nothing is read and the position stays at 0, so the next call sees all
  // four bytes of "data" and counts them as two 2-byte elements of the five asked for.
  EXPECT_EQ(stream_read(buffer, 0, 5, stream), 0u);
  EXPECT_EQ(stream_read(buffer, 2, 5, stream), 2u);  // whole elements of what was read
  stream_close(stream);
}

// Which archive a folder's files come from: "data.<extension>" beside the folder,
// "DXA" when the setting is empty or too long.
TEST(FileOps, ExtensionSettingNamesTheArchivesRead) {
  // 63 characters is the longest extension kept; the 64-character case (longest plus one "e")
  // reverts to DXA.
  const std::wstring longest(63, L'e');
  const std::pair<std::string, std::string> archives[] = {
      {"bcx", "bcx"}, {"pak", "pak"}, {"DXA", "DXA"}, {std::string(63, 'e'), "longest"}};
  struct Case {
    std::wstring extension;
    bool null;
    const char* read;
  } cases[] = {
      {L"bcx", false, "bcx"},      {L"pak", false, "pak"},          {L"PaK", false, "pak"},
      {longest, false, "longest"}, {longest + L"e", false, "DXA"},  // too long: the default
      {L"", false, "DXA"},         {L"", true, "DXA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.null ? std::wstring(L"null") : c.extension);
    // A fresh folder each time: the setting is made before the first read, as at start-up.
    support::TempDir dir;
    for (const auto& [extension, text] : archives) {
      support::ArchiveWriter writer;
      writer.add_file("a.txt", text);
      dir.write("data." + extension, writer.build());
    }
    // The null case passes a null pointer; it and the empty string both select DXA, and "PaK"
    // reads data.pak, so the setting is matched without regard to case.
    set_archive_extension(c.null ? nullptr : c.extension.c_str());
    EXPECT_EQ(read_whole(L"data/a.txt"), c.read);
  }
}

// An archive opens only with the key string it was made with; only the first
// twelve characters of a key string count, and an empty one (or none) is no key.
TEST(FileOps, KeyStringSettingOpensTheArchivesMadeWithIt) {
  support::TempDir dir;
  struct Made {
    const char* folder;
    std::optional<std::string> key;
  } made[] = {
      {"k", "k"},
      {"twelve", "twelve_chars"},
      {"thirteen", "thirteen_cha"},
      {"none", std::nullopt},
      {"build", default_archive_key_string()},
  };
  for (const Made& m : made) {
    support::ArchiveWriter writer;
    writer.key_string(m.key);
    writer.add_file("x.txt", m.folder);
    dir.write(std::string(m.folder) + ".bcx", writer.build());
  }
  // Read before any set_archive_key_string call in this test, so the build case hands back the
  // setting as found, which must open the archive made with default_archive_key_string().
  const std::wstring build_key = archive_key_setting();
  struct Case {
    const wchar_t* key;
    const char* opened;
  } cases[] = {
      {L"k", "k"},   {L"twelve_chars", "twelve"}, {L"thirteen_char", "thirteen"},
      {L"", "none"}, {nullptr, "none"},           {build_key.c_str(), "build"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : L"null");
    set_archive_key_string(c.key);
    release_idle_archives();  // archives already open keep the key they opened with
    std::string opened;
    for (const Made& m : made) {
      // Widens the ASCII folder name one char at a time to build the wide path.
      const std::wstring path = std::wstring(m.folder, m.folder + std::strlen(m.folder)) + L"/x.txt";
      // An archive counts as opened only when its x.txt reads back its own folder name; opened
      // lists those folders space-separated, and every case expects exactly one, for example
      // "thirteen_char" opening only the archive made with "thirteen_cha".
      if (read_whole(path.c_str()) == m.folder) opened += (opened.empty() ? "" : " ") + std::string(m.folder);
    }
    EXPECT_EQ(opened, c.opened);
  }
}

TEST(FileOps, PlainFilesModeBypassesArchives) {
  support::TempDir dir;
  support::ArchiveWriter writer;
  writer.add_file("x.txt", "archived");
  dir.write("data.bcx", writer.build());
  dir.write("data/x.txt", "loose");
  EXPECT_TRUE(stream_functions_are_default());
  // With archives on, data.bcx shadows the loose data/x.txt; mode 0 reads the loose file, and
  // neither mode counts as a non-default stream table.
  EXPECT_EQ(read_whole(L"data/x.txt"), "archived");
  set_use_archives(0);
  EXPECT_TRUE(stream_functions_are_default());
  EXPECT_EQ(read_whole(L"data/x.txt"), "loose");
  set_use_archives(1);
  EXPECT_EQ(read_whole(L"data/x.txt"), "archived");
  // A table installed by hand survives a mode change.
  StreamFunctionTable custom = *get_stream_functions();
  // Returning 7 marks this table, so the check below can tell it is still the one in force.
  custom.idle = [](std::intptr_t) { return 7; };
  install_stream_functions(&custom);
  EXPECT_FALSE(stream_functions_are_default());
  set_use_archives(0);
  // After set_use_archives(0) the table in force still answers 7.
  EXPECT_EQ(get_stream_functions()->idle(0), 7);
  // Passing nullptr brings back the default table.
  install_stream_functions(nullptr);
  EXPECT_TRUE(stream_functions_are_default());
}

TEST(FileOps, LoadersReadThroughTheFileLayer) {
  support::TempDir dir;
  support::ArchiveWriter writer;
  writer.add_file("pic.png", "not really a picture", true);
  dir.write("graphics.bcx", writer.build());
  install_loader_file_access();
  const LoaderFileAccess& access = GetLoaderFileAccess();
  const std::intptr_t stream = access.open(L"graphics/pic.png");
  ASSERT_NE(stream, 0);
  char buffer[64];
  // 64 bytes asked for, 20 returned: the length of "not really a picture".
  EXPECT_EQ(access.read(buffer, 1, sizeof buffer, stream), 20u);
  EXPECT_EQ(std::string(buffer, 20), "not really a picture");
  // A short read that stopped at the end leaves eof at 0; only the next read, which returns
  // nothing, makes it -1.
  EXPECT_EQ(access.eof(stream), 0);
  EXPECT_EQ(access.read(buffer, 1, 1, stream), 0u);
  EXPECT_EQ(access.eof(stream), -1);
  // Seeking -7 from the end (origin 2) of 20 bytes lands at 13.
  EXPECT_EQ(access.seek(stream, -7, 2), 0);
  EXPECT_EQ(access.tell(stream), 13u);
  EXPECT_EQ(access.close(stream), 0);
  // The loader access uses the same tell as the file stream interface, so loaders read through the
  // same file layer.
  EXPECT_EQ(get_file_stream_interface()->tell, access.tell);
  SetLoaderFileAccess(nullptr);
}

}  // namespace
