/*
 * Plays a conversation as a list of remarks. Scripts append records to m_Remarks, and once the
 * opening animation has finished, NextRemark takes them from the front one at a time. For each it
 * builds a queue that slides the speaker's panel in, waits, slides it out and calls NextRemark
 * again, so the chain drives itself until the list is empty and the window hides. Portrait changes
 * run beside it in one queue per side, and a mouse release hurries all three queues. Init has to
 * come first: it binds the widgets and records where the panels rest.
 */
#include "play/windows/DialogWindow.h"

#include "core/Console.h"
#include "core/StringsManager.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameScene.h"
#include "level/InfoDisplay.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

using namespace TVZ::tarvel;
using helpers::CActionQueue;
using ui::CBaseWidget;
using ui::CImageWidget;

namespace
{
constexpr float OPEN_FADE_TIME = 0.3f;
constexpr float OPEN_WIDEN_TIME = 0.7f;
// The portrait starts to fade out this long after its spare began to fade in.
constexpr float PORTRAIT_OVERLAP = 0.1f;

// Where a panel waits out of sight: its own height above its rest place.
TVZ::Vector StartPlace(const CBaseWidget& panel, const TVZ::Vector& rest)
{
    // A panel 150 high that rests at y = 200 starts at y = 50; x and z stay, so the slide is
    // purely vertical.
    return TVZ::Vector(rest.x, rest.y - panel.GetSize().y, rest.z);
}
} // namespace


void CDialogWindow::Init()
{
    InitFromLayout(LAYOUT, "Dialog window");
    // Made for each level: a persistent window would never be deleted with its scene.
    SetPersistent(false);
    SetCloseOnEsc(false);
    SetOpenSound(OPEN_SOUND);
    m_Remarks.clear();
    m_Background.Reset(FindPart<CImageWidget>(TAG_BACKGROUND, "background"));
    m_LeftPortrait.Reset(FindPart<CImageWidget>(TAG_LEFT_PORTRAIT, "left portrait"));
    m_RightPortrait.Reset(FindPart<CImageWidget>(TAG_RIGHT_PORTRAIT, "right portrait"));
    m_LeftSpare.Reset(FindPart<CImageWidget>(TAG_LEFT_SPARE, "left spare portrait"));
    m_RightSpare.Reset(FindPart<CImageWidget>(TAG_RIGHT_SPARE, "right spare portrait"));
    m_LeftPanel.Reset(FindPart<CBaseWidget>(TAG_LEFT_PANEL, "left speech panel"));
    m_RightPanel.Reset(FindPart<CBaseWidget>(TAG_RIGHT_PANEL, "right speech panel"));
    // Read before anything moves the panels: NextRemark takes both ends of its slide from these
    // values.
    m_LeftRest = m_LeftPanel ? m_LeftPanel->GetPosition() : TVZ::Vector();
    m_RightRest = m_RightPanel ? m_RightPanel->GetPosition() : TVZ::Vector();
    for (CImageWidget* spare : {m_LeftSpare.Get(), m_RightSpare.Get()})
    {
        if (spare)
            spare->SetVisible(false);
    }
    for (CBaseWidget* panel : {m_LeftPanel.Get(), m_RightPanel.Get()})
    {
        if (panel)
            panel->SetVisible(false);
    }
    SetLayer(1);
}

void CDialogWindow::SetBG(const std::string& path)
{
    if (CImageWidget* background = m_Background.Get())
        background->SetTexture(path);
}

void CDialogWindow::InitDialog(const std::string& leftPortrait, const std::string& rightPortrait)
{
    // The running remark ends without starting another one: the new conversation starts anew.
    Drop(m_PanelQueue);
    // A portrait change must not finish later, or its callback would put the old conversation's
    // picture over the one set below.
    Drop(m_LeftPortraitQueue);
    Drop(m_RightPortraitQueue);
    m_Remarks.clear();
    // The dropped slide may have left its panel halfway in view; NextRemark makes the speaker's
    // panel visible again.
    for (CBaseWidget* panel : {m_LeftPanel.Get(), m_RightPanel.Get()})
    {
        if (panel)
            panel->SetVisible(false);
    }
    // A dropped change never reaches its last step, which is the one that hides the spare.
    for (CImageWidget* spare : {m_LeftSpare.Get(), m_RightSpare.Get()})
    {
        if (spare)
            spare->SetVisible(false);
    }
    SetPortrait(m_LeftPortrait.Get(), leftPortrait);
    SetPortrait(m_RightPortrait.Get(), rightPortrait);
}

