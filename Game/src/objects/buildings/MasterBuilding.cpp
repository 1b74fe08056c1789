/*
 * Brings the master into the level through the field's persons along three paths: at load for a
 * workshop read as built, on attachment when its road point was still lacking, and on a level
 * change.
 */
#include "objects/buildings/MasterBuilding.h"

#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "objects/Field.h"

void CMasterBuilding::OnAddedToParent()
{
    if (g_SceneEditor)
        return;
    CBaseBuilding::OnAddedToParent();
    // A workshop between two waypoints has its own point only now.
    if (m_MasterAwaitsPoint && g_GameScene)
    {
        // Cleared before spawning, so a second attachment brings no second master.
        m_MasterAwaitsPoint = false;
        g_GameScene->GetField().GetPersons().SpawnMaster(this, true);
    }
}

void CMasterBuilding::Load(const pugi::xml_node& node)
{
    LoadSingleLevel(node, E_BUILDING_MASTER);
    if (m_Level != 1 || g_SceneEditor || !g_GameScene)
        return;
    // Without a point yet, the spawn waits for OnAddedToParent.
    if (!GetPoint() && GetPlacement() == PLACED_ON_SEGMENT)
        m_MasterAwaitsPoint = true;
    else
        g_GameScene->GetField().GetPersons().SpawnMaster(this, true);
}

void CMasterBuilding::SetLevel(int level, bool lowering)
{
    CBaseBuilding::SetLevel(level, lowering);
    if (g_GameScene)
        g_GameScene->GetField().GetPersons().SpawnMaster(this, false);
    PresentLevelChange(m_Level, "building_complete_master");
}
