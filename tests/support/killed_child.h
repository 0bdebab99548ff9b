// A child process ended in the middle of its work, for tests of saves cut short:
// the child runs `work` (over and over, as the caller writes it) and is killed
// `delay_us` microseconds after it has started.
#pragma once

#include <functional>

namespace support {

// False when the child could not be started or waited for.
bool kill_child_during(const std::function<void()>& work, unsigned delay_us);

}  // namespace support
