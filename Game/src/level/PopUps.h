#pragma once

#include <string>

namespace TVZ::tarvel::ui
{
class CBaseWidget;
}

// The "+N" / "-N" pop-ups that fly up when resources or items are given, refunded or taken, as
// path objects and orders ask for them. The level play's pop-up manager implements it.
class IPopUps
{
public:
    // Where a pop-up starts: the field's house point, or the given widget.
    enum EPlace
    {
        AT_HOUSE = 0,
        AT_WIDGET = 2
    };

    virtual ~IPopUps() = default;

    // One pop-up of a resource name or an item id ("inventory:<item>") with a signed amount.
    virtual void ShowResourcePopUp(const std::string& id, int amount, int place, TVZ::tarvel::ui::CBaseWidget* widget) = 0;
};
