// The report of calls to stand-in entry points.
#include "runtime/stand_in_calls.h"

std::function<void(const std::string& call)> stand_in_hook;

void stand_in_called(const char* name) {
  if (stand_in_hook) stand_in_hook(name);
}

void stand_in_called(const char* name, int argument) {
  if (stand_in_hook) stand_in_hook(std::string(name) + "(" + std::to_string(argument) + ")");
}
