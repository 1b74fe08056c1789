/*
 * Shows the result of a won level with flying stars and turns the player's answer into a call on
 * the current scene. Init looks up the stars and trails and remembers where the layout puts the
 * stars, so it has to run before ShowStars, which moves them. ShowStars fills one action queue
 * with the flights of the earned stars. The buttons only record a result and call Hide;
 * OnHideFinished later reads that result and restarts the level or goes to the next.
 */
#include "play/windows/WinWindow.h"

#include "core/Random.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/MoveToBezierParticleAction.h"
#include "helpers/RotateByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "level/GameServices.h"
#include "particles/EmmiterWidget.h"
#include "play/SceneDuskhollow.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

using namespace TVZ::tarvel;
using ui::CBaseWidget;

namespace
{
constexpr float FLIGHT_TIME = 0.5f;
constexpr float STAR_START_SCALE = 3.0f;

// A fresh random number in [0, 1].
float Unit()
{
    // Both sides are cast before dividing, because integer division would give 0 for nearly every
    // draw.
    return static_cast<float>(TVZ::Rand()) / static_cast<float>(TVZ::kRandMax);
}

// Left or right with even chance.
float Side()
{
    return TVZ::Rand() % 2 == 0 ? -1.0f : 1.0f;
}

// A point of the star's space in the trail's own space.
TVZ::Vector InTrailSpace(const TVZ::Vector& point, const CBaseWidget& star, const CBaseWidget& trail)
{
    // The point is lowered by half the star's height and then divided by the trail's scale. With a
    // star 100 high and a trail scale of 2, (300, 200) becomes (300, 250) and then (150, 125). An
    // axis with zero scale is left undivided.
    const TVZ::Vector at = point + TVZ::Vector(0.0f, star.GetSize().y * 0.5f, 0.0f);
    const TVZ::Vector scale = trail.GetScale();
    return TVZ::Vector(scale.x != 0.0f ? at.x / scale.x : at.x, scale.y != 0.0f ? at.y / scale.y : at.y, 0.0f);
}
} // namespace


void CWinWindow::Init()
{
    InitFromLayout(LAYOUT, "Win window");
    m_Result = RESULT_REPLAY;
    SetCloseOnEsc(false);
    for (int i = 0; i < STARS; ++i)
    {
        CBaseWidget* star = FindPart<CBaseWidget>(TAG_FIRST_STAR + i, "star");
        m_Stars[static_cast<size_t>(i)].Reset(star);
        m_Trails[static_cast<size_t>(i)].Reset(FindPart<particles::CEmmiterWidget>(TAG_FIRST_TRAIL + i, "star trail"));
        // The resting place is kept because flights overwrite the star's position; a missing star
        // gets a default vector, so the index stays valid.
        m_Places[static_cast<size_t>(i)] = star ? star->GetPosition() : TVZ::Vector();
    }
    SetOpenSound("game_win_window");
    BindButton(TAG_REPLAY, [this] {
        m_Result = RESULT_REPLAY;
        Hide();
    }, "replay button");
    BindButton(TAG_NEXT, [this] {
        m_Result = RESULT_NEXT;
        Hide();
    }, "next level button");
}

TVZ::Vector CWinWindow::DrawStartPoint(const TVZ::Vector& place, float& sideDistance)
{
    // The distance goes back to the caller, which bends the path by the same amount. For place
    // (400, 300) and both random numbers 0.5 it is 275, so the star starts at x 125 or 675 and y
    // 0.
    sideDistance = 200.0f + 150.0f * Unit();
    const float x = place.x + Side() * sideDistance;
    const float y = place.y - (250.0f + 100.0f * Unit());
    return TVZ::Vector(x, y, 0.0f);
}

void CWinWindow::ShowStars(int count)
{
    auto* queue = Create<helpers::CActionQueue>();
    const std::weak_ptr<const void> life = GetLifeToken();
    for (int i = 0; i < STARS; ++i)
    {
        CBaseWidget* star = m_Stars[static_cast<size_t>(i)].Get();
        particles::CEmmiterWidget* trail = m_Trails[static_cast<size_t>(i)].Get();
        // A count of 0 or less hides all stars, and one above STARS acts like STARS.
        const bool earned = i < count;
        for (CBaseWidget* part : {star, static_cast<CBaseWidget*>(trail)})
        {
            if (part)
                part->SetVisible(earned);
        }
        if (!earned || !star)
            continue;
        const TVZ::Vector& place = m_Places[static_cast<size_t>(i)];
        star->SetScaleOne(STAR_START_SCALE);
        star->SetOpacity(0.0f);
        float distance = 0.0f;
        const TVZ::Vector start = DrawStartPoint(place, distance);
        star->SetPosition(start);
        // The control point is the middle of the path pushed sideways, with the side drawn anew.
        // From (675, 0) to (400, 300) with distance 275, the middle (537.5, 150) moves to x 812.5
        // or 262.5.
        const TVZ::Vector control = (start + place).Scale(0.5f) + TVZ::Vector(Side() * distance, 0.0f, 0.0f);
        if (trail)
            trail->SetOrigin(InTrailSpace(start, *star, *trail));

        // The callback runs later, so it holds a widget reference and asks it again then; the
        // sound plays even without a trail.
        auto* begin = new helpers::CCallbackAction([trail = CWidgetRef<particles::CEmmiterWidget>(trail)] {
            if (particles::CEmmiterWidget* emitter = trail.Get())
                emitter->Play(0.0f);
            CGameServices::PlaySound("game_win_star");
        });
        begin->SetGuard(life);
        queue->AddAction(begin);
        queue->AddAction(new helpers::CMoveToBezierAction(FLIGHT_TIME, star, place, control, helpers::EasingType_SineOut, 0.0f));
        if (trail)
            queue->AddAction(new helpers::CMoveToBezierParticleAction(FLIGHT_TIME, trail, InTrailSpace(place, *star, *trail),
                                                                      InTrailSpace(control, *star, *trail), helpers::EasingType_Linear, 0.0f));
        queue->AddAction(new helpers::CShowAction(0.3f, star, helpers::EasingType_SineOut, 0.0f));
        queue->AddAction(new helpers::CRotateByAction(FLIGHT_TIME, star, 360.0f, helpers::EasingType_SineOut, 0.0f));
        queue->AddAction(new helpers::CScaleToAction(0.9f, star, TVZ::Vector(1.0f, 1.0f, 1.0f), helpers::EasingType_ElasticInOut, 0.6f));
        auto* end = new helpers::CCallbackAction([trail = CWidgetRef<particles::CEmmiterWidget>(trail)] {
            if (particles::CEmmiterWidget* emitter = trail.Get())
                emitter->Stop();
        });
        end->SetGuard(life);
        queue->AddAction(end);
    }
    AddChild(queue);
}

void CWinWindow::OnHideFinished()
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    // Without a current scene the answer has no effect.
    if (!scene)
        return;
    if (m_Result == RESULT_NEXT)
        scene->NextLevel();
    else
        scene->RestartLevel();
}
