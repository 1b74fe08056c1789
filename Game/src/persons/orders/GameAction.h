#pragma once

#include "level/WidgetRef.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"

#include <string>
#include <utility>
#include <vector>

class CBasePathObject;

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}

// One queued order. The order queue shares the record with the performer carrying it out, so
// that the performer can still read it after the order left the queue; path objects hold it weakly.
struct SGameAction
{
    // The object to work on.
    CWidgetRef<CBasePathObject> object;
    // The arrow shown over the object.
    CWidgetRef<TVZ::tarvel::ui::CBaseWidget> arrow;
    // Set once a performer starts towards the object.
    bool taken = false;
    // Point ids of the route checked when the order was queued.
    std::vector<int> route;
    int kind = E_ACTION_TAKE_RESOURCE;
    int performer = E_PERFORMER_WORKER;
    // What the order paid when it was queued; a cancel gives exactly this back.
    std::vector<std::pair<std::string, int>> paid;
    // The queue that fades the arrow in; null once the fade-in has finished.
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> arrowQueue;
};
