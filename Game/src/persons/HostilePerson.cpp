/*
 * Ties a patrolling person to the road spot that stands for it: the spot is made when the person
 * first joins a parent, then follows its position, its layer and the waypoint it reaches. AddPoint
 * gathers the patrol and StartPatrol puts the person on its first point; picking the next one is
 * left to the derived class, which also supplies the spot's kind and click settings. An ownership
 * flag decides whether the spot is destroyed with the person.
 */
#include "persons/HostilePerson.h"

#include "core/Console.h"
#include "level/DataLimits.h"
#include "level/GamePoint.h"
#include "objects/Field.h"
#include "objects/PersonSpotObject.h"

#include "level/GameScene.h"
#include "ui/SpriteAnimationWidget.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

namespace
{
// A layer change below this many units of y is not worth a re-sort.
constexpr int LAYER_STEP = 8;
// The spot is drawn a little below its person.
constexpr float SPOT_LAYER_OFFSET = 5.0f;
} // namespace

CHostilePerson::~CHostilePerson()
{
    ReleaseOwnSpot();
}

void CHostilePerson::ReleaseOwnSpot()
{
    // A spot handed in from outside is left alone, and so is one already destroyed. Clearing the
    // flag makes a second call do nothing.
    if (CPersonSpotObject* spot = m_Spot.Get(); spot && m_OwnSpot && !spot->IsDestroyed())
        spot->Destroy();
    m_OwnSpot = false;
}

void CHostilePerson::Init()
{
    CAnimatedPerson::Init();
    m_Direction = 0;
    SetPersonType(PERSON_WALKER);
    m_SpeedModifiers = false;
    m_Active = false;
}

void CHostilePerson::SetPathObject(CPersonSpotObject* spot)
{
    // Passing the spot already held keeps its ownership; a different one comes in with the flag
    // cleared, so this person will not destroy it.
    if (spot != m_Spot.Get())
        ReleaseOwnSpot();
    m_Spot.Reset(spot);
}

void CHostilePerson::OnAddedToParent()
{
    CBaseWidget* parent = GetParent();
    if (!parent)
        return;
    CPersonSpotObject* spot = m_Spot.Get();
    if (spot)
    {
        // A person moved to another parent takes its spot along (one spot for its life).
        if (spot->GetParent() != parent)
            spot->MoveToParent(parent, false);
        return;
    }
    spot = MakeSpot();
    m_Spot.Reset(spot);
    m_OwnSpot = true;
    parent->AddChild(spot);
    spot->LoadFromNode(pugi::xml_node());
    spot->SetPosition(GetPosition());
    if (g_GameScene)
    {
        if (SGamePoint* point = g_GameScene->GetField().FindPoint(m_CurrentPoint))
            spot->SetPoint(point);
    }
    PrepareSpot(*spot);
    spot->SetPerson(this);
}

void CHostilePerson::OnMove(const TVZ::Vector& position)
{
    if (CPersonSpotObject* spot = m_Spot.Get())
        spot->SetPosition(position);
    if (!std::isfinite(position.y))
        return;
    const int y = LayerAtHeight(position.y);
    // With layer 100, a new value of 107 changes nothing, while 108 moves both person and spot.
    if (std::abs(GetLayer() - y) < LAYER_STEP)
        return;
    if (CPersonSpotObject* spot = m_Spot.Get())
        spot->SetLayer(LayerAtHeight(position.y - SPOT_LAYER_OFFSET));
    SetLayer(y);
}

void CHostilePerson::OnPointReached()
{
    CPersonSpotObject* spot = m_Spot.Get();
    if (spot && g_GameScene)
        spot->SetPoint(g_GameScene->GetField().FindPoint(m_CurrentPoint));
}

void CHostilePerson::AddPoint(SGamePoint* point, float wait, int order)
{
    // Compared by address, so a point of another field is refused even when its id exists here as
    // well.
    if (!point || !g_GameScene || g_GameScene->GetField().FindPoint(point->id) != point)
    {
        TVZ::PrintError("A patrol point is not a waypoint of this level");
        return;
    }
    m_Patrol.Add(*point, wait, order);
}

bool CHostilePerson::StartPatrol()
{
    if (m_Patrol.GetCount() < 2)
        return false;
    // Emptying the records does not end the patrol, so points added after that are not sorted and
    // the person is not put back at the start.
    if (!m_Patrol.IsActive())
    {
        const SPatrolPoint* first = m_Patrol.Start();
        PlaceAtPoint(first->point);
        OnMove(GetPosition());
        m_Active = true;
        OnPointReached();
    }
    return true;
}

void CHostilePerson::Vanish()
{
    CPersonSpotObject::Vanish(*this, m_Spot.Get());
}

void CHostilePerson::OnAnimationShown(TVZ::tarvel::ui::CBaseWidget& animation)
{
    if (auto* frames = dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(&animation))
        frames->SetSpeed(m_AnimationSpeed);
    animation.SetLayer(1);
}

bool CHostilePerson::IsScenePaused()
{
    return g_GameScene && g_GameScene->IsPaused();
}
