/*
 * Shows one animation widget at a time out of those kept by tag, and runs the person's waits and
 * its fading as action queues. LoadLook reads a layout, the Take methods move widgets from it into
 * m_Animations, and SetAnimation attaches the one to show and detaches the former. A detached
 * widget has no parent to destroy it, so ReleaseAnimations has to run before a look is replaced
 * and when the person goes.
 */
#include "persons/AnimatedPerson.h"

#include "core/Console.h"
#include "core/Random.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/SleepAction.h"
#include "level/DataLimits.h"
#include "level/GameScene.h"
#include "level/GameServices.h"
#include "objects/Field.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetRegistry.h"

#include <cmath>

using namespace TVZ::tarvel;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
constexpr float FADE_AWAY_TIME = 0.4f;
constexpr float SWELL_TIME = 0.2f;
constexpr float SWELL_SCALE = 1.1f;
} // namespace

CAnimatedPerson::~CAnimatedPerson()
{
    ReleaseAnimations();
}

void CAnimatedPerson::SetAnimation(CBaseWidget* animation, bool opaque)
{
    CBaseWidget* shown = m_CurrentAnimation.Get();
    // The same widget is skipped only while it is attached and visible; if it was hidden or
    // detached meanwhile, it goes through the steps below again.
    if (shown == animation && (!animation || (animation->GetParent() == this && animation->IsVisible())))
        return;
    if (shown && shown != animation)
    {
        shown->SetVisible(false);
        shown->SetDisabled(true);
        shown->SetUpdatable(false);
        if (shown->GetParent() == this)
            RemoveChild(shown);
    }
    m_CurrentAnimation.Reset(animation);
    if (!animation)
        return;
    // Undoes the hidden, disabled and stopped state left by Prepare or by an earlier switch.
    animation->SetVisible(true);
    animation->SetDisabled(false);
    // A shown animation runs (its frames and their callbacks advance).
    animation->SetUpdatable(true);
    if (opaque)
    {
        TVZ::Color color = animation->GetOwnColor();
        color.SetA(255);
        animation->SetColor(color, true);
    }
    // A widget taken with keepChild is a child already and must not be added twice.
    if (animation->GetParent() != this)
        AddChild(animation);
    OnAnimationShown(*animation);
}

CBaseWidget* CAnimatedPerson::GetAnimation(int tag) const
{
    const auto found = m_Animations.find(tag);
    return found == m_Animations.end() ? nullptr : found->second.Get();
}

TVZ::tarvel::ui::CImageWidget* CAnimatedPerson::GetShadow() const
{
    return m_Shadow.Get();
}

std::vector<CBaseWidget*> CAnimatedPerson::GetAnimations() const
{
    std::vector<CBaseWidget*> animations;
    for (const auto& [tag, ref] : m_Animations)
    {
        if (CBaseWidget* animation = ref.Get())
            animations.push_back(animation);
    }
    return animations;
}

// A tag the look lacks gives null as well, so the person is then left without a shown animation.
void CAnimatedPerson::ShowAnimation(int base, int direction)
{
    // A direction outside the eight has no widget: the shown one is hidden.
    SetAnimation(direction >= 0 && direction < 8 ? GetAnimation(base, direction) : nullptr);
}

void CAnimatedPerson::ReleaseAnimations()
{
    for (auto& [tag, ref] : m_Animations)
    {
        CBaseWidget* widget = ref.Get();
        // Shown ones are children and go with them.
        if (widget && widget->GetParent() == nullptr && !widget->IsDestroyed())
            widget->Destroy();
    }
    // The map is what still leads to the detached widgets, so it is emptied only after they are
    // destroyed.
    m_Animations.clear();
    m_IdleWidget.Reset(nullptr);
    m_CurrentAnimation.Reset(nullptr);
    m_Shadow.Reset(nullptr);
}

bool CAnimatedPerson::LoadLook(const std::string& path)
{
    if (path == m_Look)
        return false;
    m_Look = path;
    // Taken before the load and put back after it, so that the new layout does not move the
    // person.
    const TVZ::Vector position = GetPosition();
    const int layer = GetLayer();
    // Comes before the children are removed, because ReleaseAnimations tells kept widgets from
    // shown ones by whether they have a parent.
    ReleaseAnimations();
    // Queues added by WaitThen or FadeAway are children too and go with the rest.
    RemoveAllChildren();
    LoadFromFile(path);
    SetPosition(position);
    SetLayer(layer);
    return true;
}

