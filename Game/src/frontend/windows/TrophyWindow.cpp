/*
 * Shows one trophy's picture, title and description in a window that is kept for reuse.
 * GetKeptOrCreate hands out the kept window while its life token holds and makes a new one
 * otherwise; SetTrophy then fills the parts that Init found. When hiding ends, the window leaves
 * its parent and the player is asked for the next queued trophy.
 */
#include "frontend/windows/TrophyWindow.h"

#include "core/Console.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

namespace
{
// May be left pointing at a destroyed window, so read it through GetKept, which checks the life
// token first.
CTrophyWindow* g_Kept = nullptr;
std::weak_ptr<const void> g_KeptLife;

template <class T>
T* FindPart(TVZ::tarvel::ui::CBaseWidget& window, int tag, const char* what)
{
    T* part = dynamic_cast<T*>(window.GetChildByTag(tag, true));
    if (!part)
        TVZ::PrintError("Trophy window, %s (tag %d) can't find", what, tag);
    return part;
}
} // namespace

void CTrophyWindow::Init()
{
    using namespace TVZ::tarvel::ui;
    // Children from an earlier Init go first, so that the layout is not loaded on top of them.
    RemoveAllChildren();
    CWindowWidget::Init();
    SetPersistent(true);
    LoadFromFile(LAYOUT);
    m_Picture = FindPart<CImageWidget>(*this, PICTURE_TAG, "trophy image");
    m_Title = FindPart<CTextWidget>(*this, TITLE_TAG, "title");
    m_Description = FindPart<CTextWidget>(*this, DESCRIPTION_TAG, "description");
    if (auto* close = FindPart<CButtonWidget>(*this, CLOSE_TAG, "close button"))
    {
        // The handler holds a weak life token beside the raw pointer and tests it first, so a
        // click that arrives after the window is gone does not touch it.
        close->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget*, CButtonWidget_EventType event) {
            if (!life.expired() && event == ButtonEvent_Clicked)
                Hide();
        };
    }
    SetOpenSound("game_build_complete");
}

void CTrophyWindow::SetTrophy(const std::string& id)
{
    using TVZ::tarvel::ui::CWidgetServices;
    if (m_Title)
        m_Title->SetText(CWidgetServices::GetText(id + "_title"));
    if (m_Description)
        m_Description->SetText(CWidgetServices::GetText(id + "_description"));
    if (m_Picture)
        m_Picture->SetTexture("images/hud/trophies/" + id + ".png");
}

void CTrophyWindow::OnHideFinished()
{
    // Detached before the player is asked for the next trophy, so the window has no parent if that
    // call uses it again.
    if (TVZ::tarvel::ui::CBaseWidget* parent = GetParent())
        parent->RemoveChild(this);
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->ShowNextQueuedTrophy();
}

CTrophyWindow* CTrophyWindow::GetKept()
{
    return g_KeptLife.expired() ? nullptr : g_Kept;
}

void CTrophyWindow::SetKept(CTrophyWindow* window)
{
    g_Kept = window;
    // The pointer and its token change together; a null window clears both, and GetKept then
    // returns null.
    g_KeptLife = window ? window->GetLifeToken() : std::weak_ptr<const void>();
}

CTrophyWindow* CTrophyWindow::GetKeptOrCreate()
{
    if (CTrophyWindow* kept = GetKept())
        return kept;
    CTrophyWindow* window = TVZ::tarvel::Create<CTrophyWindow>();
    SetKept(window);
    return window;
}
