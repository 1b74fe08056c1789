/*
 * Decides when to ask the player for a rating and remembers the answer in a stored config. The
 * constructor loads that config, Init builds the window and connects its two buttons, and
 * NeedToShow reads the saved flags. Each button's answer hides the window, sets a flag and saves
 * it, which steers later calls of NeedToShow.
 */
#include "helpers/RateMyAppHelper.h"

#include "core/GameApplication.h"
#include "platform/Shell.h"

namespace TVZ::tarvel::helpers
{
CRateMyAppHelper::CRateMyAppHelper()
{
    if (g_Application)
        m_Store = g_Application->m_PlayersManager.LoadConfigFile(kConfigFile);
}

void CRateMyAppHelper::Init()
{
    RemoveAllChildren();
    CWindowWidget::Init();
    SetPersistent(true);
    LoadFromFile(kLayout);
    Wire(kRateTag, &CRateMyAppHelper::OnRateClicked);
    Wire(kLaterTag, &CRateMyAppHelper::OnLaterClicked);
}

void CRateMyAppHelper::Wire(int tag, void (CRateMyAppHelper::*answer)(ui::CButtonWidget*, ui::CButtonWidget_EventType))
{
    auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(tag, true));
    if (!button)
        return;
    // The handler holds a weak life token and checks it before touching this, so a click after the
    // window is deleted does nothing.
    button->m_ClickHandler = [this, answer, life = GetLifeToken()](ui::CButtonWidget* b, ui::CButtonWidget_EventType e) {
        if (!life.expired())
            (this->*answer)(b, e);
    };
}

bool CRateMyAppHelper::Flag(const char* key) const
{
    // Starts as false, so a key that GetBool leaves unset counts as not answered.
    bool value = false;
    m_Store.GetBool(key, value);
    return value;
}

bool CRateMyAppHelper::NeedToShow()
{
    if (!g_Application || Flag("is_rated") || Flag("skip_twice"))
        return false;
    const double due = Flag("skip_once") ? kSecondDelay : kFirstDelay;
    if (g_Application->m_RunningTime < due)
        return false;
    // A true answer also restarts the running time, so the next delay counts from here. Calling
    // this merely to look would use up the request.
    g_Application->m_RunningTime = 0.0;
    return true;
}

void CRateMyAppHelper::OnRateClicked(ui::CButtonWidget*, ui::CButtonWidget_EventType event)
{
    if (event != ui::ButtonEvent_Clicked)
        return;
    Hide();
    // The flag is saved before the link is looked up, so the player counts as having rated even
    // when no link is configured.
    m_Store.SetBool("is_rated", true);
    Save();
    std::string link;
    if (g_Application)
        g_Application->m_Config.GetString("rate_link", link);
    // Only web links, started without a shell; an empty link opens nothing.
    if (!link.empty())
        TVZ::OpenLink(link);
}

void CRateMyAppHelper::OnLaterClicked(ui::CButtonWidget*, ui::CButtonWidget_EventType event)
{
    if (event != ui::ButtonEvent_Clicked)
        return;
    Hide();
    // The first refusal sets skip_once, which selects the second delay; the next one sets
    // skip_twice, which ends the requests.
    m_Store.SetBool(Flag("skip_once") ? "skip_twice" : "skip_once", true);
    Save();
}

void CRateMyAppHelper::Save()
{
    if (g_Application)
        g_Application->m_PlayersManager.SaveConfigFile(m_Store, kConfigFile);
}
} // namespace TVZ::tarvel::helpers
