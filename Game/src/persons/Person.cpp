/*
 * Walks a person along a list of waypoint ids, one straight segment at a time. GoTo chooses the
 * ids, FollowRoute stores them, NextStep measures the next segment and turns its length into a
 * duration, and Update places the person by the share of that duration that has passed, then calls
 * NextStep again at the end. A route index of -1 stands for the way from the present position to
 * the first point. Subclasses act through hooks called during these steps.
 */
#include "persons/Person.h"

#include "level/BonusEffects.h"
#include "level/BoosterEffects.h"
#include "level/GamePoint.h"
#include "level/GameScene.h"
#include "level/GameScriptApi.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "script/LuaManager.h"

#include <algorithm>
#include <cmath>

using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::ReturnCodes;

void CPerson::Init()
{
    SetState(STATE_STANDING);
    m_CurrentPoint = -1;
    m_LastPointType = 0;
    m_Direction = 0;
    m_Directions = 8;
    m_PersonType = PERSON_BASE;
    m_Speed = 50.0f;
    m_Paused = false;
    m_SpeedModifiers = true;
    m_Progress = 0.0f;
    m_Home = -1;
    m_FromPoint = -1;
    m_ToPoint = -1;
    SetUpdatable(true);
}

void CPerson::SetState(int state)
{
    if (state == m_State)
        return;
    m_State = state;
    OnStateChanged();
}

void CPerson::Reset()
{
    m_State = STATE_STANDING;
    m_Route.clear();
    m_RouteIndex = -1;
    m_StraightWalk = 0;
    m_CarriedTime = 0.0f;
    m_Progress = 0.0f;
    m_Paused = false;
    // The points of the previous level are gone.
    m_FromPoint = -1;
    m_ToPoint = -1;
    m_Home = -1;
}

SGamePoint* CPerson::FindScenePoint(int pointId)
{
    return g_GameScene ? g_GameScene->GetField().FindPoint(pointId) : nullptr;
}

int CPerson::IdOf(const SGamePoint* point)
{
    return point ? point->id : -1;
}

void CPerson::PlaceAtPoint(int pointId)
{
    m_CurrentPoint = pointId;
    if (const SGamePoint* point = FindScenePoint(pointId))
        SetPosition(point->position);
}

void CPerson::GoTo(int pointId, float speedFactor)
{
    m_SpeedFactor = speedFactor;
    std::vector<int> route;
    if (g_GameScene)
    {
        CField& field = g_GameScene->GetField();
        route = field.FindRoute(m_CurrentPoint, pointId);
        // An obstacle bars orders, not a walk: the road it bars still leads there (the level's
        // finish, with obstacles left on the roads).
        const std::vector<int>& barred = field.GetBlockedRoute();
        // A barred route is taken only when it begins at the current point and ends at the wanted
        // one.
        if (route.empty() && field.GetFirstBlocker() && barred.size() >= 2 && barred.front() == m_CurrentPoint &&
            barred.back() == pointId)
            route = barred;
    }
    // No road at all: back onto the person's own point of the road first, then straight there.
    if (route.empty())
        route = {m_CurrentPoint >= 0 ? m_CurrentPoint : pointId, pointId};
    m_TargetPoint = pointId;
    FollowRoute(route);
}

void CPerson::FollowRoute(const std::vector<int>& route)
{
    m_StraightWalk = 0;
    m_Route = route;
    if (m_Route.size() < 2)
    {
        // A route with nowhere to walk still has to count as an arrival. SetState ignores an
        // unchanged state, so a standing person passes through walking first, and OnStateChanged
        // then reports standing.
        SetState(STATE_WALKING);
        SetState(STATE_STANDING);
        return;
    }
    m_TargetPoint = m_Route.back();
    m_RouteIndex = 0;
    // No segment has this direction, so the first one measured calls OnDirectionChanged whatever
    // the person faced before.
    m_Direction = -1;
    m_CarriedTime = 0.0f;
    SetState(STATE_WALKING);
    // NextStep raises this to -1, the segment from the present position to the first route point;
    // a person ordered off in mid-segment thus walks back to the road instead of jumping.
    m_RouteIndex = -2;
    NextStep(false);
}

