/*
 * Adapts the person spot to a guard: the fight's start breaks off the guard's own work, and its
 * end clears the selection and hides the information panel.
 */
#include "objects/GuardPathObject.h"

#include "level/GameScene.h"
#include "level/InfoDisplay.h"
#include "objects/Field.h"
#include "objects/buildings/BaseBuilding.h"
#include "persons/Guard.h"
#include "persons/orders/ActionKind.h"

CGuardPathObject::CGuardPathObject()
    : CPersonSpotObject("guardian", E_ACTION_COMPANION_FIGHT_GUARD, "game_companion_guard")
{
}

void CGuardPathObject::OnWorkStart()
{
    if (auto* guard = dynamic_cast<CGuard*>(GetPerson()); guard && guard->IsWorking())
    {
        // The guard, the building's dismantling flag and the target's work are all reset before
        // the base class starts the fight, so no half-done work goes on beside it.
        guard->SetWorking(false);
        CBasePathObject* target = guard->GetTargetObject();
        if (auto* building = dynamic_cast<CBaseBuilding*>(target))
            building->SetDismantling(false);
        if (target)
            target->ResetWork();
    }
    CPersonSpotObject::OnWorkStart();
}

void CGuardPathObject::OnWorkComplete()
{
    CPersonSpotObject::OnWorkComplete();
    HideSelectors();
    if (!g_GameScene)
        return;
    g_GameScene->GetField().SetSelectedObject(nullptr);
    if (IInfoDisplay* panel = g_GameScene->GetInfoPanel())
        panel->Hide();
}

void CGuardPathObject::VanishPerson(CPerson& person)
{
    if (auto* guard = dynamic_cast<CGuard*>(&person))
        guard->Vanish();
}
