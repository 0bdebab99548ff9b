// Runs event-script pages frame by frame for the tests and the fuzz target: the
// map's script file is written in the working folder, read as the game reads it,
// and the interpreter is called once per frame with scripted keys while the
// headless back end's clock moves on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/field_data_builders.h"

namespace support {

// The input of one frame.  accept is a press this frame (and so held too).
struct Keys {
  bool accept = false;
  bool accept_held = false;
  bool cancel = false;         // held
  int direction = 0;           // held direction bits
};

// Writes "<chapter_name>/SCRIPT_MAP0.dat" in the working folder from the blocks and
// reads it into script_map_lines.
void use_script_file(const std::vector<ScriptBlock>& blocks);
// Starts a page as an event trigger does: loads it and sets event_running.
void start_page(int event, int page);
// One frame: input_state from keys, run_event_script while an event runs, then
// one frame (16 ms) on the virtual clock.
void script_frame(const Keys& keys = {});
// One frame of the field as the main loop runs it, without its screens: input
// from keys, the player's step (while no page runs), the events' moves, the
// running page, the camera and the field pass (the chaser with it), then one
// frame on the virtual clock.
void field_frame(const Keys& keys = {});
// Runs frames with the same keys until done() holds after a frame; returns the
// number of frames run, or max_frames + 1 when it never held.
int frames_until(const std::function<bool()>& done, int max_frames, const Keys& keys = {});

}  // namespace support
