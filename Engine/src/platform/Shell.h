#pragma once

#include <string>

namespace TVZ
{
// True for an http or https link without spaces or control characters.
bool IsWebLink(const std::string& link);

// Opens a web link in the user's browser with xdg-open, started with an argument vector
// (never through a shell). Anything but an http or https link is refused with an error line.
bool OpenLink(const std::string& link);
} // namespace TVZ
