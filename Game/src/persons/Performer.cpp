#include "persons/Performer.h"

#include "core/Random.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <cmath>
#include <utility>

using TVZ::tarvel::ui::CBaseWidget;

CPerformer::~CPerformer()
{
    ReleaseAnimations();
}

CBasePathObject* CPerformer::GetActionObject() const
{
    return m_Action ? m_Action->object.Get() : nullptr;
}

void CPerformer::SetAnimation(CBaseWidget* animation, bool opaque)
{
    CBaseWidget* shown = m_CurrentAnimation.Get();
    if (shown == animation && (!animation || (animation->GetParent() == this && animation->IsVisible())))
        return;
    if (shown && shown != animation)
    {
        shown->SetVisible(false);
        shown->SetDisabled(true);
        shown->SetUpdatable(false);
        if (shown->GetParent() == this)
            RemoveChild(shown);
    }
    m_CurrentAnimation.Reset(animation);
    if (!animation)
        return;
    animation->SetVisible(true);
    animation->SetDisabled(false);
    // A shown animation runs (its frames and their callbacks advance).
    animation->SetUpdatable(true);
    if (opaque)
    {
        TVZ::Color color = animation->GetOwnColor();
        color.SetA(255);
        animation->SetColor(color, true);
    }
    if (animation->GetParent() != this)
        AddChild(animation);
}

CBaseWidget* CPerformer::GetAnimation(int tag) const
{
    const auto found = m_Animations.find(tag);
    return found == m_Animations.end() ? nullptr : found->second.Get();
}

TVZ::tarvel::ui::CImageWidget* CPerformer::GetShadow() const
{
    return m_Shadow.Get();
}

int CPerformer::GetFacing(const CBasePathObject& object) const
{
    return GetDirectionIndex(GetPosition(), object.GetPosition());
}

bool CPerformer::IsInBoxOf(const CBasePathObject& object) const
{
    const TVZ::Vector size = object.GetSize();
    const TVZ::Vector at = object.GetPosition();
    const TVZ::Vector here = GetPosition();
    return std::fabs(at.x - here.x) < size.x / 2.0f && std::fabs(at.y - here.y) < size.y / 2.0f;
}

CPerformer::Items CPerformer::GetGives(const CBasePathObject& object)
{
    if (const Items* override = object.GetGivesOverride())
        return *override;
    const SObjectConfig* record = object.GetConfig();
    return record ? record->gives : Items();
}

void CPerformer::ReleaseAnimations()
{
    for (auto& [tag, ref] : m_Animations)
    {
        CBaseWidget* widget = ref.Get();
        // Shown ones are children and go with them.
        if (widget && widget->GetParent() == nullptr && !widget->IsDestroyed())
            widget->Destroy();
    }
    m_Animations.clear();
    m_IdleWidget.Reset(nullptr);
    m_CurrentAnimation.Reset(nullptr);
    m_Shadow.Reset(nullptr);
}

bool CPerformer::LoadLook(const std::string& path)
{
    if (path == m_Look)
        return false;
    m_Look = path;
    const TVZ::Vector position = GetPosition();
    const int layer = GetLayer();
    ReleaseAnimations();
    RemoveAllChildren();
    LoadFromFile(path);
    SetPosition(position);
    SetLayer(layer);
    return true;
}

void CPerformer::Prepare(CBaseWidget& widget, bool keepChild)
{
    widget.SetHotSpot(HS_MD);
    widget.SetVisible(false);
    widget.SetDisabled(true);
    widget.SetUpdatable(false);
    if (!keepChild)
    {
        if (CBaseWidget* parent = widget.GetParent())
            parent->RemoveChild(&widget);
    }
}

CBaseWidget* CPerformer::TakeAnimation(int tag, bool keepChild)
{
    CBaseWidget* widget = GetChildByTag(tag, false);
    if (!widget)
        return nullptr;
    Prepare(*widget, keepChild);
    m_Animations[tag].Reset(widget);
    return widget;
}

