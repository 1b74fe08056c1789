/*
 * Plays a comic strip: pages with a subtitle, a voice and a display time each, turned by a
 * countdown or by buttons. Show builds the strip from the layout and the comics file, and
 * OnAddedToParent starts the fade-in, so Show has to come first. Update then runs the countdown
 * and TurnPage changes pages. The strip ends through OnClosed after the last page, or through
 * Close and EndAfterSkip when skipped; both run the finish callback and destroy the widget. Fades,
 * delays and endings are queues of actions added as children, guarded by the life token.
 */
#include "frontend/scenes/Comics.h"

#include "core/Console.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "level/DataDocument.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <pugixml.hpp>

using namespace TVZ::tarvel;
using ui::CBaseWidget;
using ui::ReturnCodes;

namespace
{
constexpr float FADE_TIME = 0.4f;
constexpr float VOICE_DELAY = 1.0f;
constexpr float PAGE_FADE = 0.3f;
constexpr float PAGE_OVERLAP = 0.15f;
// Below this sound volume the music is left as it is.
constexpr float LOWERED_MUSIC_FROM = 5.0f;
constexpr float MUSIC_SHARE = 3.0f;

IGameSounds* Sounds()
{
    return CGameServices::GetSounds();
}
} // namespace

CComics::CComics()
{
    // Stays disabled until Show, so that Update does not consume the frame for a strip with
    // nothing in it.
    SetDisabled(true);
}

ui::CImageWidget* CComics::GetPage(size_t index) const
{
    return index < m_Pages.size() ? m_Pages[index].Get() : nullptr;
}

void CComics::Show(const std::string& path)
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    // Taken before the music is lowered, because RestoreMusic brings back this value.
    m_SavedMusicVolume = player ? player->m_MusicVolume : 0.0f;
    if (player && player->m_SoundVolume > LOWERED_MUSIC_FROM)
    {
        // The music becomes a third of the player's sound volume, scaled from percent to a
        // fraction: a sound volume of 60 gives 60 / 3 / 100 = 0.2.
        if (IGameSounds* sounds = Sounds())
            sounds->SetGroupVolume(player->m_SoundVolume / MUSIC_SHARE / 100.0f, "music");
    }

    // Everything from an earlier showing is dropped first, so the same object can show another
    // strip.
    RemoveAllChildren();
    LoadFromFile(LAYOUT);
    m_Pages.clear();
    m_Subtitles.clear();
    m_Sounds.clear();
    m_Times.clear();
    m_Transition.Reset(nullptr);
    m_Broken = false;
    SetDisabled(false);
    SetCatchTouch(true);
    // Starts hidden and transparent; the fade queued in OnAddedToParent brings it in.
    SetVisible(false);
    SetOpacity(0.0f);
    m_PageHolder.Reset(GetChildByTag(TAG_PAGES, true));
    if (!m_PageHolder)
        TVZ::PrintError("Comics, the page holder (tag %d) can't find in %s", TAG_PAGES, LAYOUT);

    // Needs the page holder found above, and decides m_Broken and the page count used below.
    ReadFile(path);

    m_Previous.Reset(dynamic_cast<ui::CButtonWidget*>(GetChildByTag(TAG_PREVIOUS, true)));
    m_Next.Reset(dynamic_cast<ui::CButtonWidget*>(GetChildByTag(TAG_NEXT, true)));
    m_Skip.Reset(dynamic_cast<ui::CButtonWidget*>(GetChildByTag(TAG_SKIP, true)));
    for (const auto* button : {&m_Previous, &m_Next, &m_Skip})
    {
        if (ui::CButtonWidget* bound = button->Get())
        {
            // The token is tested before any member is touched, since a click handler could
            // outlive the strip.
            bound->m_ClickHandler = [this, life = GetLifeToken()](ui::CButtonWidget* clicked,
                                                                 ui::CButtonWidget_EventType event) {
                if (!life.expired())
                    OnButton(clicked, event);
            };
        }
        else
        {
            TVZ::PrintError("Comics, a button (tags %d to %d) can't find in %s", TAG_PREVIOUS, TAG_SKIP, LAYOUT);
        }
    }
    SetButtonDisabled(m_Previous.Get(), true);
    SetButtonDisabled(m_Next.Get(), m_Pages.size() <= 1);

    m_Subtitle.Reset(dynamic_cast<ui::CTextWidget*>(GetChildByTag(TAG_SUBTITLE, true)));
    m_CurrentPage = 0;
    ShowSubtitle(0);
    m_TimeLeft = m_Times.empty() ? 0.0f : m_Times.front();
    // A broken strip may still have timed pages; with no time left, Update cannot start a second
    // ending beside the one queued in OnAddedToParent.
    if (m_Broken)
        m_TimeLeft = 0.0f;
}