void CAnimatedPerson::Prepare(CBaseWidget& widget, bool keepChild)
{
    widget.SetHotSpot(HS_MD);
    widget.SetVisible(false);
    widget.SetDisabled(true);
    widget.SetUpdatable(false);
    if (!keepChild)
    {
        if (CBaseWidget* parent = widget.GetParent())
            parent->RemoveChild(&widget);
    }
}

CBaseWidget* CAnimatedPerson::TakeAnimation(int tag, bool keepChild)
{
    CBaseWidget* widget = GetChildByTag(tag, false);
    if (!widget)
        return nullptr;
    Prepare(*widget, keepChild);
    // From here the map is how a detached widget is found again and later destroyed.
    m_Animations[tag].Reset(widget);
    return widget;
}

void CAnimatedPerson::TakeAnimationSet(int base)
{
    // A direction missing from the look is skipped without an entry, so GetAnimation returns null
    // for it.
    for (int direction = 0; direction < 8; ++direction)
        TakeAnimation(base + direction, false);
}

void CAnimatedPerson::AddShadow(float offsetX, float offsetY, float scale, bool visible)
{
    TVZ::tarvel::ui::CImageWidget* shadow = TVZ::tarvel::CreateImageWidget(SHADOW_PICTURE);
    shadow->SetPosition(TVZ::Vector(offsetX, offsetY, 0.0f));
    shadow->SetScaleOne(scale);
    shadow->SetVisible(visible);
    m_Shadow.Reset(shadow);
    AddChild(shadow);
}

void CAnimatedPerson::KeepLayerAtHeight(const TVZ::Vector& position)
{
    // A height that is not finite has no usable layer. The comparison spares the parent a re-sort
    // on small moves: from y 120.2 to 120.7 the layer stays the same.
    if (std::isfinite(position.y) && GetLayer() != LayerAtHeight(position.y))
        SetLayer(LayerAtHeight(position.y));
}

void CAnimatedPerson::MoveToOwnParent(CBaseWidget* helper)
{
    if (helper && GetParent())
        helper->MoveToParent(GetParent(), false);
}

void CAnimatedPerson::PlayRandomVoice(const std::string& prefix, int count)
{
    // A count of 0 would make the remainder below a division by zero.
    if (count <= 0)
        return;
    // With a count of 3, a random 7 gives 7 % 3 + 1 = 2, so the second voice plays.
    CGameServices::PlaySound(prefix + std::to_string(TVZ::Rand() % count + 1));
}

void CAnimatedPerson::GoToPatrolPoint(int pointId)
{
    // Staying on the same point needs no road. The flag is tested before FindRoute, so after the
    // first report the search is no longer made.
    if (g_GameScene && pointId != m_CurrentPoint && !m_NoRoadReported &&
        g_GameScene->GetField().FindRoute(m_CurrentPoint, pointId).empty())
    {
        m_NoRoadReported = true;
        TVZ::PrintError("A patrol leads from point %d to point %d, which no open road joins", m_CurrentPoint, pointId);
    }
    GoTo(pointId);
}

void CAnimatedPerson::WaitThen(float seconds, std::function<void()> then)
{
    // The former wait has run out (or is given up): it goes.
    if (helpers::CActionQueue* former = m_Wait.Get())
        former->Destroy();
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CSleepAction(seconds));
    auto* call = new helpers::CCallbackAction(std::move(then));
    // The function may use the person, so the life token keeps it from being called after the
    // person has gone.
    call->SetGuard(GetLifeToken());
    queue->AddAction(call);
    // Remembered so that the next WaitThen can find this queue and destroy it.
    m_Wait.Reset(queue);
    AddChild(queue);
}

// The hiding takes 0.4 s and the two scale steps 0.2 s each, so opacity and size reach nothing
// together. The queue is not kept in m_Wait, so a later WaitThen does not cancel the fading, and
// each call adds another queue.
void CAnimatedPerson::FadeAway()
{
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(FADE_AWAY_TIME, this, helpers::EasingType_QuadInOut, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(SWELL_TIME, this, TVZ::Vector(SWELL_SCALE, SWELL_SCALE, 0.0f),
                                                 helpers::EasingType_QuadInOut, -1.0f));
    queue->AddAction(new helpers::CScaleToAction(SWELL_TIME, this, TVZ::Vector(0.0f, 0.0f, 0.0f),
                                                 helpers::EasingType_QuadInOut, -1.0f));
    AddChild(queue);
}
