/*
 * Fills one layout with a trophy's texts and picture, and chains notices: the close button hides
 * the window, and the end of hiding asks for the next trophy.
 */
#include "windows/TrophyWindow.h"

#include "core/Console.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"
#include "windows/KeptWindow.h"

void CTrophyWindow::Init()
{
    using namespace TVZ::tarvel::ui;
    InitFromLayout(LAYOUT, "Trophy window");
    m_Picture = FindPart<CImageWidget>(PICTURE_TAG, "trophy image");
    m_Title = FindPart<CTextWidget>(TITLE_TAG, "title");
    m_Description = FindPart<CTextWidget>(DESCRIPTION_TAG, "description");
    BindButton(CLOSE_TAG, [this] { Hide(); }, "close button");
    SetOpenSound("game_build_complete");
}

void CTrophyWindow::SetTrophy(const std::string& id)
{
    using TVZ::tarvel::ui::CWidgetServices;
    // Null before Init; each part is checked alone, so one missing leaves the others filled.
    if (m_Title)
        m_Title->SetText(CWidgetServices::GetText(id + "_title"));
    if (m_Description)
        m_Description->SetText(CWidgetServices::GetText(id + "_description"));
    if (m_Picture)
        m_Picture->SetTexture("images/hud/trophies/" + id + ".png");
}

void CTrophyWindow::OnHideFinished()
{
    // Detached first, since the next trophy may be shown in this same kept window.
    LeaveParent();
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        player->ShowNextQueuedTrophy();
}