void CDialogWindow::AddRemark(bool left, const std::string& textKey, float duration, const std::string& portrait)
{
    AddRemarkRecord(left, textKey, duration, portrait, "");
}

void CDialogWindow::AddRemarkWithOppositeChange(bool left, const std::string& textKey, float duration,
                                                const std::string& portrait, const std::string& oppositePortrait)
{
    AddRemarkRecord(left, textKey, duration, portrait, oppositePortrait);
}

// Only appends. A remark added while another runs follows it, and one added before the window has
// opened waits for OnShowFinished. A missing text is reported, but the remark is still queued.
void CDialogWindow::AddRemarkRecord(bool left, const std::string& textKey, float duration, std::string portrait,
                                    std::string oppositePortrait)
{
    TVZ::CStringsManager* strings = ui::CWidgetServices::GetStrings();
    if (strings && !strings->HasText(textKey))
        TVZ::PrintError("Dialog window, no text for the remark \"%s\"", textKey.c_str());
    // A duration of 4 stays 4; -1, 2000000 and NaN, which fails the comparisons, become 0, and the
    // panel then leaves as soon as it has arrived.
    SRemark remark;
    remark.left = left;
    remark.text = ui::CWidgetServices::GetText(textKey);
    // A remark that would never end (or end before it began) stays for no time.
    remark.duration = duration > 0.0f && duration < 1.0e6f ? duration : 0.0f;
    remark.portrait = std::move(portrait);
    remark.oppositePortrait = std::move(oppositePortrait);
    m_Remarks.push_back(std::move(remark));
}

void CDialogWindow::ShowDelayed(float delay)
{
    CBaseWidget* parent = GetParent();
    if (!parent)
    {
        TVZ::PrintError("Dialog window, ShowDelayed: the window has no parent");
        return;
    }
    auto* queue = Create<CActionQueue>();
    queue->AddAction(new helpers::CSleepAction(delay));
    // The queue belongs to the parent and may outlast this window, so the callback is tied to the
    // window's life token.
    queue->AddAction(new helpers::CCallbackAction(
        [this, queue] {
            Show();
            queue->Destroy();
        },
        GetLifeToken()));
    parent->AddChild(queue);
}

void CDialogWindow::OnShow()
{
    if (IInfoDisplay* panel = g_GameScene ? g_GameScene->GetInfoPanel() : nullptr)
        panel->Hide();
}

