/*
 * Runs a townsperson's repeating patrol. Run sends the walker to the next record's point; on
 * arrival OnStateChanged shows the resting figure and waits, and the end of the wait calls Run
 * again. Deactivate breaks this loop by emptying the patrol, so that the next arrival starts no
 * wait. The direction and move hooks keep the figure and its draw layer in step with the walk.
 */
#include "persons/WalkingNPC.h"

#include "core/Config.h"
#include "core/Console.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"

#include <cmath>
#include <cstdlib>

namespace
{
// A layer change below this many units of y is not worth a re-sort.
constexpr int LAYER_STEP = 8;
constexpr int FACING_VIEWER = 3;
} // namespace

void CWalkingNPC::Init()
{
    CAnimatedPerson::Init();
    m_Direction = 0;
    SetPersonType(PERSON_WALKER);
    SetAnimation(nullptr);
    m_SpeedModifiers = false;
    m_Speed = DEFAULT_SPEED;
    m_LayerOffset = DEFAULT_LAYER_OFFSET;
}

void CWalkingNPC::SetSkin(const std::string& path)
{
    // The look file is both a table of typed entries and the walker's layout.
    TVZ::CConfig look;
    if (TVZ::CResourceManager* cache = CGameServices::GetResources())
        look.LoadFromResource(*cache, path);
    look.GetFloat("speed", m_Speed);
    if (!LoadLook(path))
        return;
    for (int base : {SET_WALK, SET_REST})
    {
        TakeAnimationSet(base);
        for (int direction = 0; direction < 8; ++direction)
        {
            if (TVZ::tarvel::ui::CBaseWidget* widget = GetAnimation(base, direction))
                widget->SetLayer(1);
        }
    }
    ShowAnimation(SET_REST, FACING_VIEWER);
}

void CWalkingNPC::AddPoint(SGamePoint* point, float wait, int order)
{
    // The pointers are compared, not just the ids: a point of another level may carry the same id.
    if (!point || !g_GameScene || g_GameScene->GetField().FindPoint(point->id) != point)
    {
        TVZ::PrintError("A townsperson's patrol point is not a waypoint of this level");
        return;
    }
    m_Patrol.Add(*point, wait, order);
}

void CWalkingNPC::Run()
{
    if (m_Patrol.GetCount() < 2)
        return;
    if (!m_Patrol.IsActive())
    {
        const SPatrolPoint* first = m_Patrol.Start();
        SetPosition(TVZ::Vector(first->x, first->y, first->z));
        PlaceAtPoint(first->point);
    }
    if (const SPatrolPoint* next = m_Patrol.Advance(false))
        GoToPatrolPoint(next->point);
}

void CWalkingNPC::Deactivate()
{
    // Emptied before the fade, so that a walk ending meanwhile is not followed by another.
    m_Patrol.Clear();
    FadeAway();
}

void CWalkingNPC::OnStateChanged()
{
    if (!m_Patrol.IsActive())
        return;
    if (GetState() == STATE_STANDING)
    {
        const SPatrolPoint* reached = m_Patrol.GetCurrent();
        if (!reached)
            return; // the patrol was emptied: the walker stays
        ShowAnimation(SET_REST, m_Direction);
        WaitThen(reached->wait, [this] { Run(); });
        return;
    }
    // FollowRoute sets the direction to -1 before it reports walking; OnDirectionChanged then
    // shows the walk figure once the first segment is measured.
    if (m_Direction >= 0)
        ShowAnimation(SET_WALK, m_Direction);
}

void CWalkingNPC::OnDirectionChanged(int direction)
{
    ShowAnimation(SET_WALK, direction);
}

void CWalkingNPC::OnMove(const TVZ::Vector& position)
{
    // A y that is NaN or infinite has no integer layer, so the old layer stays.
    if (!std::isfinite(position.y))
        return;
    const int y = LayerAtHeight(position.y);
    const int layer = LayerAtHeight(static_cast<float>(m_LayerOffset) + position.y);
    // The layer follows the height in steps; a layer that stays the same needs no re-sort.
    if (std::abs(GetLayer() - y) >= LAYER_STEP && GetLayer() != layer)
        SetLayer(layer);
}
