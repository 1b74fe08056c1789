#include "platform/Process.h"

#include <fstream>
#include <string>
#include <unistd.h>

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

unsigned long long GetWorkingSetBytes()
{
    // The second number of /proc/self/statm: resident pages.
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return resident * static_cast<unsigned long long>(page > 0 ? page : 4096);
}
} // namespace TVZ
