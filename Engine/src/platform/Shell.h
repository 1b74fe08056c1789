#pragma once

#include <string>
#include <vector>

namespace TVZ
{
// True for an http or https link without spaces or control characters.
bool IsWebLink(const std::string& link);

// Opens a web link in the user's browser with xdg-open, started with an argument vector
// (never through a shell). Anything but an http or https link is refused with an error line.
bool OpenLink(const std::string& link);
// Starts a program (the first word, looked up in PATH) with the other words as its arguments,
// never through a shell, and waits for it to end. Returns the program's exit status, or -1 (with
// an error line) when it could not be started or did not end normally.
int RunAndWait(const std::vector<std::string>& command);
} // namespace TVZ
