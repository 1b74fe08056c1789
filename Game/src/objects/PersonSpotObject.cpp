/*
 * Makes a person a target for the companion: a click asks for the fight order, the work's start
 * plays the fight sound, and its end has the subclass make the person vanish. Vanish is a shared
 * way to do so, fading the person and then withdrawing the orders against the spot.
 */
#include "objects/PersonSpotObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "persons/Companion.h"
#include "persons/Person.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
constexpr float VANISH_TIME = 0.2f;
} // namespace

CPersonSpotObject::CPersonSpotObject(const char* type, int orderKind, const char* fightSound)
    : m_TypeName(type), m_OrderKind(orderKind), m_FightSound(fightSound)
{
}

void CPersonSpotObject::Load(const pugi::xml_node& node)
{
    (void)node;
    if (ui::CBaseWidget* container = GetObjectContainer())
        container->SetCatchTouch(true);
    SetResourceId(m_TypeName);
    UpdateRequirements();
    // Loading drops the bound person, so a person has to be bound after Load.
    m_Person.Reset(nullptr);
}

bool CPersonSpotObject::OnClick()
{
    return AskForOrder(m_OrderKind, E_PERFORMER_COMPANION);
}

void CPersonSpotObject::OnWorkStart()
{
    PlaceProgressBar();
    CGameServices::PlaySound(m_FightSound);
}

void CPersonSpotObject::OnWorkComplete()
{
    // The person may be gone by now; the sound is stopped all the same.
    if (CPerson* person = m_Person.Get())
        VanishPerson(*person);
    CGameServices::StopSound(m_FightSound);
}

void CPersonSpotObject::ResetWork()
{
    // Asked before the base class resets the work, since the answer may differ afterwards. A spot
    // that was not being fought leaves the sound alone.
    const bool fighting = IsWorking();
    CBasePathObject::ResetWork();
    if (fighting)
        CGameServices::StopSound(m_FightSound);
}

void CPersonSpotObject::CancelOrdersOn(CBasePathObject& spot)
{
    CGameActionManager* orders = GetOrderQueue();
    if (!orders || !orders->HasAction(&spot))
        return;
    // The companion on his way to the person gives his order up and walks home; an order that
    // still waits is cancelled. Either way what it paid comes back.
    CCompanion* companion = g_GameScene ? g_GameScene->GetField().GetPersons().GetCompanion() : nullptr;
    // A companion busy with another object keeps his order.
    if (companion && companion->GetActionObject() == &spot)
        companion->CancelAction();
    orders->CancelQueuedAction(&spot);
}

void CPersonSpotObject::Vanish(CPerson& person, CBasePathObject* spot)
{
    // The spot takes no more clicks from now on; once faded, the orders against it go.
    if (spot)
        spot->SetCatchTouch(false);
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(VANISH_TIME, &person, helpers::EasingType_Linear, -1.0f));
    if (spot)
    {
        // The spot can be destroyed during the 0.2 s fade, so the callback that uses its bare
        // pointer is guarded by its life token.
        auto* gone = new helpers::CCallbackAction([spot] { CancelOrdersOn(*spot); });
        gone->SetGuard(spot->GetLifeToken());
        queue->AddAction(gone);
    }
    // The queue hangs on the person, so the fade works without a spot too.
    person.AddChild(queue);
}
