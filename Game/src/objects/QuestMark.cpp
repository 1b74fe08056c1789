/*
 * Runs a sign that switches between an unready and a ready picture until it is completed for good.
 * Init() has to come first, because it loads the layout and finds the pictures that the other
 * methods switch; a picture missing from the layout is skipped. The visibility of the ready
 * picture serves as the ready state, while m_Complete is the final state that turns later changes
 * into no-ops. Both the bobbing and the vanishing are action queues added as children of the mark.
 */
#include "objects/QuestMark.h"

#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ScaleToAction.h"
#include "particles/EmmiterWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
// The size of the pictures when a complete mark has vanished, from their present size.
constexpr float VANISH_SCALE = 0.1f;
} // namespace

void CQuestMark::Init()
{
    LoadFromFile(LAYOUT);
    m_Unready.Reset(GetChildByTag(TAG_UNREADY, false));
    m_Ready.Reset(GetChildByTag(TAG_READY, false));
    m_Effect.Reset(dynamic_cast<particles::CEmmiterWidget*>(GetChildByTag(TAG_EFFECT, false)));
    m_Complete = false;
    auto* bob = Create<helpers::CActionQueue>();
    // Each picture moves by -10 and then by +10, which adds up to 0, so the endless repeat does
    // not drift away from the place given in the layout.
    for (float dy : {-10.0f, 10.0f})
    {
        for (ui::CBaseWidget* picture : {m_Unready.Get(), m_Ready.Get()})
        {
            if (picture)
                bob->AddAction(new helpers::CMoveByAction(0.82f, picture, TVZ::Vector(0.0f, dy, 0.0f),
                                                          helpers::EasingType_SineIn,
                                                          picture == m_Unready.Get() ? 0.0f : -1.0f));
        }
    }
    bob->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    AddChild(bob);
}

void CQuestMark::SetReady()
{
    // This must be tested before SetInstantReady(), which makes the ready picture visible. It
    // keeps repeated calls from firing the burst again; after SetUnready() the next call fires it
    // once more.
    if (m_Complete || (m_Ready && m_Ready->IsVisible()))
        return;
    SetInstantReady();
    if (particles::CEmmiterWidget* effect = m_Effect.Get())
    {
        // The burst is placed where the ready picture is at this moment, since the bobbing keeps
        // moving it.
        if (m_Ready)
            effect->SetPosition(m_Ready->GetPosition());
        // Asks for as many particles as the pool holds, all in one go.
        effect->Emit(effect->GetPoolSize());
    }
}

void CQuestMark::SetInstantReady()
{
    if (m_Complete)
        return;
    if (m_Unready)
        m_Unready->SetVisible(false);
    if (m_Ready)
        m_Ready->SetVisible(true);
}

void CQuestMark::SetUnready()
{
    if (m_Complete)
        return;
    if (m_Unready)
        m_Unready->SetVisible(true);
    if (m_Ready)
        m_Ready->SetVisible(false);
    // Going back to unready also revives a mark that was disabled, hidden or stopped; the two
    // ready methods do not do this.
    SetDisabled(false);
    SetVisible(true);
    SetUpdatable(true);
}

void CQuestMark::SetComplete()
{
    if (m_Complete)
        return;
    // Set before the animation starts, so that a later change of state cannot swap the pictures
    // while they fade.
    m_Complete = true;
    auto* vanish = Create<helpers::CActionQueue>();
    // Both pictures get the animation, whichever of them is showing.
    for (ui::CBaseWidget* picture : {m_Unready.Get(), m_Ready.Get()})
    {
        if (!picture)
            continue;
        vanish->AddAction(new helpers::CHideAction(0.4f, picture, helpers::EasingType_SineIn, 0.0f));
        // Shrinks to a tenth of its size (an added 0.1 would make it grow while it fades).
        const TVZ::Vector scale = picture->GetScale();
        // The target is worked out from the present scale: a picture at 0.5 shrinks to 0.05, not
        // to a fixed 0.1. The z scale stays as it is.
        vanish->AddAction(new helpers::CScaleToAction(0.4f, picture,
                                                      TVZ::Vector(scale.x * VANISH_SCALE, scale.y * VANISH_SCALE, scale.z),
                                                      helpers::EasingType_SineIn, 0.0f));
    }
    AddChild(vanish);
}
