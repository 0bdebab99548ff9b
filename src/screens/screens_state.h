// The screens' shared globals.
#pragma once

#include <cstdint>
