/*
 * Shows a bridge as two pictures of one look number and fades from the broken one to the repaired
 * one when the work ends. Load reads the look, bounds the number of looks and builds the pictures;
 * the editor steps change the look and build them again. Completion does not call HideResource,
 * which is why the bridge remains in place.
 */
#include "objects/BridgeObject.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel;

namespace
{
constexpr float FADE_TIME = 0.5f;
} // namespace

CBridgeObject::CBridgeObject() : CObstacleObject(E_ACTION_REPAIR, E_PERFORMER_WORKER, "game_hit_repair", 100) {}

std::string CBridgeObject::GetPicturePath(int bridgeType, const char* state)
{
    return "images/elements/common/bridge/" + std::to_string(bridgeType) + "/" + state + ".png";
}

void CBridgeObject::Load(const pugi::xml_node& node)
{
    // A missing attribute reads as 0, the first look.
    m_BridgeType = node.attribute("bridge_type").as_int();
    m_BridgeTypesCount = CGameServices::GetConfigInt("bridge_types_count", 1);
    // The editor steps need at least one look: with a count of 0, stepping back from look 0 would
    // give -1 and a picture path that contains it.
    if (m_BridgeTypesCount < 1)
    {
        TVZ::PrintError("\"bridge_types_count\" is %d; the bridges have one look", m_BridgeTypesCount);
        m_BridgeTypesCount = 1;
    }
    MakePictures();
}

void CBridgeObject::MakePictures()
{
    ui::CBaseWidget* container = GetObjectContainer();
    for (ui::CImageWidget* old : {m_Broken.Get(), m_Repaired.Get()})
    {
        if (!old)
            continue;
        // Detached before it is destroyed, and both old pictures go before the new pair is made,
        // so repeated editor steps do not pile up pictures.
        if (container)
            container->RemoveChild(old);
        old->Destroy();
    }
    m_Broken.Reset(AddPicture(GetPicturePath(m_BridgeType, "broken")));
    m_Repaired.Reset(AddHiddenPicture(GetPicturePath(m_BridgeType, "repaired")));
}

void CBridgeObject::Save(pugi::xml_node& node)
{
    CObstacleObject::Save(node);
    node.append_attribute("bridge_type") = std::to_string(m_BridgeType).c_str();
}

std::string CBridgeObject::GetConfigKey()
{
    return "obstacle_bridge_" + std::to_string(m_BridgeType);
}

void CBridgeObject::OnWorkComplete()
{
    auto* queue = Create<helpers::CActionQueue>();
    // A picture that no longer exists is left out of the queue, so the other one still gets its
    // fade.
    if (ui::CImageWidget* broken = m_Broken.Get())
        queue->AddAction(new helpers::CHideAction(FADE_TIME, broken, helpers::EasingType_SineOutIn, 0.2f));
    if (ui::CImageWidget* repaired = m_Repaired.Get())
        queue->AddAction(new helpers::CShowAction(FADE_TIME, repaired, helpers::EasingType_SineOutIn, 0.0f));
    AddChild(queue);
    CGameServices::PlaySound("game_build_complete");
}

void CBridgeObject::NextBridgeType()
{
    // With 3 looks, 2 steps to 0; with a single look the number stays 0.
    m_BridgeType = m_BridgeType + 1 >= m_BridgeTypesCount ? 0 : m_BridgeType + 1;
    MakePictures();
}

void CBridgeObject::PrevBridgeType()
{
    // With 3 looks, 0 steps back to 2.
    m_BridgeType = m_BridgeType - 1 < 0 ? m_BridgeTypesCount - 1 : m_BridgeType - 1;
    MakePictures();
}
