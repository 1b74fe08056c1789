#pragma once

namespace TVZ
{
// True while a debugger traces this process.
bool IsDebuggerAttached();
} // namespace TVZ