void CComics::ReadFile(const std::string& path)
{
    const CDataDocument document(ui::CWidgetServices::GetRealPath(path));
    // The file has two top-level elements and no common root.
    const pugi::xml_document& file = document.Get();
    // Pages, sounds and times grow together, so one index serves all three lists. A missing audio
    // attribute gives an empty name, which means no voice, and a missing time gives 0, which means
    // the page does not turn by itself.
    for (pugi::xml_node image : file.child("images").children("image"))
    {
        auto* page = Create<ui::CImageWidget>();
        page->SetTexture(image.attribute("path").as_string());
        page->SetScaleF(PAGE_SCALE, PAGE_SCALE, PAGE_SCALE);
        // Only the first page starts visible; TurnPage fades the others in.
        if (!m_Pages.empty())
        {
            page->SetVisible(false);
            page->SetOpacity(0.0f);
        }
        if (CBaseWidget* holder = m_PageHolder.Get())
            holder->AddChild(page);
        else
            AddChild(page);
        m_Pages.emplace_back(page);
        m_Sounds.push_back(image.attribute("audio").as_string());
        m_Times.push_back(image.attribute("time").as_float(0.0f));
    }
    // Subtitles belong to pages by position. Surplus ones are harmless, but four for five pages
    // mark the strip as broken.
    for (pugi::xml_node subtitle : file.child("subtitles").children("subtitle"))
        m_Subtitles.push_back(ui::CWidgetServices::GetText(subtitle.attribute("id").as_string()));
    if (m_Pages.empty())
    {
        TVZ::PrintError("The comics %s has no page: it ends at once", path.c_str());
        m_Broken = true;
    }
    else if (m_Subtitles.size() < m_Pages.size())
    {
        TVZ::PrintError("The comics %s has %zu subtitles for %zu pages: it ends at once", path.c_str(),
                        m_Subtitles.size(), m_Pages.size());
        m_Broken = true;
    }
}

