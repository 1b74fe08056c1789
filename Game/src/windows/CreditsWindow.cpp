/*
 * Shows scrolling credits beside a slideshow in two picture frames. OnShow stops what an earlier
 * showing left running, then starts two independent action queues: the scroll repeats without
 * limit, while each slideshow queue plays one round and ends by calling ShowNextPicture, which
 * builds the next. Both queues are children of the window and are also held in members, so they
 * can be destroyed before being replaced. Closing saves the current player and then runs the
 * m_OnClosed callback.
 */
#include "windows/CreditsWindow.h"

#include "core/PlayersManager.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "helpers/CallbackAction.h"
#include "helpers/Easing.h"
#include "helpers/HideAction.h"
#include "helpers/MoveByAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/GameDisplay.h"
#include "level/GameServices.h"
#include "render/RenderChangeType.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <vector>

using namespace TVZ::tarvel;
using ui::CBaseWidget;

void CCreditsWindow::Init()
{
    m_UnlockNotice = false;
    InitFromLayout(LAYOUT, "Credits window");
    FindPart<CBaseWidget>(TAG_LINES, "credit lines");
    FindPart<ui::CTextWidget>(TAG_NOTICE, "legal notice");
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        const CBaseWidget* pictures = FindPart<CBaseWidget>(TAG_LEFT_FRAME + frame, "picture frame");
        // Counted once here; ShowNextPicture compares it with the actual number of children before
        // picking one.
        m_PictureCounts[frame] = pictures ? static_cast<int>(pictures->GetChildren().size()) : 0;
        m_Current[frame].Release();
    }
    m_OnClosed = nullptr;
    m_Scroll.Release();
    m_Slideshow.Release();
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}

CBaseWidget* CCreditsWindow::Frame(int frame) const
{
    return GetChildByTag(TAG_LEFT_FRAME + frame, true);
}

// Accepts a handle whose queue is already gone: Get then gives null and only the handle is
// released.
void CCreditsWindow::DestroyQueue(ui::COwnedChild<helpers::CActionQueue>& queue)
{
    if (helpers::CActionQueue* running = queue.Get())
        running->Destroy();
    queue.Release();
}

void CCreditsWindow::OnShow()
{
    if (auto* notice = dynamic_cast<ui::CTextWidget*>(GetChildByTag(TAG_NOTICE, true)))
        notice->SetText(TVZ::Utf8ToWide(CGameServices::GetConfigString("copyright_text", "")));
    // Both old queues go before new ones start; otherwise two scrolls would move the same lines
    // after a second showing.
    DestroyQueue(m_Scroll);
    DestroyQueue(m_Slideshow);
    StartScroll();
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        if (const CBaseWidget* pictures = Frame(frame))
        {
            for (CBaseWidget* picture : pictures->GetChildren())
            {
                picture->SetOpacity(0.0f);
                picture->SetVisible(false);
            }
        }
        // With no current picture, the first round has nothing to fade out.
        m_Current[frame].Release();
    }
    ShowNextPicture();
}

void CCreditsWindow::StartScroll()
{
    CBaseWidget* lines = GetChildByTag(TAG_LINES, true);
    if (!lines)
        return;
    // The lowest line decides how far the column moves before it starts again.
    const CBaseWidget* lowest = nullptr;
    for (const CBaseWidget* line : lines->GetChildren())
    {
        if (!lowest || line->GetPosition().y > lowest->GetPosition().y)
            lowest = line;
    }
    // The distance at which the lowest line's bottom edge reaches y 0. With a start of 700 and a
    // lowest line at y 1300 that is 40 high, it is 700 + 1340 = 2040, and the column ends at y
    // -1340.
    m_ScrollDistance = SCROLL_START + (lowest ? lowest->GetSize().y + lowest->GetPosition().y : 0.0f);
    lines->SetPosition(TVZ::Vector(0.0f, SCROLL_START, 0.0f));
    // A column that would not move is left standing: an endless queue needs time to pass.
    if (!(m_ScrollDistance > 0.0f))
        return;
    auto* scroll = Create<helpers::CActionQueue>();
    scroll->SetRepeatType(helpers::RepeatType_Unlimited, 0);
    // First in the queue, so each repetition begins by putting the column back at its start. The
    // lambda holds a raw pointer to the lines, which is why it is guarded by their life token.
    auto* restart = new helpers::CCallbackAction([lines] { lines->SetPosition(TVZ::Vector(0.0f, SCROLL_START, 0.0f)); });
    restart->SetGuard(lines->GetLifeToken());
    scroll->AddAction(restart);
    // The duration grows with the distance, so the speed stays the same however long the credits
    // are: three times SCROLL_START takes three times SCROLL_SECONDS.
    scroll->AddAction(new helpers::CMoveByAction(m_ScrollDistance / SCROLL_START * SCROLL_SECONDS, lines,
                                                 TVZ::Vector(0.0f, -m_ScrollDistance, 0.0f), helpers::EasingType_Linear,
                                                 -1.0f));
    m_Scroll.Reset(scroll);
    AddChild(scroll);
}

