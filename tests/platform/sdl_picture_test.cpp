// The SDL picture path on a real window under a virtual X server: a known
// picture presented by tools/show_picture appears in the window, stretched by
// the renderer into the kept-aspect rectangle with bars of the clear colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/scoped_backend.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace {

using namespace std::chrono_literals;

std::string tool_path() { return NIGHTMOTH_SHOW_PICTURE; }

// A window pixel: exactly `colour`, or, with `other` set, a mix of the two (every
// channel between theirs and the pixel equal to neither), as a smooth filter
// gives where two colours of the picture meet.
struct Probe {
  int x, y;
  std::uint32_t colour;
  std::uint32_t other = 0;
};

bool shows(std::uint32_t px, const Probe& p) {
  if (p.other == 0) return px == p.colour;
  if (px == p.colour || px == p.other) return false;
  for (int shift = 0; shift < 24; shift += 8) {
    const auto c = (px >> shift) & 255, a = (p.colour >> shift) & 255, b = (p.other >> shift) & 255;
    if (c < std::min(a, b) || c > std::max(a, b)) return false;
  }
  return true;
}

constexpr std::uint32_t kBar = 0xFF101010u, kRed = 0xFFC80000u, kGreen = 0xFF00C800u,
                        kBlue = 0xFF0000C8u, kGrey = 0xFFC8C8C8u, kWhite = 0xFFFFFFFFu;

}  // namespace

TEST(SdlPicture, PresentedPictureShowsInTheWindowScaledWithBars) {
  if (!support::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(support::on_path("xdotool") && support::on_path("import"))
      << "xdotool and ImageMagick are needed with Xvfb";
  ASSERT_EQ(access(tool_path().c_str(), X_OK), 0) << tool_path();
  support::TempDir dir;
  const std::string log = dir.path() + "/run.log";
  std::unique_ptr<support::ChildProcess> server;
  const std::string display = support::start_virtual_display(&server, 1280, 1024, log);
  ASSERT_FALSE(display.empty());

  struct Case {
    int width, height, filter, mark;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Wider than 4:3: the picture at x 120..840, scaled 1.125 times.
      {960, 540, 0, 0,
       {{0, 0, kBar}, {119, 260, kBar}, {120, 260, kRed}, {120, 270, kBlue}, {120, 0, kRed}, {300, 135, kRed},
        {660, 135, kGreen}, {300, 405, kBlue}, {660, 405, kGrey}, {839, 539, kGrey},
        {840, 539, kBar}, {959, 539, kBar}}},
      // Taller than 4:3: bars above and below (y 100..700), with the smooth filter,
      // which mixes the colours where the quarters meet (rows 399 and 400, columns
      // 399 and 400); edges against the bars stay sharp.
      {800, 800, 2, 0,
       {{400, 0, kBar}, {400, 99, kBar}, {200, 250, kRed}, {600, 250, kGreen}, {200, 550, kBlue},
        {600, 550, kGrey}, {400, 700, kBar}, {0, 799, kBar}, {200, 100, kRed}, {200, 699, kBlue},
        {200, 399, kRed, kBlue}, {200, 400, kBlue, kRed}, {399, 250, kRed, kGreen},
        {400, 250, kGreen, kRed}}},
      // The same window with the nearest filter: the quarters meet sharply.
      {800, 800, 0, 0,
       {{200, 399, kRed}, {200, 400, kBlue}, {399, 250, kRed}, {400, 250, kGreen}}},
      // Something else drawn on the back buffer: the frame is shown from software.
      {960, 540, 0, 1,
       {{0, 0, kWhite}, {9, 9, kWhite}, {10, 10, kBar}, {119, 260, kBar}, {120, 260, kRed},
        {120, 270, kBlue}, {660, 135, kGreen}, {660, 405, kGrey}, {840, 539, kBar}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mark " +
                 std::to_string(c.mark));
    // The tool shows the picture for longer than the check waits; it is ended with
    // the case.
    support::ChildProcess tool({tool_path(), std::to_string(c.width), std::to_string(c.height),
                                std::to_string((2 * support::kRealWindowPatience).count()),
                                std::to_string(c.filter), std::to_string(c.mark)},
                               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                "XDG_RUNTIME_DIR=" + dir.path()},
                               log);
    std::vector<unsigned long> windows;
    std::vector<std::uint32_t> px, previous;
    int w = 0, h = 0;
    bool matched = false;
    const auto deadline = std::chrono::steady_clock::now() + support::kRealWindowPatience;
    // Capture until the window shows the picture (the first frames may not be up
    // yet), or until it shows the same drawn picture (more than one colour) twice
    // in a row: the tool draws the same every frame, so that is what it shows.
    while (!matched && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
      if (windows.empty()) windows = support::find_windows(display, "^Nightmoth picture check$");
      if (windows.empty()) continue;
      px = support::capture_window(display, windows.front(), &w, &h);
      // A window that cannot be captured may be the previous case's, not yet gone
      // from the server: look again.
      if (px.empty()) windows.clear();
      if (px.empty() || w != c.width || h != c.height) continue;
      matched = true;
      for (const Probe& p : c.probes)
        if (!shows(px[static_cast<std::size_t>(p.y) * w + p.x], p)) matched = false;
      const bool drawn = std::adjacent_find(px.begin(), px.end(), std::not_equal_to<>()) != px.end();
      if (!matched && drawn && px == previous) break;
      previous = px;
    }
    ASSERT_FALSE(windows.empty()) << "no window";
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(shows(px[static_cast<std::size_t>(p.y) * w + p.x], p))
          << "at " << p.x << "," << p.y << ": " << std::hex << px[static_cast<std::size_t>(p.y) * w + p.x];
  }
}

TEST(SdlPicture, DisplayModesComeFromTheDisplayBeforeStart) {
  if (!support::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  support::TempDir dir;
  std::unique_ptr<support::ChildProcess> server;
  const std::string display =
      support::start_virtual_display(&server, 1280, 1024, dir.path() + "/run.log");
  ASSERT_FALSE(display.empty());
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // Ends before the server: SDL closes its connection while the display still answers.
  support::ScopedBackend sdl(BackendKind::Sdl, true);
  const int n = GetDisplayModeCount();
  ASSERT_GE(n, 1);
  bool screen_listed = false;
  for (int i = 0; i < n; ++i) {
    const DisplayMode m = GetDisplayModeEntry(i);
    EXPECT_EQ(m.color_bits, 32);
    if (m.width == 1280 && m.height == 1024) screen_listed = true;
  }
  EXPECT_TRUE(screen_listed);
  EXPECT_EQ(GetDisplayModeEntry(n).width, 0);
}
