/*
 * Holds the steps shared by persons that carry out orders: testing whether the target is reached,
 * starting its work, giving an order up and resting before the walk home. The order is held by
 * shared pointer, so it outlives its removal from the queue, while its object may vanish meanwhile
 * and is looked up anew through the order. The emitter helpers prepare, aim and release a particle
 * effect taken from a look.
 */
#include "persons/Performer.h"

#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "objects/BasePathObject.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"

#include <cmath>
#include <utility>

using TVZ::tarvel::ui::CBaseWidget;

CBasePathObject* CPerformer::GetActionObject() const
{
    return m_Action ? m_Action->object.Get() : nullptr;
}

int CPerformer::GetFacing(const CBasePathObject& object) const
{
    return GetFacing(object.GetPosition());
}

bool CPerformer::IsInBoxOf(const CBasePathObject& object) const
{
    const TVZ::Vector size = object.GetSize();
    const TVZ::Vector at = object.GetPosition();
    const TVZ::Vector here = GetPosition();
    // Both tests are strict: with a box 80 wide, 39 from the object's position is inside and 40 is
    // not.
    return std::fabs(at.x - here.x) < size.x / 2.0f && std::fabs(at.y - here.y) < size.y / 2.0f;
}

CPerformer::Items CPerformer::GetGives(const CBasePathObject& object)
{
    // An override that is empty still wins over the record, so such an object gives nothing.
    if (const Items* override = object.GetGivesOverride())
        return *override;
    const SObjectConfig* record = object.GetConfig();
    return record ? record->gives : Items();
}

void CPerformer::GoHome()
{
    if (SGamePoint* home = GetHome())
        GoTo(home->id);
}

void CPerformer::GiveUpOrder(int homeTask)
{
    if (!m_Action)
        return;
    // The local copy keeps the order alive through the queue removal and the reset of m_Action.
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
    // The token is tested first because onEnd may use the person, who can be destroyed while the
    // work runs.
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
    // A rest of 1 s at 0.4 s a step leaves 0.6, then 0.2, and ends on the third step. The
    // countdown is then 0, so if the level is complete at that moment, no later call returns true
    // until a new rest starts.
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
    // A place of 30 at scale 0.5 becomes 60; a zero scale leaves the value undivided.
    const auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    emitter.SetOrigin(TVZ::Vector(divide(place.x, scale.x), divide(place.y, scale.y), divide(place.z, scale.z)));
}
