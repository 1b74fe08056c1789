/*
 * Runs the harvest cycle by swapping three clips. OnWorkStart hides idle and shows carry, the end
 * of carry brings in grow, and the end of grow brings idle back. The idle clip's visibility is the
 * state itself: IsRipe reads it, and OnClick and CheckNeeds refuse while it is hidden. Code that
 * hides or shows that clip therefore also changes what the tree allows.
 */
#include "objects/FoodTreeObject.h"

#include "level/GameScene.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/AnimationType.h"
#include "ui/ClipWidget.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
ui::CClipWidget* MakeClip(const char* animation)
{
    auto* clip = Create<ui::CClipWidget>();
    clip->LoadFromXML(CFoodTreeObject::CLIP_FILE, animation);
    return clip;
}
} // namespace

void CFoodTreeObject::Load(const pugi::xml_node& node)
{
    (void)node;
    ui::CClipWidget* idle = MakeClip("Idle");
    idle->Play(true);
    ui::CClipWidget* carry = MakeClip("Carry");
    // The clip has to come to an end, because its end callback is what moves the tree on to
    // growing.
    carry->SetAnimationType(ui::AnimationType_ForwardOnce, nullptr);
    carry->SetEndCallback([this] { OnCarryFinished(); });
    carry->SetVisible(false);
    ui::CClipWidget* grow = MakeClip("Grow");
    grow->SetAnimationType(ui::AnimationType_ForwardOnce, nullptr);
    grow->SetEndCallback([this] { OnGrowFinished(); });
    grow->SetVisible(false);
    m_IdleClip.Reset(idle);
    m_CarryClip.Reset(carry);
    m_GrowClip.Reset(grow);
    if (ui::CBaseWidget* container = GetObjectContainer())
    {
        container->AddChild(idle);
        container->AddChild(carry);
        container->AddChild(grow);
    }
}

bool CFoodTreeObject::IsRipe() const
{
    const ui::CClipWidget* idle = m_IdleClip.Get();
    return idle && idle->IsVisible();
}

bool CFoodTreeObject::OnClick()
{
    if (!IsRipe())
        return false;
    return AskForOrder(E_ACTION_HARVEST, E_PERFORMER_WORKER);
}

bool CFoodTreeObject::CheckNeeds(Items& missing, bool checkOnly)
{
    if (!IsRipe())
    {
        // An unripe tree answers false with an empty list, so the refusal does not name any
        // resource as lacking.
        missing.clear();
        return false;
    }
    return CBasePathObject::CheckNeeds(missing, checkOnly);
}

void CFoodTreeObject::OnWorkStart()
{
    SetCatchTouch(true);
    SetTaked(false);
    if (ui::CClipWidget* idle = m_IdleClip.Get())
    {
        // Hiding the idle clip ends ripeness at once, so a further click or needs check is refused
        // while the work runs.
        idle->SetVisible(false);
        idle->ApplyTime(0.0f);
        idle->Stop();
    }
    if (ui::CClipWidget* carry = m_CarryClip.Get())
    {
        carry->SetVisible(true);
        carry->Play(true);
    }
}

ui::ReturnCodes CFoodTreeObject::Update(float dt)
{
    const ui::ReturnCodes result = CBasePathObject::Update(dt);
    if (!g_GameScene)
        return result;
    // Set on each update, so a work factor that changes during the harvest also changes the clip's
    // speed.
    if (ui::CClipWidget* carry = m_CarryClip.Get(); carry && carry->IsVisible())
        carry->SetSpeed(GetWorkFactor());
    return result;
}

void CFoodTreeObject::OnCarryFinished()
{
    if (ui::CClipWidget* carry = m_CarryClip.Get())
    {
        carry->SetVisible(false);
        carry->ApplyTime(0.0f);
    }
    if (ui::CClipWidget* grow = m_GrowClip.Get())
    {
        grow->SetVisible(true);
        grow->Play(true);
    }
}

void CFoodTreeObject::OnGrowFinished()
{
    if (ui::CClipWidget* grow = m_GrowClip.Get())
    {
        grow->SetVisible(false);
        grow->ApplyTime(0.0f);
    }
    if (ui::CClipWidget* idle = m_IdleClip.Get())
    {
        idle->Stop();
        idle->ApplyTime(0.0f);
        idle->SetVisible(true);
        idle->Play(true);
    }
    ui::CImageWidget* orange = GetOrangeSelector();
    // If the orange selector shows when the tree ripens, the green one replaces it; with no orange
    // showing, the selectors stay as they are.
    if (orange && orange->IsVisible())
    {
        orange->SetVisible(false);
        if (ui::CImageWidget* green = GetGreenSelector())
            green->SetVisible(true);
    }
    SetTaked(false);
    SetCatchTouch(true);
}
