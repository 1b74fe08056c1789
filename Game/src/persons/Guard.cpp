/*
 * Moves a guard in one of two modes chosen by m_TowerFlag. At 0 he patrols the road: Run sends him
 * to the next patrol point, OnArrived waits there and calls Run again, and Update turns his vision
 * cone into a polygon and cancels certain orders of workers and hero inside it. Otherwise he comes
 * from a tower to raid a building: OnArrived starts the dismantling, and OnDismantled ends it and
 * makes him vanish. The companion's fight reaches him through OnAttacked, which stops him.
 */
#include "persons/Guard.h"

#include "core/AffineMatrix.h"
#include "core/Config.h"
#include "core/Geometry.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "level/InfoDisplay.h"
#include "objects/Field.h"
#include "objects/GuardPathObject.h"
#include "objects/buildings/BaseBuilding.h"
#include "objects/buildings/GuardTowerBuilding.h"
#include "persons/Worker.h"
#include "persons/Zarvokh.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <cmath>

using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

namespace
{
constexpr float SHADOW_SCALE = 0.75f;
constexpr float CONE_OFFSET_Y = -5.0f;
constexpr int FACING_VIEWER = 3;
constexpr float DIRECTION_DEGREES = 45.0f;

// The worker codes of a walk to an order that the cone cancels (8, the paint order, is left alone).
bool IsWorkerSeen(int task)
{
    // A range test, so it depends on the order of the codes from TASK_TAKE to TASK_CUSTOM in
    // CWorker.
    return (task >= CWorker::TASK_TAKE && task <= CWorker::TASK_CUSTOM) || task == CWorker::TASK_REMOVE_ACID ||
           task == CWorker::TASK_REMOVE_TOWER;
}

// The hero's codes of his orders of kinds 9 to 12 (6, the research, is left alone).
bool IsHeroSeen(int task)
{
    return task >= CZarvokh::TASK_CUSTOM && task <= CZarvokh::TASK_HOOVER;
}

// Whether the configuration asks for the guards' shadows: always but for content versions after 1.
bool HasShadow()
{
    const TVZ::CConfig* config = CGameServices::GetConfig();
    // With no configuration or no such key the answer is yes; with the key, 1 gives a shadow and 2
    // gives none.
    return !config || !config->HasInt("zarvokh_version") || CGameServices::GetConfigInt("zarvokh_version", 1) == 1;
}
} // namespace

void CGuard::Init()
{
    // Init clears the tower mode, so the flag has to be set after it.
    m_TowerFlag = 0;
    m_Task = TASK_NONE;
    m_TargetObject.Reset(nullptr);
    SetAnimation(nullptr);
    CHostilePerson::Init();
    m_Working = false;
    m_Speed = PATROL_SPEED;
    m_AnimationSpeed = 1.0f;

    LoadLook(DEFAULT_LOOK);
    const float shadowX = CGameServices::GetConfigFloat("guard_shadow_offset_x", 0.0f);
    const float shadowY = CGameServices::GetConfigFloat("guard_shadow_offset_y", 0.0f);
    if (HasShadow())
        AddShadow(shadowX, shadowY, SHADOW_SCALE, true);

    TVZ::tarvel::ui::CImageWidget* cone = TVZ::tarvel::CreateImageWidget(VISION_CONE_PICTURE);
    cone->SetHotSpot(HS_MD);
    cone->SetPosition(TVZ::Vector(0.0f, CONE_OFFSET_Y, 0.0f));
    m_VisionCone.Reset(cone);
    AddChild(cone);
    // Corners relative to the cone's tip at (0, 0): 100 straight ahead in the middle, and 35 to
    // either side at 84. UpdateWorldPolygon turns them into places among the persons.
    m_VisionPolygon = {TVZ::Vector(0.0f, 0.0f), TVZ::Vector(-35.0f, -84.0f), TVZ::Vector(0.0f, -100.0f),
                       TVZ::Vector(35.0f, -84.0f)};
    // Gives Sees a filled polygon until the first Update works out the real one.
    m_WorldPolygon = m_VisionPolygon;

    for (int base : {SET_WALK, SET_STAND, SET_FIGHT})
        TakeAnimationSet(base);
    // He stands facing the viewer, shown at the first change of animation.
    SetAnimation(GetAnimation(SET_STAND, FACING_VIEWER));
    if (CBaseWidget* stand = GetCurrentAnimation())
    {
        stand->SetVisible(false);
        stand->SetDisabled(true);
    }
}