void CPerformer::TakeAnimationSet(int base)
{
    for (int direction = 0; direction < 8; ++direction)
        TakeAnimation(base + direction, false);
}

void CPerformer::AddShadow(float offsetX, float offsetY, float scale, bool visible)
{
    TVZ::tarvel::ui::CImageWidget* shadow = TVZ::tarvel::CreateImageWidget(SHADOW_PICTURE);
    shadow->SetPosition(TVZ::Vector(offsetX, offsetY, 0.0f));
    shadow->SetScaleOne(scale);
    shadow->SetVisible(visible);
    m_Shadow.Reset(shadow);
    AddChild(shadow);
}

void CPerformer::GoHome()
{
    if (SGamePoint* home = GetHome())
        GoTo(home->id);
}

void CPerformer::MoveToOwnParent(CBaseWidget* helper)
{
    if (helper && GetParent())
        helper->MoveToParent(GetParent(), false);
}

void CPerformer::PlayRandomVoice(const std::string& prefix, int count)
{
    if (count <= 0)
        return;
    TVZ::tarvel::ui::CWidgetServices::PlaySound(prefix + std::to_string(TVZ::Rand() % count + 1));
}

void CPerformer::GiveUpOrder(int homeTask)
{
    if (!m_Action)
        return;
    const std::shared_ptr<SGameAction> order = m_Action;
    CGameActionManager::GetSceneQueue().RemoveAction(order.get());
    if (CBasePathObject* object = order->object.Get())
        object->RefundNeeds(order->paid);
    else
        CGameActionManager::GiveToLevel(std::exchange(order->paid, {}));
    m_Action.reset();
    m_Task = homeTask;
    GoHome();
    m_Free = true;
}

bool CPerformer::GiveUpIfObjectWent(int firstTask, int lastTask, int homeTask)
{
    if (!m_Action || m_Action->object.Get() || m_Task < firstTask || m_Task > lastTask)
        return false;
    GiveUpOrder(homeTask);
    return true;
}

void CPerformer::StartWorkOn(CBasePathObject& object, std::function<void()> onEnd)
{
    object.StartWork([alive = GetLifeToken(), onEnd = std::move(onEnd)] {
        if (!alive.expired())
            onEnd();
    });
}

bool CPerformer::RestIsOver(float dt)
{
    if (!(m_RestCountdown > 0.0f))
        return false;
    m_RestCountdown -= dt;
    if (m_RestCountdown > 0.0f)
        return false;
    m_RestCountdown = 0.0f;
    return !g_GameScene || !g_GameScene->IsLevelComplete();
}

TVZ::tarvel::particles::CEmmiterWidget* CPerformer::TakeEmitter(CBaseWidget& look, int tag, TVZ::Vector& offset)
{
    auto* emitter = dynamic_cast<TVZ::tarvel::particles::CEmmiterWidget*>(look.GetChildByTag(tag, true));
    if (!emitter)
        return nullptr;
    offset = emitter->GetPosition();
    emitter->SetPosition(TVZ::Vector());
    emitter->Stop();
    emitter->SetPersistent(true);
    return emitter;
}

void CPerformer::ReleaseEmitter(CWidgetRef<TVZ::tarvel::particles::CEmmiterWidget>& emitter)
{
    if (TVZ::tarvel::particles::CEmmiterWidget* widget = emitter.Get())
    {
        widget->SetPersistent(false);
        widget->Destroy();
    }
    emitter.Reset(nullptr);
}

void CPerformer::EmitAt(TVZ::tarvel::particles::CEmmiterWidget& emitter, const TVZ::Vector& place)
{
    const TVZ::Vector scale = emitter.GetScale();
    const auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    emitter.SetOrigin(TVZ::Vector(divide(place.x, scale.x), divide(place.y, scale.y), divide(place.z, scale.z)));
}
