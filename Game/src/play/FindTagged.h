#pragma once

#include "ui/BaseWidget.h"

// The first widget of a type with a tag below a widget, depth first (the children, then those
// waiting to be added). A widget of another type with the same tag is passed over, so the
// persons' looks and the level's own parts never hide a part of the HUD.
template <class T>
T* FindTagged(const TVZ::tarvel::ui::CBaseWidget& root, int tag)
{
    const auto search = [tag](const auto& widgets) -> T* {
        for (TVZ::tarvel::ui::CBaseWidget* child : widgets)
        {
            if (T* typed = child->GetTag() == tag ? dynamic_cast<T*>(child) : nullptr)
                return typed;
            if (T* below = FindTagged<T>(*child, tag))
                return below;
        }
        return nullptr;
    };
    if (T* found = search(root.GetChildren()))
        return found;
    return search(root.GetPendingAdds());
}
