#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Backend, TestsRunHeadless) { EXPECT_EQ(CurrentBackend(), BackendKind::Headless); }