void CComics::OnAddedToParent()
{
    auto* queue = Create<helpers::CActionQueue>();
    if (m_Broken)
    {
        // Ends at the next frame, not inside its creator's call.
        queue->AddAction(new helpers::CCallbackAction([this] { OnClosed(); }, GetLifeToken()));
        AddChild(queue);
        return;
    }
    // The first voice starts only after the fade-in and a further pause, as the actions are queued
    // in that order.
    queue->AddAction(new helpers::CShowAction(FADE_TIME, this, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(VOICE_DELAY));
    queue->AddAction(new helpers::CCallbackAction([this] { PlayVoice(0); }, GetLifeToken()));
    AddChild(queue);
}

ReturnCodes CComics::Update(float dt)
{
    const ReturnCodes children = CBaseWidget::Update(dt);
    // A child's result above 1 is passed on at once, and the countdown stands still for that
    // frame.
    if (static_cast<int>(children) > 1)
        return children;
    // Zero means no countdown is running. A page with a time of 2 and frames of 0.5 turns on the
    // fourth update.
    if (m_TimeLeft > 0.0f)
    {
        m_TimeLeft -= dt;
        if (m_TimeLeft <= 0.0f)
        {
            m_TimeLeft = 0.0f;
            if (m_CurrentPage + 1 >= static_cast<int>(m_Pages.size()))
            {
                FadeOutThen(&CComics::OnClosed);
                DisableButtons();
            }
            else
            {
                // The timer lets a running transition finish, whereas the buttons cut it short.
                TurnPage(1, false);
            }
        }
    }
    return IsDisabled() ? ui::RC_CONTINUE : ui::RC_CONSUMED;
}

ReturnCodes CComics::OnMouseMove(const TVZ::Vector& position)
{
    // Children get the event first; then it is consumed whatever they answered, so nothing behind
    // the strip reacts. The other mouse and key handlers do the same.
    CBaseWidget::OnMouseMove(position);
    return ui::RC_CONSUMED;
}

ReturnCodes CComics::OnMouseDown(const TVZ::Vector& position, int button)
{
    CBaseWidget::OnMouseDown(position, button);
    return ui::RC_CONSUMED;
}

ReturnCodes CComics::OnMouseUp(const TVZ::Vector& position, int button)
{
    CBaseWidget::OnMouseUp(position, button);
    return ui::RC_CONSUMED;
}

ReturnCodes CComics::OnKeyDown(int key)
{
    CBaseWidget::OnKeyDown(key);
    return ui::RC_CONSUMED;
}

ReturnCodes CComics::OnKeyUp(int key)
{
    CBaseWidget::OnKeyUp(key);
    return ui::RC_CONSUMED;
}

ReturnCodes CComics::DrawChildren()
{
    const ReturnCodes drawn = CBaseWidget::DrawChildren();
    if (drawn != ui::RC_CONTINUE)
        return drawn;
    // Only a fully opaque strip reports the drawing as consumed; during its fades the result lets
    // drawing continue.
    return GetColor().GetA() == 255 ? ui::RC_CONSUMED : ui::RC_CONTINUE;
}

void CComics::OnButton(ui::CButtonWidget* button, int event)
{
    if (event != ui::ButtonEvent_Clicked || !button)
        return;
    if (button == m_Next.Get())
        TurnPage(1, true);
    else if (button == m_Previous.Get())
        TurnPage(-1, true);
    else if (button == m_Skip.Get())
        AskSkip();
}

// Moves by step pages and does nothing when that would leave the strip, for example step -1 on
// page 0. The page index, subtitle, countdown and buttons change at once, while the fades and the
// new voice follow through the queue.
void CComics::TurnPage(int step, bool stopTransition)
{
    const int from = m_CurrentPage;
    const int to = from + step;
    if (to < 0 || to >= static_cast<int>(m_Pages.size()))
        return;
    if (stopTransition)
    {
        if (helpers::CActionQueue* running = m_Transition.Get())
            running->Destroy();
        m_Transition.Reset(nullptr);
        // Destroying the queue may leave a page half faded. If Next is pressed while page 0 still
        // fades into page 1, the new turn goes from 1 to 2, and page 0 has to be cleared here.
        for (size_t i = 0; i < m_Pages.size(); ++i)
        {
            ui::CImageWidget* page = m_Pages[i].Get();
            if (page && static_cast<int>(i) != from && static_cast<int>(i) != to)
                page->SetOpacity(0.0f);
        }
        m_TimeLeft = 0.0f;
    }

    auto* queue = Create<helpers::CActionQueue>();
    if (ui::CImageWidget* leaving = GetPage(static_cast<size_t>(from)))
        queue->AddAction(new helpers::CHideAction(PAGE_FADE, leaving, helpers::EasingType_SineOut, PAGE_OVERLAP));
    if (ui::CImageWidget* coming = GetPage(static_cast<size_t>(to)))
        queue->AddAction(new helpers::CShowAction(PAGE_FADE, coming, helpers::EasingType_Linear, -1.0f));
    queue->AddAction(new helpers::CSleepAction(VOICE_DELAY));
    // The voice is chosen when the pause ends, from the page current at that time. The comparison
    // keeps an older queue from clearing the reference to a newer one.
    queue->AddAction(new helpers::CCallbackAction([this, queue] {
        PlayVoice(m_CurrentPage);
        if (m_Transition.Get() == queue)
            m_Transition.Reset(nullptr);
    }, GetLifeToken()));
    m_Transition.Reset(queue);
    AddChild(queue);

    // Uses the old index, so it has to stand before or apart from the change of m_CurrentPage; the
    // new voice waits for the queue.
    StopVoice(from);
    m_CurrentPage = to;
    ShowSubtitle(to);
    // Replaces whatever was left of the old page's time, so a manual turn gives the new page its
    // full time.
    m_TimeLeft = m_Times[static_cast<size_t>(to)];
    const bool last = to + 1 >= static_cast<int>(m_Pages.size());
    SetButtonDisabled(m_Next.Get(), last);
    SetButtonDisabled(m_Previous.Get(), to == 0);
}

void CComics::AskSkip()
{
    CConfirmWindow* box = CKeptWindow<CConfirmWindow>::GetOrCreate();
    if (!box)
        return;
    box->SetTexts("dialog_skip_comics_title", "dialog_skip_comics_text");
    const std::weak_ptr<const void> life = GetLifeToken();
    // The window is a shared one, so its answers may arrive after this strip is gone; both
    // handlers test the token first.
    box->Setup(
        CConfirmWindow::MODE_YES_NO,
        [this, life] {
            if (!life.expired())
                Close();
        },
        [this, life] {
            if (!life.expired())
                ReenableSkip();
        });
    CGameWindow::MoveUnder(box, this);
    box->Show();
    // Prevents a second question while this one is open; answering no enables the button again.
    SetButtonDisabled(m_Skip.Get(), true);
}

void CComics::ReenableSkip()
{
    SetButtonDisabled(m_Skip.Get(), false);
}

void CComics::Close()
{
    StopVoice(m_CurrentPage);
    RestoreMusic();
    DisableButtons();
    // Stops the countdown, which could otherwise turn a page or begin another ending during the
    // fade.
    m_TimeLeft = 0.0f;
    FadeOutThen(&CComics::EndAfterSkip);
}

void CComics::EndAfterSkip()
{
    // The music was already restored in Close, so only the callback and the removal remain.
    RunFinishCallback();
    Destroy();
}

void CComics::OnClosed()
{
    RunFinishCallback();
    RestoreMusic();
    Destroy();
}

void CComics::RunFinishCallback()
{
    // Taken out first: the strip ends once, whatever the callback does.
    const Callback finished = std::move(m_OnFinished);
    // A moved-from function has no guaranteed content, so it is emptied explicitly.
    m_OnFinished = nullptr;
    if (finished)
        finished();
}

void CComics::FadeOutThen(void (CComics::*ending)())
{
    auto* queue = Create<helpers::CActionQueue>();
    queue->AddAction(new helpers::CHideAction(FADE_TIME, this, helpers::EasingType_Linear, -1.0f));
    // The ending runs after the fade, since it destroys the widget being faded.
    queue->AddAction(new helpers::CCallbackAction([this, ending] { (this->*ending)(); }, GetLifeToken()));
    AddChild(queue);
}

void CComics::PlayVoice(int page)
{
    if (page < 0 || static_cast<size_t>(page) >= m_Sounds.size() || m_Sounds[static_cast<size_t>(page)].empty())
        return;
    CGameServices::PlaySound(m_Sounds[static_cast<size_t>(page)]);
}

void CComics::StopVoice(int page)
{
    if (page < 0 || static_cast<size_t>(page) >= m_Sounds.size() || m_Sounds[static_cast<size_t>(page)].empty())
        return;
    CGameServices::StopSound(m_Sounds[static_cast<size_t>(page)]);
}

void CComics::RestoreMusic()
{
    // Undoes the lowering made in Show; a saved volume of 70 becomes 0.7.
    if (IGameSounds* sounds = Sounds())
        sounds->SetGroupVolume(m_SavedMusicVolume / 100.0f, "music");
}

void CComics::DisableButtons()
{
    for (const auto* button : {&m_Skip, &m_Previous, &m_Next})
        SetButtonDisabled(button->Get(), true);
}

void CComics::SetButtonDisabled(ui::CButtonWidget* button, bool disabled)
{
    if (button)
        button->SetDisabled(disabled);
}

void CComics::ShowSubtitle(int page)
{
    ui::CTextWidget* label = m_Subtitle.Get();
    if (!label)
        return;
    // A page without a subtitle clears the label, so the previous page's text does not remain.
    const bool known = page >= 0 && static_cast<size_t>(page) < m_Subtitles.size();
    label->SetText(known ? m_Subtitles[static_cast<size_t>(page)] : std::wstring());
}
