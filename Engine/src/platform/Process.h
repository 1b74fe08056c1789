#pragma once

namespace TVZ
{
// True while a debugger traces this process.
bool IsDebuggerAttached();

// The process's resident memory in bytes (0 when unknown).
unsigned long long GetWorkingSetBytes();
} // namespace TVZ
