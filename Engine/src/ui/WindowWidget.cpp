/*
 * Runs the life of a window: Show and Hide flip the shown mark and the disabled state at once,
 * then start an action queue that fades and scales the window. Each queue ends in a callback that
 * reports OnShowFinished or OnHideFinished and removes the queue. m_Animation holds the queue that
 * runs now, and starting another one ends it first. The input handlers let the base class act
 * first and then apply the modal rule.
 */
#include "ui/WindowWidget.h"

#include "core/Color.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "render/Render.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <cmath>

namespace TVZ::tarvel::ui
{
namespace
{
// The darkening quad covers the 1366-wide layout too.
constexpr float kDarkHalfWidth = 684.0f;
constexpr float kDarkHalfHeight = 385.0f;
} // namespace

CWindowWidget::~CWindowWidget() = default;

void CWindowWidget::Init()
{
    // The window starts disabled and transparent, the state that Show later undoes.
    SetCatchKeys(true);
    SetCatchTouch(true);
    SetUpdatable(true);
    SetDisabled(true);
    SetOpacity(0.0f);
    m_Modal = false;
    m_Shown = false;
    m_Darker = true;
    m_OpenSound = "open_window";
    m_CloseSound = "close_window";
    m_CloseOnEsc = true;
}

void CWindowWidget::LoadFromXml(const pugi::xml_node& element)
{
    // An absent "is_modal" makes the window non-modal, whereas an absent "is_darker" or "esc"
    // keeps the present setting. Those two go through the virtual setters, so a derived class can
    // react.
    m_Modal = element.attribute("is_modal").as_bool(false);
    if (pugi::xml_attribute a = element.attribute("is_darker"))
        SetDarker(a.as_bool());
    if (pugi::xml_attribute a = element.attribute("esc"))
        SetCloseOnEsc(a.as_bool());
}

void CWindowWidget::Show()
{
    m_Shown = true;
    // A kept window shown again must not stay under siblings added since: they would cover it
    // and take its input. One on top already keeps its place (and its layer).
    if (CBaseWidget* parent = GetParent(); parent && (parent->GetChildren().empty() || parent->GetChildren().back() != this))
        BringToFront();
    // Enabled before OnShow and the animation, so the window can take input while it still fades
    // in.
    SetDisabled(false);
    OnShow();
    PlayShowAnimation();
    CWidgetServices::PlaySound(m_OpenSound);
}

void CWindowWidget::Hide()
{
    // Cleared at once and not when the fade ends: a modal window stops pausing its siblings and
    // the darkening goes away while the hide animation still plays.
    m_Shown = false;
    SetDisabled(true);
    OnHide();
    PlayHideAnimation();
    CWidgetServices::PlaySound(m_CloseSound);
}

void CWindowWidget::PlayShowAnimation()
{
    // The start values are set on each call, so a show that interrupts a hide begins again from
    // opacity 0 and scale 0.4.
    SetOpacity(0.0f);
    SetScale(TVZ::Vector(0.4f, 0.4f, 0.4f));
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(Create<helpers::CShowAction>(this, kAnimationTime, helpers::EasingType_SineIn, 0.0f));
    queue->AddAction(Create<helpers::CScaleToAction>(this, kAnimationTime, TVZ::Vector(1.0f, 1.0f, 1.0f),
                                                     helpers::EasingType_SineIn, -1.0f));
    // Added after the fade and the scale, since the finish step has to be the queue's last.
    AddFinish(queue, true);
    StartAnimation(queue);
}

void CWindowWidget::PlayHideAnimation()
{
    // No starting opacity or scale is set here, unlike in the show animation.
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(Create<helpers::CHideAction>(this, kAnimationTime, helpers::EasingType_SineOut, 0.0f));
    queue->AddAction(Create<helpers::CScaleToAction>(this, kAnimationTime, TVZ::Vector(1.3f, 1.3f, 1.3f),
                                                     helpers::EasingType_SineOut, -1.0f));
    AddFinish(queue, false);
    StartAnimation(queue);
}

void CWindowWidget::AddFinish(helpers::CActionQueue* queue, bool shown)
{
    // The queue is captured so that EndAnimation can tell whether this animation is still the
    // current one. The hook runs before EndAnimation and may itself call Show or Hide.
    auto* finish = new helpers::CCallbackAction([this, queue, shown] {
        if (shown)
            OnShowFinished();
        else
            OnHideFinished();
        EndAnimation(queue);
    });
    // Nothing is called once the window is gone.
    finish->SetGuard(GetLifeToken());
    queue->AddAction(finish);
}

void CWindowWidget::StartAnimation(helpers::CActionQueue* queue)
{
    // The animation that runs ends here, and its callback never runs: the new call decides
    // the state the window ends in.
    if (helpers::CActionQueue* running = m_Animation.Get())
    {
        // Let go of before Destroy, so m_Animation does not hold a queue that is being destroyed.
        m_Animation.Release();
        running->Destroy();
    }
    m_Animation.Reset(queue);
    AddChild(queue);
}

void CWindowWidget::EndAnimation(helpers::CActionQueue* queue)
{
    // The finish hook may already have started another animation. m_Animation then holds that
    // newer queue and has to keep it; only the finished queue is destroyed.
    if (m_Animation.Get() == queue)
        m_Animation.Release();
    queue->Destroy();
}

ReturnCodes CWindowWidget::OnMouseMove(const TVZ::Vector& position)
{
    // The base handler runs even for a modal window. Its result is then replaced by RC_CONSUMED,
    // so the event goes no further.
    const ReturnCodes result = CBaseWidget::OnMouseMove(position);
    return m_Modal ? RC_CONSUMED : result;
}

ReturnCodes CWindowWidget::OnMouseDown(const TVZ::Vector& position, int button)
{
    const ReturnCodes result = CBaseWidget::OnMouseDown(position, button);
    return m_Modal ? RC_CONSUMED : result;
}

ReturnCodes CWindowWidget::OnMouseUp(const TVZ::Vector& position, int button)
{
    const ReturnCodes result = CBaseWidget::OnMouseUp(position, button);
    return m_Modal ? RC_CONSUMED : result;
}

ReturnCodes CWindowWidget::OnKeyDown(int key)
{
    const ReturnCodes result = CBaseWidget::OnKeyDown(key);
    return m_Modal ? RC_CONSUMED : result;
}

ReturnCodes CWindowWidget::OnKeyUp(int key)
{
    const ReturnCodes result = CBaseWidget::OnKeyUp(key);
    // Runs after the base handler, so a child that consumed Escape, for example to close something
    // of its own, keeps the window open. The key counts as consumed even when the window is not
    // modal.
    if (m_CloseOnEsc && key == kEscape && result != RC_CONSUMED)
    {
        Hide();
        return RC_CONSUMED;
    }
    return m_Modal ? RC_CONSUMED : result;
}

ReturnCodes CWindowWidget::Update(float dt)
{
    CBaseWidget::Update(dt);
    // Both marks are needed: a modal window that is hidden but still has a parent must let its
    // siblings update.
    return m_Modal && m_Shown ? RC_CONSUMED : RC_CONTINUE;
}

ReturnCodes CWindowWidget::Draw()
{
    TVZ::CRender* render = CWidgetServices::GetRender();
    if (!render || !m_Darker || !IsVisible() || !m_Shown)
        return RC_CONTINUE;
    // Half of the window's own alpha, with the fraction cut off: 255 gives 127.5 and so 127.
    const unsigned alpha = static_cast<unsigned>(std::trunc(static_cast<float>(GetColor().GetA()) * 0.5f));
    // The quad is drawn as one horizontal line from x -684 to 684. That is 1368 units, one more
    // than the 1366 layout needs on each side.
    render->DrawLine(TVZ::Vector(-kDarkHalfWidth, 0.0f, 0.0f), TVZ::Vector(kDarkHalfWidth, 0.0f, 0.0f),
                     kDarkHalfHeight, TVZ::Color(alpha, 0, 0, 0));
    return RC_CONTINUE;
}
} // namespace TVZ::tarvel::ui
