/*
 * Drives an obstacle from a small setup struct, so that a derived class passes its values to the
 * constructor and supplies a clip file. Load builds both clips from that file, OnWorkStart swaps
 * the idle clip for the carry clip, and Update keeps the carry speed current. Both take the speed
 * from GetCarrySpeed, so the first frame and the later ones follow the same rule.
 */
#include "objects/ClipObstacleObject.h"

#include "level/BoosterEffects.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "persons/orders/PerformerType.h"
#include "ui/AnimationType.h"
#include "ui/ClipWidget.h"
#include "ui/WidgetRegistry.h"

using namespace TVZ::tarvel;

// The setup is copied, but its strings are plain pointers: the texts must outlive the object, as
// string literals do.
CClipObstacleObject::CClipObstacleObject(const SClipSetup& setup)
    : CObstacleObject(setup.orderKind, E_PERFORMER_WORKER, setup.hitSound, 0), m_Setup(setup)
{
}

std::string CClipObstacleObject::SkinClip(const char* name) const
{
    // With the skin "night", the name "boulder" gives "animations/boulder_night.xml".
    return std::string("animations/") + name + "_" + GetSkin() + ".xml";
}

void CClipObstacleObject::Load(const pugi::xml_node& node)
{
    (void)node;
    SetCascadeColorChange(true);
    TVZ::Vector offset;
    // The x key alone decides whether the clips move, and both keys are then read, so a class that
    // sets offsetX must set offsetY too.
    const bool placed = m_Setup.offsetX != nullptr;
    if (placed)
    {
        offset.x = CGameServices::GetConfigFloat(m_Setup.offsetX, 0.0f);
        offset.y = CGameServices::GetConfigFloat(m_Setup.offsetY, 0.0f);
    }
    // A virtual call that works here because construction is over; in this class's constructor the
    // derived override could not be reached yet.
    const std::string file = GetClipFile();
    auto* idle = Create<ui::CClipWidget>();
    idle->LoadFromXML(file, "Idle");
    idle->Play(true);
    auto* carry = Create<ui::CClipWidget>();
    carry->LoadFromXML(file, "Carry");
    carry->SetVisible(false);
    if (placed)
    {
        idle->SetPosition(offset);
        carry->SetPosition(offset);
    }
    m_IdleClip.Reset(idle);
    m_CarryClip.Reset(carry);
    if (ui::CBaseWidget* container = GetObjectContainer())
    {
        container->AddChild(idle);
        container->AddChild(carry);
        container->SetCascadeColorChange(true);
    }
    // The pictures take the object's colour.
    SetColor(TVZ::Color(255, 0, 0, 0), true);
    // The object ends up opaque white. This comes after the clips have joined the container and
    // the cascade flags are on, so that the colour can reach them.
    SetColor(TVZ::Color(255, 255, 255, 255), true);
}

std::string CClipObstacleObject::GetConfigKey()
{
    std::string key = GetResourceId();
    // Without a booster name, a game scene or a booster manager the plain type is the key. With
    // the booster active, "obstacle_boulder" becomes "obstacle_boulder_booster".
    if (m_Setup.booster && g_GameScene)
    {
        const IBoosterEffects* boosters = g_GameScene->GetBoosterManager();
        if (boosters && boosters->IsBoosterActive(m_Setup.booster))
            key += "_booster";
    }
    return key;
}

float CClipObstacleObject::GetCarrySpeed() const
{
    float speed = GetWorkFactor();
    const ui::CClipWidget* carry = m_CarryClip.Get();
    const float takeTime = GetTakeTime();
    // Spread over the take time (a take time of 0 completes at once and needs no stretch).
    if (m_Setup.stretched && carry && takeTime > 0.0f)
        speed *= carry->GetDuration() / takeTime;
    return speed;
}

void CClipObstacleObject::OnWorkStart()
{
    ui::CClipWidget* carry = m_CarryClip.Get();
    if (carry)
    {
        // Play mode and speed are set before the clip is shown and played, so it does not start at
        // an old speed.
        carry->SetAnimationType(ui::AnimationType_ForwardOnce, nullptr);
        carry->SetSpeed(GetCarrySpeed());
    }
    if (ui::CClipWidget* idle = m_IdleClip.Get())
        idle->SetVisible(false);
    if (carry)
    {
        carry->SetVisible(true);
        carry->Play(true);
    }
}

void CClipObstacleObject::OnWorkComplete()
{
    HideResource(this);
}

ui::ReturnCodes CClipObstacleObject::Update(float dt)
{
    const ui::ReturnCodes result = CBasePathObject::Update(dt);
    if (!g_GameScene)
        return result;
    // A hidden carry clip is skipped, since OnWorkStart sets the speed before showing it.
    if (ui::CClipWidget* carry = m_CarryClip.Get(); carry && carry->IsVisible())
        carry->SetSpeed(GetCarrySpeed());
    return result;
}
