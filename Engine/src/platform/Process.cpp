#include "platform/Process.h"

#include <fstream>
#include <string>

namespace TVZ
{
bool IsDebuggerAttached()
{
    // A debugger shows in /proc as the tracer of the process.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("TracerPid:", 0) == 0)
            return line.find_first_not_of(" \t0", 10) != std::string::npos;
    }
    return false;
}
} // namespace TVZ
