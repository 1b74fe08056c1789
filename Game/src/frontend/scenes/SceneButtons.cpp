/*
 * Finds a scene's direct child button by tag and gives it a click handler that runs the action.
 */
#include "frontend/scenes/SceneButtons.h"

#include "ui/ButtonWidget.h"

using namespace TVZ::tarvel::ui;

bool CSceneButtons::Bind(CBaseWidget& scene, int tag, std::function<void()> action)
{
    auto* button = dynamic_cast<CButtonWidget*>(scene.GetChildByTag(tag, false));
    if (!button)
        return false;
    // The life token is tested before the action, which may use the scene.
    button->m_ClickHandler = [action = std::move(action), life = scene.GetLifeToken()](CButtonWidget*,
                                                                                        CButtonWidget_EventType event) {
        if (!life.expired() && event == ButtonEvent_Clicked)
            action();
    };
    return true;
}
