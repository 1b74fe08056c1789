#pragma once

#include <string>

// Numbers in the pieces of list attributes ("10,0,5", "x,y;x,y"), the same whatever the locale:
// the whole piece, white space around it aside, must be the number. False (and value left as
// it was) when it is not.
bool ParseDataInt(const std::string& piece, int& value);
bool ParseDataFloat(const std::string& piece, float& value);
