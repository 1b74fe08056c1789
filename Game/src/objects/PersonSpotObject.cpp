#include "objects/PersonSpotObject.h"

#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "persons/Person.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

namespace
{
constexpr int EASE_LINEAR = 0;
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
    m_Person.Reset(nullptr);
}

bool CPersonSpotObject::OnClick()
{
    return AskForOrder(m_OrderKind, E_PERFORMER_COMPANION);
}

void CPersonSpotObject::OnWorkStart()
{
    PlaceProgressBar();
    PlaySound(m_FightSound);
}

void CPersonSpotObject::OnWorkComplete()
{
    if (CPerson* person = m_Person.Get())
        VanishPerson(*person);
    StopSound(m_FightSound);
}

void CPersonSpotObject::ResetWork()
{
    const bool fighting = IsWorking();
    CBasePathObject::ResetWork();
    if (fighting)
        StopSound(m_FightSound);
}

void CPersonSpotObject::Vanish(CPerson& person, CBasePathObject* spot)
{
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(VANISH_TIME, &person, EASE_LINEAR, -1.0f));
    if (spot)
    {
        auto* gone = new helpers::CCallbackAction(
            [spot]
            {
                if (CGameActionManager* orders = GetOrderQueue())
                    orders->CancelQueuedAction(spot);
                spot->SetCatchTouch(false);
            });
        gone->SetGuard(spot->GetLifeToken());
        queue->AddAction(gone);
    }
    person.AddChild(queue);
}
