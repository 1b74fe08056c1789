#pragma once

#include <string>

// One trophy's state in a profile (also an entry of the queue of trophy notices).
struct STrophyProgress
{
    std::string id;
    int need = 0;  // the goal
    int count = 0; // progress so far
    bool done = false;
    bool gv = false; // the larger edition's mark; only the trophy list fills it

    bool operator==(const STrophyProgress& other) const = default;
};
