// Entry points whose bodies are not written yet report their calls here (the
// name, with the argument in brackets when there is one), so that a test can
// follow a frame's steps and act in their place.
#pragma once

#include <functional>
#include <string>

extern std::function<void(const std::string& call)> stand_in_hook;
void stand_in_called(const char* name);
void stand_in_called(const char* name, int argument);
