#pragma once

#include <string>

namespace TVZ::tarvel::ui
{
// Play modes of sprite animations and clips.
enum EAnimationType
{
    AnimationType_ForwardOnce = 0,
    AnimationType_BackwardOnce = 1,
    AnimationType_ForwardLoop = 2,
    AnimationType_BackwardLoop = 3,
    AnimationType_PingPong = 4,
    // Any other name of a layout: the animation never advances.
    AnimationType_Unknown = -1
};

// "forward_once", "backward_once", "forward_loop", "backward_loop", "ping_pong"; anything else
// gives AnimationType_Unknown.
int ParseAnimationType(const std::string& name);
} // namespace TVZ::tarvel::ui
