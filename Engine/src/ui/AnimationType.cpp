/*
 * Turns a play mode's name into its enum value by exact, case-sensitive comparison, so "Ping_Pong"
 * or an empty name gives -1 and not a mode.
 */
#include "ui/AnimationType.h"

namespace TVZ::tarvel::ui
{
int ParseAnimationType(const std::string& name)
{
    if (name == "forward_once")
        return AnimationType_ForwardOnce;
    if (name == "backward_once")
        return AnimationType_BackwardOnce;
    if (name == "forward_loop")
        return AnimationType_ForwardLoop;
    if (name == "backward_loop")
        return AnimationType_BackwardLoop;
    if (name == "ping_pong")
        return AnimationType_PingPong;
    return AnimationType_Unknown;
}
} // namespace TVZ::tarvel::ui
