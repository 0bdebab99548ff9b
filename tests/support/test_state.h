// Everything a test may change in the process, put back as it was when the test
// program started: the test executable runs every test in one process as well as
// one test per process.
#pragma once

namespace support {

// Notes the working folder, the environment and the play state as they are now
// (the test program's start, before any test); reset_test_state puts them back.
void remember_start_state();
// Headless back end afresh, the archive layer, the platform's loader access and
// random seed, every shared state block (the play state from the copy taken at the
// program's start), the stand-in hook, the working folder and the environment.
void reset_test_state();

}  // namespace support
