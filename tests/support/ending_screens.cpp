// Marker images and early ends of the ending screens.
#include "support/ending_screens.h"

#include <functional>
#include <vector>

#include "platform/headless.h"
#include "screens/staff_roll_screen.h"
#include "state/runtime_state.h"
#include "support/image_files.h"

namespace support {

namespace {

// Each marker image has a height of its own, so the height of the picture in a slot tells which
// file was loaded there.
struct Marker {
  const wchar_t* path;
  int height;
};
const Marker kMarkers[] = {
    {L"system_graphic/end_back.png", 3},         {L"system_graphic/title_back.png", 4},
    {L"system_graphic/title_back_chap3.png", 5}, {L"system_graphic/title_back_chap4.png", 6},
    {L"system_graphic/title_back_chap5.png", 7}, {L"system_graphic/staff_chap12.png", 8},
    {L"system_graphic/staff_chap3.png", 9},      {L"system_graphic/badend.png", 10},
};

// Returns -1 for an unknown path, which differs from the 0 that slot_height gives for an empty
// slot.
int marker_height(const std::wstring& path) {
  for (const Marker& m : kMarkers)
    if (path == m.path) return m.height;
  return -1;
}

// A slot past the table's end or with handle 0 reads as height 0.
int slot_height(int slot) {
  if (slot >= static_cast<int>(graph_slots.size()) || graph_slots[slot].handle == 0) return 0;
  return graph_slots[slot].height;
}

}  // namespace

// Each marker is a solid image 4 pixels wide; the wide path is narrowed one character at a time,
// which keeps the path only as long as it is ASCII.
void write_ending_screen_images(const TempDir& dir) {
  for (const Marker& m : kMarkers) {
    const std::wstring path(m.path);
    dir.write(std::string(path.begin(), path.end()),
              png_bytes(PngKind::Rgba, 4, m.height, std::vector<std::uint32_t>(4 * m.height, 0xFF404040)));
  }
}

// Slot 2 holds the plate: the game-over plate means game over, and anything but a staff image
// means no ending ran. Slot 1 then tells the staff roll's mode by comparing it with end_back and
// with the current chapter's background.
std::string ending_screen_in_slots() {
  const int plate = slot_height(2);
  if (plate == marker_height(L"system_graphic/badend.png")) return "game_over_screen";
  if (plate != marker_height(L"system_graphic/staff_chap12.png") &&
      plate != marker_height(L"system_graphic/staff_chap3.png"))
    return "";
  const int back = slot_height(1);
  const int end_back = marker_height(L"system_graphic/end_back.png");
  const int chapter_back = marker_height(staff_roll_background(0, chapter_name));
  // When the chapter's own background is end_back, the two modes cannot be told apart.
  if (chapter_back == end_back) return back == end_back ? "staff_roll_screen(0|1)" : "";
  if (back == chapter_back) return "staff_roll_screen(0)";
  if (back == end_back) return "staff_roll_screen(1)";
  return "";
}

void close_at_next_picture(std::function<void()> at_picture) {
  // Fires at the present after the current count; at_picture is copied into the callback, and the
  // close request is stamped with the time of that present.
  headless::AtPresent(headless::PresentCount() + 1, [at_picture] {
    if (at_picture) at_picture();
    headless::CloseRequestAt(headless::Now());
  });
}

void restart_platform() {
  // The game's slots and off-screen handle are cleared before the platform is reset, so none of
  // them keeps a handle from the old platform.
  for (GraphSlot& g : graph_slots) g = GraphSlot{};
  for (SoundSlot& s : sound_slots) s = SoundSlot{};
  offscreen_handle = 0;
  headless::Reset();
  InitLibrary();
  SetRunWhileInactive(1);
}

}  // namespace support
