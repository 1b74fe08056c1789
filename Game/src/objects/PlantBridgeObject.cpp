/*
 * Shows a plant bridge from a layout template chosen by number and plays its growth animation
 * while the hero works. The number m_BridgeType drives everything: it picks the template file,
 * forms the key of the record and is written back by Save(). Load() and NextBridgeType() both set
 * the number first and then call LoadTemplate(), which swaps the whole template and looks up its
 * parts again. OnWorkStart() relies on the animation found there.
 */
#include "objects/PlantBridgeObject.h"

#include "core/Console.h"
#include "level/EditorScene.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel;

CPlantBridgeObject::CPlantBridgeObject()
    : CObstacleObject(E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH, "game_hit_repair", 100)
{
}

std::string CPlantBridgeObject::GetTemplatePath(int bridgeType)
{
    return "xml/templates/plant_bridge/" + std::to_string(bridgeType) + ".xml";
}

void CPlantBridgeObject::Load(const pugi::xml_node& node)
{
    if (!g_GameScene)
    {
        // Without a running game scene, as in the editor, the container is emptied first, so that
        // only the template loaded below is left in it.
        if (ui::CBaseWidget* container = GetObjectContainer())
            container->RemoveAllChildren();
    }
    // A missing attribute reads as 0, which is the first look.
    m_BridgeType = node.attribute("bridge_type").as_int();
    LoadTemplate();
}

void CPlantBridgeObject::LoadTemplate()
{
    // The old template leaves the container before it is destroyed, so that the container does not
    // keep a child that is going away. On the first load there is none.
    if (ui::CBaseWidget* old = m_Template.Get())
    {
        if (ui::CBaseWidget* container = GetObjectContainer())
            container->RemoveChild(old);
        old->Destroy();
    }
    auto* holder = Create<ui::CBaseWidget>();
    const std::string path = GetTemplatePath(m_BridgeType);
    holder->LoadFromFile(path);
    m_Template.Reset(holder);
    // The cast gives null when the tag is missing or belongs to another kind of widget. A missing
    // picture is accepted silently, a missing animation is reported below.
    m_Picture.Reset(dynamic_cast<ui::CImageWidget*>(holder->GetChildByTag(TAG_PICTURE, true)));
    m_Growth.Reset(dynamic_cast<ui::CSpriteAnimationWidget*>(holder->GetChildByTag(TAG_GROWTH, true)));
    if (!m_Growth.Get())
        TVZ::PrintError("%s has no growth animation (a sprite animation with tag %d)", path.c_str(), TAG_GROWTH);
    else if (g_SceneEditor)
        m_Growth->Stop(); // back to its first frame
    if (ui::CBaseWidget* container = GetObjectContainer())
        container->AddChild(holder);
}

void CPlantBridgeObject::Save(pugi::xml_node& node)
{
    CObstacleObject::Save(node);
    // Load() reads this same attribute, so the look chosen in the editor survives saving and
    // loading.
    node.append_attribute("bridge_type") = std::to_string(m_BridgeType).c_str();
}

std::string CPlantBridgeObject::GetConfigKey()
{
    // Look 2, for example, uses the record "obstacle_plant_bridge_2".
    return "obstacle_plant_bridge_" + std::to_string(m_BridgeType);
}

void CPlantBridgeObject::OnWorkStart()
{
    // A template without the animation was already reported when it was loaded; the work then goes
    // on without it.
    if (ui::CSpriteAnimationWidget* growth = m_Growth.Get())
        growth->Play();
}

void CPlantBridgeObject::OnWorkComplete()
{
    CGameServices::PlaySound("game_build_complete");
}

void CPlantBridgeObject::NextBridgeType()
{
    // With five looks the numbers run from 0 to 4: from 3 it goes to 4, and from 4 the sum 5
    // reaches the count and gives 0.
    m_BridgeType = m_BridgeType + 1 >= TYPES_COUNT ? 0 : m_BridgeType + 1;
    LoadTemplate();
}
