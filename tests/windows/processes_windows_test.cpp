// Running another program on Windows: its exit code, its standard error
// collected, a program that is not there.
#include <gtest/gtest.h>

#include <string>

#include "platform/processes.h"

TEST(WindowsProcesses, ARunProgramsExitAndErrorsAreItsOwn) {
    std::string errors;
    // Windows' own command interpreter, found on PATH.
    EXPECT_TRUE(PlatformRunProgram("cmd", {"/c", "exit 0"}, true, &errors));
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(PlatformRunProgram("cmd", {"/c", "echo oops 1>&2 & exit 3"}, true, &errors));
    EXPECT_EQ(errors.substr(0, 4), "oops");
    EXPECT_FALSE(PlatformRunProgram("no-such-program-here", {}, true, &errors));
    EXPECT_EQ(errors, "cannot start no-such-program-here");
}
