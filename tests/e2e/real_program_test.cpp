// The real program, started as a player starts it (the `nightmoth` executable in
// a data folder, no arguments) on a virtual X server of its own, played with keys
// sent through X from its start to the first map: each picture on the way must look
// like the same opening played headless in this process.  Its sound device cannot
// open there, which it says once on its error output, keeping the sound library's
// own complaints and the game's debug lines off it; and a close request ends it
// normally, at the frame the request came in, on the title as on the game-over
// screen.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "e2e/real_program.h"
#include "e2e/sample_game.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;

// Per picture: the program starts, and plays its frames, several times slower
// built with the sanitizers, and slower still on a busy machine.
constexpr auto kPatience = support::kRealWindowPatience;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RealProgram, PlaysFromTheTitleToTheFirstMapWithKeysSentThroughX) {
  if (!support::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  for (const char* tool : {"xdotool", "import"}) ASSERT_TRUE(support::on_path(tool)) << tool << " is needed with Xvfb";

  e2e::OpeningPictures pictures;
  {
    e2e::SampleFolder headless;
    ASSERT_TRUE(e2e::play_opening(&pictures));
  }
  // Each picture is told apart from the one before it, so a match means the
  // program has got there.
  EXPECT_FALSE(e2e::looks_like(pictures.prompt.shot, pictures.menu));
  EXPECT_FALSE(e2e::looks_like(pictures.menu.shot, pictures.first_map));

  support::TempDir scratch;  // logs and the program's runtime folder
  std::unique_ptr<support::ChildProcess> server;
  const std::string display = support::start_virtual_display(&server, 1024, 768, scratch.path() + "/xvfb.log");
  ASSERT_FALSE(display.empty()) << scratch.read("xvfb.log");
  e2e::SampleFolder folder;
  e2e::RealGame game(display, scratch.path(), /*probe=*/true);

  std::string failure;
  EXPECT_TRUE(e2e::drive_to_first_map(game, pictures, kPatience, &failure)) << failure << game.output();
  EXPECT_TRUE(folder.dir().exists("nightmoth.ini"));

  // The present probe saw the program's frames, each after the one before.
  const std::vector<std::int64_t> presents = game.presents();
  ASSERT_FALSE(presents.empty()) << game.output();
  EXPECT_GT(presents.front(), game.spawned_ns());
  EXPECT_TRUE(std::is_sorted(presents.begin(), presents.end()));

  int status = -1;
  ASSERT_TRUE(game.close(kPatience, &status)) << game.output();
  ASSERT_TRUE(WIFEXITED(status)) << status << game.output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.output();

  const std::vector<std::string> lines = lines_of(game.output());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "No sound device: the game runs silent."), 1) << game.output();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("ALSA lib"); }),
            0)
      << game.output();
  // A new game finds no read-page file yet; that is said only to a developer
  // who asks for the debug lines.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("Could not open file") != std::string::npos; }),
            0)
      << game.output();
}

// Every frame loop presents, runs the store callbacks and then checks for a close;
// presenting, and the wait between frames, handle the window's events.  Once the
// close request has reached the X server (so the program's connection holds it),
// the program presents at most the frame it is making then and ends at that frame's
// check.  Counted by the present probe, not timed: a slow machine changes nothing.
constexpr long kMostPresentsAfterClose = 1;

// Closed on the title, and on the game-over screen (reached through "New Game" in a
// sample folder whose first page begins with the bad end), the program ends as soon
// on the one as on the other.
TEST(RealProgram, ACloseRequestEndsItWithinAFrameOnTheTitleAndOnTheGameOverScreen) {
  if (!support::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  for (const char* tool : {"xdotool", "import"}) ASSERT_TRUE(support::on_path(tool)) << tool << " is needed with Xvfb";

  e2e::OpeningPictures pictures;
  {
    e2e::SampleFolder headless;
    ASSERT_TRUE(e2e::play_opening(&pictures));
  }
  e2e::Reference game_over;
  {
    e2e::SampleFolder headless;
    headless.restart_program();  // after the opening played above
    ASSERT_TRUE(e2e::begin_with_the_bad_end(headless));
    ASSERT_TRUE(e2e::play_to_the_game_over(&game_over));
  }
  EXPECT_FALSE(e2e::looks_like(pictures.prompt.shot, game_over));
  EXPECT_FALSE(e2e::looks_like(pictures.menu.shot, game_over));

  support::TempDir scratch;  // logs and the programs' runtime folders
  std::unique_ptr<support::ChildProcess> server;
  const std::string display = support::start_virtual_display(&server, 1024, 768, scratch.path() + "/xvfb.log");
  ASSERT_FALSE(display.empty()) << scratch.read("xvfb.log");

  const struct {
    const char* screen;
    bool bad_end;
  } cases[] = {{"title", false}, {"game_over", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    e2e::SampleFolder folder;
    if (c.bad_end) {
      ASSERT_TRUE(e2e::begin_with_the_bad_end(folder));
    }
    e2e::RealGame game(display, scratch.path() + "/" + c.screen, /*probe=*/true);
    std::string failure;
    if (c.bad_end) {
      ASSERT_TRUE(e2e::drive_to_new_game(game, pictures, kPatience, &failure) &&
                  e2e::reach(game, game_over, kPatience, &failure))
          << failure << game.output();
    } else {
      ASSERT_TRUE(game.wait_window(kPatience)) << game.output();
      ASSERT_TRUE(e2e::reach(game, pictures.prompt, kPatience, &failure)) << failure << game.output();
    }

    int status = -1;
    ASSERT_TRUE(game.close(kPatience, &status)) << game.output();
    ASSERT_TRUE(WIFEXITED(status)) << status << game.output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << game.output();
    const std::vector<std::int64_t> presents = game.presents();
    ASSERT_LT(presents.size(), e2e::kProbeLoggedPresents) << "the probe stopped logging before the close";
    const long after_close = std::count_if(presents.begin(), presents.end(),
                                           [&](std::int64_t t) { return t > game.close_sent_ns(); });
    EXPECT_LE(after_close, kMostPresentsAfterClose)
        << "pictures presented after the close request reached the X server, on the " << c.screen;
  }
}

}  // namespace
