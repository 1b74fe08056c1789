#pragma once

#include "level/PopUps.h"
#include "level/WidgetRef.h"

#include <map>
#include <string>

namespace TVZ::tarvel::helpers
{
class CActionQueue;
}

// The "+N" / "-N" pop-ups that fly up from a path object, or from the workers' house, when
// resources or items are given, refunded or taken. The pop-ups of one source start 0.5 s apart.
// One per level.
class CPopUpManager : public IPopUps
{
public:
    // The gap between two pop-ups of one source.
    static constexpr float DELAY_STEP = 0.5f;

    // The font from "pop_up_font".
    CPopUpManager();

    // One pop-up of a resource name or an item id ("inventory:<item>") with a signed amount,
    // added to the current game scene. With place AT_HOUSE (0) it starts at the house point (and
    // the field's selected object is selected again); with any other place at the widget.
    void ShowResourcePopUp(const std::string& id, int amount, int place, TVZ::tarvel::ui::CBaseWidget* widget) override;
    // Counts every source's delay down by dt, stopping at 0.
    void Update(float dt);

    // The seconds until the source's next pop-up may start (0 for a source without pop-ups).
    float GetDelay(const TVZ::tarvel::ui::CBaseWidget* source) const;
    // The action queue of the latest pop-up (null once it is gone).
    TVZ::tarvel::helpers::CActionQueue* GetLastQueue() const;
    // The picture of a pop-up: "images/hud/tools/<name>_big.png", the name of an item without
    // its prefix.
    static std::string GetIconPath(const std::string& id);

private:
    CWidgetRef<TVZ::tarvel::helpers::CActionQueue> m_LastQueue;
    std::map<const TVZ::tarvel::ui::CBaseWidget*, float> m_Delays;
    std::string m_Font;
};
