#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_state.h"
#include "archive/file_ops.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

namespace {

// The whole-file read the text loaders do: size by seeking to the end, then one read.
std::string read_whole(const wchar_t* path) {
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
  EXPECT_EQ(read_whole(L"LOOSE\\README.TXT"), "plain bytes on disk");
  EXPECT_EQ(read_whole(L"packed/sub/story.txt"), "bytes from the archive");
  EXPECT_EQ(file_size(L"loose/readme.txt"), 19u);
  EXPECT_EQ(file_size(L"packed\\sub\\story.txt"), 22u);
}

TEST(FileOps, MissingFilesAndSizes) {
  support::TempDir dir;
  dir.write("empty.bin", "");
  dir.write("one.bin", "1");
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
  for (const wchar_t* path : {L"ten.bin", L"arc/ten.bin"}) {
    const FileHandle h = file_open(path, 0);
    ASSERT_GT(h, 0);
    char buffer[32] = {};
    EXPECT_EQ(file_read(buffer, 4, h), 4);
    EXPECT_EQ(file_seek(h, 3, 1), 0);
    EXPECT_EQ(file_tell(h), 7u);
    EXPECT_EQ(file_read(buffer, 32, h), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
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
  for (FileHandle bad : {h, 0, -1, 12345, reopened ^ (1 << 31), reopened ^ (1 << 26)}) {
    EXPECT_EQ(file_read(buffer, 3, bad), -1) << bad;
    EXPECT_EQ(file_seek(bad, 0, 0), -1) << bad;
    EXPECT_EQ(file_tell(bad), ~0ull) << bad;
    EXPECT_EQ(file_close(bad), -1) << bad;
  }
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
  EXPECT_EQ(stream_read(buffer, 0, 5, stream), 0u);
  EXPECT_EQ(stream_read(buffer, 2, 5, stream), 2u);  // whole elements of what was read
  stream_close(stream);
}

TEST(FileOps, SettersStoreTheirValues) {
  struct ExtensionCase {
    std::wstring extension;
    const wchar_t* stored;
  } extensions[] = {
      {L"bcx", L"bcx"}, {L"", L""}, {std::wstring(63, L'e'), nullptr}, {std::wstring(64, L'e'), L""},
  };
  for (const auto& c : extensions) {
    set_archive_extension(c.extension.c_str());
    EXPECT_EQ(std::wstring(archive_extension), c.stored ? c.stored : c.extension);
  }
  set_archive_extension(nullptr);
  EXPECT_EQ(archive_extension_length, 0);
  struct KeyCase {
    const wchar_t* key;
    const char* stored;
    int set;
  } keys[] = {
      {L"k", "k", 1}, {L"elevenchars", "elevenchars", 1}, {L"twelve_chars", "twelve_chars", 1},
      {L"thirteen_char", "thirteen_cha", 1}, {L"", "", 0}, {nullptr, "", 0},
  };
  for (const auto& c : keys) {
    set_archive_key_string(c.key);
    EXPECT_STREQ(archive_key_string, c.stored);
    EXPECT_EQ(archive_key_set, c.set);
  }
  set_archive_priority(3);
  EXPECT_EQ(archive_priority, 3);
  EXPECT_EQ(archive_key_setting(), L"" NIGHTMOTH_ARCHIVE_KEY);
}

TEST(FileOps, PlainFilesModeBypassesArchives) {
  support::TempDir dir;
  support::ArchiveWriter writer;
  writer.add_file("x.txt", "archived");
  dir.write("data.bcx", writer.build());
  dir.write("data/x.txt", "loose");
  EXPECT_TRUE(stream_functions_are_default());
  EXPECT_EQ(read_whole(L"data/x.txt"), "archived");
  set_use_archives(0);
  EXPECT_TRUE(stream_functions_are_default());
  EXPECT_EQ(read_whole(L"data/x.txt"), "loose");
  set_use_archives(1);
  EXPECT_EQ(read_whole(L"data/x.txt"), "archived");
  // A table installed by hand survives a mode change.
  StreamFunctionTable custom = *get_stream_functions();
  custom.idle = [](std::intptr_t) { return 7; };
  install_stream_functions(&custom);
  EXPECT_FALSE(stream_functions_are_default());
  set_use_archives(0);
  EXPECT_EQ(get_stream_functions()->idle(0), 7);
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
  EXPECT_EQ(access.read(buffer, 1, sizeof buffer, stream), 20u);
  EXPECT_EQ(std::string(buffer, 20), "not really a picture");
  EXPECT_EQ(access.eof(stream), 0);
  EXPECT_EQ(access.read(buffer, 1, 1, stream), 0u);
  EXPECT_EQ(access.eof(stream), -1);
  EXPECT_EQ(access.seek(stream, -7, 2), 0);
  EXPECT_EQ(access.tell(stream), 13u);
  EXPECT_EQ(access.close(stream), 0);
  EXPECT_EQ(get_file_stream_interface()->tell, access.tell);
  SetLoaderFileAccess(nullptr);
}

}  // namespace
