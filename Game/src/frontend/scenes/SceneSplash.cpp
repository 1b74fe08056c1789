/*
 * Collects the logo files that exist, adds them to the scene fully transparent, and builds one
 * action queue that shows, holds and hides each in turn. The queue's last action calls Finish,
 * which changes the scene. A mouse release that the base class leaves unhandled skips within that
 * same queue, so hurrying the logos keeps their order.
 */
#include "frontend/scenes/SceneSplash.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameServices.h"
#include "managers/ScenesManager.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <string>

using namespace TVZ::tarvel;
using ui::ReturnCodes;

void CSceneSplash::Init()
{
    RemoveAllChildren();
    // ShowLogos appends to this list, so without the clear a second Init would queue fades for the
    // logos of the round before.
    m_Logos.clear();
    m_Queue.Reset(nullptr);
    ShowLogos();
}

void CSceneSplash::ShowLogos()
{
    // Every file found is shown: one number may give two or three logos.
    for (int n = 1; n <= MAX_LOGOS; ++n)
    {
        // Numbers form the outer loop, so 1.jpg and 1.png both precede 2.jpg. A gap in the numbers
        // does not end the search.
        for (const char* extension : {".jpg", ".png", ".jpeg"})
        {
            const std::string path = "Branch/" + std::to_string(n) + extension;
            if (!ui::CWidgetServices::FileExists(path))
                continue;
            auto* logo = Create<ui::CImageWidget>();
            logo->SetTexture(path);
            logo->SetOpacity(0.0f);
            m_Logos.push_back(logo);
        }
    }
    if (m_Logos.empty())
        TVZ::PrintError("The splash has no logo (Branch/1 to Branch/%d, .jpg, .png or .jpeg): the next scene follows",
                        MAX_LOGOS);
    for (ui::CImageWidget* logo : m_Logos)
        AddChild(logo);

    auto* queue = Create<helpers::CActionQueue>();
    for (ui::CImageWidget* logo : m_Logos)
    {
        queue->AddAction(new helpers::CShowAction(FADE_TIME, logo, helpers::EasingType_Linear, FADE_TIME));
        queue->AddAction(new helpers::CSleepAction(m_LogoTime));
        queue->AddAction(new helpers::CHideAction(FADE_TIME, logo, helpers::EasingType_Linear, FADE_TIME));
    }
    // With no logo found this is the queue's sole action, so the scene still changes.
    queue->AddAction(new helpers::CCallbackAction([this] { Finish(); }, GetLifeToken()));
    m_Queue.Reset(queue);
    AddChild(queue);
}

ReturnCodes CSceneSplash::OnMouseUp(const TVZ::Vector& position, int button)
{
    const ReturnCodes handled = CBaseWidget::OnMouseUp(position, button);
    if (handled != ui::RC_CONTINUE)
        return handled;
    if (helpers::CActionQueue* queue = m_Queue.Get())
    {
        // Once SkipAction returns false the reference is dropped, and later releases leave the
        // queue alone.
        if (!queue->SkipAction())
            m_Queue.Reset(nullptr);
    }
    return ui::RC_CONTINUE;
}

void CSceneSplash::Finish()
{
    CGameServices::GetScenes().ChangeScene(CGameServices::GetConfigString("after_splash_scene", ""));
}
