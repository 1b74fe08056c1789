/*
 * Sets up grass as a clip obstacle for tearing, starts its sway at a random point and throws
 * particles on each hit.
 */
#include "objects/GrassObject.h"

#include "core/Random.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/ActionKind.h"
#include "ui/ClipWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

CGrassObject::CGrassObject()
    : CClipObstacleObject({.orderKind = E_ACTION_TEAR, .hitSound = "game_tear_grass", .stretched = true})
{
}

std::string CGrassObject::GetClipFile() const
{
    return "animations/grass.xml";
}

void CGrassObject::Load(const pugi::xml_node& node)
{
    CClipObstacleObject::Load(node);
    // Both numbers become floats before the division, which gives a fraction from 0 to 1; integer
    // division would give 0 nearly every time.
    if (ui::CClipWidget* idle = GetIdleClip())
        idle->ApplyTime(static_cast<float>(TVZ::Rand()) / static_cast<float>(TVZ::kRandMax));
    m_Emitter.Reset(AddEmitter(EFFECT_FILE, false));
}

void CGrassObject::OnHit()
{
    CClipObstacleObject::OnHit();
    Burst(m_Emitter.Get());
}
