/*
 * One level-building whose SetLevel lets the base class apply the level first, then asks the
 * field's persons for a companion if a game scene exists, and last presents the stored level.
 */
#include "objects/buildings/WarriorBuilding.h"

#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "objects/Field.h"

void CWarriorBuilding::OnAddedToParent()
{
    if (g_SceneEditor)
        return;
    CBaseBuilding::OnAddedToParent();
}

void CWarriorBuilding::Load(const pugi::xml_node& node)
{
    LoadSingleLevel(node, E_BUILDING_WARRIOR);
}

void CWarriorBuilding::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    if (g_GameScene)
        g_GameScene->GetField().GetPersons().SpawnCompanion(this);
    PresentLevelChange(m_Level, "building_complete_companion");
}
