/*
 * Loads the sand and its hidden planks together, so that finished work only has to reveal the
 * planks; unlike the pit, the object is not faded out.
 */
#include "objects/QuicksandObject.h"

#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"

CQuicksandObject::CQuicksandObject() : CObstacleObject(E_ACTION_REPAIR, E_PERFORMER_WORKER, "game_hit_sand", 100) {}

void CQuicksandObject::Load(const pugi::xml_node& node)
{
    (void)node;
    m_Base.Reset(AddPicture(BASE_PICTURE));
    m_Planks.Reset(AddHiddenPicture(PLANKS_PICTURE));
}

void CQuicksandObject::OnWorkComplete()
{
    CGameServices::PlaySound("game_sand_finish");
    ShowCover(m_Planks.Get());
}
