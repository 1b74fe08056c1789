/*
 * Keeps the mummy on its round: each arrival raises OnStateChanged, which calls Run, and Run picks
 * the next record and sets it walking again.
 */
#include "persons/Mummy.h"

#include "objects/MummyPathObject.h"
#include "ui/WidgetRegistry.h"

using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr int FACING_VIEWER = 3;
} // namespace

void CMummy::Init()
{
    SetAnimation(nullptr);
    CHostilePerson::Init();
    m_Speed = WALK_SPEED;
    m_AnimationSpeed = 1.0f;
    LoadLook(DEFAULT_LOOK);
    TakeAnimationSet(SET_WALK);
    TakeAnimationSet(SET_FIGHT);
    SetAnimation(GetAnimation(SET_WALK, FACING_VIEWER));
    if (CBaseWidget* walk = GetCurrentAnimation())
        walk->SetVisible(false);
}

CPersonSpotObject* CMummy::MakeSpot()
{
    return TVZ::tarvel::Create<CMummyPathObject>();
}

void CMummy::PrepareSpot(CPersonSpotObject& spot)
{
    spot.SetCatchTouch(true);
    spot.SetDisabled(false);
    // Holds until the first move that shifts the mummy's own layer by 8 or more.
    spot.SetLayer(0);
}

CMummyPathObject* CMummy::GetPathObject() const
{
    // Null without a spot, and also when SetPathObject supplied one of another kind.
    return dynamic_cast<CMummyPathObject*>(GetSpot());
}

void CMummy::OnDirectionChanged(int direction)
{
    ShowAnimation(SET_WALK, direction);
}

void CMummy::OnStateChanged()
{
    // StartPatrol sets the active flag, so standing still before the first Run starts nothing.
    if (GetState() == STATE_STANDING && m_Active && m_Patrol.GetCount() > 0)
        Run();
}

void CMummy::FaceAttacker(CPerson* attacker)
{
    if (attacker)
        ShowAnimation(SET_FIGHT, GetFacing(attacker->GetPosition()));
}

void CMummy::Run()
{
    if (!StartPatrol())
        return;
    // Three records are walked as 1, 2, 0, 1, since the start already placed the mummy on 0.
    if (const SPatrolPoint* next = m_Patrol.Advance(true))
        GoToPatrolPoint(next->point);
}

ReturnCodes CMummy::Update(float dt)
{
    if (IsScenePaused())
        return TVZ::tarvel::ui::RC_CONTINUE;
    CHostilePerson::Update(dt);
    return TVZ::tarvel::ui::RC_CONTINUE;
}
