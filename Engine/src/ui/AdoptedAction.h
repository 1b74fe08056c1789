#pragma once

#include <memory>

namespace TVZ::tarvel::helpers
{
class CBaseAction;
}

namespace TVZ::tarvel::ui
{
// Takes ownership of an action handed to a widget (a frame's script callback, a clip's end
// action). Handing the same action to several widgets, or twice to one, shares it: it is deleted
// once, when the last holder lets it go. Main thread only.
std::shared_ptr<helpers::CBaseAction> AdoptAction(helpers::CBaseAction* action);
} // namespace TVZ::tarvel::ui