CPersonSpotObject* CGuard::MakeSpot()
{
    return TVZ::tarvel::Create<CGuardPathObject>();
}

void CGuard::PrepareSpot(CPersonSpotObject& spot)
{
    spot.SetCatchTouch(false);
    spot.SetDisabled(true);
    if (m_TowerFlag != 0)
        spot.SetLayer(0);
}

CBasePathObject* CGuard::GetPathObject() const
{
    return GetSpot();
}

bool CGuard::HasVisionCone() const
{
    const CBaseWidget* cone = m_VisionCone.Get();
    return cone && cone->IsVisible();
}

// Changes the cone, the pace and the spot only; m_TowerFlag, which the other methods go by, is not
// touched here.
void CGuard::SetTowerMode()
{
    if (CBaseWidget* cone = m_VisionCone.Get())
        cone->SetVisible(false);
    m_Speed = TOWER_SPEED;
    m_AnimationSpeed = TOWER_ANIMATION_SPEED;
    if (CPersonSpotObject* spot = GetSpot())
    {
        spot->SetCatchTouch(false);
        spot->SetDisabled(true);
    }
}

void CGuard::SetTargetObject(CBasePathObject* building)
{
    m_TargetObject.Reset(building);
}

void CGuard::PlayVoice()
{
    PlayRandomVoice("person_guard_", 2);
}

void CGuard::Run()
{
    CGameServices::WriteLog("CGuard::Run - Start");
    // One step of the patrol, repeated from OnArrived after each wait. If StartPatrol returns
    // false or there is no next point, he gets no new walk.
    if (!StartPatrol())
        return;
    if (const SPatrolPoint* next = m_Patrol.Advance(false))
        GoToPatrolPoint(next->point);
    CGameServices::WriteLog("CGuard::Run - End");
}

void CGuard::Deactivate()
{
    m_Patrol.Clear();
    if (CBaseWidget* cone = m_VisionCone.Get())
        cone->SetVisible(false);
    FadeAway();
}

void CGuard::OnDirectionChanged(int direction)
{
    ShowAnimation(SET_WALK, direction);
    if (CBaseWidget* cone = m_VisionCone.Get())
    {
        // fmod keeps the sign, hence the correction below: direction 3 gives 135 degrees, 9 gives
        // 405 and so 45, and -1 gives -45 and so 315.
        float angle = std::fmod(static_cast<float>(direction) * DIRECTION_DEGREES, 360.0f);
        if (angle < 0.0f)
            angle += 360.0f;
        cone->SetRotation(angle);
    }
}

void CGuard::OnStateChanged()
{
    if (GetState() == STATE_STANDING)
    {
        OnArrived();
        return;
    }
    if (!m_Active)
        return;
    SetVisible(true);
    // Opens a tower guard's spot to touch as he sets off; PrepareSpot and SetTowerMode left it
    // closed.
    if (CPersonSpotObject* spot = GetSpot(); spot && m_TowerFlag != 0)
    {
        spot->SetDisabled(false);
        spot->SetCatchTouch(true);
        spot->SetTaked(false);
    }
    if (m_Direction >= 0)
        ShowAnimation(SET_WALK, m_Direction);
}

void CGuard::OnArrived()
{
    if (m_TowerFlag == 0)
    {
        const SPatrolPoint* reached = m_Patrol.GetCurrent();
        if (!m_Active || !reached)
            return;
        ShowAnimation(SET_STAND, m_Direction);
        WaitThen(reached->wait, [this] { Run(); });
        return;
    }
    if (m_Task != TASK_RAID)
    {
        SetVisible(false); // back in the tower
        return;
    }
    // Null when the building is gone and also when the target is no CBaseBuilding; either ends the
    // raid.
    auto* target = dynamic_cast<CBaseBuilding*>(m_TargetObject.Get());
    if (!target)
    {
        // The building went while he walked to it: the raid is over.
        m_Task = TASK_NONE;
        Vanish();
        return;
    }
    ShowAnimation(SET_FIGHT, GetFacing(target->GetPosition()));
    m_Working = true;
    target->SetDismantling(true);
    // The building's work can outlast the guard, so the callback asks the token before it touches
    // him.
    const std::weak_ptr<const void> alive = GetLifeToken();
    target->StartWork([this, alive] {
        if (!alive.expired())
            OnDismantled();
    });
}