void CDialogWindow::PlayShowAnimation()
{
    SetOpacity(0.0f);
    // Only x starts at zero, so the window opens sideways at its full height.
    SetScale(TVZ::Vector(0.0f, 1.0f, 1.0f));
    auto* queue = Create<CActionQueue>();
    // The last argument works as with PORTRAIT_OVERLAP: at 0.0 the widening starts together with
    // the fade, so the opening takes 0.7 seconds and not 1.0.
    queue->AddAction(new helpers::CShowAction(OPEN_FADE_TIME, this, helpers::EasingType_SineIn, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(OPEN_WIDEN_TIME, this, TVZ::Vector(1.0f, 1.0f, 1.0f),
                                                 helpers::EasingType_ElasticOut, -1.0f));
    AddFinish(queue, true);
    StartAnimation(queue);
}

void CDialogWindow::OnShowFinished()
{
    NextRemark();
}

// Called by OnShowFinished for the first remark and by the last step of each panel queue for the
// next. In the second case the queue dropped here is the one making the call, so this relies on
// Destroy being allowed from a queue's own action.
void CDialogWindow::NextRemark()
{
    // The remark that ended leaves its finished queues behind.
    Drop(m_PanelQueue);
    if (m_Remarks.empty())
    {
        if (IsShown())
            Hide();
        return;
    }
    // Moved into a local before the pop, which would leave a reference to the front element
    // dangling.
    const SRemark remark = std::move(m_Remarks.front());
    m_Remarks.pop_front();
    m_SpeakingLeft = remark.left;
    CBaseWidget* panel = GetPanel(remark.left);
    if (CBaseWidget* other = GetPanel(!remark.left))
        other->SetVisible(false);
    // An empty path means "no change" here but "hide" in SetPortrait, so it must not be passed on.
    if (!remark.portrait.empty())
        ChangePortrait(remark.left, remark.portrait);
    if (!remark.oppositePortrait.empty())
        ChangePortrait(!remark.left, remark.oppositePortrait);
    if (!panel)
        return;
    if (auto* text = dynamic_cast<ui::CTextWidget*>(panel->GetChildByTag(TAG_PANEL_TEXT, false)))
        text->SetText(remark.text);
    // The slide is measured from the recorded rest place and not from where the panel is now, so
    // an interrupted slide cannot shift the later ones.
    const TVZ::Vector rest = GetPanelRest(remark.left);
    const TVZ::Vector start = StartPlace(*panel, rest);
    // Placed before it becomes visible; otherwise the panel could appear for a moment where it
    // last stood.
    panel->SetPosition(start);
    panel->SetVisible(true);
    auto* queue = Create<CActionQueue>();
    // A remark with a duration of 4 takes 0.3 + 4 + 0.3 = 4.6 seconds in all.
    queue->AddAction(new helpers::CMoveToAction(PANEL_MOVE_TIME, panel, rest, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(remark.duration));
    queue->AddAction(new helpers::CMoveToAction(PANEL_MOVE_TIME, panel, start, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CCallbackAction([this] { NextRemark(); }, GetLifeToken()));
    m_PanelQueue.Reset(queue);
    AddChild(queue);
}

void CDialogWindow::ChangePortrait(bool left, const std::string& path)
{
    CImageWidget* portrait = GetPortrait(left);
    CImageWidget* spare = GetSpare(left);
    CWidgetRef<CActionQueue>& running = left ? m_LeftPortraitQueue : m_RightPortraitQueue;
    // A change still under way takes its picture at once.
    Hurry(running);
    // Hurry has let the old callback settle the portrait and hide the spare. Only then may the
    // queue go, because Drop runs no callbacks.
    Drop(running);
    // Without a spare image the picture changes with no fade.
    if (!portrait || !spare)
    {
        SetPortrait(portrait, path);
        return;
    }
    spare->SetTexture(path);
    spare->SetOpacity(0.0f);
    auto* queue = Create<CActionQueue>();
    // The spare fades in from 0 to 0.3 seconds and the portrait fades out from 0.1 to 0.4, so the
    // side is not left empty between the two pictures.
    queue->AddAction(new helpers::CShowAction(PORTRAIT_FADE_TIME, spare, helpers::EasingType_SineIn, PORTRAIT_OVERLAP));
    queue->AddAction(new helpers::CHideAction(PORTRAIT_FADE_TIME, portrait, helpers::EasingType_SineIn, -1.0f));
    // The images are held as references that can turn null before the fade ends, and the path is
    // copied because the caller's remark is gone by then.
    queue->AddAction(new helpers::CCallbackAction(
        [portrait = CWidgetRef<CImageWidget>(portrait), spare = CWidgetRef<CImageWidget>(spare), path] {
            if (CImageWidget* image = portrait.Get())
            {
                SetPortrait(image, path);
                // The fade has left the portrait transparent and SetPortrait does not touch
                // opacity, so it is made opaque before the spare disappears.
                image->SetOpacity(255.0f);
            }
            if (CImageWidget* image = spare.Get())
                image->SetVisible(false);
        },
        GetLifeToken()));
    running.Reset(queue);
    AddChild(queue);
}

// An empty path hides the image and leaves its texture alone. Null is accepted, so callers can
// pass on a part that the layout lacks.
void CDialogWindow::SetPortrait(CImageWidget* portrait, const std::string& path)
{
    if (!portrait)
        return;
    portrait->SetVisible(!path.empty());
    if (!path.empty())
        portrait->SetTexture(path);
}

ui::ReturnCodes CDialogWindow::OnMouseUp(const TVZ::Vector& position, int button)
{
    // The portraits go first: the panel's last step calls NextRemark, which may start new portrait
    // changes, and those should fade normally instead of being hurried by the same click.
    Hurry(m_LeftPortraitQueue);
    Hurry(m_RightPortraitQueue);
    // The panel reaches its end and its last step starts the next remark.
    Hurry(m_PanelQueue);
    return CGameWindow::OnMouseUp(position, button);
}

void CDialogWindow::Hurry(CWidgetRef<CActionQueue>& queue)
{
    if (CActionQueue* running = queue.Get())
        running->Stop();
}

void CDialogWindow::Drop(CWidgetRef<CActionQueue>& queue)
{
    CActionQueue* running = queue.Get();
    // Forgotten before it is destroyed, so that nothing reached from Destroy finds the queue
    // through this reference.
    queue.Reset(nullptr);
    if (running)
        running->Destroy();
}