void CPerson::WalkStraightTo(const TVZ::Vector& position)
{
    m_SegmentStart = GetPosition();
    m_SegmentVector = TVZ::Vector(position.x - m_SegmentStart.x, position.y - m_SegmentStart.y, m_SegmentVector.z);
    m_SegmentTime = 0.0;
    m_SegmentDuration = m_Speed > 0.0f ? m_SegmentVector.GetLength() / m_Speed : 0.0;
    m_StraightWalk = 1;
    SetState(STATE_WALKING);
}

void CPerson::NextStep(bool skipScripts)
{
    ++m_RouteIndex;
    if (m_RouteIndex >= 0 && static_cast<size_t>(m_RouteIndex) < m_Route.size())
    {
        m_CurrentPoint = m_Route[static_cast<size_t>(m_RouteIndex)];
        const SGamePoint* reached = FindScenePoint(m_CurrentPoint);
        // A script that sends the person on from its own point would reach that point again at
        // once: while a point's script runs, that point runs it no second time.
        if (reached && !reached->stepS.empty() && !skipScripts && m_ScriptPoint != reached->id)
        {
            const int outer = m_ScriptPoint;
            m_ScriptPoint = reached->id;
            RunStepScript(reached->stepS);
            m_ScriptPoint = outer;
            if (m_RouteIndex < 0)
                return; // the script sent the person on another walk
        }
    }
    m_SegmentDuration = 0.0;
    m_SegmentTime = 0.0;
    if (m_RouteIndex < -1 || static_cast<size_t>(m_RouteIndex + 1) >= m_Route.size())
    {
        // Time carried past the last segments in one frame still ends the walk on the last point.
        if (const SGamePoint* last = m_RouteIndex >= 0 ? FindScenePoint(m_CurrentPoint) : nullptr;
            last && !(GetPosition() == last->position))
        {
            OnMove(last->position);
            SetPosition(last->position);
        }
        SetState(STATE_STANDING);
        return;
    }

    TVZ::Vector start = GetPosition();
    SGamePoint* from = nullptr;
    if (m_RouteIndex >= 0)
    {
        from = FindScenePoint(m_Route[static_cast<size_t>(m_RouteIndex)]);
        if (from)
        {
            start = from->position;
            if (from->type != m_LastPointType)
            {
                m_LastPointType = from->type;
                // The hook runs before the duration is computed, so a speed it sets already holds
                // for the segment that starts at this point. The type of the route's last point is
                // not reported, as no segment starts there.
                OnPointTypeChanged(from->type);
            }
        }
    }
    SGamePoint* to = FindScenePoint(m_Route[static_cast<size_t>(m_RouteIndex + 1)]);
    const TVZ::Vector end = to ? to->position : start;
    m_SegmentVector = end - start;

    const float length = m_SegmentVector.GetLength();
    // A person already on the first point skips the empty lead-in. A two-point route keeps a
    // zero-length segment, and the next Update finishes it.
    if (length == 0.0f && m_Route.size() > 2)
    {
        NextStep(false);
        return;
    }
    // The duration is fixed for the whole segment, so a later SetSpeed counts from the next one.
    // 100 units at speed 50 take 2 seconds; a speed of zero or less takes no time.
    m_SegmentDuration = m_Speed > 0.0f ? static_cast<double>(length) / m_Speed : 0.0;
    // Time left over from the last frame can cover whole segments. With 0.5 seconds carried and
    // segments of 0.2 seconds, two are passed and the third starts with 0.1 already walked; the
    // points passed still run their step scripts.
    if (m_CarriedTime > m_SegmentDuration)
    {
        m_CarriedTime -= static_cast<float>(m_SegmentDuration);
        NextStep(false);
        return;
    }
    m_SegmentTime = m_CarriedTime;
    if (m_RouteIndex >= 0)
    {
        m_FromPoint = IdOf(from);
        m_ToPoint = IdOf(to);
    }
    m_SegmentStart = start;
    const int direction = GetDirectionIndex(start, end);
    if (direction != m_Direction)
        OnDirectionChanged(direction);
    m_Direction = direction;
}

