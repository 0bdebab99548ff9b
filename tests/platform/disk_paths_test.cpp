// Game paths on the host: case-blind lookup, the drive form of the working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/internal.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

std::string host_cwd() { return std::filesystem::current_path().string(); }

// Turns a host path into the form the layer shows, with "C:" in front and every slash made a
// backslash, so "/tmp/x" becomes "C:\tmp\x".
std::wstring drive_form_of(const std::string& host) {
  std::wstring out = L"C:";
  for (char c : host) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return out;
}

TEST(ResolveHostPath, FindsEachComponentWithoutRegardToCase) {
  support::TempDir dir;
  dir.write("Data/Sub/File.TXT", "x");
  struct Case {
    const wchar_t* game;
    const char* host;
  } cases[] = {
      {L"Data/Sub/File.TXT", "Data/Sub/File.TXT"},
      {L"data\\sub\\file.txt", "Data/Sub/File.TXT"},
      {L"DATA/SUB\\FILE.TXT", "Data/Sub/File.TXT"},
      {L".\\data\\\\sub/./file.txt", "Data/Sub/File.TXT"},
      {L"data/sub/NEW.txt", "Data/Sub/NEW.txt"},      // missing: kept as given
      {L"data/Missing/more/x", "Data/Missing/more/x"},
      {L"data/sub/../SUB/file.txt", "Data/Sub/../Sub/File.TXT"},
      {L"", "."},
  };
  // Each game path resolves one component at a time. Separators of either kind, doubled ones and
  // "." are dropped. A component that doesn't exist is kept as given, along with all that follow
  // it. ".." is kept literally, and an empty path gives ".".
  for (const auto& c : cases) EXPECT_EQ(ResolveHostPath(c.game), c.host) << std::wstring(c.game).size();
}

TEST(ResolveHostPath, ChoosesOneSpellingStablyWhenSeveralExist) {
  support::TempDir dir;
  dir.write("abc.dat", "lower");
  dir.write("ABC.dat", "upper");
  dir.write("Abc.dat", "mixed");
  EXPECT_EQ(ResolveHostPath(L"abc.dat"), "abc.dat");   // the exact spelling wins
  EXPECT_EQ(ResolveHostPath(L"Abc.dat"), "Abc.dat");
  // The exact spelling is used when it exists; otherwise the byte-wise smallest match wins, and
  // ABC.dat sorts before Abc.dat and abc.dat.
  EXPECT_EQ(ResolveHostPath(L"aBC.DAT"), "ABC.dat");   // else the byte-wise smallest
  EXPECT_EQ(ResolveHostPath(L"aBC.DAT"), "ABC.dat");
}

// Each lookup sees the folder as it is at that moment, so names made, removed or respelled between
// lookups show up at once.
TEST(ResolveHostPath, SeesNamesMadeJustBeforeTheLookup) {
  support::TempDir dir;
  dir.write("first.txt", "1");
  EXPECT_EQ(ResolveHostPath(L"FIRST.TXT"), "first.txt");
  EXPECT_EQ(ResolveHostPath(L"SECOND.TXT"), "SECOND.TXT");
  dir.write("second.txt", "2");
  EXPECT_EQ(ResolveHostPath(L"SECOND.TXT"), "second.txt");
  std::filesystem::remove(dir.path() + "/second.txt");
  dir.write("Second.txt", "3");
  EXPECT_EQ(ResolveHostPath(L"SECOND.TXT"), "Second.txt");
}

TEST(ResolveHostPath, DriveAndRootFormsStartAtTheHostRoot) {
  support::TempDir dir;
  dir.write("Folder/a.txt", "x");
  std::string cwd = host_cwd();
  std::wstring upper;
  // The same path with its drive form folded to upper case must resolve the same way.
  for (wchar_t c : drive_form_of(cwd)) upper += plat_internal::fold_case(c);
  EXPECT_EQ(ResolveHostPath(drive_form_of(cwd) + L"\\folder\\A.TXT"), cwd + "/Folder/a.txt");
  EXPECT_EQ(ResolveHostPath(upper + L"\\FOLDER\\A.TXT"), cwd + "/Folder/a.txt");
  // Any drive letter followed by a bare separator means the host root.
  EXPECT_EQ(ResolveHostPath(L"d:/"), "/");
  // Dropping "C:\" and putting a single backslash in front gives a root-based path that resolves
  // back to the working folder.
  EXPECT_EQ(ResolveHostPath(std::wstring(L"\\") + drive_form_of(cwd).substr(3)), cwd);
  // A drive with no separator after it is relative to the working folder.
  EXPECT_EQ(ResolveHostPath(L"C:folder\\a.txt"), "Folder/a.txt");   // drive-relative
}

TEST(CurrentDirectory, ShowsTheWorkingFolderInDriveFormAndRoundTrips) {
  support::TempDir dir;
  dir.write("Inner/Deeper/f.txt", "x");
  std::string cwd = host_cwd();
  // The working folder is shown in drive form and resolves back to the host path.
  EXPECT_EQ(GetCurrentDirectoryW(), drive_form_of(cwd));
  EXPECT_EQ(ResolveHostPath(GetCurrentDirectoryW()), cwd);

  wchar_t buffer[256];
  EXPECT_EQ(QueryCurrentDirectory(buffer), 0);
  EXPECT_EQ(std::wstring(buffer), drive_form_of(cwd));

  EXPECT_TRUE(SetCurrentDirectoryW(L"INNER\\deeper"));
  EXPECT_EQ(host_cwd(), cwd + "/Inner/Deeper");
  EXPECT_EQ(GetCurrentDirectoryW(), drive_form_of(cwd) + L"\\Inner\\Deeper");
  // Changing back by the drive form works, and a missing folder fails without moving the working
  // folder.
  EXPECT_EQ(ChangeCurrentDirectory(drive_form_of(cwd).c_str()), 0);
  EXPECT_EQ(host_cwd(), cwd);
  EXPECT_FALSE(SetCurrentDirectoryW(L"no_such_folder"));
  EXPECT_EQ(ChangeCurrentDirectory(L"no_such_folder"), -1);
  EXPECT_EQ(host_cwd(), cwd);
}

TEST(CurrentDirectory, LongFolderIsCutToTheBuffer) {
  support::TempDir dir;
  std::string deep(200, 'd');
  dir.write(deep + "/" + deep + "/f", "x");
  ASSERT_TRUE(SetCurrentDirectoryW((plat_internal::from_utf8(deep) + L"/" + plat_internal::from_utf8(deep)).c_str()));
  wchar_t buffer[256];
  EXPECT_EQ(QueryCurrentDirectory(buffer), 0);
  // The 400-odd character path is cut to 255 characters, which leaves room for the terminator in
  // the 256-slot buffer.
  EXPECT_EQ(std::wstring(buffer).size(), 255u);
  EXPECT_EQ(std::wstring(buffer), GetCurrentDirectoryW().substr(0, 255));
}

TEST(HostNames, NamesThatAreNotUtf8SurviveTheTripThroughWideText) {
  std::string names[] = {"plain", "\xE3\x81\x82.png", "\x82\xA0.png", "bad\xFF\xC0", ""};
  // Bytes that aren't valid UTF-8 come back unchanged after the trip through wide text, and so
  // does the empty name.
  for (const auto& n : names) EXPECT_EQ(plat_internal::to_utf8(plat_internal::from_utf8(n)), n);
  EXPECT_EQ(plat_internal::from_utf8("\xE3\x81\x82"), L"\u3042");
}

}  // namespace
