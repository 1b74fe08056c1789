#pragma once

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The collectibles window of the front end, as the strategy guide asks for it: made once and
// kept, then shown over a parent. The front end sets it (CGameServices::SetCollectibles).
class ICollectiblesDisplay
{
public:
    virtual ~ICollectiblesDisplay() = default;

    // Puts the kept collectibles window (made on first use) under the parent and shows it.
    virtual void ShowCollectibles(TVZ::tarvel::ui::CBaseWidget* parent) = 0;
};
