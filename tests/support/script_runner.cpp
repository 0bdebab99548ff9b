// Frame-by-frame runs of event-script pages.
#include "support/script_runner.h"

#include <filesystem>
#include <fstream>

#include "field/field.h"
#include "platform/headless.h"
#include "runtime/text.h"
#include "state/field_state.h"
#include "state/runtime_state.h"

namespace support {

void use_script_file(const std::vector<ScriptBlock>& blocks) {
  const std::filesystem::path folder = std::filesystem::path(to_sjis_temp(chapter_name.c_str()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "SCRIPT_MAP0.dat", std::ios::binary | std::ios::trunc);
    out << script_map_file(blocks);
  }
  script_map_lines.clear();
  read_text_lines(chapter_name + L"/SCRIPT_MAP0.dat", script_map_lines);
}

void start_page(int event, int page) {
  // The arguments go page first, then event.
  load_event_page_script(page, event);
  event_running = 1;
}

namespace {

void set_keys(const Keys& keys) {
  input_state.accept_pressed = keys.accept ? 1 : 0;
  // A press also counts as held, so accept alone sets both fields.
  input_state.accept_held = (keys.accept || keys.accept_held) ? 1 : 0;
  input_state.cancel_held = keys.cancel ? 1 : 0;
  input_state.direction_bits = keys.direction;
}

}  // namespace

void script_frame(const Keys& keys) {
  set_keys(keys);
  // The interpreter runs only while event_running is 1, but the clock moves on either way.
  if (event_running == 1) run_event_script();
  headless::Advance(16);
}

void field_frame(const Keys& keys) {
  set_keys(keys);
  // The player steps before the events move and the page runs, and only while event_running is 0.
  if (event_running == 0) update_player_movement();
  update_event_movement();
  if (event_running == 1) run_event_script();
  update_camera();
  draw_field();
  headless::Advance(16);
}

int frames_until(const std::function<bool()>& done, int max_frames, const Keys& keys) {
  // done is checked after each frame, so a condition that is already true still costs one frame
  // and returns 1.
  for (int frame = 1; frame <= max_frames; ++frame) {
    script_frame(keys);
    if (done()) return frame;
  }
  return max_frames + 1;
}

}  // namespace support
