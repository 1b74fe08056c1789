#include "helpers/SleepAction.h"

#include <cmath>

namespace TVZ::tarvel::helpers
{
CSleepAction::CSleepAction(float duration)
{
    // A NaN wait would hold its queue forever.
    if (std::isnan(duration))
        duration = 0.0f;
    m_Duration = duration;
    m_TimeSlot = duration;
    m_TimeSlotGiven = duration;
}
} // namespace TVZ::tarvel::helpers
