#pragma once

#include "core/Vector.h"
#include "ui/BaseWidget.h"

#include <string>
#include <vector>

struct SGamePoint;

// A character that walks the level field: it follows a route of waypoints segment by segment at
// its speed, runs each reached point's step script with itself as "this", and tells its
// subclass through the hooks when it moves, turns, reaches a point, meets a point of another
// type and changes state.
class CPerson : public TVZ::tarvel::ui::CBaseWidget
{
public:
    enum EPersonType
    {
        PERSON_BASE = 0,
        PERSON_HERO = 1,
        PERSON_COMPANION = 2,
        PERSON_WALKER = 3, // guards, mummies and walking townsfolk
        PERSON_WORKER = 4,
        PERSON_MASTER = 5
    };
    enum EState
    {
        STATE_WALKING = 1,
        STATE_STANDING = 2
    };

    CPerson() = default;

    // Standing, speed 50, 8 directions, no points; updatable.
    void Init() override;
    // Moves along the current segment.
    TVZ::tarvel::ui::ReturnCodes Update(float dt) override;

    // Stores a new state and calls OnStateChanged; the same state does nothing.
    virtual void SetState(int state);
    // Back to the start state: standing, no route, not paused, no points.
    virtual void Reset();
    virtual void OnMove(const TVZ::Vector& position) { (void)position; }
    virtual void OnDirectionChanged(int direction) { (void)direction; }
    virtual void OnStateChanged() {}
    virtual void OnPointReached() {}
    virtual void OnPointTypeChanged(int type) { (void)type; }
    // The points are kept by id and looked up in the current game scene's field, so that a
    // person never follows a point of a level that is gone (null then).
    virtual SGamePoint* GetFromPoint() const { return FindScenePoint(m_FromPoint); }
    virtual void SetFromPoint(SGamePoint* point) { m_FromPoint = IdOf(point); }
    virtual SGamePoint* GetToPoint() const { return FindScenePoint(m_ToPoint); }
    virtual void SetToPoint(SGamePoint* point) { m_ToPoint = IdOf(point); }
    virtual SGamePoint* GetHome() const { return FindScenePoint(m_Home); }
    virtual void SetHome(SGamePoint* point) { m_Home = IdOf(point); }
    virtual int GetPersonType() const { return m_PersonType; }
    virtual void SetPersonType(int type) { m_PersonType = type; }

    // Stands the person on a waypoint of the current game scene's field.
    void PlaceAtPoint(int pointId);
    // Walks the route the field's search finds from the current point; where only roads barred
    // by obstacles lead there, the shortest of those; where no road leads there, back to the
    // current point first and then straight on. The speed factor is kept and not read.
    void GoTo(int pointId, float speedFactor = 0.0f);
    // Walks a route of point ids.
    void FollowRoute(const std::vector<int>& route);
    // Walks in a straight line to a position, with no route and no point events.
    void WalkStraightTo(const TVZ::Vector& position);
    // Moves on to the next segment of the route; with skip the reached point's step script is not run.
    void NextStep(bool skipScripts);
    // Whether the current route holds the point.
    bool RouteContains(int pointId) const;

    // The direction sector 0-7 of a movement from a to b; 0 is along -y, then clockwise by 45 degrees.
    static int GetDirectionIndex(const TVZ::Vector& a, const TVZ::Vector& b);

    int GetState() const { return m_State; }
    int GetCurrentPoint() const { return m_CurrentPoint; }
    void SetCurrentPoint(int pointId) { m_CurrentPoint = pointId; }
    int GetTargetPoint() const { return m_TargetPoint; }
    int GetDirection() const { return m_Direction; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool HasSpeedModifiers() const { return m_SpeedModifiers; }
    void SetSpeedModifiers(bool on) { m_SpeedModifiers = on; }
    float GetSpeedFactor() const { return m_SpeedFactor; }
    const std::vector<int>& GetRoute() const { return m_Route; }
    int GetRouteIndex() const { return m_RouteIndex; }
    float GetProgress() const { return m_Progress; }

protected:
    // The waypoint of an id in the current game scene's field, or null.
    static SGamePoint* FindScenePoint(int pointId);
    static int IdOf(const SGamePoint* point);
    // Runs a reached point's step script with this person as "this" (subclasses hand scripts
    // their own class).
    virtual void RunStepScript(const std::string& text);
    // Whether a script text can run (and the game's script classes are there for it).
    static bool ReadyForScript(const std::string& text);
    // The time factor of walking: the level's walking bonus while it works, times the "shoes"
    // booster's effect while it is active (1 without speed modifiers).
    float GetWalkFactor() const;

    int m_TargetPoint = 0;
    int m_Direction = 0;
    int m_State = STATE_STANDING;
    float m_Speed = 50.0f;
    float m_Progress = 0.0f;
    bool m_Paused = false;
    int m_FromPoint = -1;
    int m_ToPoint = -1;
    int m_Home = -1;
    int m_PersonType = PERSON_BASE;
    int m_LastPointType = 0;
    int m_CurrentPoint = -1;
    int m_Directions = 8;
    std::vector<int> m_Route;
    int m_RouteIndex = -1;
    TVZ::Vector m_SegmentVector;
    TVZ::Vector m_SegmentStart;
    double m_SegmentDuration = 0.0;
    double m_SegmentTime = 0.0;
    float m_CarriedTime = 0.0f;
    int m_StraightWalk = 0;
    bool m_SpeedModifiers = true;
    float m_SpeedFactor = 0.0f;
    // The point whose step script runs now (-1: none).
    int m_ScriptPoint = -1;
};
