#pragma once

#include <string>
#include <vector>

namespace TVZ::platform
{
// Starts a program (looked up in PATH) with this argument vector, never through a shell, and
// waits for it. Its exit code, or -1 when it could not be started or did not end normally.
// Quiet sends its standard output and error to /dev/null.
int RunProgram(const std::vector<std::string>& argv, bool quiet = false);

// The user's home folder ($HOME, else the password database); empty when unknown.
std::string GetHomeFolder();

// The running executable's full file name.
std::string GetExecutableFile();
} // namespace TVZ::platform