void CCreditsWindow::ShowNextPicture()
{
    // The queue that called this has run to its end: it goes, so that finished ones do not pile up.
    DestroyQueue(m_Slideshow);
    std::array<CBaseWidget*, FRAMES> next{};
    std::vector<helpers::CBaseAction*> fadeOuts;
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        const CBaseWidget* pictures = Frame(frame);
        // A frame without pictures shows none (and draws no number).
        if (!pictures || m_PictureCounts[frame] <= 0 || pictures->GetChildren().empty())
            continue;
        // The smaller number keeps the index inside the list if children were removed or added
        // since Init; with 5 counted and 3 left, it is 0 to 2. The check above ensures it is not
        // 0, so the remainder is defined.
        const int count = std::min(m_PictureCounts[frame], static_cast<int>(pictures->GetChildren().size()));
        next[frame] = pictures->GetChildren()[static_cast<size_t>(TVZ::Rand() % count)];
        CBaseWidget* current = m_Current[frame].Get();
        // When the same picture is drawn twice in a row it gets no fade-out, which would hide the
        // very picture this round shows.
        if (current && current != next[frame])
            fadeOuts.push_back(new helpers::CHideAction(PICTURE_FADE, current, helpers::EasingType_SineOut, 0.0f));
    }
    // With no picture in either frame no queue is built, so the chain of rounds ends here.
    if (!next[0] && !next[1])
        return;
    auto* slideshow = Create<helpers::CActionQueue>();
    slideshow->AddAction(new helpers::CSleepAction(PICTURE_DELAY));
    const float slots[FRAMES] = {0.0f, SECOND_PICTURE_DELAY};
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        if (next[frame])
            slideshow->AddAction(new helpers::CShowAction(PICTURE_FADE, next[frame], helpers::EasingType_SineOut, slots[frame]));
    }
    slideshow->AddActions(fadeOuts);
    slideshow->AddAction(new helpers::CSleepAction(PICTURE_TIME));
    auto* again = new helpers::CCallbackAction([this] { ShowNextPicture(); });
    // The callback uses this window, so it is tied to the window's life token.
    again->SetGuard(GetLifeToken());
    slideshow->AddAction(again);
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        // Updated only after the fade-outs were made, since those needed the previous pictures.
        if (next[frame])
            m_Current[frame].Reset(next[frame]);
    }
    m_Slideshow.Reset(slideshow);
    AddChild(slideshow);
}

// Shows the window at once, without an animation. Opacity and scale are set outright because an
// interrupted hide may have left them halfway, and OnShowFinished is called directly as no
// animation will end to trigger it.
void CCreditsWindow::PlayShowAnimation()
{
    // A hide that is still running would take the window away again.
    if (helpers::CActionQueue* running = GetAnimation())
        running->Destroy();
    SetOpacity(255.0f);
    SetScale(TVZ::Vector(1.0f, 1.0f, 1.0f));
    OnShowFinished();
}

// When m_UnlockNotice is set, opens the shared message box with a single answer and no callbacks.
// The flag is cleared afterwards, so one request gives one notice.
void CCreditsWindow::OnShowFinished()
{
    if (!m_UnlockNotice)
        return;
    CConfirmWindow* notice = CKeptWindow<CConfirmWindow>::GetOrCreate();
    MoveUnder(notice, this);
    notice->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    notice->SetTexts("gv_unlock_title", "gv_unlock_description");
    notice->Show();
    m_UnlockNotice = false;
}

void CCreditsWindow::OnHideFinished()
{
    if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
        players->SaveCurrent();
    LeaveParent();
    // Moved into a local and the member cleared before the call, so a callback that stores a new
    // m_OnClosed does not lose it. The explicit null is needed because a moved-from std::function
    // has an unspecified state.
    const std::function<void()> closed = std::move(m_OnClosed);
    m_OnClosed = nullptr;
    if (closed)
        closed();
}

void CCreditsWindow::OnRenderChange(int changeType)
{
    CGameWindow::OnRenderChange(changeType);
    IGameDisplay* display = CGameServices::GetDisplay();
    // The base class has already handled the change; only the resize to the screen after a reset
    // is done here, and it needs a display.
    if (changeType != RENDER_CHANGE_AFTER_RESET || !display)
        return;
    const TVZ::Vector screen = display->GetScreenSize();
    SetSize(screen);
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        if (CBaseWidget* pictures = Frame(frame))
            pictures->SetSize(screen);
    }
}
