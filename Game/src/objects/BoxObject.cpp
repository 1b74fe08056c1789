/*
 * Turns one kind number into a box's two clips and its record key, and swaps the clips as the work
 * proceeds. Load reads the kind before anything else, because the clips and the key are both
 * derived from it. When work starts the idle clip hides and the carry clip plays, with Update
 * refreshing its speed, until completion passes the box to HideResource.
 */
#include "objects/BoxObject.h"

#include "level/GameScene.h"
#include "level/GameServices.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "ui/AnimationType.h"
#include "ui/ClipWidget.h"
#include "ui/WidgetRegistry.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel;

namespace
{
// Both tables are indexed by the kind, so they must keep the same order, and a new kind needs an
// entry in each.
const char* const CLIP_NAMES[CBoxObject::KINDS] = {"Wood", "Stone", "Iron", "Gold", "Rope"};
const char* const KEY_NAMES[CBoxObject::KINDS] = {"wood", "stone", "iron", "gold", "rope"};

// A kind outside 0 to 4 falls back to 0: a level value of 7 reads the wood entries instead of
// running past the tables. m_BoxType itself keeps the 7, and Save writes it back.
int KnownKind(int kind)
{
    return kind >= 0 && kind < CBoxObject::KINDS ? kind : 0;
}
} // namespace

const char* CBoxObject::GetClipName(int kind)
{
    return CLIP_NAMES[KnownKind(kind)];
}

const char* CBoxObject::GetKeyName(int kind)
{
    return KEY_NAMES[KnownKind(kind)];
}

void CBoxObject::Load(const pugi::xml_node& node)
{
    m_BoxType = node.attribute("box_type").as_int();
    MakeClips();
    UpdateRequirements();
}

void CBoxObject::MakeClips()
{
    ui::CBaseWidget* container = GetObjectContainer();
    for (ui::CClipWidget* old : {m_IdleClip.Get(), m_CarryClip.Get()})
    {
        // The old clip leaves the container while its pointer is still good, before Destroy. On
        // the first load there is no old clip and the loop does nothing.
        if (old && container)
            container->RemoveChild(old);
        if (old)
            old->Destroy();
    }
    auto* idle = Create<ui::CClipWidget>();
    idle->LoadFromXML(CLIP_FILE, std::string("Idle_") + GetClipName(m_BoxType));
    idle->Play(true);
    auto* carry = Create<ui::CClipWidget>();
    carry->LoadFromXML(CLIP_FILE, std::string("Carry_") + GetClipName(m_BoxType));
    carry->SetAnimationType(ui::AnimationType_ForwardOnce, nullptr);
    carry->SetVisible(false);
    m_IdleClip.Reset(idle);
    m_CarryClip.Reset(carry);
    if (container)
    {
        container->AddChild(idle);
        container->AddChild(carry);
    }
}

void CBoxObject::Save(pugi::xml_node& node)
{
    CBasePathObject::Save(node);
    node.append_attribute("box_type") = std::to_string(m_BoxType).c_str();
}

std::string CBoxObject::GetConfigKey()
{
    return std::string("box_resource_") + GetKeyName(m_BoxType);
}

bool CBoxObject::OnClick()
{
    return AskForOrder(E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
}

void CBoxObject::OnHit()
{
    CGameServices::PlaySound("game_hit_pick_wood");
}

void CBoxObject::OnWorkStart()
{
    if (ui::CClipWidget* idle = m_IdleClip.Get())
    {
        idle->SetVisible(false);
        idle->ApplyTime(0.0f);
    }
    if (ui::CClipWidget* carry = m_CarryClip.Get())
    {
        carry->SetVisible(true);
        carry->Play(true);
    }
}

void CBoxObject::OnWorkComplete()
{
    HideResource(this);
}

ui::ReturnCodes CBoxObject::Update(float dt)
{
    const ui::ReturnCodes result = CBasePathObject::Update(dt);
    if (g_GameScene)
    {
        // Set on each update, so a work factor that changes midway also changes the clip's pace.
        if (ui::CClipWidget* carry = m_CarryClip.Get())
            carry->SetSpeed(GetWorkFactor());
    }
    return result;
}

void CBoxObject::NextBoxType()
{
    // Wraps past the last kind: 3 becomes 4, and 4 becomes 0.
    m_BoxType = m_BoxType + 1 >= KINDS ? 0 : m_BoxType + 1;
    MakeClips();
}

void CBoxObject::PrevBoxType()
{
    m_BoxType = m_BoxType - 1 < 0 ? KINDS - 1 : m_BoxType - 1;
    MakeClips();
}
