#pragma once

#include "helpers/BaseAction.h"

namespace TVZ::tarvel::helpers
{
// Waits: the queue stays on it until its slot timer reaches the duration.
class CSleepAction : public CBaseAction
{
public:
    explicit CSleepAction(float duration);
};
} // namespace TVZ::tarvel::helpers