bool CPerson::RouteContains(int pointId) const
{
    for (int id : m_Route)
    {
        if (id == pointId)
            return true;
    }
    return false;
}

float CPerson::GetWalkFactor() const
{
    if (!m_SpeedModifiers || !g_GameScene)
        return 1.0f;
    float factor = 1.0f;
    if (const IBonusEffects* bonuses = g_GameScene->GetBonusManager())
        factor *= bonuses->GetWorkingEffect(IBonusEffects::KIND_WALK);
    if (const IBoosterEffects* boosters = g_GameScene->GetBoosterManager())
    {
        if (boosters->IsBoosterActive("shoes"))
            factor *= boosters->GetBoosterEffect("shoes");
    }
    return factor;
}

ReturnCodes CPerson::Update(float dt)
{
    const ReturnCodes result = CBaseWidget::Update(dt);
    if (m_Paused)
        return result;
    // The bonus stretches time, not speed, so it takes effect in the middle of a segment. Effects
    // of 1.5 and 2 turn a frame of 0.02 seconds into 0.06.
    dt *= GetWalkFactor();
    if (m_State != STATE_WALKING || !(dt >= 0.0f))
        return result;
    m_CarriedTime = 0.0f;
    m_SegmentTime += dt;
    // A zero-length segment is walked in no time.
    double progress = m_SegmentDuration > 0.0 ? m_SegmentTime / m_SegmentDuration : 1.0;
    if (progress >= 1.0)
    {
        progress = 1.0;
        m_CarriedTime = static_cast<float>(std::max(0.0, m_SegmentTime - m_SegmentDuration));
    }
    m_Progress = static_cast<float>(progress);
    if (m_StraightWalk == 0 && m_RouteIndex >= 0 && static_cast<size_t>(m_RouteIndex) < m_Route.size())
        m_CurrentPoint = m_Route[static_cast<size_t>(m_RouteIndex)];
    const TVZ::Vector position = m_SegmentStart + m_SegmentVector.Scale(static_cast<float>(progress));
    OnMove(position);
    SetPosition(position);
    if (progress < 1.0)
        return result;
    if (m_StraightWalk == 0)
    {
        NextStep(false);
        OnPointReached();
    }
    else
    {
        SetState(STATE_STANDING);
    }
    return result;
}

int CPerson::GetDirectionIndex(const TVZ::Vector& a, const TVZ::Vector& b)
{
    TVZ::Vector u = b - a;
    u.Normalize();
    // Moving along -y gives theta 90 and sector 0, +x gives 180 and sector 2, +y gives 270 and
    // sector 4. The clamp keeps rounding from pushing the argument out of the range of acos.
    double theta = std::acos(std::clamp(static_cast<double>(-u.x), -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
    if (u.y > 0.0f)
        theta = 360.0 - theta;
    double w = theta - 90.0;
    if (w < 0.0)
        w += 360.0;
    // Adding 0.5 centres each sector on its direction. An angle of 340 gives about 8.06 and so 8,
    // which is sector 0 again.
    int index = static_cast<int>(w / (360.0 / 8.0) + 0.5);
    return index == 8 ? 0 : index;
}

bool CPerson::ReadyForScript(const std::string& text)
{
    if (text.empty() || !CGameServices::GetScripts().IsStarted())
        return false;
    if (IGameScriptApi* api = CGameServices::GetScriptApi())
        api->EnsureRegistered();
    return true;
}

void CPerson::RunStepScript(const std::string& text)
{
    if (ReadyForScript(text))
        CGameServices::GetScripts().RunWithThisAs(this, text);
}
