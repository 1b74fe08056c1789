/*
 * Builds the swamp from a base picture, hidden boards and an emitter that waits for hits; each hit
 * adds a burst to the common hit handling, and completed work reveals the boards while the base
 * stays.
 */
#include "objects/SwampObject.h"

#include "particles/EmmiterWidget.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

CSwampObject::CSwampObject() : CObstacleObject(E_ACTION_REPAIR, E_PERFORMER_WORKER, "game_hit_swamp", 300) {}

void CSwampObject::Load(const pugi::xml_node& node)
{
    (void)node;
    const std::string folder = "images/elements/" + GetSkin() + "/obstacles/swamp/";
    m_Base.Reset(AddPicture(folder + "base.png"));
    m_Boards.Reset(AddHiddenPicture(folder + "boards.png"));
    m_Emitter.Reset(AddEmitter(EFFECT_FILE, false));
}

void CSwampObject::OnHit()
{
    CObstacleObject::OnHit();
    Burst(m_Emitter.Get());
}

void CSwampObject::OnWorkComplete()
{
    ShowCover(m_Boards.Get());
}
