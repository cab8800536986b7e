/*
 * Checks that the computer, host and network user names are non-empty here.
 */
#include "platform/MachineInfo.h"

#include <gtest/gtest.h>

TEST(MachineInfo, NamesAreKnownOnThisMachine) {
    EXPECT_FALSE(tavio::computerName().isEmpty());
    EXPECT_FALSE(tavio::hostName().isEmpty());
    EXPECT_FALSE(tavio::netUserName().isEmpty());
}
