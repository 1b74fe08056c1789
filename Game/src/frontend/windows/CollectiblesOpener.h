#pragma once

#include "level/CollectiblesDisplay.h"

// The strategy guide's way to the collectibles window: the kept window (made on the first use),
// put under the guide and shown.
class CCollectiblesOpener : public ICollectiblesDisplay
{
public:
    // The one of the run, which the front end's registration links.
    static CCollectiblesOpener& GetInstance();

    void ShowCollectibles(TVZ::tarvel::ui::CBaseWidget* parent) override;
};
