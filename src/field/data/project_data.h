// The chapter's project data file: 22 fixed blocks back to back.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kProjectFileBytes = 15725280;
