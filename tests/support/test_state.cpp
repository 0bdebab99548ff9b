#include "support/test_state.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "archive/archive_state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/field_state.h"
#include "state/runtime_state.h"
#include "state/screens_state.h"
#include "support/play_state.h"

extern char** environ;

namespace support {

namespace {

std::string start_folder;
std::map<std::string, std::string> start_environment;
bool remembered = false;

std::map<std::string, std::string> current_environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (!equals) continue;
    variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)), std::string(equals + 1));
  }
  return variables;
}

void restore_environment() {
  for (const auto& [name, value] : current_environment())
    if (!start_environment.count(name)) unsetenv(name.c_str());
  const std::map<std::string, std::string> now = current_environment();
  for (const auto& [name, value] : start_environment) {
    const auto found = now.find(name);
    if (found == now.end() || found->second != value) setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace

void remember_start_state() {
  char buffer[4096];
  start_folder = getcwd(buffer, sizeof buffer) ? buffer : "";
  start_environment = current_environment();
  remember_program_start_play_state();
  remembered = true;
}

void reset_test_state() {
  if (remembered) {
    if (!start_folder.empty() && chdir(start_folder.c_str()) != 0) std::abort();
    restore_environment();
  }
  // The reset also lets go of whatever SDL started (window, device, subsystems).
  SelectBackend(BackendKind::Headless);
  headless::Reset();
  SetLoaderFileAccess(nullptr);
  crt_srand(1);
  reset_archive_state();
  reset_runtime_state();
  reset_field_state();
  reset_screens_state();
  // The play state from the copy taken at the program's start, not from the
  // resets: a chapter start's reset is what some tests compare with it.
  restore_program_start_play_state();
}

}  // namespace support