void CGuard::OnDismantled()
{
    m_Working = false;
    ShowAnimation(SET_WALK, m_Direction);
    m_Task = TASK_NONE;
    Vanish();
    if (m_TowerFlag != 0)
    {
        if (CPersonSpotObject* spot = GetSpot())
            spot->HideSelectors();
        if (g_GameScene)
        {
            // The selection and the panel are cleared along with him, whatever was selected at the
            // time.
            g_GameScene->GetField().SetSelectedObject(nullptr);
            if (IInfoDisplay* panel = g_GameScene->GetInfoPanel())
                panel->Hide();
        }
    }
    CBasePathObject* target = m_TargetObject.Get();
    CGuardTowerBuilding::RemoveRaidTarget(target);
    if (auto* building = dynamic_cast<CBaseBuilding*>(target))
        building->SetDismantling(false);
}

// The companion calls this twice in a fight: with himself at the start, so the guard stops and
// faces him, and with null at the end, so the guard's building leaves the raid targets.
void CGuard::OnAttacked(CPerson* attacker)
{
    Halt();
    if (attacker)
    {
        ShowAnimation(SET_FIGHT, GetFacing(attacker->GetPosition()));
        return;
    }
    CGuardTowerBuilding::RemoveRaidTarget(m_TargetObject.Get());
}

ReturnCodes CGuard::Update(float dt)
{
    // A pause holds back the walk as well as the sight, as the base Update is skipped too.
    if (IsScenePaused())
        return TVZ::tarvel::ui::RC_CONTINUE;
    CGameServices::WriteLog("CGuard::Update - Start");
    CHostilePerson::Update(dt);
    if (m_TowerFlag != 0)
    {
        // OnStateChanged shows only an active guard, so a tower guard is kept active at each step.
        m_Active = true;
    }
    else
    {
        // Follows the base Update, so that the polygon fits the guard's present place when
        // CheckVision uses it.
        UpdateWorldPolygon();
        CheckVision();
    }
    CGameServices::WriteLog("CGuard::Update - End");
    return TVZ::tarvel::ui::RC_CONTINUE;
}

void CGuard::UpdateWorldPolygon()
{
    const CBaseWidget* cone = m_VisionCone.Get();
    if (!cone)
        return;
    // The cone's transform and those of its parents up to the guard's parent: the place of the
    // cone among the persons.
    TVZ::SAffineMatrix toParent;
    for (const CBaseWidget* widget = cone; widget && widget != GetParent(); widget = widget->GetParent())
    {
        TVZ::SAffineMatrix step;
        step.SetFromTransform(widget->GetTransform());
        toParent.Multiply(step);
    }
    const TVZ::Vector size = cone->GetSize();
    m_WorldPolygon.clear();
    for (const TVZ::Vector& corner : m_VisionPolygon)
    {
        // Moves the corners from the tip to the picture's own origin. In a picture 70 wide and 100
        // high the tip (0, 0) becomes (35, 100), the middle of one edge, and (0, -100) becomes
        // (35, 0), the middle of the opposite one.
        TVZ::Vector world = toParent.TransformPoint(TVZ::Vector(corner.x + size.x / 2.0f, corner.y + size.y, 0.0f));
        world.z = 0.0f;
        m_WorldPolygon.push_back(world);
    }
}

bool CGuard::Sees(const TVZ::Vector& place) const
{
    return TVZ::IsPointInPolygon(place, m_WorldPolygon);
}

void CGuard::CheckVision()
{
    if (!g_GameScene)
        return;
    CField& field = g_GameScene->GetField();
    // GetWorkers hands out a list of its own, so a change to the field's list during a cancel
    // cannot disturb the loop.
    for (CWorker* worker : field.GetPersons().GetWorkers())
    {
        if (!IsWorkerSeen(worker->GetTask()) || !Sees(worker->GetPosition()))
            continue;
        CGameServices::WriteLog("CGuard::Update - Before reset worker action");
        worker->CancelAction();
        CGameServices::WriteLog("CGuard::Update - After reset worker action");
    }
    CZarvokh* hero = field.GetPersons().GetZarvokh();
    if (hero && IsHeroSeen(hero->GetTask()) && Sees(hero->GetPosition()))
    {
        CGameServices::WriteLog("CGuard::Update - Before reset zarvokh action");
        hero->CancelAction();
        CGameServices::WriteLog("CGuard::Update - After reset zarvokh action");
    }
}
