#pragma once

// A test run in a program of its own: the program object, the scenes manager and the persons
// pool are made once per process, so each shipped level is played in a child of the test run.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

inline void ExpectPassedInChild(const std::string& test)
{
    const std::string log =
        (std::filesystem::temp_directory_path() / ("tvz_child_" + std::to_string(getpid()) + ".txt")).string();
    const int code = RunTestInChild(test, {}, log);
    const std::string output = ReadText(log);
    std::filesystem::remove(log);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
